// CFileReadAhead: reads the files of one folder whole on a few worker threads, ahead of the
// walk that judges and searches them in order, so that the waits of opening and reading
// (each a round trip to the system's file services) overlap instead of adding up.
//
// The walk gives the paths in the order it will take them and takes each with Take, in that
// order. At most kWindow files wait read ahead of the last one taken, and only files up to
// kMaxFile bytes are read ahead; a larger file, or one that could not be read, is left to the
// walk (Take answers false). Owned and used by the walk's thread; the workers only read.
// Destruction stops the workers, after any read under way (a cancel waits at most for that).
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

class CFileReadAhead
{
public:
    static constexpr size_t kWindow = 8;
    static constexpr ULONGLONG kMaxFile = 4ull << 20;
    static constexpr size_t kMaxWorkers = 3;

    explicit CFileReadAhead(std::vector<CString> paths);
    ~CFileReadAhead();
    CFileReadAhead(const CFileReadAhead&) = delete;
    CFileReadAhead& operator=(const CFileReadAhead&) = delete;

    // The whole of file number index (in the order given), waiting for its read. Calls come
    // in rising order of index; files passed over are never read again. False when the walk
    // must read the file itself.
    bool Take(size_t index, std::vector<BYTE>& bytes);

    // The whole file in one read, when it holds at most maxSize bytes; false when it cannot
    // be opened or read, or is larger. Any thread.
    static bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes, ULONGLONG maxSize);

private:
    enum class SlotState
    {
        Waiting,
        Reading,
        Read,
        Failed,
    };
    struct SSlot
    {
        CString path;
        SlotState state = SlotState::Waiting;
        std::vector<BYTE> bytes;
    };

    void Work();

    std::vector<SSlot> m_slots;
    std::mutex m_lock;
    std::condition_variable m_changed;
    size_t m_nextToRead = 0; // the first slot no worker has started
    size_t m_taken = 0;      // slots before this one were taken or passed over
    bool m_stop = false;
    std::vector<std::thread> m_workers;
};

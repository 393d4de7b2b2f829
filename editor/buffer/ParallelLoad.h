// The rest of a text file read on several threads at once. The bytes from the first byte of a
// line to the end of the file are cut at line ends into parts of about equal size; each part
// is read by a reader of its own into lines of its own, on a thread of its own, and the parts
// join the buffer's lines in file order. A large load is mostly decoding and the page faults
// of the fresh memory its lines take: several threads share both.
//
// A cut follows an LF, or a CR not followed by an LF, where the whole file's reader holds
// nothing back: every part gives the lines, line ends and replaced bytes the whole file's
// reader gives for the same bytes.
//
// Made and used by one thread; each part's thread touches only its part until it says it is
// done. Destroying the object stops the threads still reading (their lines are dropped).
#pragma once

#include "core/TextEncoding.h"
#include "framework/base/String.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <vector>

class CLineStore;
struct SReadSlice;

class CParallelLoad
{
public:
    // Bytes each part has at least: each thread costs tens of milliseconds on a busy machine
    // (10 MB took 345 ms on one thread, 343, 380 and 428 ms in two, three and four parts).
    static constexpr ULONGLONG kMinSliceBytes = 8ull << 20;
    static constexpr int kMaxSlices = 4;

    // Starts reading the bytes from begin (the first byte of a line) to end of the file in
    // the encoding; nullptr when they make one part only (too few bytes, one processor, or no
    // line end to cut at, or a failure finding the cuts): the caller then reads them itself.
    static std::unique_ptr<CParallelLoad> Start(const CString& path, TextEncoding encoding, ULONGLONG begin,
                                                ULONGLONG end);
    // For benchmarks and tests: the most parts a file is cut into (1 reads every file on one
    // thread) and the fewest bytes a part has; 0 and 0 give back the usual limits.
    static void SetSliceLimits(int maxSlices, ULONGLONG minSliceBytes);

    ~CParallelLoad();
    CParallelLoad(const CParallelLoad&) = delete;
    CParallelLoad& operator=(const CParallelLoad&) = delete;

    // Appends the parts read so far to lines, in order, up to the first still being read (with
    // wait, every part once it is read); TRUE when every part is in. A part whose reading
    // failed raises its error here, once the lines it read before are appended; the parts
    // after it are dropped.
    bool AppendReadSlices(CLineStore& lines, bool wait);

    // Once every part is in: the first line end met (LineEndUnknown for none), whether the
    // last line has a line end, whether invalid UTF-8 was met.
    LineEndMode GetLineEndMode() const;
    BOOL EndsWithLineEnd() const;
    BOOL HadInvalidUtf8() const;
    // Bytes of the parts appended so far.
    ULONGLONG GetBytesAppended() const { return m_bytesAppended; }

private:
    CParallelLoad() = default;
    void Stop();

    std::atomic<bool> m_stop{false};
    std::vector<std::unique_ptr<SReadSlice>> m_parts;
    size_t m_appended = 0;
    ULONGLONG m_bytesAppended = 0;
    LineEndMode m_lineEnd = LineEndUnknown;
    BOOL m_endsWithLineEnd = FALSE;
    BOOL m_invalidUtf8 = FALSE;
};

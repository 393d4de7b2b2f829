// A file that a text buffer reads piece by piece (CCrystalTextBuffer::LoadFromFile with
// LoadPace::InPieces): the open reader, what the lines already read may not hold yet, and a
// pacer that hands the user-interface thread's spare time to the load.
//
// The pacer is a message-only window with a timer. Timer messages come after every input,
// posted and paint message of the thread, so a tick runs only when the windows have nothing
// else to do; a tick reads until its time is up or input waits. Windows calls the window
// procedure: the step must not throw (the buffer catches what reading raises).
//
// Owned by the buffer while the load lasts; the step may destroy the pacer from inside its
// tick (the load ends there). User-interface thread only.
#pragma once

#include "core/TextFileRead.h"
#include "editor/buffer/ParallelLoad.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CLoadPacer
{
public:
    explicit CLoadPacer(std::function<void()> step);
    ~CLoadPacer();
    CLoadPacer(const CLoadPacer&) = delete;
    CLoadPacer& operator=(const CLoadPacer&) = delete;

    // TRUE when the pacer's timer runs (it fails only when no window can be made; the load
    // then ends at the next edit, search, save or command).
    BOOL IsRunning() const { return m_window != nullptr; }

    // Whether keyboard or mouse input waits in the thread's queue.
    static bool InputWaiting();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window = nullptr;
    std::function<void()> m_step;
};

struct SPieceLoad
{
    std::unique_ptr<CTextFileRead> reader;
    CString source;            // the path the user opened (a message names it)
    BOOL showMessages = TRUE;
    // Stored bookmarks of lines not read yet, as (line, bits), in line order.
    std::vector<std::pair<int, DWORD>> pendingBookmarks;
    // The rest of the file after the first piece, read on other threads when it is large.
    std::unique_ptr<CParallelLoad> slices;
    ULONGLONG slicesBegin = 0;
    std::unique_ptr<CLoadPacer> pacer;
};

// CFolderWatcher: the file browser's worker thread that waits on the system's change
// notifications of a few watched places (the drives for folder names, the desktop) and of the
// listed folder (for file names), and tells a window that something changed there.
//
// The thread only waits and posts: it never sends to a window, never touches a tree or a list
// and runs no shell code. Each change is queued with the path it happened under, equal
// queued changes are merged, and the owner's window gets one posted message while changes
// wait; it takes them with TakeChanges on its own thread and refreshes what they name. The
// watched places are set up on the thread, so a slow set-up (a big drive, a network drive)
// never delays the interface.
//
// The listed folder changes only through requests that carry a sequence number.
// StopWatchingListedFolder returns once the thread has handled that very request (its handle
// on the folder is closed, so the folder can be renamed or removed) or the thread has ended;
// never on the acknowledgement of an older request, never waiting on a dead thread.
//
// Stop (also run by the destructor) ends the thread with a bounded wait. The state the thread
// uses is shared with it, so a thread that outlives a timed-out wait touches no freed memory,
// and it posts to no window after Stop.
// Owner's calls: user-interface thread. Nothing throws; a place that cannot be watched is
// left out.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <windows.h>

#include <memory>
#include <vector>

// A place to watch for folder names: a drive root with all its subfolders, or one folder.
struct SWatchedPlace
{
    CString path;
    BOOL bSubtree = FALSE;
};

struct SFolderChange
{
    CString path;          // the watched place or the listed folder, as given
    BOOL bListed = FALSE;  // TRUE: file names changed in the listed folder
    bool operator==(const SFolderChange& other) const { return bListed == other.bListed && path == other.path; }
};

class CFolderWatcher
{
public:
    CFolderWatcher();
    ~CFolderWatcher();
    CFolderWatcher(const CFolderWatcher&) = delete;
    CFolderWatcher& operator=(const CFolderWatcher&) = delete;

    // The places the file browser watches: every drive root (subtree) and the desktop folder.
    static std::vector<SWatchedPlace> DefaultPlaces();

    // Starts the thread, which sets up the places and then posts message (wParam and lParam 0)
    // to hWnd whenever changes wait. FALSE when it is already running or cannot start.
    [[nodiscard]] BOOL Start(HWND hWnd, UINT message, std::vector<SWatchedPlace> places);
    // Ends the thread: waits at most timeoutMs for it; after that it runs out on its own.
    // No message is posted after this returns.
    void Stop(DWORD timeoutMs = 10000);
    BOOL IsRunning() const;

    // The folder whose file names are watched from now on; empty: none. Does not wait.
    void WatchListedFolder(const CString& path);
    // Watches no listed folder, and returns once the thread holds no handle on it.
    void StopWatchingListedFolder();
    // Returns once the thread has carried out the latest listed-folder request, or has ended,
    // or after timeoutMs (FALSE then): changes after it are reported.
    BOOL WaitForListedFolder(DWORD timeoutMs);

    // The changes queued since the last call, oldest first; the next change posts again.
    std::vector<SFolderChange> TakeChanges();
    // Milliseconds the thread took to set up the watched places; -1 until it has.
    LONG SetupMilliseconds() const;

private:
    struct Shared;
    static unsigned __stdcall ThreadProc(void* param);
    static void Watch(Shared& s);
    // Waits until request is carried out (or, with bUntilFree, the thread holds no listed
    // handle), the thread ends, or timeoutMs pass.
    BOOL WaitForRequest(ULONGLONG request, bool bUntilFree, DWORD timeoutMs);

    std::shared_ptr<Shared> m_shared;
    CObjectHandle m_thread;
};

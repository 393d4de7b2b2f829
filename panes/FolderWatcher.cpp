#include "panes/FolderWatcher.h"

#include "core/FileUtil.h"

#include <shlobj.h>

#include <process.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
struct ChangeNotificationTraits
{
    static HANDLE Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) noexcept { ::FindCloseChangeNotification(h); }
};
using CChangeNotification = CUniqueHandle<HANDLE, ChangeNotificationTraits>;

// One wait takes at most MAXIMUM_WAIT_OBJECTS handles: the places, two events and the
// listed folder.
constexpr size_t kMaxPlaces = MAXIMUM_WAIT_OBJECTS - 3;
}

struct CFolderWatcher::Shared
{
    std::mutex lock;
    HWND hWnd = nullptr;
    UINT message = 0;
    std::vector<SWatchedPlace> places;
    // The listed-folder requests: the latest folder asked for and its number, the number of
    // the latest request the thread has carried out, and whether it holds a handle.
    CString listedFolder;
    ULONGLONG requested = 0;
    ULONGLONG handled = 0;
    bool holdsListed = false;
    std::vector<SFolderChange> changes;
    bool posted = false;
    std::atomic<LONG> setupMilliseconds{-1};

    CObjectHandle requestEvent{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    CObjectHandle stopEvent{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    CObjectHandle ackEvent{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};

    void Queue(SFolderChange change)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (std::find(changes.begin(), changes.end(), change) == changes.end())
            changes.push_back(std::move(change));
        if (!posted && hWnd && ::PostMessageW(hWnd, message, 0, 0))
            posted = true;
    }
};

CFolderWatcher::CFolderWatcher() = default;

CFolderWatcher::~CFolderWatcher()
{
    Stop();
}

std::vector<SWatchedPlace> CFolderWatcher::DefaultPlaces()
{
    std::vector<SWatchedPlace> places;
    std::vector<CString> drives;
    if (GetDriveList(drives))
        for (const CString& drive : drives)
            places.push_back({drive, TRUE});
    CString desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, FALSE);
    if (!desktop.IsEmpty())
    {
        RemoveBackslash(desktop);
        places.push_back({desktop, FALSE});
    }
    return places;
}

BOOL CFolderWatcher::Start(HWND hWnd, UINT message, std::vector<SWatchedPlace> places)
{
    if (IsRunning())
        return FALSE;
    auto shared = std::make_shared<Shared>();
    if (!shared->requestEvent || !shared->stopEvent || !shared->ackEvent)
        return FALSE;
    shared->hWnd = hWnd;
    shared->message = message;
    if (places.size() > kMaxPlaces)
        places.resize(kMaxPlaces);
    shared->places = std::move(places);
    // The thread keeps its own reference: it may outlive a Stop that timed out.
    auto* threadRef = new std::shared_ptr<Shared>(shared);
    const uintptr_t thread = ::_beginthreadex(nullptr, 0, ThreadProc, threadRef, 0, nullptr);
    if (!thread)
    {
        delete threadRef;
        return FALSE;
    }
    m_thread.Reset(reinterpret_cast<HANDLE>(thread));
    m_shared = std::move(shared);
    return TRUE;
}

void CFolderWatcher::Stop(DWORD timeoutMs)
{
    if (!m_shared)
        return;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->hWnd = nullptr;
    }
    ::SetEvent(m_shared->stopEvent.Get());
    if (m_thread)
        ::WaitForSingleObject(m_thread.Get(), timeoutMs);
    m_thread.Reset();
    m_shared.reset();
}

BOOL CFolderWatcher::IsRunning() const
{
    return m_thread && ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_TIMEOUT;
}

void CFolderWatcher::WatchListedFolder(const CString& path)
{
    if (!m_shared)
        return;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->listedFolder = path;
        ++m_shared->requested;
    }
    ::SetEvent(m_shared->requestEvent.Get());
}

void CFolderWatcher::StopWatchingListedFolder()
{
    if (!m_shared)
        return;
    ULONGLONG request = 0;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->listedFolder.Empty();
        request = ++m_shared->requested;
    }
    ::SetEvent(m_shared->requestEvent.Get());
    WaitForRequest(request, true, INFINITE);
}

BOOL CFolderWatcher::WaitForListedFolder(DWORD timeoutMs)
{
    if (!m_shared)
        return FALSE;
    ULONGLONG request = 0;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        request = m_shared->requested;
    }
    return WaitForRequest(request, false, timeoutMs);
}

BOOL CFolderWatcher::WaitForRequest(ULONGLONG request, bool bUntilFree, DWORD timeoutMs)
{
    const HANDLE waits[] = {m_shared->ackEvent.Get(), m_thread.Get()};
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        {
            // A thread that holds no handle takes the folder only under this lock, and then
            // it reads the latest one: a stop has nothing to wait for (so a thread still
            // setting up its places delays nobody).
            std::lock_guard<std::mutex> guard(m_shared->lock);
            if (m_shared->handled >= request || (bUntilFree && !m_shared->holdsListed))
                return TRUE;
        }
        DWORD wait = INFINITE;
        if (timeoutMs != INFINITE)
        {
            const DWORD waited = ::GetTickCount() - start;
            if (waited >= timeoutMs)
                return FALSE;
            wait = timeoutMs - waited;
        }
        if (!m_thread || ::WaitForMultipleObjects(2, waits, FALSE, wait) != WAIT_OBJECT_0)
            return !m_thread || ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_OBJECT_0; // ended: nothing held
    }
}

std::vector<SFolderChange> CFolderWatcher::TakeChanges()
{
    std::vector<SFolderChange> changes;
    if (!m_shared)
        return changes;
    std::lock_guard<std::mutex> guard(m_shared->lock);
    changes.swap(m_shared->changes);
    m_shared->posted = false;
    return changes;
}

LONG CFolderWatcher::SetupMilliseconds() const
{
    return m_shared ? m_shared->setupMilliseconds.load() : -1;
}

unsigned __stdcall CFolderWatcher::ThreadProc(void* param)
{
    const std::unique_ptr<std::shared_ptr<Shared>> ref(static_cast<std::shared_ptr<Shared>*>(param));
    // Nothing may leave a thread's entry: a watcher that fails (out of memory) just ends, and
    // its handles close as the stack unwinds.
    try
    {
        Watch(**ref);
    }
    catch (...)
    {
    }
    return 0;
}

void CFolderWatcher::Watch(Shared& s)
{
    const HANDLE stop = s.stopEvent.Get();

    std::vector<CChangeNotification> watches;
    std::vector<SFolderChange> places;
    const DWORD setupStart = ::GetTickCount();
    for (const SWatchedPlace& place : s.places)
    {
        if (::WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
            return;
        CChangeNotification watch(::FindFirstChangeNotificationW(place.path, place.bSubtree, FILE_NOTIFY_CHANGE_DIR_NAME));
        if (watch)
        {
            watches.push_back(std::move(watch));
            places.push_back({place.path, FALSE});
        }
    }
    s.setupMilliseconds = static_cast<LONG>(::GetTickCount() - setupStart);

    CChangeNotification listed;
    CString listedPath;
    std::vector<HANDLE> waits;
    for (;;)
    {
        // The places first, so that with several signalled the lowest index wins: folder
        // changes before requests, requests before the listed folder.
        waits.clear();
        for (const CChangeNotification& watch : watches)
            waits.push_back(watch.Get());
        const size_t count = watches.size();
        waits.push_back(s.requestEvent.Get());
        waits.push_back(stop);
        if (listed)
            waits.push_back(listed.Get());
        const DWORD result = ::WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(), FALSE, INFINITE);
        if (result < WAIT_OBJECT_0 || result >= WAIT_OBJECT_0 + waits.size())
            break;
        const size_t index = result - WAIT_OBJECT_0;
        if (index < count)
        {
            s.Queue(places[index]);
            // A place that cannot be watched again is dropped; the others go on.
            if (!::FindNextChangeNotification(watches[index].Get()))
            {
                watches.erase(watches.begin() + static_cast<ptrdiff_t>(index));
                places.erase(places.begin() + static_cast<ptrdiff_t>(index));
            }
        }
        else if (index == count)
        {
            ULONGLONG request = 0;
            {
                std::lock_guard<std::mutex> guard(s.lock);
                listedPath = s.listedFolder;
                request = s.requested;
                s.holdsListed = s.holdsListed || !listedPath.IsEmpty();
            }
            listed.Reset();
            if (!listedPath.IsEmpty())
                listed.Reset(::FindFirstChangeNotificationW(listedPath, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME));
            {
                std::lock_guard<std::mutex> guard(s.lock);
                s.handled = request;
                s.holdsListed = listed.IsValid();
            }
            ::SetEvent(s.ackEvent.Get());
        }
        else if (index == count + 1)
        {
            break;
        }
        else
        {
            s.Queue({listedPath, TRUE});
            if (!::FindNextChangeNotification(listed.Get()))
                listed.Reset();
        }
    }
    // Closed before the thread ends, so a waiter woken by the thread's end finds no handle.
    listed.Reset();
    watches.clear();
}

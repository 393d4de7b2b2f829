#include "ftp/FtpThread.h"

#include "controls/MessagePump.h"
#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/inet/Internet.h"
#include "ftp/FtpLink.h"
#include "ftp/FtpServerDlg.h"

#include "res/FtpRes.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace
{
std::atomic<unsigned> g_watchdogMs{kFtpWatchdogMs};
std::atomic<FtpClock> g_watchdogClock{nullptr};

ULONGLONG WatchdogNow()
{
    const FtpClock clock = g_watchdogClock.load();
    return clock ? clock() : ::GetTickCount64();
}
std::atomic<int> g_liveWorkers{0};
// Counts AbandonFtpOperations calls: a wait that sees it change since its start ends.
unsigned g_abandonCount = 0;

// What one worker needs and gives back; shared by the worker and its starter. The starter
// reads the results only after the worker has ended, and never once it abandoned it.
struct SFtpJob
{
    SFtpLogin login;
    std::mutex linkLock; // guards link and abandoned
    std::shared_ptr<CFtpLink> link; // given, or made by the worker
    bool abandoned = false;
    bool opened = false;
    bool loginFailed = false;
    FtpWork work;
    std::shared_ptr<SFtpProgress> progress; // of a transfer, else null
    BOOL ok = FALSE;
    CString error;
};

// The worker thread of one job.
class CFtpThread
{
public:
    // The thread's handle; invalid when the system refuses a thread.
    static CObjectHandle Start(std::shared_ptr<SFtpJob> job)
    {
        auto* owned = new std::shared_ptr<SFtpJob>(std::move(job));
        ++g_liveWorkers;
        HANDLE thread = ::CreateThread(nullptr, 0, &CFtpThread::Main, owned, 0, nullptr);
        if (!thread)
        {
            --g_liveWorkers;
            delete owned;
        }
        return CObjectHandle(thread);
    }

private:
    static DWORD WINAPI Main(LPVOID parameter)
    {
        std::shared_ptr<SFtpJob> job(std::move(*static_cast<std::shared_ptr<SFtpJob>*>(parameter)));
        delete static_cast<std::shared_ptr<SFtpJob>*>(parameter);
        try
        {
            Run(*job);
        }
        catch (...)
        {
            job->ok = FALSE;
        }
        const DWORD code = job->ok ? 1 : 0;
        job.reset(); // the link goes with the last reference, on this thread
        --g_liveWorkers;
        return code;
    }

    static void Run(SFtpJob& job)
    {
        std::shared_ptr<CFtpLink> link;
        {
            std::lock_guard<std::mutex> lock(job.linkLock);
            link = job.link;
        }
        if (!link)
        {
            link = CFtpLink::Create(job.error);
            if (!link)
            {
                job.loginFailed = true;
                return;
            }
            {
                // Published before the login, so that the starter can close it to end a wait.
                std::lock_guard<std::mutex> lock(job.linkLock);
                job.link = link;
                if (job.abandoned)
                    link->Close();
            }
            if (!link->Login(job.login, job.error))
            {
                job.loginFailed = true;
                return;
            }
            job.opened = true;
        }
        if (!job.work)
        {
            job.ok = TRUE;
            return;
        }
        if (RunWork(job, *link) || job.opened || !WasDropped(job, *link))
            return;
        // The server dropped the connection the record held (an idle one, typically): one
        // fresh login and the work once more; its failure is the one reported.
        std::shared_ptr<CFtpLink> fresh = CFtpLink::Create(job.error);
        if (!fresh)
            return;
        {
            std::lock_guard<std::mutex> lock(job.linkLock);
            if (job.abandoned)
                return;
            job.link = fresh;
        }
        CString loginError;
        if (!fresh->Login(job.login, loginError))
        {
            job.error = loginError;
            job.loginFailed = true;
            return;
        }
        job.opened = true;
        job.error.Empty();
        RunWork(job, *fresh);
    }

    static BOOL RunWork(SFtpJob& job, CFtpLink& link)
    {
        // One command at a time on a connection: a keep-alive in flight finishes first.
        std::lock_guard<std::mutex> lock(link.CommandLock());
        job.ok = job.work(link, job.error);
        return job.ok;
    }

    // Whether a failed work met a connection the server had closed: it no longer takes even
    // NOOP. Not after a cancel, an abandon, or a transfer that had moved data.
    static bool WasDropped(SFtpJob& job, CFtpLink& link)
    {
        if (link.IsClosed() || (job.progress && (job.progress->cancel.load() || job.progress->done.load() > 0)))
            return false;
        std::lock_guard<std::mutex> lock(link.CommandLock());
        try
        {
            return !link.Connection().Command(L"NOOP") && !link.IsClosed();
        }
        catch (CInternetException&)
        {
            return !link.IsClosed();
        }
    }
};

// Gives the worker up: its link is closed (ending a login that waits) and nobody reads its
// results any more.
void Abandon(SFtpJob& job)
{
    std::lock_guard<std::mutex> lock(job.linkLock);
    job.abandoned = true;
    if (job.link)
        job.link->Close();
}

// Ticks of the watchdog timers not looked at yet, by id (user-interface thread only).
std::map<UINT_PTR, bool>& WatchdogTicks()
{
    static std::map<UINT_PTR, bool> ticks;
    return ticks;
}

void CALLBACK OnWatchdog(HWND, UINT, UINT_PTR id, DWORD)
{
    WatchdogTicks()[id] = true;
}

constexpr unsigned kTickMs = 100;

void Report(const CString& text, UINT type, CString* pError)
{
    if (pError)
        *pError = text;
    else if (!text.IsEmpty())
        LocMessageBoxString(text, type);
}
} // namespace

void AbandonFtpOperations()
{
    ++g_abandonCount;
    // Wakes a wait that has nothing else to dispatch.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
}

void SetFtpWatchdogMs(unsigned ms)
{
    g_watchdogMs = ms ? ms : kFtpWatchdogMs;
}

void SetFtpWatchdogClock(FtpClock clock)
{
    g_watchdogClock = clock;
}

int GetLiveFtpWorkers()
{
    return g_liveWorkers.load();
}

FtpRunResult RunFtpOperation(CFtpServerDlg& record, FtpWork work, CString* pError,
                             std::shared_ptr<SFtpProgress> progress, FtpTick tick)
{
    if (record.IsBusy())
        return FtpRunResult::Busy;
    auto job = std::make_shared<SFtpJob>();
    job->link = record.GetLink();
    if (!record.IsConnected())
        job->link.reset();
    // Also for a connected record: the login again, should the server have dropped it.
    job->login = record.GetLogin();
    job->work = std::move(work);
    job->progress = progress;
    CObjectHandle thread = CFtpThread::Start(job);
    if (!thread)
    {
        Report(CString(L"The system refused a thread."), MB_OK | MB_ICONEXCLAMATION, pError);
        return FtpRunResult::Failed;
    }
    record.SetBusy(TRUE);
    const HCURSOR before = ::SetCursor(AfxGetSystemCursor(IDC_APPSTARTING));
    const unsigned watchdogMs = g_watchdogMs.load();
    const UINT_PTR watchdog = ::SetTimer(nullptr, 0, std::min(kTickMs, watchdogMs), &OnWatchdog);
    ULONGLONG lastMove = WatchdogNow();
    ULONGLONG lastDone = progress ? progress->done.load() : 0;
    bool ended = false;
    bool closing = false;
    bool timedOut = false;
    const unsigned abandonCount = g_abandonCount;
    while (!ended && !closing && !timedOut)
    {
        const HANDLE handle = thread.Get();
        const DWORD wait = ::MsgWaitForMultipleObjectsEx(1, &handle, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (wait == WAIT_OBJECT_0)
        {
            ended = true;
            break;
        }
        // Everything that waits is dispatched before the next wait, the watchdog's tick too.
        MSG peek;
        // An abandon (the program's close) ends the wait before anything else is dispatched.
        while (!closing && g_abandonCount == abandonCount && ::PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE))
            closing = !DispatchWaitingMessage();
        closing = closing || g_abandonCount != abandonCount;
        if (!WatchdogTicks()[watchdog])
            continue;
        WatchdogTicks()[watchdog] = false;
        if (progress)
        {
            const ULONGLONG done = progress->done.load();
            if (done != lastDone)
            {
                lastDone = done;
                lastMove = WatchdogNow();
            }
            if (tick && !progress->cancel.load() && !tick(*progress))
                progress->cancel = true;
        }
        timedOut = WatchdogNow() - lastMove >= watchdogMs;
    }
    ::KillTimer(nullptr, watchdog);
    WatchdogTicks().erase(watchdog);
    ::SetCursor(before ? before : AfxGetSystemCursor(IDC_ARROW));
    record.SetBusy(FALSE);

    if (!ended && ::WaitForSingleObject(thread.Get(), 0) == WAIT_OBJECT_0)
        ended = true;
    if (!ended)
    {
        // Abandoned: its link is closed and let go, the worker keeps what it holds; a
        // transfer stops at its next block and cleans up after itself.
        if (progress)
            progress->cancel = true;
        Abandon(*job);
        record.Disconnect();
        if (closing)
            return FtpRunResult::Closing;
        Report(LoadStringById(IDS_FTP_NOT_RESPONDING), MB_OK | MB_ICONWARNING, pError);
        return FtpRunResult::TimedOut;
    }
    if (job->loginFailed)
    {
        // After a dropped connection too: the record is not connected any more.
        record.Disconnect();
        record.LoginFailed();
        Report(job->error, MB_OK | MB_ICONEXCLAMATION, pError);
        return FtpRunResult::Failed;
    }
    if (job->opened)
        record.AdoptLink(job->link);
    if (!job->ok && progress && progress->cancel.load())
        return FtpRunResult::Cancelled;
    if (!job->ok)
    {
        Report(job->error, MB_OK | MB_ICONEXCLAMATION, pError);
        return FtpRunResult::Failed;
    }
    return FtpRunResult::Succeeded;
}

BOOL SendFtpKeepAlive(CFtpServerDlg& record)
{
    if (!record.IsConnected() || record.IsBusy())
        return FALSE;
    std::shared_ptr<CFtpLink> link = record.GetLink();
    auto job = std::make_shared<SFtpJob>();
    job->link = link;
    job->work = [](CFtpLink& held, CString&) {
        try
        {
            held.Connection().Command(L"NOOP");
        }
        catch (...)
        {
        }
        return TRUE;
    };
    // A keep-alive waits for nothing: its worker runs on alone.
    return CFtpThread::Start(job) ? TRUE : FALSE;
}

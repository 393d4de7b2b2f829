#include "app/UrlTransfer.h"

#include "framework/inet/FtpConnectionLender.h"
#include "app/UrlService.h"
#include "controls/ProgressWnd.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/UrlParts.h"
#include "framework/base/File.h"
#include "framework/base/Handle.h"
#include "framework/inet/Internet.h"
#include "framework/inet/InternetFailure.h"
#include "framework/win/WinApp.h"

#include "res/OpenUrlRes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
DWORD g_timeoutMs = 30000;
void (*g_positionHook)(int) = nullptr;

constexpr UINT kTransferBlockSize = 64 * 1024;
// A download reads more at once when the connection already holds it (a fast server).
constexpr UINT kLargestDownloadBlock = 1024 * 1024;
// An upload hands the connection large blocks: each write is a round of calls under Wine's
// socket layer, and a cancel closes the handle, which ends a blocked write at once.
constexpr UINT kUploadBlock = 1024 * 1024;
constexpr int kBarOpened = 5;
constexpr int kBarEnd = 105;
constexpr int kMaxErrorText = 256;
const wchar_t kUploadSuffix[] = L"-qvt";
// How long a lent connection may stay with a transfer the user gave up before it is cut.
constexpr DWORD kAbandonedLoanMs = 60000;

// What a transfer shares with its worker. The caller and the worker each hold a reference;
// the last one to let go frees it, so a caller that gave up never waits for the worker.
struct UrlTransfer
{
    CString localPath;
    CString url;
    bool upload = false;
    // What the FTP browser lent; never changed once the worker runs (the copy given back
    // leaves the worker's references alone).
    FtpLoan loan;
    CUniqueHandle<HANDLE, KernelObjectTraits> done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    std::mutex lock; // guards everything below
    CProgressWnd* progress = nullptr; // null once the caller stopped waiting
    CInternetHandleOwner* session = nullptr;
    CInternetHandleOwner* connection = nullptr; // an own connection while it is open
    CInternetHandleOwner* remote = nullptr;     // the remote file while it is open
    bool cancelled = false;
    bool finished = false;
    bool loginFailed = false; // the login with the browser's user and password was refused
    ULONGLONG lastHeard = 0;  // when the worker last had an answer (or began), GetTickCount64
    // What arrived: a download's kind once it is whole (Local when the text was no URL), an
    // upload's success.
    std::optional<UrlKind> downloaded;
    bool uploaded = false;
    CString errorText;
};
using TransferPtr = std::shared_ptr<UrlTransfer>;

CString FormatId(UINT id, LPCWSTR a, LPCWSTR b = L"", LPCWSTR c = L"")
{
    CString text;
    text.Format(static_cast<LPCWSTR>(LoadStringById(id)), a, b, c);
    return text;
}

// --- the worker's side

void FeedText(UrlTransfer& t, const CString& text)
{
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.progress)
        t.progress->SetText(L"%s", static_cast<LPCWSTR>(text));
}

void FeedPos(UrlTransfer& t, int pos)
{
    if (g_positionHook)
        g_positionHook(pos);
    std::lock_guard<std::mutex> guard(t.lock);
    if (t.progress)
        t.progress->SetPos(pos);
}

int BarFor(ULONGLONG done, ULONGLONG total)
{
    return kBarOpened + static_cast<int>(done * 100 / total);
}

// The server answered (a block came or went): the wait for the next answer starts again.
void Heard(UrlTransfer& t)
{
    std::lock_guard<std::mutex> guard(t.lock);
    t.lastHeard = ::GetTickCount64();
}

bool IsCancelled(UrlTransfer& t)
{
    std::lock_guard<std::mutex> guard(t.lock);
    return t.cancelled;
}

// Makes a handle reachable by the caller's Cancel (closed at once when Cancel came first).
void Publish(UrlTransfer& t, CInternetHandleOwner*& slot, CInternetHandleOwner* handle)
{
    std::lock_guard<std::mutex> guard(t.lock);
    slot = handle;
    if (t.cancelled && handle)
        handle->Close();
}

// Takes a published handle back before its object goes, however the scope is left.
class Unpublish
{
public:
    Unpublish(UrlTransfer& t, CInternetHandleOwner*& slot) : m_t(t), m_slot(slot) {}
    ~Unpublish()
    {
        std::lock_guard<std::mutex> guard(m_t.lock);
        m_slot = nullptr;
    }
    Unpublish(const Unpublish&) = delete;
    Unpublish& operator=(const Unpublish&) = delete;

private:
    UrlTransfer& m_t;
    CInternetHandleOwner*& m_slot;
};

struct ParsedUrl
{
    DWORD service = 0;
    CString server, object, user, password;
    INTERNET_PORT port = 0;
};

bool ParseTransferUrl(const CString& url, ParsedUrl& p)
{
    return AfxParseURLEx(url, p.service, p.server, p.object, p.port, p.user, p.password, ICU_NO_ENCODE)
           && GetUrlServiceType(url) != UrlKind::Local;
}

// A failure of the network names its cause, the server and the URL (without its password);
// any other (the local file) says what the exception says. A connection the library dropped
// after the server had been silent for the whole time-out was dropped for that silence.
CString ErrorText(const CException& e, const ParsedUrl& p, const CString& url, ULONGLONG silentMs)
{
    CString text;
    if (const auto* internet = dynamic_cast<const CInternetException*>(&e))
    {
        const CString server = InternetServerName(p.server, p.port);
        if (ClassifyInternetError(internet->m_dwError) == InternetFailure::ConnectionLost && silentMs >= g_timeoutMs)
            text = DescribeInternetFailure(ERROR_INTERNET_TIMEOUT, server, RemoveUrlPassword(url));
        else
            text = DescribeInternetFailure(*internet, server, RemoveUrlPassword(url));
    }
    else
        text = e.GetErrorMessage();
    if (text.IsEmpty())
        text = L"The transfer failed.";
    return text.Left(kMaxErrorText);
}

// The ftp connection of the transfer: the lent one, else one of its own (owned by holder),
// logged in as the browser's server record says when one matched, else as the URL says.
CFtpConnection& ConnectFtp(UrlTransfer& t, CInternetSession& session, const ParsedUrl& p,
                           std::unique_ptr<CFtpConnection>& holder)
{
    if (t.loan.state == FtpLoan::State::Lent && t.loan.connection)
        return *t.loan.connection;
    const bool asRecord = t.loan.state == FtpLoan::State::Login;
    try
    {
        holder.reset(session.GetFtpConnection(p.server, asRecord ? t.loan.user : p.user,
                                              asRecord ? t.loan.password : p.password, p.port, t.loan.passive));
    }
    catch (const CInternetException&)
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.loginFailed = asRecord;
        throw;
    }
    Publish(t, t.connection, holder.get());
    return *holder;
}

ULONGLONG RemoteFtpSize(CFtpConnection& connection, const CString& object)
{
    CFtpFileFind find(connection);
    if (!find.FindFile(object))
        return 0;
    find.FindNextFile();
    return find.GetLength();
}

void Download(UrlTransfer& t, CInternetSession& session, const ParsedUrl& p)
{
    CFile local(t.localPath, CFile::modeCreate | CFile::modeWrite);
    std::unique_ptr<CHttpConnection> http;
    std::unique_ptr<CFtpConnection> ftp;
    std::unique_ptr<CInternetFile> remote;
    const Unpublish connectionGone(t, t.connection), remoteGone(t, t.remote);
    ULONGLONG total = 0;
    if (p.service == AFX_INET_SERVICE_FTP)
    {
        CFtpConnection& connection = ConnectFtp(t, session, p, ftp);
        total = RemoteFtpSize(connection, p.object);
        remote.reset(connection.OpenFile(p.object, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY));
        Publish(t, t.remote, remote.get());
    }
    else
    {
        const bool secure = p.service == AFX_INET_SERVICE_HTTPS;
        http.reset(session.GetHttpConnection(p.server, secure ? INTERNET_FLAG_SECURE : 0, p.port,
                                             p.user.IsEmpty() ? nullptr : static_cast<LPCWSTR>(p.user),
                                             p.password.IsEmpty() ? nullptr : static_cast<LPCWSTR>(p.password)));
        Publish(t, t.connection, http.get());
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_TRANSFER_ASCII;
        if (secure)
            flags |= INTERNET_FLAG_SECURE;
        CHttpFile* request = http->OpenRequest(L"GET", p.object, flags);
        remote.reset(request);
        Publish(t, t.remote, request);
        request->SendRequest();
        // Only a 2xx answer is the document; an error page is not.
        const DWORD status = request->QueryStatusCode();
        if (status < 200 || status > 299)
        {
            CString reason;
            request->QueryInfo(HTTP_QUERY_STATUS_TEXT, reason);
            CString text;
            text.Format(static_cast<LPCWSTR>(LoadStringById(IDS_URL_HTTP_STATUS)), static_cast<int>(status),
                        static_cast<LPCWSTR>(reason), static_cast<LPCWSTR>(RemoveUrlPassword(t.url)));
            std::lock_guard<std::mutex> guard(t.lock);
            t.errorText = text.Left(kMaxErrorText);
            t.downloaded.reset();
            return;
        }
        if (!request->QueryContentLength(total))
            total = 0;
    }
    FeedText(t, FormatId(IDS_URL_DOWNLOADING_FILE, p.object));
    FeedPos(t, kBarOpened);
    std::vector<BYTE> block(kLargestDownloadBlock);
    ULONGLONG count = 0;
    for (;;)
    {
        // A read waits for its whole block, so it asks for more than 64 KB only when the
        // connection holds it already: a slow server is read, shown and cancelled as it comes.
        const UINT wanted = std::clamp<UINT>(static_cast<UINT>(remote->GetBytesAvailable()), kTransferBlockSize,
                                             kLargestDownloadBlock);
        const UINT read = remote->Read(block.data(), wanted);
        Heard(t);
        if (read == 0)
            break;
        local.Write(block.data(), read);
        count += read;
        if (total)
            FeedPos(t, BarFor(count < total ? count : total, total));
        if (IsCancelled(t))
            return;
    }
    local.Close();
    Publish(t, t.remote, nullptr);
    remote.reset();
    FeedPos(t, kBarEnd);
    std::lock_guard<std::mutex> guard(t.lock);
    t.downloaded = p.service == AFX_INET_SERVICE_FTP ? UrlKind::Ftp : UrlKind::Http;
}

void Upload(UrlTransfer& t, CInternetSession& session, const ParsedUrl& p)
{
    const CString temporary = p.object + kUploadSuffix;
    const ULONGLONG total = GetPathFileSize(t.localPath);
    CFile local(t.localPath, CFile::modeRead | CFile::shareDenyWrite);
    std::unique_ptr<CFtpConnection> owned;
    const Unpublish connectionGone(t, t.connection);
    CFtpConnection& connection = ConnectFtp(t, session, p, owned);
    if (IsCancelled(t))
        return;
    std::unique_ptr<CInternetFile> remote(connection.OpenFile(temporary, GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY));
    const Unpublish remoteGone(t, t.remote);
    Publish(t, t.remote, remote.get());
    bool sent = false;
    try
    {
        FeedText(t, FormatId(IDS_URL_UPLOADING_FILE, p.object));
        FeedPos(t, kBarOpened);
        std::vector<BYTE> block(kUploadBlock);
        ULONGLONG count = 0;
        while (!IsCancelled(t))
        {
            const UINT read = local.Read(block.data(), kUploadBlock);
            if (read == 0)
            {
                sent = true;
                break;
            }
            remote->Write(block.data(), read);
            Heard(t);
            count += read;
            if (total)
                FeedPos(t, BarFor(count < total ? count : total, total));
        }
    }
    catch (const CException&)
    {
        // The copy goes whatever stopped it; the failure itself is reported below.
        Publish(t, t.remote, nullptr);
        remote.reset();
        connection.Remove(temporary);
        throw;
    }
    Publish(t, t.remote, nullptr);
    remote.reset(); // ends the data transfer
    if (!sent || IsCancelled(t))
    {
        connection.Remove(temporary);
        return;
    }
    FeedPos(t, kBarEnd);
    // The old file goes first (a file that was not there is fine), then the copy takes its name.
    const BOOL oldRemoved = connection.Remove(p.object);
    if (!connection.Rename(temporary, p.object))
    {
        const DWORD error = ::GetLastError();
        CString detail = CInternetException(error).GetErrorMessage();
        if (error == ERROR_INTERNET_EXTENDED_ERROR)
        {
            CString server;
            DWORD code = 0, length = 0;
            ::InternetGetLastResponseInfoW(&code, nullptr, &length);
            if (length)
            {
                ++length;
                ::InternetGetLastResponseInfoW(&code, server.GetBuffer(static_cast<int>(length)), &length);
                server.ReleaseBuffer(static_cast<int>(length));
                detail = server.Trim();
            }
        }
        CString text;
        text.Format(static_cast<LPCWSTR>(LoadStringById(IDS_URL_RENAME_FAILED)), static_cast<LPCWSTR>(temporary),
                    static_cast<LPCWSTR>(p.object), static_cast<LPCWSTR>(detail));
        if (!oldRemoved)
            text.Replace(L" The old file on the server is already deleted;", L"");
        std::lock_guard<std::mutex> guard(t.lock);
        t.errorText = text;
        t.uploaded = false;
        return;
    }
    std::lock_guard<std::mutex> guard(t.lock);
    t.uploaded = true;
}

void RunTransfer(const TransferPtr& shared)
{
    UrlTransfer& t = *shared;
    ParsedUrl p;
    Heard(t);
    try
    {
        if (!ParseTransferUrl(t.url, p) || (t.upload && p.service != AFX_INET_SERVICE_FTP))
        {
            std::lock_guard<std::mutex> guard(t.lock);
            if (!t.upload)
                t.downloaded = UrlKind::Local;
        }
        else
        {
            FeedText(t, FormatId(IDS_URL_CONNECTING, p.server));
            CInternetSession session(nullptr, 1, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
            session.SetTimeouts(g_timeoutMs);
            {
                std::lock_guard<std::mutex> guard(t.lock);
                t.session = &session;
                if (t.cancelled)
                    session.Close();
            }
            const Unpublish sessionGone(t, t.session);
            // A lent connection takes one command at a time: a keep-alive in flight ends first.
            std::unique_lock<std::mutex> commandHeld;
            if (t.loan.state == FtpLoan::State::Lent && t.loan.commandLock)
                commandHeld = std::unique_lock<std::mutex>(*t.loan.commandLock);
            if (t.upload)
                Upload(t, session, p);
            else
                Download(t, session, p);
        }
    }
    catch (const CException& e)
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.errorText = ErrorText(e, p, t.url, ::GetTickCount64() - t.lastHeard);
        t.downloaded.reset();
        t.uploaded = false;
    }
    catch (...)
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.errorText = L"The transfer failed.";
        t.downloaded.reset();
        t.uploaded = false;
    }
    bool keepDownload = false;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.finished = true;
        keepDownload = !t.upload && !t.cancelled && t.downloaded && *t.downloaded != UrlKind::Local;
    }
    // A download nobody takes (failed, cancelled) leaves nothing behind.
    if (!t.upload && !keepDownload)
        ::DeleteFileW(t.localPath);
    ::SetEvent(t.done.Get());
}

// --- the caller's side

// Stops waiting: the worker is told, its open handles are closed (which ends a blocked call)
// and it no longer reaches the progress window. FALSE when the worker had already finished.
bool Abandon(UrlTransfer& t)
{
    std::lock_guard<std::mutex> guard(t.lock);
    t.progress = nullptr;
    if (t.finished)
        return false;
    t.cancelled = true;
    if (t.remote)
        t.remote->Close();
    else if (t.connection && !t.upload)
        t.connection->Close();
    else if (!t.connection && t.session)
        t.session->Close();
    // An upload that is between its connection and its file stops at its next step, so that
    // it can still remove its copy from the server.
    return true;
}

// Loans whose worker was still running when its caller stopped waiting, by timer id.
struct PendingLoan
{
    TransferPtr transfer;
    IFtpConnectionLender* lender = nullptr;
    DWORD since = 0;
};

std::map<UINT_PTR, PendingLoan>& PendingLoans()
{
    static std::map<UINT_PTR, PendingLoan> pending;
    return pending;
}

// Gives a copy of the loan back (the worker's own stays as it was), unless the lender has
// gone meanwhile.
void GiveBack(UrlTransfer& t, IFtpConnectionLender* lender, bool stillRunning)
{
    if (lender != GetFtpConnectionLender())
        return;
    bool loginFailed = false;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        loginFailed = t.loginFailed;
    }
    FtpLoan copy = t.loan;
    lender->GiveBack(copy, stillRunning ? FtpLoanEnd::Broken
                                        : loginFailed ? FtpLoanEnd::LoginFailed : FtpLoanEnd::Done);
}

void CALLBACK OnPendingLoan(HWND, UINT, UINT_PTR id, DWORD)
{
    try
    {
        auto found = PendingLoans().find(id);
        if (found == PendingLoans().end())
        {
            ::KillTimer(nullptr, id);
            return;
        }
        UrlTransfer& t = *found->second.transfer;
        bool finished = false;
        {
            std::lock_guard<std::mutex> guard(t.lock);
            finished = t.finished;
        }
        if (!finished && ::GetTickCount() - found->second.since < kAbandonedLoanMs)
            return;
        ::KillTimer(nullptr, id);
        const PendingLoan pending = found->second;
        PendingLoans().erase(found);
        GiveBack(*pending.transfer, pending.lender, !finished);
    }
    catch (...)
    {
        // A timer's callback lets nothing out; the loan stays with the record.
    }
}

// Ends what the FTP browser lent, on the user-interface thread: at once when the worker has
// finished, otherwise once it finishes (a cancelled upload still removes its copy through the
// lent connection), and when it has not after a minute the connection is cut.
void EndLoan(const TransferPtr& shared)
{
    UrlTransfer& t = *shared;
    IFtpConnectionLender* lender = GetFtpConnectionLender();
    if (!lender || (t.loan.state != FtpLoan::State::Lent && t.loan.state != FtpLoan::State::Login))
        return;
    bool finished = false;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        finished = t.finished;
    }
    if (finished)
    {
        GiveBack(t, lender, false);
        return;
    }
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &OnPendingLoan);
    if (timer)
        PendingLoans()[timer] = PendingLoan{shared, lender, ::GetTickCount()};
    else
        GiveBack(t, lender, true);
}

// Runs the transfer behind the modal progress window; FALSE when the user cancelled. What
// the FTP browser lent goes back before it returns (or once the worker lets go).
bool RunBehindProgress(const TransferPtr& shared, UINT titleId)
{
    UrlTransfer& t = *shared;
    const CString title = LoadStringById(titleId);
    CProgressWnd progress(AfxGetMainWnd(), title, FALSE);
    progress.BeginModal(title, FALSE);
    progress.SetShowPercent(TRUE);
    progress.SetRange(0, kBarEnd, 1);
    progress.SetPos(0);
    progress.Show();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.progress = &progress;
    }
    std::thread(RunTransfer, shared).detach();
    bool cancelled = false;
    for (;;)
    {
        HANDLE done = t.done.Get();
        if (::WaitForSingleObject(done, 0) == WAIT_OBJECT_0)
            break;
        if (progress.IsCancelled())
        {
            cancelled = Abandon(t);
            if (cancelled)
                break;
            continue;
        }
        ::MsgWaitForMultipleObjects(1, &done, FALSE, INFINITE, QS_ALLINPUT);
        if (!progress.PumpPendingMessages(TRUE))
        {
            // The program is ending: stop like a Cancel.
            cancelled = Abandon(t);
            if (cancelled)
                break;
        }
    }
    {
        std::lock_guard<std::mutex> guard(t.lock);
        t.progress = nullptr;
    }
    EndLoan(shared);
    return !cancelled;
}

TransferPtr NewTransfer(const CString& localPath, const CString& url, bool upload)
{
    auto t = std::make_shared<UrlTransfer>();
    t->localPath = localPath;
    t->url = url;
    t->upload = upload;
    if (IFtpConnectionLender* lender = GetFtpConnectionLender())
        if (GetUrlServiceType(url) == UrlKind::Ftp)
            t->loan = lender->FindConnection(url);
    return t;
}

// The user cancelled the password box of the URL's server: nothing is transferred.
bool IsRefused(const UrlTransfer& t)
{
    return t.loan.state == FtpLoan::State::Refused;
}

void ShowError(UrlTransfer& t)
{
    CString text;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        text = t.errorText;
    }
    if (!text.IsEmpty())
        LocMessageBoxString(text, MB_OK | MB_ICONEXCLAMATION);
}
}

std::optional<UrlKind> DownloadUrlToTempFile(const CString& url, CString& localPath)
{
    if (GetUrlServiceType(url) == UrlKind::Local)
        return UrlKind::Local;
    ParsedUrl parsed;
    if (!ParseTransferUrl(url, parsed))
        return UrlKind::Local;
    CString temporary = CreateTempFile(L"qvt");
    if (temporary.IsEmpty())
    {
        LocMessageBoxString(CFileException(CFileException::genericException, static_cast<LONG>(::GetLastError()),
                                           L"qvt").GetErrorMessage(),
                            MB_OK | MB_ICONEXCLAMATION);
        return std::nullopt;
    }
    TransferPtr t = NewTransfer(temporary, url, false);
    if (IsRefused(*t))
    {
        ::DeleteFileW(temporary);
        AfxThrowUserException();
    }
    if (!RunBehindProgress(t, IDS_URL_DOWNLOADING))
        AfxThrowUserException();
    ShowError(*t);
    std::optional<UrlKind> result;
    {
        std::lock_guard<std::mutex> guard(t->lock);
        result = t->downloaded;
    }
    if (result && *result != UrlKind::Local)
        localPath = temporary;
    return result;
}

BOOL UploadFileToUrl(const CString& localPath, const CString& url)
{
    TransferPtr t = NewTransfer(localPath, url, true);
    if (IsRefused(*t))
        AfxThrowUserException();
    if (!RunBehindProgress(t, IDS_URL_UPLOADING))
        AfxThrowUserException();
    ShowError(*t);
    std::lock_guard<std::mutex> guard(t->lock);
    return t->uploaded ? TRUE : FALSE;
}

void SetUrlTransferTimeout(DWORD milliseconds)
{
    g_timeoutMs = milliseconds;
}

void SetUrlTransferPositionHook(void (*hook)(int position))
{
    g_positionHook = hook;
}

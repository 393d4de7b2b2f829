#include "app/UpdateTransfer.h"

#include "core/UrlParts.h"
#include "framework/inet/Internet.h"

#include <shellapi.h>

#include <condition_variable>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr UINT kSetupBlockSize = 4096;
// Bytes the network thread may read ahead of the transfer before it waits for it.
constexpr size_t kMaxPendingBytes = 256 * 1024;
constexpr DWORD kDefaultTimeoutMs = 30000;
const wchar_t kSetupName[] = L"update.exe";

CString InternetErrorText(CInternetException& e)
{
    CString text;
    e.GetErrorMessage(text.GetBuffer(1024), 1024);
    text.ReleaseBuffer();
    return text;
}
}

// What a fetch shares with the thread that makes its network calls. The transfer waits for
// bytes or the end and may give up at any moment (Stop); the network thread then stops at its
// next step, or when its blocked call returns, and touches nothing but this.
struct CUpdateTransfer::SFetch
{
    std::mutex lock; // guards everything below
    std::condition_variable changed;
    bool stopped = false;
    bool finished = false;
    std::vector<CInternetHandleOwner*> handles; // the network thread's open handles
    std::vector<BYTE> pending;                  // read, not yet taken by the transfer
    ULONGLONG total = 0;                        // the length the server named, 0: none
    FetchResult result = FetchResult::Refused;
    CString strInternetError;

    // The transfer gives up: the open handles close (ending a blocked call where the system
    // allows it) and the network thread stops at its next step.
    void Stop()
    {
        std::lock_guard<std::mutex> guard(lock);
        stopped = true;
        for (auto handle = handles.rbegin(); handle != handles.rend(); ++handle)
            (*handle)->Close();
        changed.notify_all();
    }
    // Makes a handle known to Stop; false once stopped (the handle is closed then).
    bool Publish(CInternetHandleOwner* handle)
    {
        std::lock_guard<std::mutex> guard(lock);
        handles.push_back(handle);
        if (stopped)
            handle->Close();
        return !stopped;
    }
    // Hands bytes over, waiting while the transfer is far behind; false once stopped.
    bool Hand(const BYTE* data, UINT count)
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return stopped || pending.size() < kMaxPendingBytes; });
        if (stopped)
            return false;
        pending.insert(pending.end(), data, data + count);
        changed.notify_all();
        return true;
    }
    void Finish(FetchResult end, const CString& error = CString())
    {
        std::lock_guard<std::mutex> guard(lock);
        handles.clear();
        result = end;
        strInternetError = error;
        finished = true;
        changed.notify_all();
    }

    // The network thread.
    static void Run(const std::shared_ptr<SFetch>& fetch, const CString& url, ULONGLONG maxBytes, DWORD timeoutMs)
    {
        try
        {
            fetch->Finish(fetch->Transfer(url, maxBytes, timeoutMs));
        }
        catch (CInternetException& e)
        {
            fetch->Finish(FetchResult::Failed, InternetErrorText(e));
        }
        catch (...)
        {
            fetch->Finish(FetchResult::Refused);
        }
    }

    FetchResult Transfer(const CString& url, ULONGLONG maxBytes, DWORD timeoutMs)
    {
        CUrlParts parts;
        if (!CrackUrl(url, parts))
            return FetchResult::Refused;
        CInternetSession session(L"Quilvern");
        session.SetTimeouts(timeoutMs);
        std::unique_ptr<CHttpConnection> http;
        std::unique_ptr<CHttpFile> request;
        // Declared after the handles: Stop sees them only while they exist.
        struct Unpublish
        {
            SFetch& fetch;
            ~Unpublish()
            {
                std::lock_guard<std::mutex> guard(fetch.lock);
                fetch.handles.clear();
            }
        } unpublish{*this};
        if (!Publish(&session))
            return FetchResult::Cancelled;

        const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
        http.reset(session.GetHttpConnection(parts.strHost, secure ? INTERNET_FLAG_SECURE : 0, parts.nPort));
        if (!Publish(http.get()))
            return FetchResult::Cancelled;
        // Certificate checks stay on: no INTERNET_FLAG_IGNORE_CERT_* flag.
        DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_TRANSFER_BINARY;
        if (secure)
            flags |= INTERNET_FLAG_SECURE;
        request.reset(http->OpenRequest(L"GET", parts.strObject.IsEmpty() ? CString(L"/") : parts.strObject, flags));
        if (!Publish(request.get()))
            return FetchResult::Cancelled;
        request->SendRequest();
        const DWORD status = request->QueryStatusCode();
        if (status < 200 || status > 299)
            return FetchResult::Refused;
        ULONGLONG length = 0;
        if (!request->QueryContentLength(length))
            length = 0;
        if (length > maxBytes)
            return FetchResult::Refused;
        {
            std::lock_guard<std::mutex> guard(lock);
            total = length;
        }
        std::vector<BYTE> block(kSetupBlockSize);
        ULONGLONG received = 0;
        for (;;)
        {
            const UINT read = request->Read(block.data(), kSetupBlockSize);
            if (read == 0)
                return FetchResult::Done;
            received += read;
            if (received > maxBytes)
                return FetchResult::Refused;
            if (!Hand(block.data(), read))
                return FetchResult::Cancelled;
        }
    }
};

CUpdateTransfer::~CUpdateTransfer()
{
    DiscardSetup();
}

void CUpdateTransfer::Cancel()
{
    m_bCancel = true;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_fetch)
        m_fetch->Stop();
}

CUpdateTransfer::FetchResult CUpdateTransfer::Fetch(LPCWSTR url, ULONGLONG maxBytes, const Sink& sink)
{
    if (!IsAllowedUpdateUrl(url))
        return FetchResult::Refused;
    auto fetch = std::make_shared<SFetch>();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_bCancel)
            return FetchResult::Cancelled;
        m_fetch = fetch;
    }
    struct Forget
    {
        CUpdateTransfer& owner;
        ~Forget()
        {
            std::lock_guard<std::mutex> guard(owner.m_lock);
            owner.m_fetch.reset();
        }
    } forget{*this};
    std::thread(&SFetch::Run, fetch, CString(url), maxBytes, m_nTimeoutMs ? m_nTimeoutMs : kDefaultTimeoutMs).detach();

    std::vector<BYTE> bytes;
    for (;;)
    {
        ULONGLONG total = 0;
        {
            std::unique_lock<std::mutex> guard(fetch->lock);
            fetch->changed.wait(guard, [&] { return fetch->stopped || fetch->finished || !fetch->pending.empty(); });
            if (fetch->stopped)
                return FetchResult::Cancelled;
            if (fetch->pending.empty())
            {
                // Finished, every byte taken.
                if (fetch->result == FetchResult::Failed)
                    m_strInternetError = fetch->strInternetError;
                return fetch->result;
            }
            bytes.swap(fetch->pending);
            fetch->pending.clear();
            total = fetch->total;
            fetch->changed.notify_all();
        }
        if (!sink(bytes.data(), static_cast<UINT>(bytes.size()), total))
        {
            fetch->Stop();
            return FetchResult::Refused;
        }
    }
}

UpdateCheckResult CUpdateTransfer::CheckVersion(LPCWSTR url, const CString& installed, SVersionFile& file)
{
    m_strInternetError.Empty();
    file = SVersionFile();
    std::string body;
    // One byte over the limit tells a file that is too long.
    const FetchResult result = Fetch(url, kMaxVersionFileBytes + 1, [&](const BYTE* data, UINT count, ULONGLONG) {
        body.append(reinterpret_cast<const char*>(data), count);
        return true;
    });
    if (result != FetchResult::Done)
        return UpdateCheckResult::Failed;
    if (!ParseVersionFile(body, file))
        return UpdateCheckResult::Failed;
    return IsNewerVersion(file.strVersion, installed) ? UpdateCheckResult::Newer : UpdateCheckResult::Current;
}

bool CUpdateTransfer::MakeSetupFolder()
{
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(_countof(temp), temp);
    if (length == 0 || length > MAX_PATH)
        return false;
    // A folder that did not exist before: nothing another program left there is used.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        CString folder;
        folder.Format(L"%sqvsetup-%08lx%04x", temp, ::GetCurrentProcessId() ^ ::GetTickCount(), attempt);
        if (::CreateDirectoryW(folder, nullptr))
        {
            m_strSetupFolder = folder;
            m_strSetupPath = folder + L"\\" + kSetupName;
            return true;
        }
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

void CUpdateTransfer::RemoveSetupFiles()
{
    if (m_hSetup != INVALID_HANDLE_VALUE)
    {
        ::CloseHandle(m_hSetup);
        m_hSetup = INVALID_HANDLE_VALUE;
    }
    if (!m_strSetupPath.IsEmpty())
        ::DeleteFileW(m_strSetupPath);
    if (!m_strSetupFolder.IsEmpty())
        ::RemoveDirectoryW(m_strSetupFolder);
    m_strSetupPath.Empty();
    m_strSetupFolder.Empty();
}

void CUpdateTransfer::DiscardSetup()
{
    RemoveSetupFiles();
}

SetupDownloadResult CUpdateTransfer::DownloadSetup(LPCWSTR url, const SSha256Digest& expected, const Progress& progress)
{
    m_strInternetError.Empty();
    RemoveSetupFiles();
    if (!IsAllowedUpdateUrl(url) || !MakeSetupFolder())
        return SetupDownloadResult::Failed;
    HANDLE target = ::CreateFileW(m_strSetupPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE)
    {
        RemoveSetupFiles();
        return SetupDownloadResult::Failed;
    }
    ULONGLONG received = 0;
    const FetchResult result = Fetch(url, kMaxSetupBytes, [&](const BYTE* data, UINT count, ULONGLONG total) {
        DWORD written = 0;
        if (!::WriteFile(target, data, count, &written, nullptr) || written != count)
            return false;
        received += count;
        if (progress)
            progress(received, total);
        return true;
    });
    ::CloseHandle(target);
    if (result != FetchResult::Done)
    {
        RemoveSetupFiles();
        return result == FetchResult::Cancelled ? SetupDownloadResult::Cancelled : SetupDownloadResult::Failed;
    }
    // From here to its start the file can be read, never written, renamed or deleted.
    m_hSetup = ::CreateFileW(m_strSetupPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    SSha256Digest digest{};
    if (m_hSetup == INVALID_HANDLE_VALUE || !Sha256OfFile(m_hSetup, digest) || digest != expected)
    {
        RemoveSetupFiles();
        return SetupDownloadResult::Failed;
    }
    return SetupDownloadResult::Ready;
}

BOOL CUpdateTransfer::RunSetup()
{
    if (m_hSetup == INVALID_HANDLE_VALUE)
        return FALSE;
    SHELLEXECUTEINFOW info = {sizeof(info)};
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = m_strSetupPath;
    info.lpDirectory = m_strSetupFolder;
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info))
    {
        RemoveSetupFiles();
        return FALSE;
    }
    if (info.hProcess)
        ::CloseHandle(info.hProcess);
    // The setup runs: its file and folder are its own now.
    ::CloseHandle(m_hSetup);
    m_hSetup = INVALID_HANDLE_VALUE;
    m_strSetupPath.Empty();
    m_strSetupFolder.Empty();
    return TRUE;
}

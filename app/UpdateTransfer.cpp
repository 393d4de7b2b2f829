#include "app/UpdateTransfer.h"

#include "core/UrlParts.h"
#include "framework/inet/Internet.h"

#include <shellapi.h>

#include <memory>
#include <vector>

namespace
{
constexpr UINT kBlockSize = 4096;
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

CUpdateTransfer::~CUpdateTransfer()
{
    DiscardSetup();
}

void CUpdateTransfer::Cancel()
{
    m_bCancel = true;
    // The request first: closing it ends a call blocked on it; the rest follow.
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto handle = m_handles.rbegin(); handle != m_handles.rend(); ++handle)
        (*handle)->Close();
}

void CUpdateTransfer::Publish(CInternetHandleOwner* handle)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_handles.push_back(handle);
}

CUpdateTransfer::FetchResult CUpdateTransfer::Fetch(LPCWSTR url, ULONGLONG maxBytes, const Sink& sink)
{
    CUrlParts parts;
    if (!IsAllowedUpdateUrl(url) || !CrackUrl(url, parts))
        return FetchResult::Refused;
    if (m_bCancel)
        return FetchResult::Cancelled;
    CInternetSession session(L"Quilvern");
    session.SetTimeouts(m_nTimeoutMs ? m_nTimeoutMs : kDefaultTimeoutMs);
    std::unique_ptr<CHttpConnection> http;
    std::unique_ptr<CHttpFile> request;
    // Declared after the handles: Cancel sees them only while they exist.
    struct Publication
    {
        CUpdateTransfer& owner;
        ~Publication()
        {
            std::lock_guard<std::mutex> guard(owner.m_lock);
            owner.m_handles.clear();
        }
    } published{*this};
    Publish(&session);
    // A Cancel before the publication found nothing to close: look again.
    if (m_bCancel)
        return FetchResult::Cancelled;

    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    http.reset(session.GetHttpConnection(parts.strHost, secure ? INTERNET_FLAG_SECURE : 0, parts.nPort));
    Publish(http.get());
    // Certificate checks stay on: no INTERNET_FLAG_IGNORE_CERT_* flag.
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_CACHE_WRITE |
                  INTERNET_FLAG_TRANSFER_BINARY;
    if (secure)
        flags |= INTERNET_FLAG_SECURE;
    request.reset(http->OpenRequest(L"GET", parts.strObject.IsEmpty() ? CString(L"/") : parts.strObject, flags));
    Publish(request.get());
    if (m_bCancel)
        return FetchResult::Cancelled;
    request->SendRequest();
    const DWORD status = request->QueryStatusCode();
    if (status < 200 || status > 299)
        return FetchResult::Refused;
    ULONGLONG total = 0;
    if (!request->QueryContentLength(total))
        total = 0;
    if (total > maxBytes)
        return FetchResult::Refused;
    std::vector<BYTE> block(kBlockSize);
    ULONGLONG received = 0;
    for (;;)
    {
        const UINT read = request->Read(block.data(), kBlockSize);
        if (read == 0)
            break;
        received += read;
        if (received > maxBytes)
            return FetchResult::Refused;
        if (!sink(block.data(), read, total))
            return FetchResult::Refused;
        if (m_bCancel)
            return FetchResult::Cancelled;
    }
    return m_bCancel ? FetchResult::Cancelled : FetchResult::Done;
}

UpdateCheckResult CUpdateTransfer::CheckVersion(LPCWSTR url, const CString& installed, SVersionFile& file)
{
    m_strInternetError.Empty();
    file = SVersionFile();
    std::string body;
    try
    {
        // One byte over the limit tells a file that is too long.
        const FetchResult result = Fetch(url, kMaxVersionFileBytes + 1, [&](const BYTE* data, UINT count, ULONGLONG) {
            body.append(reinterpret_cast<const char*>(data), count);
            return true;
        });
        if (result != FetchResult::Done)
            return UpdateCheckResult::Failed;
    }
    catch (CInternetException& e)
    {
        if (!m_bCancel)
            m_strInternetError = InternetErrorText(e);
        return UpdateCheckResult::Failed;
    }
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
    FetchResult result = FetchResult::Refused;
    ULONGLONG received = 0;
    try
    {
        result = Fetch(url, kMaxSetupBytes, [&](const BYTE* data, UINT count, ULONGLONG total) {
            DWORD written = 0;
            if (!::WriteFile(target, data, count, &written, nullptr) || written != count)
                return false;
            received += count;
            if (progress)
                progress(received, total);
            return true;
        });
    }
    catch (CInternetException& e)
    {
        // Cancel closes the handles under a running call: that error is the cancel.
        if (m_bCancel)
            result = FetchResult::Cancelled;
        else
        {
            m_strInternetError = InternetErrorText(e);
            result = FetchResult::Refused;
        }
    }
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

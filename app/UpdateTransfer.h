// CUpdateTransfer: the network side of the update check. It reads the server's version file
// and downloads the setup program into a fresh folder of the user's temporary folder, where
// the setup is checked against the SHA-256 the version file published and then kept open
// for reading only (nobody can change it) until RunSetup has started it.
//
// Only the addresses IsAllowedUpdateUrl accepts are asked (https with the system's
// certificate checks, http only on this computer); anything else makes no request. Reads are
// bounded (the version file 4 KB, the setup 256 MB); sizes are 64-bit. A cancelled or failed
// download leaves no file.
//
// Threads: CheckVersion and DownloadSetup run on a worker and block while they transfer;
// the network calls themselves run on a thread of their own that hands the bytes over.
// Cancel may be called from any thread: the blocked CheckVersion or DownloadSetup returns at
// once, the transfer's handles are closed (which ends a blocked network call where the system
// allows it; otherwise that thread ends at its time-out, touching nothing but what it shares
// with the transfer), and every later transfer of the object fails. Progress is reported on
// the worker's thread. Nothing throws.
#pragma once

#include "app/UpdateVersion.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

enum class UpdateCheckResult
{
    Failed,  // no answer, an error status, a body over the limit or no version file
    Current, // nothing newer
    Newer,
};

enum class SetupDownloadResult
{
    Ready,     // downloaded and verified: GetSetupPath, RunSetup
    Failed,    // the file is gone
    Cancelled, // the file is gone
};

class CUpdateTransfer
{
public:
    CUpdateTransfer() = default;
    // A downloaded setup that was not started is deleted with its folder.
    ~CUpdateTransfer();
    CUpdateTransfer(const CUpdateTransfer&) = delete;
    CUpdateTransfer& operator=(const CUpdateTransfer&) = delete;

    // Reads the version file at url and compares its version with the installed one.
    UpdateCheckResult CheckVersion(LPCWSTR url, const CString& installed, SVersionFile& file);
    // received, total (0 when the server names no length), in bytes.
    using Progress = std::function<void(ULONGLONG received, ULONGLONG total)>;
    SetupDownloadResult DownloadSetup(LPCWSTR url, const SSha256Digest& expected, const Progress& progress);
    void Cancel();

    // The text of the internet error that ended the last transfer (empty: none; a refused
    // address, an error status or a wrong checksum are no internet errors).
    const CString& GetInternetError() const { return m_strInternetError; }
    const CString& GetSetupPath() const { return m_strSetupPath; }
    // Starts the verified setup visibly through the shell's "open" (an installer may ask for
    // elevation); FALSE when there is none or it could not be started (the file is then
    // deleted). The file stays where it is for the setup.
    BOOL RunSetup();
    // Deletes a downloaded setup that was not started, and its folder.
    void DiscardSetup();
    // Tests: the time-out of connecting and of each wait for the server (ms; 0: 30 s).
    void SetTimeout(DWORD milliseconds) { m_nTimeoutMs = milliseconds; }

private:
    enum class FetchResult
    {
        Done,
        Refused,
        Failed, // an internet error: m_strInternetError
        Cancelled,
    };
    struct SFetch;
    using Sink = std::function<bool(const BYTE* data, UINT count, ULONGLONG total)>;
    // Streams the body of url to sink (which answers false to stop); Refused for an address
    // that may not be asked, an answer other than 2xx, a body over maxBytes or a sink that
    // stopped.
    FetchResult Fetch(LPCWSTR url, ULONGLONG maxBytes, const Sink& sink);
    bool MakeSetupFolder();
    void RemoveSetupFiles();

    std::atomic<bool> m_bCancel{false};
    std::mutex m_lock; // guards m_fetch against Cancel
    std::shared_ptr<SFetch> m_fetch; // the running fetch, shared with its network thread
    DWORD m_nTimeoutMs = 0;
    CString m_strInternetError;
    CString m_strSetupFolder;
    CString m_strSetupPath;
    HANDLE m_hSetup = INVALID_HANDLE_VALUE; // read-only sharing while verified and not started
};

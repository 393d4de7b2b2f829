// The update check's workers and the state they share with the window that waits for them.
//
// A job is reference-counted: the worker holds it as long as it runs, the window as long as
// it lives. The worker posts its results to the window only while the window is attached
// (under the job's lock) and never touches the window itself; the window detaches before it
// goes, which also cancels the running transfer (closing its handles ends a blocked call at
// once). Results are read from the job under its lock. Nothing throws out of a worker.
#pragma once

#include "app/UpdateTransfer.h"

#include <memory>
#include <mutex>

// wParam of the job's message.
enum UpdateJobEvent : WPARAM
{
    kUpdateCheckDone = 1,
    kUpdateProgress = 2,
    kUpdateDownloadDone = 3,
};

struct SUpdateJob
{
    std::mutex lock;
    HWND hNotify = nullptr; // null: nobody waits
    UINT nMessage = 0;
    CUpdateTransfer transfer;
    CString strInstalled;
    // The check's results.
    UpdateCheckResult check = UpdateCheckResult::Failed;
    SVersionFile file;
    // The download's results.
    SetupDownloadResult download = SetupDownloadResult::Failed;
    ULONGLONG received = 0;
    ULONGLONG total = 0;
    bool bProgressPosted = false; // one progress message at a time
    CString strInternetError;

    void Attach(HWND hwnd, UINT message);
    // The window goes: nothing more is posted, a running transfer ends.
    void Detach();
    void Post(UpdateJobEvent event);
};
using UpdateJobPtr = std::shared_ptr<SUpdateJob>;

// The program's own "ProductVersion".
CString GetInstalledVersion();

// Starts a worker that reads the version file at url and posts kUpdateCheckDone.
void StartUpdateCheck(const UpdateJobPtr& job, const CString& url);
// Starts a worker that downloads and verifies the setup (job->file.hash), posting
// kUpdateProgress now and then and kUpdateDownloadDone at the end.
void StartSetupDownload(const UpdateJobPtr& job, const CString& url);

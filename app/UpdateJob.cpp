/*
 * Runs the version check and the setup download on detached threads and reports their progress and
 * results to a window. Each worker holds its own reference to the job, does the network work
 * without the job's lock, stores the outcome under it and then posts an event. The lock is not
 * recursive, so it must be released before Post is called.
 */
#include "app/UpdateJob.h"

#include "core/FileVersionInfo.h"

#include <thread>

void SUpdateJob::Attach(HWND hwnd, UINT message)
{
    std::lock_guard<std::mutex> guard(lock);
    hNotify = hwnd;
    nMessage = message;
}

void SUpdateJob::Detach()
{
    {
        std::lock_guard<std::mutex> guard(lock);
        // Cleared before the transfer is cancelled, so the worker that this wakes finds no window
        // for its final event.
        hNotify = nullptr;
    }
    transfer.Cancel();
}

void SUpdateJob::Post(UpdateJobEvent event)
{
    // Held across PostMessageW, which does not wait for the window: once Detach has cleared
    // hNotify, no further message can be posted.
    std::lock_guard<std::mutex> guard(lock);
    if (!hNotify)
        return;
    if (event == kUpdateProgress)
    {
        // While one progress message waits, later blocks only update the numbers, and the handler
        // reads the newest. This keeps a fast download from flooding the message queue.
        if (bProgressPosted)
            return;
        bProgressPosted = true;
    }
    ::PostMessageW(hNotify, nMessage, event, 0);
}

CString GetInstalledVersion()
{
    CFileVersionInfo version;
    version.Open(::GetModuleHandleW(nullptr));
    return version.GetProductVersion();
}

void StartUpdateCheck(const UpdateJobPtr& job, const CString& url)
{
    std::thread([job, url] {
        try
        {
            // Filled locally during the transfer, so the window's thread never waits on the lock
            // for the network.
            SVersionFile file;
            const UpdateCheckResult result = job->transfer.CheckVersion(url, job->strInstalled, file);
            {
                std::lock_guard<std::mutex> guard(job->lock);
                job->check = result;
                job->file = file;
                job->strInternetError = job->transfer.GetInternetError();
            }
            job->Post(kUpdateCheckDone);
        }
        catch (...)
        {
        }
    }).detach();
}

void StartSetupDownload(const UpdateJobPtr& job, const CString& url)
{
    SSha256Digest expected{};
    {
        std::lock_guard<std::mutex> guard(job->lock);
        // The checksum is copied before the thread starts, so the worker verifies against the
        // value held at this moment.
        expected = job->file.hash;
        job->received = job->total = 0;
    }
    std::thread([job, url, expected] {
        try
        {
            // Capturing job by reference is sound here: the callback runs on this worker inside
            // DownloadSetup, while the thread's own copy is alive.
            const SetupDownloadResult result =
                job->transfer.DownloadSetup(url, expected, [&job](ULONGLONG received, ULONGLONG total) {
                    {
                        std::lock_guard<std::mutex> guard(job->lock);
                        job->received = received;
                        job->total = total;
                    }
                    job->Post(kUpdateProgress);
                });
            {
                std::lock_guard<std::mutex> guard(job->lock);
                job->download = result;
                job->strInternetError = job->transfer.GetInternetError();
            }
            job->Post(kUpdateDownloadDone);
        }
        catch (...)
        {
        }
    }).detach();
}

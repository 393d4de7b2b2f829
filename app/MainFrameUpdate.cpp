// The main frame and the update check: the background check at start (at most once per
// period), the update's tray icon with its balloon when a version not yet announced is
// found, and the dialog "Check For Updates" (the Help command, the balloon's "Download and
// Install", a click on the update's icon). A verified setup starts only once the main window
// is really gone.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/QuilvernApp.h"
#include "app/UpdateDlg.h"
#include "controls/Icon.h"
#include "core/LocString.h"
#include "res/UpdateRes.h"
#include "res/resource.h"

#include <ctime>

namespace
{
constexpr UINT kUpdateTrayIconId = 1;
constexpr COLORREF kTrayPictureMask = RGB(255, 0, 255);
}

void CMainFrame::ScheduleUpdateCheck()
{
    const DWORD now = static_cast<DWORD>(::time(nullptr));
    const auto last = static_cast<DWORD>(ReadSetting(AppSettings::LastCheckedVersion));
    if (!IsUpdateCheckDue(ReadSetting(AppSettings::CheckUpdate), last, now))
        return;
    // Stored first: a check that fails counts as done too.
    RememberSetting(AppSettings::LastCheckedVersion, static_cast<int>(now));
    m_updateCheck.Reset(std::make_shared<SUpdateJob>());
    m_updateCheck.job->strInstalled = GetInstalledVersion();
    m_updateCheck.job->Attach(m_hWnd, WM_UPDATE_JOB_EVENT);
    StartUpdateCheck(m_updateCheck.job, GetVersionFileUrl());
}

LRESULT CMainFrame::OnUpdateJobEvent(WPARAM wParam, LPARAM)
{
    try
    {
        if (wParam != kUpdateCheckDone || !m_updateCheck.job)
            return 0;
        UpdateCheckResult result;
        SVersionFile file;
        {
            std::lock_guard<std::mutex> guard(m_updateCheck.job->lock);
            result = m_updateCheck.job->check;
            file = m_updateCheck.job->file;
        }
        m_updateCheck.Reset(nullptr);
        // A failed check stays silent; each version is announced once.
        if (result != UpdateCheckResult::Newer || ReadSettingText(AppSettings::CheckedVersion) == file.strVersion)
            return 0;
        // Not stored: the version is announced again at the next start, no worse.
        static_cast<void>(WriteSettingText(AppSettings::CheckedVersion, file.strVersion));
        OnUpdateAvailable(file);
    }
    catch (...)
    {
    }
    return 0;
}

void CMainFrame::OnUpdateAvailable(const SVersionFile& file)
{
    m_updateFile = file;
    const CString& version = file.strVersion;
    if (!m_updateTrayIcon.GetNotifyWnd())
    {
        CString tip;
        tip.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_TRAY_TIP)), static_cast<LPCWSTR>(version));
        if (!m_updateTrayIcon.Create(tip, this, IDR_MAINFRAME, 0, 0, kUpdateTrayIconId))
            return;
        if (HICON picture = IconFromBitmapStrip(IDB_UPDATE_SMALL, 0, kTrayPictureMask, TRUE))
            m_updateTrayIcon.SetIcon(picture);
    }
    m_updateTrayIcon.ShowIcon();
    CString html;
    html.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_BALLOON)), static_cast<LPCWSTR>(version),
                static_cast<LPCWSTR>(GetChangelogUrl()));
    POINT point{};
    ShowTrayBalloon(html, point, &m_updateTrayIcon);
}

void CMainFrame::HideUpdateTrayIcon()
{
    if (m_updateTrayIcon.GetNotifyWnd())
        m_updateTrayIcon.HideIcon();
}

void CMainFrame::OnCheckForUpdates()
{
    RunUpdateDialog(FALSE);
}

void CMainFrame::RunUpdateDialog(BOOL bDownload)
{
    // "Download and Install" without an announced version has nothing to download.
    if (bDownload && m_updateFile.strVersion.IsEmpty())
        return;
    // Nothing unverifiable is downloaded: without a published checksum the release's page
    // opens instead.
    if (bDownload && !m_updateFile.bHasHash)
    {
        OpenPageInShell(GetChangelogUrl());
        return;
    }
    CUpdateApp dialog(bDownload, this, [this](const CString& url) { OpenPageInShell(url); },
                      bDownload ? &m_updateFile : nullptr);
    if (dialog.DoModal() != IDOK || !dialog.IsSetupReady())
        return;
    const UpdateJobPtr job = dialog.GetJob();
    const HWND window = m_hWnd;
    // The program closes the usual way (modified documents are offered for saving); the
    // setup starts only when the window is really gone, otherwise its file goes. Nothing of
    // the frame is touched after the exit command: it may be gone.
    ::SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
    if (::IsWindow(window))
        job->transfer.DiscardSetup();
    else
        job->transfer.RunSetup();
}

void CMainFrame::OpenPageInShell(const CString& url)
{
    if (!IsWebPageUrl(url))
        return;
    if (m_openInShell)
        m_openInShell(url);
    else
        ::ShellExecuteW(m_hWnd, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::SUpdateCheckHolder::Reset(UpdateJobPtr next)
{
    if (job)
        job->Detach();
    job = std::move(next);
}

void CQuilvernApp::ScheduleUpdateCheck()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->ScheduleUpdateCheck();
}

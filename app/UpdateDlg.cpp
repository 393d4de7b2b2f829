/*
 * Runs the update dialog as a small state machine: a busy view with animation and text gives way
 * to a status line, or the dialog ends with a setup ready. Work is handed to workers through the
 * shared job, and their posted messages come back through OnJobEvent, which picks the handler; the
 * handlers copy results out under the job's lock and then touch the controls. The window must be
 * attached to the job before a worker starts, and the job is detached when the dialog closes or is
 * destroyed.
 */
#include "app/UpdateDlg.h"

#include "core/LocString.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "res/UpdateRes.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>

namespace
{
// Pictures of the shared button strip.
constexpr int kUpdateCancelPicture = 1;
constexpr int kUpdatePicture = 3;

// Whole kilobytes, rounded down and capped at INT_MAX so that they fit the int of the text format
// and the progress bar: 1536 bytes give 1, 1023 give 0.
int Kilobytes(ULONGLONG bytes)
{
    return static_cast<int>(std::min<ULONGLONG>(bytes / 1024, INT_MAX));
}

// The picture's transparent colour, shown as the dialog's face.
constexpr COLORREF kPictureMask = RGB(255, 0, 255);

// A copy of a 24-bit bitmap resource whose mask-coloured pixels have the given colour.
HBITMAP LoadBitmapOver(UINT nId, COLORREF background)
{
    // LR_CREATEDIBSECTION keeps the pixels in memory this process can write to; the loop below
    // relies on that.
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nId), IMAGE_BITMAP, 0,
                                                        0, LR_CREATEDIBSECTION));
    DIBSECTION dib{};
    // Only a 24-bit DIB section matches the three-byte steps below. Any other bitmap is returned
    // unrecoloured, and a failed load returns null.
    if (!bitmap || ::GetObjectW(bitmap, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 24 ||
        !dib.dsBm.bmBits)
        return bitmap;
    ::GdiFlush();
    auto* rows = static_cast<BYTE*>(dib.dsBm.bmBits);
    // Rows are stepped by bmWidthBytes because they are padded to a boundary: 3 pixels hold 9
    // bytes of colour but may take 12. The inner loop stops at the last pixel, before the padding.
    // Bytes lie in the order blue, green, red.
    for (int y = 0; y < dib.dsBm.bmHeight; ++y)
        for (BYTE* pixel = rows + y * dib.dsBm.bmWidthBytes; pixel < rows + y * dib.dsBm.bmWidthBytes + 3 * dib.dsBm.bmWidth;
             pixel += 3)
            if (RGB(pixel[2], pixel[1], pixel[0]) == kPictureMask)
            {
                pixel[0] = GetBValue(background);
                pixel[1] = GetGValue(background);
                pixel[2] = GetRValue(background);
            }
    return bitmap;
}
}

BEGIN_MESSAGE_MAP(CUpdateApp, CLocDialog)
    ON_BN_CLICKED(IDC_UPDATE_UPDATE, OnUpdate)
    ON_BN_CLICKED(IDC_UPDATE_WHATS_NEW, OnWhatsNew)
    ON_MESSAGE(WM_UPDATE_JOB_EVENT, OnJobEvent)
END_MESSAGE_MAP()

CUpdateApp::CUpdateApp(BOOL bDownloadMode, CWnd* pParent, std::function<void(const CString&)> openPage,
                       const SVersionFile* versionFile)
    : CLocDialog(IDD_UPDATE, pParent), m_bDownloadMode(bDownloadMode), m_openPage(std::move(openPage)),
      m_job(std::make_shared<SUpdateJob>())
{
    // No worker exists yet, so the job is filled without its lock. A given version file supplies
    // the checksum that OnUpdate looks for, which lets download mode skip the check.
    m_job->strInstalled = GetInstalledVersion();
    if (versionFile)
    {
        m_job->file = *versionFile;
        m_job->check = UpdateCheckResult::Newer;
    }
}

CUpdateApp::~CUpdateApp()
{
    // Also covers a dialog that goes without OnClose; detaching twice does no harm. A verified
    // setup survives this, since cancelling the transfer does not delete its file.
    m_job->Detach();
}

BOOL CUpdateApp::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_whatsNew.SubclassDlgItem(IDC_UPDATE_WHATS_NEW, this);
    m_update.SubclassDlgItem(IDC_UPDATE_UPDATE, this);
    m_cancel.SubclassDlgItem(IDOK, this);
    m_progress.SubclassDlgItem(IDC_UPDATE_PROGRESS, this);
    m_animation.SubclassDlgItem(IDC_UPDATE_ANIMATION, this);
    m_cancel.SetIconByIndex(kUpdateCancelPicture);
    m_update.SetIconByIndex(kUpdatePicture);
    ShowPictureOnFace();
    // Attached before any worker starts: Post drops events while there is no window, so a fast
    // answer would be lost.
    m_job->Attach(m_hWnd, WM_UPDATE_JOB_EVENT);
    ShowBusy(FALSE);
    if (m_bDownloadMode)
        OnUpdate();
    else
        StartUpdateCheck(m_job, m_strVersionUrl.IsEmpty() ? GetVersionFileUrl() : m_strVersionUrl);
    return TRUE;
}

void CUpdateApp::ShowPictureOnFace()
{
    // A static shows a bitmap as it is: the picture's mask colour is made the face first.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            continue;
        // m_picture owns the recoloured bitmap for as long as the dialog object lives, because the
        // static merely displays it.
        m_picture.Reset(LoadBitmapOver(IDB_UPDATE_PICTURE, ::GetSysColor(COLOR_3DFACE)));
        if (!m_picture)
            return;
        // The static lets go of the bitmap it loaded itself; that one is ours to delete now.
        CGdiHandle old(reinterpret_cast<HGDIOBJ>(
            ::SendMessageW(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture.Get()))));
        return;
    }
}

// The view while a worker runs. The progress bar appears only for a download; a check shows the
// animation and the connecting text alone.
void CUpdateApp::ShowBusy(BOOL bDownloading)
{
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UPDATE_STATUS), SW_HIDE);
    ShowAnimation(TRUE);
    m_progress.ShowWindow(bDownloading ? SW_SHOW : SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UPDATE_PROGRESS_TEXT), SW_SHOW);
    SetDlgItemText(IDC_UPDATE_PROGRESS_TEXT, LoadStringById(IDS_UPDATE_CONNECTING));
}

void CUpdateApp::ShowAnimation(BOOL bShow)
{
    if (bShow)
    {
        // The program's own picture, also under a language pack; it plays once opened.
        m_animation.SendMessage(ACM_OPENW, reinterpret_cast<WPARAM>(AfxGetInstanceHandle()),
                                reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(IDR_UPDATE_ANIMATION)));
        m_animation.ShowWindow(SW_SHOW);
    }
    else
    {
        m_animation.Stop();
        m_animation.ShowWindow(SW_HIDE);
    }
}

// The counterpart of ShowBusy: stops the animation, hides the progress controls and shows the
// final text in their place.
void CUpdateApp::ShowStatus(const CString& text)
{
    ShowAnimation(FALSE);
    m_progress.ShowWindow(SW_HIDE);
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UPDATE_PROGRESS_TEXT), SW_HIDE);
    SetDlgItemText(IDC_UPDATE_PROGRESS_TEXT, L"");
    ::ShowWindow(::GetDlgItem(m_hWnd, IDC_UPDATE_STATUS), SW_SHOW);
    SetDlgItemText(IDC_UPDATE_STATUS, text);
}

LRESULT CUpdateApp::OnJobEvent(WPARAM wParam, LPARAM)
{
    try
    {
        switch (wParam)
        {
        case kUpdateCheckDone:
            ShowCheckResult();
            break;
        case kUpdateProgress:
            ShowProgress();
            break;
        case kUpdateDownloadDone:
        {
            // The result is copied under the lock and acted on after it is released, as the
            // handlers may open a message box or end the dialog. A cancelled download changes
            // nothing on screen.
            SetupDownloadResult result;
            CString error;
            {
                std::lock_guard<std::mutex> guard(m_job->lock);
                result = m_job->download;
                error = m_job->strInternetError;
            }
            if (result == SetupDownloadResult::Ready)
                OnSetupDownloaded();
            else if (result == SetupDownloadResult::Failed)
                ShowDownloadFailure(error);
            break;
        }
        default:
            break;
        }
    }
    catch (...)
    {
    }
    return 0;
}

void CUpdateApp::ShowCheckResult()
{
    UpdateCheckResult result;
    CString latest, error;
    {
        std::lock_guard<std::mutex> guard(m_job->lock);
        result = m_job->check;
        latest = m_job->file.strVersion;
        error = m_job->strInternetError;
    }
    // The message box comes first and blocks here; the status text replaces the busy view once it
    // is dismissed.
    if (!error.IsEmpty())
        LocMessageBoxString(error, MB_ICONERROR);
    m_bNewer = result == UpdateCheckResult::Newer;
    if (result == UpdateCheckResult::Failed)
        ShowStatus(LoadStringById(IDS_UPDATE_CONNECT_FAILED));
    else if (m_bNewer)
    {
        CString text;
        // strInstalled is read without the lock because it is set in the constructor, before any
        // worker runs, and not changed afterwards.
        text.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_NEWER)), static_cast<LPCWSTR>(m_job->strInstalled),
                    static_cast<LPCWSTR>(latest));
        ShowStatus(text);
        m_whatsNew.EnableWindow(TRUE);
        m_update.EnableWindow(TRUE);
    }
    else
        ShowStatus(LoadStringById(IDS_UPDATE_NOT_NEWER));
}

void CUpdateApp::ShowProgress()
{
    ULONGLONG received = 0, total = 0;
    {
        std::lock_guard<std::mutex> guard(m_job->lock);
        received = m_job->received;
        total = m_job->total;
        // Cleared together with reading the numbers, so the next block received can post again.
        // Left set, it would make Post drop every later progress event.
        m_job->bProgressPosted = false;
    }
    CString text;
    text.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_DOWNLOADING)), Kilobytes(received), Kilobytes(total));
    SetDlgItemText(IDC_UPDATE_PROGRESS_TEXT, text);
    m_progress.SetRange32(0, Kilobytes(total));
    m_progress.SetPos(Kilobytes(received));
}

void CUpdateApp::ShowDownloadFailure(const CString& internetError)
{
    if (!internetError.IsEmpty())
        LocMessageBoxString(internetError, MB_ICONERROR);
    ShowStatus(LoadStringById(IDS_UPDATE_DOWNLOAD_FAILED));
    // OnUpdate disabled the button; enabling it here allows another try.
    m_update.EnableWindow(TRUE);
}

void CUpdateApp::OnUpdate()
{
    BOOL bHasHash = FALSE;
    {
        std::lock_guard<std::mutex> guard(m_job->lock);
        bHasHash = m_job->file.bHasHash;
    }
    // Nothing unverifiable is downloaded: the release's page tells the rest.
    if (!bHasHash)
    {
        OnWhatsNew();
        return;
    }
    ShowBusy(TRUE);
    m_progress.SetPos(0);
    // Keeps a second download from starting on the same transfer while one is running.
    m_update.EnableWindow(FALSE);
    StartSetupDownload(m_job, m_strSetupUrl.IsEmpty() ? GetSetupUrl() : m_strSetupUrl);
}

void CUpdateApp::OnWhatsNew()
{
    const CString url = GetChangelogUrl();
    if (m_openPage && IsWebPageUrl(url))
        m_openPage(url);
}

void CUpdateApp::OnClose()
{
    m_job->Detach();
    // Ends with IDOK just as a finished download does, so callers tell the two apart by
    // IsSetupReady, not by the dialog's result. The Cancel button itself has the id IDOK and
    // arrives through OnOK.
    EndDialog(IDOK);
}

void CUpdateApp::OnOK()
{
    OnClose();
}

void CUpdateApp::OnCancel()
{
    OnClose();
}

void CUpdateApp::OnSetupDownloaded()
{
    // The job keeps the verified file; the caller starts it once the program has closed.
    {
        std::lock_guard<std::mutex> guard(m_job->lock);
        // Only the window is cleared, as the transfer has already ended. The setup file lasts
        // until the job's last reference goes, so a caller that needs it after the dialog must
        // hold a copy of GetJob.
        m_job->hNotify = nullptr;
    }
    m_bSetupReady = TRUE;
    EndDialog(IDOK);
}

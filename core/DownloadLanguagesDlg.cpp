/*
 * Fills a list with the packs that can still be fetched, and downloads the selected rows once the
 * user confirms. FillList stores the records in m_files and hangs a pointer to one on each row;
 * DownloadSelected reads those pointers back, so m_files must not change while the rows are in
 * use. RunLanguageDownload stands apart from the dialog and takes the work and the elevated
 * restart as callbacks, turning exceptions into messages.
 */
#include "core/DownloadLanguagesDlg.h"

#include "core/DpiScaler.h"
#include "core/FileUtil.h"
#include "core/LangManager.h"
#include "core/OSInfo.h"
#include "core/TimeCodes.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/win/WinApp.h"
#include "core/res/CoreRes.h"

#include <shellapi.h>

CDownloadLanguagesDlg::CDownloadLanguagesDlg(CWnd* pParent) : CLocDialog(IDD_DOWNLOAD_LANGUAGES, pParent)
{
}

void CDownloadLanguagesDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_LIST, m_listCtrl);
}

BOOL CDownloadLanguagesDlg::OnInitDialog()
{
    // The base call comes first because FillList needs the list control attached and its window
    // created.
    CLocDialog::OnInitDialog();
    CWaitCursor wait;
    try
    {
        FillList();
    }
    catch (CException& e)
    {
        e.ReportError(MB_ICONERROR);
        EndDialog(IDCANCEL);
    }
    catch (const std::exception&)
    {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_ICONERROR);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CDownloadLanguagesDlg::FillList()
{
    m_listCtrl.SetExtendedStyle(m_listCtrl.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const struct
    {
        UINT nId;
        int nWidth;
    } columns[] = {{IDS_LANGUAGE, 120}, {IDS_VERSION, 55}, {IDS_AUTHOR, 120}, {IDS_DATE, 70}};
    // The widths above are for 100 percent; at 150 percent a column of 120 becomes 180 pixels.
    CDpiScaler scaler(m_hWnd);
    for (int i = 0; i < static_cast<int>(_countof(columns)); ++i)
        m_listCtrl.InsertColumn(i, LoadStringById(columns[i].nId), LVCFMT_LEFT, scaler.Scale(columns[i].nWidth, FALSE));

    CLangDownloader downloader(m_pFetcher);
    CString url = m_strListUrl.IsEmpty() ? CString(CLangDownloader::GetListUrl()) : m_strListUrl;
    CString error;
    // An empty list counts as a failure too, since there would be nothing to choose from.
    if (!downloader.GetLanguageList(url, m_files, error) || m_files.empty())
    {
        CLangDownloader::ShowListFailure(error);
        EndDialog(IDCANCEL);
        return;
    }
    // Without a language manager this answers false for each id, so no pack counts as installed.
    auto installed = [](int id) { return g_pLangManager && g_pLangManager->FindPack(id); };
    for (const CLangDownloader::FileInfo* info : SelectNotInstalled(m_files, installed))
    {
        int row = m_listCtrl.InsertItem(m_listCtrl.GetItemCount(), info->GetName());
        m_listCtrl.SetItemText(row, 1, info->GetVersion());
        m_listCtrl.SetItemText(row, 2, info->GetAuthor());
        m_listCtrl.SetItemText(row, 3, FormatTimeCodes(CTime(info->GetDate()), L"%x"));
        m_listCtrl.SetItemData(row, reinterpret_cast<DWORD_PTR>(info));
    }
}

void RunLanguageDownload(const std::function<void()>& download, const std::function<void()>& runElevated)
{
    CWaitCursor wait;
    // The handlers go from the special exceptions to the general one: with CException first, a
    // cancel would show a message and an access denial would never offer the restart.
    try
    {
        download();
    }
    catch (CUserException&)
    {
    }
    catch (CFileException& e)
    {
        if (e.m_cause != CFileException::accessDenied)
            e.ReportError(MB_ICONERROR);
        else if (COSInfo().GetOSId() > OSWinXP &&
                 LocMessageBox(IDS_LANGDL_ACCESS_DENIED, MB_ICONERROR | MB_YESNO) == IDYES)
            runElevated();
    }
    catch (CException& e)
    {
        e.ReportError(MB_ICONERROR);
    }
    catch (const std::exception&)
    {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC, MB_ICONERROR);
    }
}

void CDownloadLanguagesDlg::OnOK()
{
    // The dialog is ended before the download starts, yet the rows and their selection are read
    // afterwards, so the list control must still exist until this handler returns.
    CLocDialog::OnOK();
    RunLanguageDownload([this] { DownloadSelected(); }, [this] { RunElevated(); });
}

void CDownloadLanguagesDlg::DownloadSelected()
{
    CString programFolder = GetProgramFolder();
    CString langFolder = m_strLangFolder.IsEmpty() ? programFolder + L"\\lang" : m_strLangFolder;
    CString helpFolder = m_strHelpFolder.IsEmpty() ? programFolder : m_strHelpFolder;
    CLangDownloader downloader(m_pFetcher);
    // An exception from one download leaves the loop: the selected rows after it are not tried,
    // and RunLanguageDownload shows the failure.
    for (int row = 0; row < m_listCtrl.GetItemCount(); ++row)
    {
        if (!(m_listCtrl.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
            continue;
        auto info = reinterpret_cast<const CLangDownloader::FileInfo*>(m_listCtrl.GetItemData(row));
        if (info)
            downloader.DownloadFile(info->GetUrl(), langFolder, helpFolder);
    }
}

void CDownloadLanguagesDlg::RunElevated()
{
    RunProgramElevated();
}

void RunProgramElevated()
{
    // This only starts another process; nothing here ends the running one or carries the selection
    // over to the new one.
    CString programFolder = GetProgramFolder();
    ::ShellExecuteW(nullptr, L"runas", GetModulePath(), nullptr, programFolder, SW_SHOWNORMAL);
}

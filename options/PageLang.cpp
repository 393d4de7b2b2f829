/*
 * Shows the language packs in a list and switches the interface to the selected one. Each row
 * carries its language id as item data, and the selection is turned back into an id when the page
 * is validated, before OnOK compares it with the running language. Downloads and updates change
 * the packs on disk, so both end in a rescan that restores the running language and refills the
 * list. After a switch or an update the application applies the language first, and then the
 * sheet, or the page alone, is localized.
 */
#include "options/PageLang.h"

#include "options/ConfigPropertySheet.h"
#include "options/OptionsSettings.h"

#include "core/DownloadLanguagesDlg.h"
#include "core/DpiScaler.h"
#include "core/LangDownloader.h"
#include "core/LocString.h"
#include "core/LocWinApp.h"
#include "core/TimeCodes.h"
#include "core/res/CoreRes.h"
#include "framework/dialogs/DataExchange.h"
#include "res/OptionsRes.h"

#include <commctrl.h>

#include <algorithm>

namespace
{
// Room beside a column's heading: its margins and the sort mark's place.
constexpr int kHeadingMargin = 16;

// Null when the application is of another class; callers test for that.
CLocWinApp* LocApp()
{
    return DYNAMIC_DOWNCAST(CLocWinApp, AfxGetApp());
}

int CurrentLanguage()
{
    CLocWinApp* app = LocApp();
    return app ? app->GetLanguageId() : CLocWinApp::kBuiltInLanguageId;
}
}

IMPLEMENT_DYNAMIC(CPageLang, COptionsPage)

BEGIN_MESSAGE_MAP(CPageLang, COptionsPage)
    ON_BN_CLICKED(IDC_LANG_DOWNLOAD, OnDownloadLanguages)
    ON_BN_CLICKED(IDC_LANG_CHECK_UPDATE, OnCheckForUpdate)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LANG_LIST, OnListChanged)
END_MESSAGE_MAP()

CPageLang::CPageLang() : COptionsPage(IDD_PAGE_LANGUAGE, 9)
{
}

void CPageLang::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    // Only saving is handled here, because FillList makes the selection when the settings are
    // loaded.
    if (pDX->m_bSaveAndValidate)
        m_nLanguageId = GetChosenLanguage();
}

BOOL CPageLang::OnInitDialog()
{
    // The list and its columns exist before the base loads the settings into them.
    m_list.SubclassDlgItem(IDC_LANG_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The order matters: FillList addresses version, author and date as columns 1, 2 and 3.
    const struct
    {
        UINT nId;
        int nFormat;
        int nWidth;
    } columns[] = {{IDS_LANGUAGE, LVCFMT_LEFT, 130}, {IDS_VERSION, LVCFMT_CENTER, 45}, {IDS_AUTHOR, LVCFMT_LEFT, 150},
                   {IDS_DATE, LVCFMT_LEFT, 70}};
    CDpiScaler scaler(m_hWnd);
    for (int i = 0; i < static_cast<int>(_countof(columns)); ++i)
    {
        // Never narrower than its heading: a translated "Version" is longer than the room kept.
        const CString heading = LoadStringById(columns[i].nId);
        // At a scale of one, a "Version" heading 40 wide needs 40 + 16 = 56, which beats the 45 in
        // the table.
        const int width = std::max(scaler.Scale(columns[i].nWidth, FALSE),
                                   ListView_GetStringWidth(m_list.m_hWnd, heading) + scaler.Scale(kHeadingMargin, FALSE));
        m_list.InsertColumn(i, heading, columns[i].nFormat, width);
    }
    return COptionsPage::OnInitDialog();
}

void CPageLang::LoadSettings()
{
    // Works on a copy whose default is the running language, so that row is selected when nothing
    // has been stored yet.
    SSetting lang = OptionsSettings::Lang;
    lang.nDefault = CurrentLanguage();
    m_nLanguageId = Read(lang);
    if (m_hWnd)
    {
        FillList();
        SetModified(FALSE);
    }
}

void CPageLang::FillList()
{
    if (!m_list.m_hWnd)
        return;
    // Inserting and selecting rows sends LVN_ITEMCHANGED too; the flag stops OnListChanged from
    // taking that for a choice by the user.
    m_bFilling = true;
    m_list.DeleteAllItems();
    if (CLocWinApp* app = LocApp())
    {
        for (const CLocWinApp::SLanguageChoice& choice : app->GetLanguageChoices())
        {
            const int row = m_list.InsertItem(m_list.GetItemCount(), choice.strName);
            // A choice without a pack keeps only its name; the other columns stay blank.
            if (const CLangPack* pack = choice.pPack)
            {
                m_list.SetItemText(row, 1, pack->GetVersion());
                m_list.SetItemText(row, 2, pack->GetInfo(L"Author"));
                const time_t updated = pack->GetLastUpdated();
                // A time of zero means no date is known, and leaves the cell blank instead of
                // showing a day in 1970.
                m_list.SetItemText(row, 3, updated ? FormatTimeCodes(CTime(updated), L"%x") : CString());
            }
            m_list.SetItemData(row, static_cast<DWORD_PTR>(choice.nLanguageId));
            if (choice.nLanguageId == m_nLanguageId)
                m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    m_bFilling = false;
    // Called directly because no selection notice arrives when no row matches m_nLanguageId.
    EnableCheckForUpdate();
}

void CPageLang::EnableCheckForUpdate()
{
    // Only a pack can be updated; the program's own language comes with the program.
    CLocWinApp* app = LocApp();
    const BOOL pack = app && app->GetLangManager().FindPack(GetChosenLanguage()) != nullptr;
    if (CWnd* button = GetDlgItem(IDC_LANG_CHECK_UPDATE))
        button->EnableWindow(pack);
}

int CPageLang::GetChosenLanguage() const
{
    // The window test lets this be called before the list exists; the running language is the
    // answer then.
    const int row = m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 ? static_cast<int>(m_list.GetItemData(row)) : CurrentLanguage();
}

void CPageLang::OnListChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // The exclusive-or keeps only bits that flipped. With focused as 1 and selected as 2, going
    // from 1 to 3 gives 2 and counts, while 0 to 1 is a mere focus move and is ignored.
    if ((change->uChanged & LVIF_STATE) && ((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
    {
        if (!m_bFilling)
            SetModified(TRUE);
        EnableCheckForUpdate();
    }
    *pResult = 0;
}

void CPageLang::OnOK()
{
    CLocWinApp* app = LocApp();
    // Choosing the running language again writes nothing and avoids relocalizing the whole
    // interface.
    if (!app || m_nLanguageId == CurrentLanguage())
    {
        SetModified(FALSE);
        return;
    }
    CRegKeyEx key;
    if (OpenForWrite(key))
    {
        WriteValue(OptionsSettings::Lang, m_nLanguageId, key);
        ReportWriteFailures();
    }
    key.Close();
    // The switch goes ahead even if the key could not be opened. The language must be set before
    // it is applied, and the sheet takes its texts last.
    app->SetLanguage(m_nLanguageId);
    app->ApplyLanguage();
    SetModified(FALSE);
    Relocalize();
}

void CPageLang::Relocalize()
{
    if (auto* sheet = DYNAMIC_DOWNCAST(CConfigPropertySheet, GetParent()))
        sheet->Localize();
    else
        Localize();
}

void CPageLang::RescanKeepingLanguage(CLocWinApp& app)
{
    // The id is remembered across the rescan and set again afterwards, so the language in use is
    // taken from the packs just read.
    const int current = CurrentLanguage();
    app.RescanLanguages();
    app.SetLanguage(current);
    FillList();
}

void CPageLang::OnDownloadLanguages()
{
    CLocWinApp* app = LocApp();
    if (!app)
        return;
    CDownloadLanguagesDlg dlg(this);
    dlg.m_strListUrl = m_strListUrl;
    dlg.m_strLangFolder = m_strLangFolder;
    dlg.m_strHelpFolder = m_strHelpFolder;
    dlg.m_pFetcher = m_pFetcher;
    if (dlg.DoModal() == IDOK)
        RescanKeepingLanguage(*app);
}

void CPageLang::OnCheckForUpdate()
{
    // The check runs inside RunLanguageDownload, so an exception from the download surfaces there
    // and not in this message handler. The second callback starts the program elevated.
    if (CLocWinApp* app = LocApp())
        RunLanguageDownload([this, app] { CheckForUpdate(*app); }, [] { RunProgramElevated(); });
}

void CPageLang::CheckForUpdate(CLocWinApp& app)
{
    const int languageId = GetChosenLanguage();
    const CLangPack* pack = app.GetLangManager().FindPack(languageId);
    if (!pack)
        return;
    // Copied out now, so nothing below needs the pack pointer, which the rescan at the end could
    // make stale.
    const time_t installed = pack->GetLastUpdated();

    CLangDownloader downloader(m_pFetcher);
    CLangDownloader::FileList list;
    const CString url = m_strListUrl.IsEmpty() ? CString(CLangDownloader::GetListUrl()) : m_strListUrl;
    CString error;
    // An empty list is treated as a failure too, even when the call itself succeeded.
    if (!downloader.GetLanguageList(url, list, error) || list.empty())
    {
        CLangDownloader::ShowListFailure(error);
        return;
    }
    // Points into list, which therefore has to outlive the download. The first entry with this id
    // and a strictly later date is taken; an equal date counts as up to date.
    const CLangDownloader::FileInfo* newer = nullptr;
    for (const CLangDownloader::FileInfo& info : list)
        if (info.GetLanguageID() == languageId && info.GetDate() > installed)
        {
            newer = &info;
            break;
        }
    if (!newer)
    {
        LocMessageBox(IDS_LANGDL_UP_TO_DATE, MB_ICONINFORMATION);
        return;
    }
    if (LocMessageBox(IDS_LANGDL_NEWER_VERSION, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;

    const CString programFolder = GetProgramFolder();
    const CString langFolder = m_strLangFolder.IsEmpty() ? programFolder + L"\\lang" : m_strLangFolder;
    const CString helpFolder = m_strHelpFolder.IsEmpty() ? programFolder : m_strHelpFolder;
    // A failure throws; the answer only tells whether an archive held packs.
    downloader.DownloadFile(newer->GetUrl(), langFolder, helpFolder);
    // The packs are read again (the current one from its new file) and applied.
    RescanKeepingLanguage(app);
    app.ApplyLanguage();
    Relocalize();
}

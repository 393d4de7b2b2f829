/*
 * Carries the general settings between the registry, the page's members and its controls, and
 * applies them to the running program. ReadValues fills the members, DoDataExchange moves them to
 * and from the controls and refuses values that cannot be used, and OnOK writes them and then
 * updates the open editor views. Automatic wrapping is one stored number but three controls;
 * WrapFromSetting and WrapToSetting translate between the two forms. UpdateControls only enables
 * and disables, apart from refilling an empty wrap width.
 */
#include "options/PageGeneral.h"

#include "options/OptionsHost.h"
#include "options/OptionsSettings.h"

#include "core/LocDDX.h"
#include "core/LocString.h"
#include "core/TextFileRead.h"
#include "editor/EditorSettings.h"
#include "editor/view/TextEditView.h"
#include "framework/dialogs/DataExchange.h"
#include "res/OptionsRes.h"

namespace
{
constexpr DWORD kDefaultWrapWidth = 80;
// The position in this list is the stored number, so "Once a week" is 2. Reordering or inserting
// entries would change what stored settings mean; the encodings below follow the same rule.
const wchar_t* const kUpdateChoices[] = {L"Never", L"Once a day", L"Once a week", L"Once a month"};
const wchar_t* const kEncodingChoices[] = {L"ANSI/ASCII", L"UNICODE", L"UNICODE Big Endian", L"UTF-8",
                                           L"UTF-8 without BOM"};
constexpr wchar_t kBookmarksKey[] = L"Bookmarks";

void FillList(CWnd* page, int nID, const wchar_t* const* items, int count)
{
    // The box is emptied first, so filling it again does not double the entries.
    HWND list = ::GetDlgItem(page->m_hWnd, nID);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i]));
}
}

IMPLEMENT_DYNAMIC(CPageGeneral, COptionsPage)

BEGIN_MESSAGE_MAP(CPageGeneral, COptionsPage)
END_MESSAGE_MAP()

CPageGeneral::CPageGeneral() : COptionsPage(IDD_PAGE_GENERAL, 0)
{
}

// Splits the stored number: 0 is off, -1 is on with mode 1 (wrap at the editor's width), and a
// positive number is on with mode 0 and that width. So 100 gives on, mode 0, width 100, while 0
// and -1 carry no width and show 80.
CPageGeneral::SWrap CPageGeneral::WrapFromSetting(int value)
{
    SWrap wrap;
    wrap.bOn = value != 0;
    wrap.nMode = value == -1 ? 1 : 0;
    wrap.nWidth = value == 0 || value == -1 ? kDefaultWrapWidth : static_cast<DWORD>(value);
    return wrap;
}

// The way back keeps the width only when wrapping is on in mode 0. With a width of 100 and
// wrapping switched off it gives 0, and the next load shows 80 again.
int CPageGeneral::WrapToSetting(const SWrap& wrap)
{
    if (!wrap.bOn)
        return 0;
    return wrap.nMode == 1 ? -1 : static_cast<int>(wrap.nWidth);
}

// Touches members only, so it can run before the controls are ready.
void CPageGeneral::ReadValues()
{
    m_bMultipleInstances = Read(OptionsSettings::MultipleInstances);
    m_bOpenFilesOnInit = Read(OptionsSettings::OpenFilesOnInit);
    m_bOpenProjectsOnInit = Read(OptionsSettings::OpenProjectsOnInit);
    m_nOpenFolder = Read(OptionsSettings::OpenFolder);
    m_strFolder = ReadText(OptionsSettings::ShellTreeFolder);
    m_bSaveBookmarks = Read(EditorSettings::SaveBookmarks);
    m_bSelectFolderOnOpen = Read(OptionsSettings::SelectFolderOnOpen);
    m_bSelectFileOnOpen = Read(OptionsSettings::SelectFileOnOpen);
    m_nMaxRecentFiles = Read(OptionsSettings::MaxRecentFiles);
    m_nMaxClipboards = Read(OptionsSettings::MaxClipboards);
    m_nTabSize = Read(OptionsSettings::TypedTabSize);
    m_bReplaceTabs = Read(EditorSettings::ReplaceTabsWithSpaces);
    m_wrap = WrapFromSetting(Read(EditorSettings::AutoWrapWidth));
    m_nCheckUpdate = Read(OptionsSettings::CheckUpdate);
    m_nDefaultEncoding = Read(EditorSettings::DefaultEncoding);
    m_bAutoDetectUTF8 = Read(OptionsSettings::AutoDetectUTF8);
    m_bDetectChanges = Read(OptionsSettings::DetectChanges);
}

void CPageGeneral::LoadSettings()
{
    if (!m_hWnd)
        return;
    ReadValues();
    // Entries in the update box show that OnInitDialog has filled the lists. Before that, the
    // exchange would try to select indexes in empty boxes, so only the members are loaded.
    if (::GetDlgItem(m_hWnd, IDC_GEN_CHECK_UPDATE) && ::SendDlgItemMessageW(m_hWnd, IDC_GEN_CHECK_UPDATE, CB_GETCOUNT, 0, 0) > 0)
    {
        UpdateData(FALSE);
        UpdateControls();
    }
    SetModified(FALSE);
}

BOOL CPageGeneral::OnInitDialog()
{
    // Both lists are filled before the base class runs, because an index can be selected only
    // among entries that exist.
    FillList(this, IDC_GEN_CHECK_UPDATE, kUpdateChoices, _countof(kUpdateChoices));
    FillList(this, IDC_GEN_ENCODING, kEncodingChoices, _countof(kEncodingChoices));
    const BOOL result = COptionsPage::OnInitDialog();
    // The icon is set only if the button could be attached, so a dialog template without it does
    // no harm.
    if (m_importButton.SubclassDlgItem(IDC_GEN_IMPORT, this))
        m_importButton.SetIconByIndex(18);
    if (m_exportButton.SubclassDlgItem(IDC_GEN_EXPORT, this))
        m_exportButton.SetIconByIndex(19);
    return result;
}

BOOL CPageGeneral::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The package buttons change no value of the page: they never mark it modified.
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDC_GEN_IMPORT || LOWORD(wParam) == IDC_GEN_EXPORT))
    {
        if (LOWORD(wParam) == IDC_GEN_IMPORT)
            ImportSettings();
        else
            ExportSettings();
        return TRUE;
    }
    // Other commands take the usual way through the base class.
    return COptionsPage::OnCommand(wParam, lParam);
}

void CPageGeneral::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_GEN_MULTIPLE_INSTANCES, m_bMultipleInstances);
    DDX_Check(pDX, IDC_GEN_OPEN_FILES, m_bOpenFilesOnInit);
    DDX_Check(pDX, IDC_GEN_SAVE_BOOKMARKS, m_bSaveBookmarks);
    LocDDX_TextDWord(pDX, IDC_GEN_MAX_RECENT, m_nMaxRecentFiles);
    LocDDX_TextDWord(pDX, IDC_GEN_TAB_SIZE, m_nTabSize);
    LocDDX_TextDWord(pDX, IDC_GEN_MAX_CLIPBOARDS, m_nMaxClipboards);
    DDX_Check(pDX, IDC_GEN_SELECT_FILE, m_bSelectFileOnOpen);
    DDX_Check(pDX, IDC_GEN_SELECT_FOLDER, m_bSelectFolderOnOpen);
    DDX_Check(pDX, IDC_GEN_OPEN_PROJECTS, m_bOpenProjectsOnInit);
    DDX_Check(pDX, IDC_GEN_SPACES_FOR_TABS, m_bReplaceTabs);
    DDX_FileEditCtrl(pDX, IDC_GEN_FOLDER, m_folderEdit, FEC_FOLDER | FEC_BUTTONTIP);
    if (pDX->m_bSaveAndValidate)
    {
        m_folderEdit.GetWindowText(m_strFolder);
        // A tab size of 0 is refused. PrepareEditCtrl names the field that gets the focus, and
        // Fail leaves the exchange by an exception, so the lines below do not run; the members
        // read above have already changed.
        if (m_nTabSize == 0)
        {
            LocMessageBox(IDS_OPTIONS_VALUE_INVALID, MB_ICONEXCLAMATION);
            pDX->PrepareEditCtrl(IDC_GEN_TAB_SIZE);
            pDX->Fail();
        }
        // One tick and two radio buttons make one number: 0 opens no folder, 1 the last folder, 2
        // the folder in the edit. Without the tick the radio buttons do not matter.
        if (!IsTicked(IDC_GEN_OPEN_FOLDER))
            m_nOpenFolder = 0;
        else
            m_nOpenFolder = IsTicked(IDC_GEN_FOLLOWING_FOLDER) ? 2 : 1;
        // A path has meaning only for choice 2; otherwise OnOK stores an empty text over an
        // earlier folder.
        if (m_nOpenFolder != 2)
            m_strFolder.Empty();
    }
    else
    {
        m_folderEdit.SetWindowText(m_strFolder);
        CheckDlgButton(IDC_GEN_OPEN_FOLDER, m_nOpenFolder != 0 ? BST_CHECKED : BST_UNCHECKED);
        // Checked for 0 as well as 1, so the pair already has a choice when the tick enables it.
        CheckDlgButton(IDC_GEN_LAST_FOLDER, m_nOpenFolder != 2 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_GEN_FOLLOWING_FOLDER, m_nOpenFolder == 2 ? BST_CHECKED : BST_UNCHECKED);
    }
    DDX_Check(pDX, IDC_GEN_AUTO_WRAP, m_wrap.bOn);
    // Mode 0 is the first button of the group, the fixed width, and mode 1 the editor's width.
    // Both the mode and the width must be read before the test below uses them.
    DDX_Radio(pDX, IDC_GEN_WRAP_WIDTH_MODE, m_wrap.nMode);
    LocDDX_TextDWord(pDX, IDC_GEN_WRAP_WIDTH, m_wrap.nWidth);
    // A width of 0 would store "no wrapping": the choice would silently vanish.
    if (pDX->m_bSaveAndValidate && m_wrap.bOn && m_wrap.nMode == 0 && m_wrap.nWidth == 0)
    {
        LocMessageBox(IDS_OPTIONS_VALUE_INVALID, MB_ICONEXCLAMATION);
        pDX->PrepareEditCtrl(IDC_GEN_WRAP_WIDTH);
        pDX->Fail();
    }
    DDX_CBIndex(pDX, IDC_GEN_CHECK_UPDATE, m_nCheckUpdate);
    DDX_CBIndex(pDX, IDC_GEN_ENCODING, m_nDefaultEncoding);
    DDX_Check(pDX, IDC_GEN_DETECT_UTF8, m_bAutoDetectUTF8);
    DDX_Check(pDX, IDC_GEN_DETECT_CHANGES, m_bDetectChanges);
}

// Reads the ticks from the controls, so it follows each click without an exchange. The folder edit
// needs both its tick and its radio button, the file choice depends on the folder choice, and the
// width edit is open only in the fixed-width mode.
void CPageGeneral::UpdateControls()
{
    const BOOL openFolder = IsTicked(IDC_GEN_OPEN_FOLDER);
    EnableControl(IDC_GEN_LAST_FOLDER, openFolder);
    EnableControl(IDC_GEN_FOLLOWING_FOLDER, openFolder);
    EnableControl(IDC_GEN_FOLDER, openFolder && IsTicked(IDC_GEN_FOLLOWING_FOLDER));
    EnableControl(IDC_GEN_SELECT_FILE, IsTicked(IDC_GEN_SELECT_FOLDER));
    const BOOL wrap = IsTicked(IDC_GEN_AUTO_WRAP);
    EnableControl(IDC_GEN_WRAP_WIDTH_MODE, wrap);
    EnableControl(IDC_GEN_WRAP_EDITOR, wrap);
    EnableControl(IDC_GEN_WRAP_WIDTH, wrap && IsTicked(IDC_GEN_WRAP_WIDTH_MODE));
    // An empty width field shows the usual width again when it leaves play.
    if ((!wrap || IsTicked(IDC_GEN_WRAP_EDITOR)) && GetDlgItem(IDC_GEN_WRAP_WIDTH) &&
        GetDlgItem(IDC_GEN_WRAP_WIDTH)->GetWindowTextLength() == 0)
        SetDlgItemInt(IDC_GEN_WRAP_WIDTH, kDefaultWrapWidth, FALSE);
}

void CPageGeneral::OnOK()
{
    CRegKeyEx key;
    // Without the key nothing is written or applied, and the page stays marked as modified.
    if (!OpenForWrite(key))
        return;
    WriteValue(OptionsSettings::MultipleInstances, m_bMultipleInstances, key);
    WriteValue(OptionsSettings::OpenFilesOnInit, m_bOpenFilesOnInit, key);
    WriteValue(OptionsSettings::OpenProjectsOnInit, m_bOpenProjectsOnInit, key);
    WriteValue(OptionsSettings::OpenFolder, m_nOpenFolder, key);
    WriteValueText(OptionsSettings::ShellTreeFolder, m_strFolder, key);
    WriteValue(EditorSettings::SaveBookmarks, m_bSaveBookmarks, key);
    WriteValue(OptionsSettings::SelectFolderOnOpen, m_bSelectFolderOnOpen, key);
    WriteValue(OptionsSettings::SelectFileOnOpen, m_bSelectFileOnOpen, key);
    WriteValue(OptionsSettings::MaxRecentFiles, static_cast<int>(m_nMaxRecentFiles), key);
    WriteValue(OptionsSettings::MaxClipboards, static_cast<int>(m_nMaxClipboards), key);
    // Stored as typed; the value the views use is read back further down, after this write.
    WriteValue(OptionsSettings::TypedTabSize, static_cast<int>(m_nTabSize), key);
    WriteValue(EditorSettings::ReplaceTabsWithSpaces, m_bReplaceTabs, key);
    WriteValue(OptionsSettings::CheckUpdate, m_nCheckUpdate, key);
    WriteValue(EditorSettings::DefaultEncoding, m_nDefaultEncoding, key);
    WriteValue(OptionsSettings::AutoDetectUTF8, m_bAutoDetectUTF8, key);
    WriteValue(OptionsSettings::DetectChanges, m_bDetectChanges, key);
    // The running program reads this global, so it must follow the stored value for the change to
    // count at once.
    g_bAutoDetectUTF8 = m_bAutoDetectUTF8 ? TRUE : FALSE;
    // Worked out once, so the registry and the open views get the same number: -1, 0 or the width.
    const int autoWrap = WrapToSetting(m_wrap);
    WriteValue(EditorSettings::AutoWrapWidth, autoWrap, key);
    ReportWriteFailures();
    // Switching the option off also removes the bookmarks already stored, with the key's whole
    // subtree.
    if (!m_bSaveBookmarks)
        key.RecurseDeleteKey(kBookmarksKey);

    // Applies the new limit to the existing list now, not only to files opened later.
    OptionsHost().TrimRecentFiles(static_cast<int>(m_nMaxRecentFiles));
    // The views take what they can show: a tab size above 64 is kept on the page and in the
    // registry, the views use their default for it.
    const int viewTabSize = ReadSetting(EditorSettings::TabSize, key);
    // Views of other kinds are skipped. The tab size is set only where it differs, while the other
    // two settings are passed on to each text view.
    ForEachOpenView([&](CView* view) {
        auto* textView = DYNAMIC_DOWNCAST(CTextEditView, view);
        if (!textView)
            return;
        if (textView->GetTabSize() != viewTabSize)
            textView->SetTabSize(viewTabSize);
        textView->SetReplaceTabsWithSpaces(m_bReplaceTabs);
        textView->SetAutoWrapWidth(autoWrap);
    });
    RepaintActiveView();
    SetModified(FALSE);
}

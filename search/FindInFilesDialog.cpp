/*
 * Runs find and replace over the files of a folder from the boxes of a task panel dialog. Run
 * reads the boxes into a request, marks the dialog busy, starts the progress pane and hands itself
 * to a CFindInFilesRun, whose work stays responsive through KeepGoing. The busy flag blocks a
 * second run and turns Escape from hiding the pane into cancelling. UpdateButtons derives the
 * state of both run buttons from that flag and the boxes, so code that changes either calls it
 * afterwards. Neighbours are optional: without them the request keeps its default options and no
 * progress is shown.
 */
#include "search/FindInFilesDialog.h"

#include "search/FindExpressions.h"
#include "search/FindHost.h"
#include "search/FindInFilesOptionsDlg.h"
#include "search/ProgressPane.h"
#include "search/SearchSettings.h"

#include "controls/ContextMenu.h"
#include "controls/FolderDialog.h"
#include "core/FileUtil.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "framework/docview/Document.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/FocusOwner.h"
#include "res/resource.h"

#include <iterator>

namespace
{
struct SFindInFilesButton
{
    UINT nID;
    int nPicture;
};

// Entry i is attached to m_buttons[i] in OnInitDialog, so that array needs at least as many
// elements as this table.
const SFindInFilesButton kFindInFilesButtons[] = {
    {IDC_FIF_FIND, 20},         {IDC_FIF_REPLACE, 24},       {IDC_FIF_FOLDER_MENU, 11},
    {IDC_FIND_TEXT_MENU, 11},   {IDC_FIND_REPLACE_MENU, 11},
};

// The file types offered when the history is empty, the first one shown.
const LPCWSTR kDefaultFileTypes[] = {L"*.*", L"*.java", L"*.htm;*.html", L"*.c;*.cpp;*.h;*.hpp;*.c;*.cpp;*.h;*.hpp"};

// Answers an empty text for a box whose window does not exist, so callers need no check before the
// dialog is created.
CString TextOf(const CWnd& box)
{
    CString text;
    if (box.m_hWnd)
        box.GetWindowText(text);
    return text;
}
}

IMPLEMENT_DYNAMIC(CFindInFilesDialog, CTaskPanelDlg)

BEGIN_MESSAGE_MAP(CFindInFilesDialog, CTaskPanelDlg)
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_FIF_FIND, OnFindButton)
    ON_BN_CLICKED(IDC_FIF_REPLACE, OnReplaceButton)
    ON_BN_CLICKED(IDC_FIF_FOLDER_MENU, OnFolderMenuButton)
    ON_BN_CLICKED(IDC_FIND_TEXT_MENU, OnFindMenuButton)
    ON_BN_CLICKED(IDC_FIND_REPLACE_MENU, OnReplaceMenuButton)
    ON_CBN_EDITCHANGE(IDC_FIND_TEXT, OnTextChange)
    ON_CBN_EDITCHANGE(IDC_FIND_REPLACE_TEXT, OnTextChange)
    ON_CBN_EDITCHANGE(IDC_FIF_FOLDER, OnTextChange)
    ON_CBN_SELCHANGE(IDC_FIND_TEXT, OnFindSelChange)
    ON_CBN_SELCHANGE(IDC_FIND_REPLACE_TEXT, OnReplaceSelChange)
    ON_CBN_SELCHANGE(IDC_FIF_FOLDER, OnFolderSelChange)
    ON_COMMAND(ID_FIF_BROWSE_FOLDER, OnBrowseFolder)
    ON_COMMAND(ID_FIF_BROWSER_FOLDER, OnBrowserFolder)
    ON_COMMAND(ID_FIF_DOCUMENT_FOLDER, OnDocumentFolder)
END_MESSAGE_MAP()

CFindInFilesDialog::CFindInFilesDialog(CWnd* pParent) : CTaskPanelDlg(IDD_FIF_DIALOG, pParent) {}

CFindInFilesDialog::~CFindInFilesDialog() = default;

// The pointers are only stored, so both neighbours must outlive their use here. OnInitDialog puts
// the saved options into the options dialog only if its window already exists by then.
void CFindInFilesDialog::SetNeighbours(CFindInFilesOptionsDlg* pOptions, CProgressPane* pProgress)
{
    m_pOptions = pOptions;
    m_pProgress = pProgress;
}

BOOL CFindInFilesDialog::OnInitDialog()
{
    CTaskPanelDlg::OnInitDialog();
    m_findCombo.SubclassDlgItem(IDC_FIND_TEXT, this);
    m_replaceCombo.SubclassDlgItem(IDC_FIND_REPLACE_TEXT, this);
    m_folderCombo.SubclassDlgItem(IDC_FIF_FOLDER, this);
    m_typesCombo.SubclassDlgItem(IDC_FIF_FILE_TYPES, this);
    for (UINT nID : {IDC_FIND_TEXT_LABEL, IDC_FIND_TEXT, IDC_FIND_REPLACE_LABEL, IDC_FIND_REPLACE_TEXT,
                     IDC_FIF_FOLDER_LABEL, IDC_FIF_FOLDER, IDC_FIF_FILE_TYPES_LABEL, IDC_FIF_FILE_TYPES})
        AddAnchor(nID, TOP_LEFT, TOP_RIGHT);
    for (UINT nID : {IDC_FIND_TEXT_MENU, IDC_FIND_REPLACE_MENU, IDC_FIF_FOLDER_MENU})
        AddAnchor(nID, TOP_RIGHT);
    for (size_t i = 0; i < std::size(kFindInFilesButtons); ++i)
    {
        CXButton& button = m_buttons[i];
        if (!button.SubclassDlgItem(kFindInFilesButtons[i].nID, this))
            continue;
        button.SetTheme(1);
        button.SetIconByIndex(kFindInFilesButtons[i].nPicture);
    }

    m_findCombo.LoadHistory(L"FindInFiles", L"FindHistory", FALSE);
    m_replaceCombo.LoadHistory(L"FindInFiles", L"ReplaceHistory", FALSE);
    m_folderCombo.LoadHistory(L"FindInFiles", L"FolderHistory", TRUE);
    m_typesCombo.LoadHistory(L"FindInFiles", L"FileTypesHistory", TRUE);
    if (m_typesCombo.GetCount() == 0)
    {
        // The test compares i before lowering it, so the four entries are added as 3, 2, 1, 0 and
        // the unsigned index never wraps inside the body.
        for (size_t i = std::size(kDefaultFileTypes); i-- > 0;)
            m_typesCombo.AddString(kDefaultFileTypes[i]);
        m_typesCombo.SetWindowText(kDefaultFileTypes[0]);
    }
    if (m_pOptions && m_pOptions->m_hWnd && AfxGetApp())
    {
        m_pOptions->SetChecked(IDC_FIND_MATCH_CASE, ReadSetting(SearchSettings::FindInFilesMatchCase));
        m_pOptions->SetChecked(IDC_FIF_RECURSIVE, ReadSetting(SearchSettings::FindInFilesRecursive));
        m_pOptions->SetChecked(IDC_FIF_BACKUP, ReadSetting(SearchSettings::FindInFilesBackup));
    }
    // The browser's folder is only a fallback; a folder that came with the history stays.
    if (TextOf(m_folderCombo).IsEmpty())
        m_folderCombo.SetWindowText(CDocumentHost::Current().GetBrowserFolder());
    // Must be set before UpdateButtons, which returns at once while the flag is FALSE.
    m_bInitialized = TRUE;
    UpdateButtons();
    return TRUE;
}

void CFindInFilesDialog::OnDestroy()
{
    // The settings are read from the child controls, which still exist while the parent handles
    // WM_DESTROY. Clearing the flag afterwards turns later calls of SaveSettings and UpdateButtons
    // into no-ops.
    if (m_bInitialized)
        SaveSettings();
    m_bInitialized = FALSE;
    CTaskPanelDlg::OnDestroy();
}

void CFindInFilesDialog::SaveSettings()
{
    if (!m_bInitialized || !m_hWnd)
        return;
    if (m_pOptions && m_pOptions->m_hWnd && AfxGetApp())
    {
        RememberSetting(SearchSettings::FindInFilesMatchCase, m_pOptions->IsChecked(IDC_FIND_MATCH_CASE) ? 1 : 0);
        RememberSetting(SearchSettings::FindInFilesRecursive, m_pOptions->IsChecked(IDC_FIF_RECURSIVE) ? 1 : 0);
        RememberSetting(SearchSettings::FindInFilesBackup, m_pOptions->IsChecked(IDC_FIF_BACKUP) ? 1 : 0);
    }
    for (CHistoryCombo* box : {&m_findCombo, &m_replaceCombo, &m_folderCombo, &m_typesCombo})
        box->SaveHistory(FALSE);
}

BOOL CFindInFilesDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !XTPFocusTakesKey(pMsg))
    {
        // Enter presses the default button, "&Find".
        if (::IsWindowEnabled(::GetDlgItem(m_hWnd, IDC_FIF_FIND)))
            FindInFiles();
        // The key is consumed even when the button is disabled, so Enter during a run, or with an
        // empty find text, does nothing.
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && !XTPFocusTakesKey(pMsg))
    {
        // While a run is active, Escape asks the progress pane to cancel and leaves the pane open.
        // Otherwise it hides the pane, or closes it when Shift is down.
        if (m_bBusy && m_pProgress)
            m_pProgress->OnCancel();
        else
            CFindHost::Current().HideFindInFilesPane(::GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    }
    return CTaskPanelDlg::PreTranslateMessage(pMsg);
}

// --- the runs

SFindInFilesRequest CFindInFilesDialog::ExchangeData()
{
    SFindInFilesRequest request;
    request.fileTypes = TextOf(m_typesCombo);
    // Only the file types are trimmed; spaces in the find and replace texts are part of what is
    // searched for and inserted.
    request.fileTypes.Trim(L' ');
    request.findText = TextOf(m_findCombo);
    request.folder = TextOf(m_folderCombo);
    request.replaceText = TextOf(m_replaceCombo);
    // The texts were copied into the request before any box is changed here. Empty ones are left
    // out of the histories.
    const std::pair<CHistoryCombo*, const CString*> boxes[] = {{&m_typesCombo, &request.fileTypes},
                                                               {&m_findCombo, &request.findText},
                                                               {&m_folderCombo, &request.folder},
                                                               {&m_replaceCombo, &request.replaceText}};
    for (const auto& [box, text] : boxes)
        if (box->m_hWnd && !text->IsEmpty())
            box->AddString(*text);
    if (m_pOptions)
    {
        request.flags = m_pOptions->GetSearchFlags();
        request.recursive = m_pOptions->IsChecked(IDC_FIF_RECURSIVE) != FALSE;
        request.backup = m_pOptions->IsChecked(IDC_FIF_BACKUP) != FALSE;
    }
    return request;
}

void CFindInFilesDialog::FindInFiles()
{
    Run(FindInFilesMode::Find);
}

void CFindInFilesDialog::ReplaceInFiles()
{
    Run(FindInFilesMode::Replace);
}

// Carries out one find or replace from start to finish on the calling thread, returning only when
// the walk has ended or the input was refused.
void CFindInFilesDialog::Run(FindInFilesMode mode)
{
    // The run dispatches every message: a second one must not start inside it.
    if (m_bBusy || !m_hWnd)
        return;
    const SFindInFilesRequest request = ExchangeData();
    // The buttons show the state at their last update, and callers can get here without them, so
    // both conditions are tested again on the values this run will use.
    if (request.findText.IsEmpty() || !IsAccessibleFolder(request.folder))
    {
        UpdateButtons();
        return;
    }
    CFindHost& host = CFindHost::Current();
    CSearchResultView* list = host.GetResultList(m_pOptions ? m_pOptions->GetResultList() : 0);
    // Set before UpdateButtons so that this call disables both run buttons for the length of the
    // run.
    m_bBusy = TRUE;
    UpdateButtons();
    // Zero means no pump yet, so the first KeepGoing that finds no cancel request lets messages
    // run at once.
    m_lastPump = 0;
    if (m_pProgress)
    {
        m_pProgress->Reset();
        m_pProgress->StartAnimation();
        m_pProgress->SetActionText(LoadStringById(IDS_FIF_FINDING));
        m_pProgress->SetFileText(request.folder);
        m_pProgress->Show();
    }
    CFindInFilesRun run(request, list, *this, host);
    const BOOL walked = run.Run(mode);
    if (m_pProgress)
    {
        m_pProgress->StopAnimation();
        m_pProgress->Hide();
    }
    m_bBusy = FALSE;
    UpdateButtons();
    // The report waits until the progress pane is hidden and the buttons are usable again, and is
    // left out when Run answers FALSE.
    if (walked)
        run.Report();
}

// Answers whether the run may go on, and lets waiting messages run at most once per
// kPumpIntervalMs, so frequent calls stay cheap. Without a progress pane there is nothing to
// cancel, and no messages are pumped.
bool CFindInFilesDialog::KeepGoing()
{
    if (!m_pProgress)
        return true;
    // Tested before the interval, so a cancel already requested stops the run even when no pump is
    // due.
    if (m_pProgress->IsCancelRequested())
        return false;
    const ULONGLONG now = ::GetTickCount64();
    if (m_lastPump != 0 && now - m_lastPump < kPumpIntervalMs)
        return true;
    m_lastPump = now;
    // The pumped messages may include the user's cancel, hence the second look at the request.
    return m_pProgress->PumpMessages(TRUE) && !m_pProgress->IsCancelRequested();
}

void CFindInFilesDialog::ShowFolder(const CString& path)
{
    if (m_pProgress)
        m_pProgress->SetFileText(path);
}

void CFindInFilesDialog::OnFindButton()
{
    FindInFiles();
}

void CFindInFilesDialog::OnReplaceButton()
{
    ReplaceInFiles();
}

// --- the buttons follow the boxes

void CFindInFilesDialog::UpdateButtons()
{
    if (!m_bInitialized || !m_hWnd)
        return;
    const HWND focus = ::GetFocus();
    DWORD selection = 0;
    // The focus sits in the edit control inside the combo box, so its parent is compared, not the
    // focused window itself.
    const bool folderFocused = focus && m_folderCombo.m_hWnd && ::GetParent(focus) == m_folderCombo.m_hWnd;
    if (folderFocused)
        selection = static_cast<DWORD>(m_folderCombo.SendMessage(CB_GETEDITSEL));
    // Needs a find text and a reachable folder; an empty replace text is allowed, which makes
    // replacing delete the matches.
    const BOOL enable = !m_bBusy && !TextOf(m_findCombo).IsEmpty() && IsAccessibleFolder(TextOf(m_folderCombo));
    for (UINT nID : {IDC_FIF_FIND, IDC_FIF_REPLACE})
    {
        const HWND button = ::GetDlgItem(m_hWnd, nID);
        // Both sides are negated to compare them as truth values, since BOOL may be any nonzero
        // number. A button already in the right state is left alone, which avoids needless
        // repainting on each keystroke.
        if (button && !::IsWindowEnabled(button) != !enable)
            ::EnableWindow(button, enable);
    }
    // Changing the buttons can move the focus; it goes back to its former window if that still
    // exists.
    if (focus && ::GetFocus() != focus && ::IsWindow(focus))
        ::SetFocus(focus);
    // CB_GETEDITSEL packs the start into the low word and the end into the high word: characters 3
    // to 7 arrive as 0x00070003 and are put back as 3 and 7.
    if (folderFocused)
        m_folderCombo.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(LOWORD(selection), HIWORD(selection)));
}

void CFindInFilesDialog::OnTextChange()
{
    UpdateButtons();
}

// CBN_SELCHANGE arrives before the edit part shows the chosen item, so the item's text is copied
// there first. Otherwise UpdateButtons would judge the previous text. An index below zero means no
// selection, and the text stays.
void CFindInFilesDialog::TakeSelection(CHistoryCombo& box)
{
    const int index = box.GetCurSel();
    if (index >= 0)
    {
        CString text;
        box.GetLBText(index, text);
        box.SetWindowText(text);
    }
    UpdateButtons();
}

void CFindInFilesDialog::OnFindSelChange()
{
    TakeSelection(m_findCombo);
}

void CFindInFilesDialog::OnReplaceSelChange()
{
    TakeSelection(m_replaceCombo);
}

void CFindInFilesDialog::OnFolderSelChange()
{
    TakeSelection(m_folderCombo);
}

// --- the folder

void CFindInFilesDialog::SetFolder(const CString& folder)
{
    if (m_folderCombo.m_hWnd)
        m_folderCombo.SetWindowText(folder);
    // Setting the text from code sends no CBN_EDITCHANGE, so the buttons must be updated
    // explicitly.
    UpdateButtons();
}

void CFindInFilesDialog::OnFolderMenuButton()
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_FIF_FOLDER_MENU))
        return;
    // The choice comes back as a command message to this dialog, where the ON_COMMAND entries
    // handle it, unlike the expression menus, whose choice is returned directly.
    if (CMenu* popup = menu.GetSubMenu(0))
        CXTPContextMenu::TrackContextMenu(popup, this);
}

BOOL CFindInFilesDialog::BrowseForFolder(CString& folder)
{
    CFolderDialog dialog(IDS_FIF_SELECT_FOLDER, nullptr, this);
    // The dialog starts at whatever the folder box holds now; the caller's folder is written only
    // after OK.
    dialog.SetInitialFolder(TextOf(m_folderCombo));
    if (dialog.DoModal() != IDOK)
        return FALSE;
    folder = dialog.GetFolderPath();
    return TRUE;
}

void CFindInFilesDialog::OnBrowseFolder()
{
    CString folder;
    if (BrowseForFolder(folder))
        SetFolder(folder);
}

void CFindInFilesDialog::OnBrowserFolder()
{
    SetFolder(CDocumentHost::Current().GetBrowserFolder());
}

void CFindInFilesDialog::OnDocumentFolder()
{
    CDocument* doc = CFindHost::Current().GetActiveEditorDoc();
    if (!doc)
        return;
    CString folder = GetPathFolder(doc->GetPathName());
    RemoveBackslash(folder);
    SetFolder(folder);
}

// --- the expression menus

void CFindInFilesDialog::OnFindMenuButton()
{
    ShowExpressionMenu(IDC_FIND_TEXT_MENU);
}

void CFindInFilesDialog::OnReplaceMenuButton()
{
    ShowExpressionMenu(IDC_FIND_REPLACE_MENU);
}

UINT CFindInFilesDialog::TrackMenu(CMenu* pPopup, UINT nButton)
{
    CRect button;
    ::GetWindowRect(::GetDlgItem(m_hWnd, nButton), &button);
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed;
    // with TPM_NONOTIFY no command message is sent as well. The menu opens at the button's top
    // right corner.
    return static_cast<UINT>(::TrackPopupMenu(pPopup->m_hMenu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                                              button.right, button.top, 0, m_hWnd, nullptr));
}

void CFindInFilesDialog::ShowExpressionMenu(UINT nButton)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_FIND_EXPRESSION_MENUS))
        return;
    const bool findBox = nButton == IDC_FIND_TEXT_MENU;
    CMenu* popup = menu.GetSubMenu(findBox ? 0 : 1);
    if (!popup)
        return;
    // The items are set just before each showing, so they match the current check boxes. Without
    // an options dialog they are all greyed.
    FindExpressions::EnableMenuItems(popup->m_hMenu, m_pOptions && m_pOptions->IsChecked(IDC_FIND_REGEXP),
                                     m_pOptions && m_pOptions->IsChecked(IDC_FIND_MATCH_CASE));
    const UINT command = TrackMenu(popup, nButton);
    // The piece may be read from the item's text, so this must happen while menu, which owns the
    // popup, is still alive.
    const CString piece = command ? FindExpressions::PieceOf(command, findBox, popup) : CString();
    if (piece.IsEmpty())
        return;
    CHistoryCombo& box = findBox ? m_findCombo : m_replaceCombo;
    // The piece goes to the end of the text, wherever the caret was: "ab" with "\d" chosen becomes
    // "ab\d".
    box.SetWindowText(TextOf(box) + piece);
    UpdateButtons();
}

BOOL CFindInFilesDialog::FocusFindText()
{
    if (!m_findCombo.m_hWnd)
        return FALSE;
    m_findCombo.SetFocus();
    // The range 0 to -1 selects the whole text, so typing replaces it.
    m_findCombo.SetEditSel(0, -1);
    return TRUE;
}

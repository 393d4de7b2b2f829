/*
 * Carries the shell's event log, its document, view, application and frame classes, and the
 * functions that make them. The frame builds its bars inside OnCreate, and while they load the kit
 * sends requests back to OnCreateControl, which picks the special controls. Handlers throughout
 * write a short line whose prefix (view, doc, app, frame) tells which class was reached.
 * KitShellCreateFrame fixes the order of a start: state file name, window with bars and saved
 * layout, then shortcuts. Closing writes the same profile entries back through SaveLayout.
 */
#include "KitShellParts.h"

#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/CustomizeKeyboardPage.h"
#include "kit/CustomizeOptionsPage.h"
#include "kit/CustomizeSheet.h"
#include "kit/ImageManager.h"
#include "kit/MenuBar.h"
#include "kit/PaintManager.h"
#include "kit/ShortcutManager.h"
#include "kit/res/KitRes.h"

#include "core/LocString.h"
#include "framework/base/File.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"

#include <string>

// --- the event log

namespace kitshell
{
namespace
{
// Empty means that lines are kept in memory only.
CString g_logFile;
}

// Null and an empty path both turn the file off; the lines already in memory stay.
void SetLogFile(LPCWSTR path)
{
    g_logFile = path ? path : L"";
}

// The list is a local static, made on first use, so it exists whenever the first line is logged.
// Callers get the list itself, not a copy, and can change it.
std::vector<CString>& Events()
{
    static std::vector<CString> events;
    return events;
}

// The memory list gets the line first, so a file that cannot be opened loses nothing there. The
// file is opened and closed for each line, so another process can read a line as soon as Log
// returns.
void Log(LPCWSTR line)
{
    Events().push_back(line);
    if (g_logFile.IsEmpty())
        return;
    CString text = CString(line) + L"\r\n";
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted or written: "doc:save" with its line end gives n = 10.
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, text.GetLength(), bytes.data(), n, nullptr, nullptr);
    // With FILE_APPEND_DATA alone the system puts each write at the end of the file, so earlier
    // lines are kept. The share flags let a reader keep the file open meanwhile.
    HANDLE file = ::CreateFileW(g_logFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}
}

// --- document and view

IMPLEMENT_DYNCREATE(CKitShellDoc, CShellTextDoc)
IMPLEMENT_DYNCREATE(CKitShellView, CShellTextView)
IMPLEMENT_DYNCREATE(CKitShellDocList, CXTPControlButton)

BEGIN_MESSAGE_MAP(CKitShellDoc, CShellTextDoc)
    ON_COMMAND(ID_KS_COPY, OnCopy)
END_MESSAGE_MAP()

BOOL CKitShellDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    // Logged before the save is tried, so the line shows that the handler was reached, not that
    // the save succeeded.
    kitshell::Log(L"doc:save");
    return CShellTextDoc::OnSaveDocument(lpszPathName);
}

void CKitShellDoc::OnCopy()
{
    kitshell::Log(L"doc:copy");
}

// The find combo's id is also in the frame's map; the prefix of the logged line, "view:find" or
// "frame:find", tells which handler ran.
BEGIN_MESSAGE_MAP(CKitShellView, CShellTextView)
    ON_COMMAND(ID_KS_CUT, OnCut)
    ON_COMMAND(ID_KS_BOLD, OnBold)
    ON_UPDATE_COMMAND_UI(ID_KS_BOLD, OnUpdateBold)
    ON_UPDATE_COMMAND_UI(ID_KS_PASTE, OnUpdatePaste)
    ON_COMMAND(ID_KS_WRAP, OnWrap)
    ON_UPDATE_COMMAND_UI(ID_KS_WRAP, OnUpdateWrap)
    ON_UPDATE_COMMAND_UI(ID_KS_INDICATOR_POS, OnUpdatePosition)
    ON_XTP_EXECUTE(ID_KS_FIND_COMBO, OnFindExecute)
END_MESSAGE_MAP()

void CKitShellView::OnCut()
{
    kitshell::Log(L"view:cut");
}

void CKitShellView::OnBold()
{
    m_bBold = !m_bBold;
    kitshell::Log(L"view:bold");
}

void CKitShellView::OnUpdateBold(CCmdUI* pCmdUI)
{
    // The flag that OnBold flips is shown as the check mark, so button and state agree after the
    // next update.
    pCmdUI->SetCheck(m_bBold ? 1 : 0);
}

void CKitShellView::OnUpdatePaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE); // nothing to paste in the shell
}

void CKitShellView::OnWrap()
{
    m_bWrap = !m_bWrap;
}

void CKitShellView::OnUpdateWrap(CCmdUI* pCmdUI)
{
    // The caption names what the next click will do, not the present state: with wrapping on it
    // offers to unwrap.
    pCmdUI->SetText(m_bWrap ? L"Unwrap &Lines" : L"&Word Wrap");
}

void CKitShellView::OnUpdatePosition(CCmdUI* pCmdUI)
{
    CString text;
    // The line number is the count of the document's lines and the column is fixed: a document of
    // three lines shows "Ln 3, Col 1", a view without a document "Ln 0, Col 1".
    text.Format(L"Ln %d, Col 1", GetDocument() ? static_cast<int>(GetDocument()->m_lines.size()) : 0);
    pCmdUI->SetText(text);
}

void CKitShellView::OnFindExecute(NMHDR* pNMHDR, LRESULT* pResult)
{
    // A sender that is not a combo box gives null here and is logged with an empty text.
    auto* combo = dynamic_cast<CXTPControlComboBox*>(reinterpret_cast<NMXTPCONTROL*>(pNMHDR)->pControl);
    kitshell::Log(L"view:find " + (combo ? combo->GetEditText() : CString()));
    *pResult = 1;
}

// --- the documents list

namespace
{
// One open document in the list. It keeps a plain pointer that does not hold the document alive,
// so the pointer may be used only after the document was found among the open ones.
class CKitShellDocItem : public CXTPControlButton
{
public:
    explicit CKitShellDocItem(CDocument* pDoc) : m_pDoc(pDoc) {}
    void OnExecute() override
    {
        CXTPControlButton::OnExecute();
        // The document may have closed since the list was made.
        CWinApp* app = AfxGetApp();
        // Walks the open documents of each template and compares addresses only; m_pDoc is not
        // dereferenced until it matches one of them. If none matches, nothing is activated or
        // logged.
        for (POSITION t = app ? app->GetFirstDocTemplatePosition() : nullptr; t;)
        {
            CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
            for (POSITION d = docTemplate->GetFirstDocPosition(); d;)
            {
                if (docTemplate->GetNextDoc(d) != m_pDoc)
                    continue;
                // The document's first view stands for it. A document without a view activates
                // nothing, yet its line is still logged.
                POSITION v = m_pDoc->GetFirstViewPosition();
                if (CView* view = v ? m_pDoc->GetNextView(v) : nullptr)
                    if (CFrameWnd* frame = view->GetParentFrame())
                        frame->ActivateFrame();
                kitshell::Log(L"doclist:" + m_pDoc->GetTitle());
                return;
            }
        }
    }

private:
    CDocument* m_pDoc;
};
}

// Rebuilds the list at each layout: the old items behind the placeholder go, then one per open
// document is added. With the placeholder at index 2, new items land at 3, 4 and so on.
void CKitShellDocList::OnCalcDynamicSize(DWORD)
{
    CXTPControls* controls = GetControls();
    if (!controls)
        return;
    int index = GetIndex();
    // Each removal moves the following controls down by one, so index + 1 is tested again and
    // again instead of counting up.
    while (CXTPControl* next = controls->GetAt(index + 1))
    {
        // The first control with another id ends the old list; controls that follow it on the bar
        // must stay.
        if (next->GetID() != ID_KS_DOCLIST_ITEM)
            break;
        controls->Remove(index + 1);
    }
    // The old items are already gone here, so in customise mode only the placeholder stands for
    // the list. This pass is not counted as a rebuild.
    if (IsCustomizeMode())
    {
        SetHideFlag(xtpHideGeneric, FALSE);
        return;
    }
    SetHideFlag(xtpHideGeneric, TRUE);
    ++m_nRebuilds;
    BOOL first = TRUE;
    CWinApp* app = AfxGetApp();
    for (POSITION t = app ? app->GetFirstDocTemplatePosition() : nullptr; t;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(t);
        for (POSITION d = docTemplate->GetFirstDocPosition(); d;)
        {
            CDocument* doc = docTemplate->GetNextDoc(d);
            CXTPControl* item = controls->Add(new CKitShellDocItem(doc), ID_KS_DOCLIST_ITEM, nullptr, ++index, TRUE);
            item->SetCaption(doc->GetTitle());
            item->SetFlags(xtpFlagManualUpdate);
            // The placeholder is hidden, so its group separator passes to the first item; the
            // others never start a group.
            item->SetBeginGroup(first && GetBeginGroup());
            item->SetIconId(ID_WINDOW_NEW);
            first = FALSE;
        }
    }
}

// --- the application

BEGIN_MESSAGE_MAP(CKitShellApp, CLocWinApp)
    ON_COMMAND(ID_FILE_NEW, OnNew)
    ON_COMMAND(ID_KS_NEW_SPLIT, OnNewSplit)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP()

void CKitShellApp::OnNew()
{
    // Only the command leaves this line. The program's start-up calls OnFileNew directly and so
    // logs no "app:new".
    kitshell::Log(L"app:new");
    OnFileNew();
}

void CKitShellApp::OnNewSplit()
{
    // Does the same as OnNew; the separate line lets a test tell the split button from the plain
    // command.
    kitshell::Log(L"app:newsplit");
    OnFileNew();
}

void CKitShellApp::OnAbout()
{
    kitshell::Log(L"app:about");
}

// --- the frame

IMPLEMENT_DYNCREATE(CKitShellFrame, CXTPMDIFrameWnd)

const wchar_t CKitShellFrame::kBarsSection[] = L"CommandBars";
const wchar_t CKitShellFrame::kOptionsSection[] = L"CommandBars-Options";

BEGIN_MESSAGE_MAP(CKitShellFrame, CXTPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_CREATE_BAR_CONTROL, OnCreateControl)
    ON_MESSAGE(WM_CREATE_COMMAND_BAR, OnCreateCommandBar)
    ON_COMMAND(ID_KS_FIND_NEXT, OnFindNext)
    ON_XTP_EXECUTE(ID_KS_FIND_COMBO, OnFindExecute)
    ON_COMMAND(XTP_ID_CUSTOMIZE, OnCustomize)
    ON_COMMAND(ID_KS_EXTRA1, OnExtra)
    ON_COMMAND_RANGE(ID_KS_BOOKMARK_FIRST, ID_KS_BOOKMARK_LAST, OnBookmark)
    ON_COMMAND(ID_KS_STATUSBAR, OnStatusBarToggle)
    ON_UPDATE_COMMAND_UI(ID_KS_STATUSBAR, OnUpdateStatusBar)
    ON_NOTIFY(NM_CLICK, AFX_IDW_STATUS_BAR, OnStatusClick)
    ON_COMMAND(ID_KS_INSERT_MODE, OnInsertMode)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CKitShellFrame::CKitShellFrame()
{
    // As in the program's main frame: commands without an update handler stay enabled.
    m_bAutoMenuEnable = FALSE;
}

// Finds a bar by the id given in OnCreate, which is the id of its title string, not of its toolbar
// resource. Null before the command bars exist.
CXTPToolBar* CKitShellFrame::GetBar(UINT nBarId) const
{
    return m_pCommandBars ? m_pCommandBars->GetToolBar(nBarId) : nullptr;
}

// Runs inside LoadFrame. Returning -1 at any step makes the creation of the window fail, which
// KitShellCreateFrame reports as null.
int CKitShellFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    // The order gives the pane numbers: the separator is pane 0, where messages show, and the
    // position text is pane 1.
    static const UINT indicators[] = {ID_SEPARATOR, ID_KS_INDICATOR_POS, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, _countof(indicators)))
        return -1;
    if (!InitCommandBars())
        return -1;
    CXTPCommandBars* bars = GetCommandBars();
    bars->EnableDocking();
    // Set before the toolbars and menu icons are loaded below, with magenta as the transparent
    // colour of their pictures.
    XTPImageManager()->SetMaskColor(RGB(255, 0, 255));
    XTPPaintManager()->m_bUseDisabledIcons = TRUE;
    bars->SetCustomizationDataFileName(m_strStateFile);

    CXTPMenuBar* menuBar = bars->SetMenu(LoadStringById(IDS_KS_MENU_BAR), IDR_KITSHELL_MAIN);
    if (!menuBar)
        return -1;
    menuBar->SetFlags(xtpFlagHideMinimizeBox | xtpFlagHideMaximizeBox);
    struct BarSpec
    {
        UINT nTitle;
        UINT nResource;
        BOOL bVisible;
    };
    const BarSpec specs[] = {{IDS_KS_STANDARD_BAR, IDR_KITSHELL_STANDARD, TRUE},
                             {IDS_KS_SEARCH_BAR, IDR_KITSHELL_SEARCH, TRUE},
                             {IDS_KS_FORMAT_BAR, IDR_KITSHELL_FORMAT, TRUE},
                             {IDS_KS_EXTRAS_BAR, IDR_KITSHELL_EXTRAS, FALSE}};
    for (const BarSpec& spec : specs)
    {
        CXTPToolBar* bar = bars->Add(LoadStringById(spec.nTitle), xtpBarTop);
        if (!bar || !bar->LoadToolBar(spec.nResource))
            return -1;
        // GetBar below depends on this id, so it must be set before the bars are docked.
        bar->SetBarID(spec.nTitle);
        bar->SetVisible(spec.bVisible);
    }
    // Search goes beside Standard and Extras beside Format.
    DockRightOf(GetBar(IDS_KS_SEARCH_BAR), GetBar(IDS_KS_STANDARD_BAR));
    DockRightOf(GetBar(IDS_KS_EXTRAS_BAR), GetBar(IDS_KS_FORMAT_BAR));
    XTPImageManager()->SetIcons(IDR_KITSHELL_MENUICONS);
    static const UINT hidden[] = {ID_KS_EXTRA2};
    bars->GetCommandBarsOptions()->bAlwaysShowFullMenus = TRUE;
    bars->GetCommandBarsOptions()->AddHiddenCommands(hidden, _countof(hidden));
    // Comes last, when the bars exist, have their ids and are docked, so that the saved layout is
    // applied over this first arrangement.
    LoadLayout();
    return 0;
}

void CKitShellFrame::DockRightOf(CXTPToolBar* pBar, CXTPToolBar* pNeighbour)
{
    if (!pBar || !pNeighbour)
        return;
    // Brings the neighbour to its final place first; its rectangle is read next and would
    // otherwise be out of date.
    RecalcLayout();
    CRect rect;
    pNeighbour->GetWindowRect(&rect);
    // Moves the rectangle right by its own width and keeps its row: left 0, right 300 becomes left
    // 300, right 600, so the bar starts where the neighbour ends.
    rect.OffsetRect(rect.Width(), 0);
    GetCommandBars()->DockCommandBar(pBar, &rect, pNeighbour->GetDockBar());
}

void CKitShellFrame::LoadLayout()
{
    CXTPCommandBars* bars = GetCommandBars();
    bars->LoadOptions(kOptionsSection);
    bars->LoadBarState(kBarsSection);
    RecalcLayout();
}

void CKitShellFrame::LoadShortcuts()
{
    // After the frame's own table is loaded, as the program's start-up does.
    CXTPShortcutManager* shortcuts = GetCommandBars()->GetShortcutManager();
    shortcuts->LoadShortcuts(L"", L"Accelerators");
    // Done after the user's table is loaded, so that the rule is applied to that table.
    shortcuts->EnsureKeyCommand(VK_INSERT, ID_KS_INSERT_MODE);
}

// Uses the same section names as LoadLayout and LoadShortcuts; change them together or saved
// settings are no longer found. Without command bars there is nothing to write.
void CKitShellFrame::SaveLayout()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    bars->SaveOptions(kOptionsSection);
    bars->SaveBarState(kBarsSection);
    bars->GetShortcutManager()->SaveShortcuts(L"", L"Accelerators");
}

void CKitShellFrame::OnClose()
{
    // Saved first, because the base class may destroy the window and its bars. The layout is
    // therefore written whatever the base then decides.
    SaveLayout();
    CXTPMDIFrameWnd::OnClose();
}

// Answers the kit's question which control to make for an id: TRUE after filling in either a
// control type or a finished control, 0 to leave the choice to the kit.
LRESULT CKitShellFrame::OnCreateControl(WPARAM, LPARAM lParam)
{
    auto* cs = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    // Copied before the answer is filled in, so the tests see each request as it arrived.
    m_createControlRequests.push_back(*cs);
    if (cs->bToolBar)
    {
        if (!dynamic_cast<CXTPToolBar*>(cs->pCommandBar))
            return 0;
        switch (cs->nID)
        {
        case ID_KS_NEW_SPLIT:
            cs->controlType = xtpControlSplitButtonPopup;
            return TRUE;
        case ID_KS_BOOKMARKS:
            cs->controlType = xtpControlButtonPopup;
            return TRUE;
        case ID_KS_FIND_COMBO:
        {
            auto* combo = new CXTPControlComboBox;
            combo->SetDropDownListStyle(TRUE);
            combo->SetWidth(150);
            combo->SetComboStyle(1);
            combo->AddString(L"alpha");
            combo->AddString(L"beta");
            // The start value is given as text here, while the zoom box below selects by index, 0
            // being "100%".
            combo->SetEditText(L"alpha");
            // A plain pointer that this class does not delete; a later request for the same id
            // replaces it.
            m_pFindCombo = combo;
            cs->pControl = combo;
            return TRUE;
        }
        case ID_KS_ZOOM:
        {
            auto* combo = new CXTPControlComboBox;
            combo->SetDropDownListStyle(FALSE);
            combo->SetWidth(70);
            combo->AddString(L"100%");
            combo->AddString(L"150%");
            combo->AddString(L"200%");
            combo->SetCurSel(0);
            cs->pControl = combo;
            return TRUE;
        }
        default:
            break;
        }
    }
    // Stands outside the toolbar branch, so the documents list is also made for bars that are not
    // toolbars, such as menus.
    if (cs->nID == ID_KS_DOCLIST)
    {
        cs->pControl = new CKitShellDocList;
        return TRUE;
    }
    return 0;
}

LRESULT CKitShellFrame::OnCreateCommandBar(WPARAM, LPARAM)
{
    // Only counted; 0 leaves the making of the bar to the kit.
    ++m_nCreateBarRequests;
    return 0;
}

void CKitShellFrame::OnFindNext()
{
    kitshell::Log(L"frame:findnext");
}

void CKitShellFrame::OnFindExecute(NMHDR*, LRESULT* pResult)
{
    kitshell::Log(L"frame:find");
    *pResult = 1;
}

void CKitShellFrame::OnCustomize()
{
    // The kit's sheet with its four pages; the bars are customised while it shows.
    CXTPCustomizeSheet sheet(GetCommandBars(), this);
    CXTPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
    commands->InsertCategories(IDR_KITSHELL_TEXT);
    commands->InsertAllCommandsCategory();
    commands->InsertBuiltInMenus(IDR_KITSHELL_TEXT);
    commands->InsertNewMenuCategory();
    // Both pages are locals handed over by address, so they must live until DoModal has returned.
    CXTPCustomizeKeyboardPage keyboard;
    keyboard.AddCategories(IDR_KITSHELL_TEXT);
    CXTPCustomizeOptionsPage options;
    sheet.AddPage(&keyboard);
    sheet.AddPage(&options);
    // Logged before DoModal, which returns only when the sheet closes, so the line can be read
    // while the sheet is open.
    kitshell::Log(L"frame:customize");
    sheet.DoModal();
}

void CKitShellFrame::OnExtra()
{
    kitshell::Log(L"frame:extra");
}

void CKitShellFrame::OnBookmark(UINT nID)
{
    CString line;
    // Logs the offset from the first bookmark command, so that command gives "frame:bookmark 0".
    line.Format(L"frame:bookmark %u", nID - ID_KS_BOOKMARK_FIRST);
    kitshell::Log(line);
}

void CKitShellFrame::OnStatusBarToggle()
{
    m_wndStatusBar.ShowWindow(m_wndStatusBar.IsWindowVisible() ? SW_HIDE : SW_SHOWNA);
    // Lets the document area take the freed space, or give it back.
    RecalcLayout();
}

void CKitShellFrame::OnUpdateStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_wndStatusBar.IsWindowVisible() ? 1 : 0);
}

void CKitShellFrame::OnStatusClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    CString line;
    // The item is the zero-based pane, so a click on the position text logs 1. The cast matches
    // %d, because dwItemSpec is wider than an int in 64-bit builds.
    line.Format(L"frame:statusclick %d", static_cast<int>(reinterpret_cast<NMMOUSE*>(pNMHDR)->dwItemSpec));
    kitshell::Log(line);
    *pResult = 0;
}

void CKitShellFrame::OnAppExit()
{
    // Goes through OnClose like the close button, so the layout is saved on this way out too.
    SendMessage(WM_CLOSE);
}

void CKitShellFrame::OnInsertMode()
{
    kitshell::Log(L"frame:insert");
}

// --- making the shell

CMultiDocTemplate* KitShellAddTemplate(CWinApp& app)
{
    auto* docTemplate = new CMultiDocTemplate(IDR_KITSHELL_TEXT, RUNTIME_CLASS(CKitShellDoc),
                                              RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CKitShellView));
    app.AddDocTemplate(docTemplate);
    return docTemplate;
}

CKitShellFrame* KitShellCreateFrame(CWinApp& app, LPCWSTR stateFile, CKitShellFrame* pFrame)
{
    CKitShellFrame* frame = pFrame ? pFrame : new CKitShellFrame;
    // Must precede LoadFrame, because OnCreate runs inside it and passes the name to the command
    // bars.
    frame->m_strStateFile = stateFile ? stateFile : L"";
    if (!frame->LoadFrame(IDR_KITSHELL_MAIN))
        return nullptr; // the frame deleted itself
    // Set only after LoadFrame succeeded, so the application never points to a frame that deleted
    // itself.
    app.m_pMainWnd = frame;
    frame->LoadShortcuts();
    frame->SetMessageText(LoadStringById(AFX_IDS_IDLEMESSAGE));
    return frame;
}

// The main frame's window commands: which table a key reaches from which focus, Always On
// Top, Line Numbers and Mark Current Line over every text window, the clipboard copy the
// tabs and documents share, and New Window.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "console/ToolDlg.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/TextEditDoc.h"
#include "editor/frame/ChildFrame.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/CmdUI.h"
#include "kit/CommandBars.h"
#include "kit/DockingPane.h"
#include "kit/ToolBar.h"
#include "res/resource.h"

#include <commctrl.h>


namespace apptest
{
namespace
{
// Holds the control key down (in this thread's keyboard state) while it lives.
class CControlKeyDown
{
public:
    CControlKeyDown() { Set(0x80); }
    ~CControlKeyDown() { Set(0); }

private:
    static void Set(BYTE state)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        ::SetKeyboardState(keys);
    }
};

std::string ClipboardBytes()
{
    std::string bytes;
    if (!::OpenClipboard(nullptr))
        return bytes;
    if (HANDLE data = ::GetClipboardData(CF_TEXT))
    {
        if (const char* p = static_cast<const char*>(::GlobalLock(data)))
        {
            bytes = p;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return bytes;
}

// A text view that notes the keys offered to it before the frames see them and keeps them.
class CRecordingTextView : public CTextEditView
{
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message != WM_KEYDOWN)
            return CTextEditView::PreTranslateMessage(pMsg);
        keys.push_back(static_cast<UINT>(pMsg->wParam));
        return TRUE;
    }
    std::vector<UINT> keys;
};

class CWindowTestCmdUI : public CCmdUI
{
public:
    void Enable(BOOL) override {}
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    int m_nCheck = -1;
};

class WindowCommandsTest : public ShellTest
{
protected:
    ~WindowCommandsTest() override { CToolDlg::SetRunner(nullptr); }
    CTextEditDoc* OpenText(const wchar_t* name)
    {
        return dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(name, "text\r\n")));
    }
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
};
}

TEST_F(WindowCommandsTest, KeysReachTheFrameTableFromPanesAndBarsAndToolsFromAnywhere)
{
    CTextEditDoc* doc = OpenText(L"a.txt");
    ASSERT_NE(nullptr, doc);
    Frame()->ShowWindow(SW_SHOW);
    CXTPToolBar* searchBar = Frame()->GetToolBarOfResource(136);
    ASSERT_NE(nullptr, searchBar);
    CWnd list, searchBox;
    ASSERT_TRUE(list.CreateEx(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), Frame(), 1235));
    ASSERT_TRUE(searchBox.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), searchBar, 1236));
    CView* view = Frame()->GetActiveChildView();
    ASSERT_NE(nullptr, view);

    // Ctrl+S saves the active document whichever of these has the focus: from the list and
    // the box through the frame's own table, from the text view along the usual walk (the
    // view and its window first).
    const struct
    {
        const char* name;
        HWND focus;
    } focuses[] = {{"list", list.m_hWnd}, {"search box", searchBox.m_hWnd}, {"text view", view->m_hWnd}};
    for (const auto& f : focuses)
    {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(qvtest::WriteBytes(doc->GetPathName(), "text\r\n"));
        ASSERT_TRUE(doc->Reload(FALSE));
        Type(doc, L"X");
        ::SetFocus(f.focus);
        ASSERT_EQ(f.focus, ::GetFocus());
        MSG save = {f.focus, WM_KEYDOWN, 'S', 0};
        CControlKeyDown control;
        EXPECT_TRUE(app.PreTranslateMessage(&save));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ("Xtext\r\n", qvtest::ReadBytes(doc->GetPathName()));
    }

    // A text view sees the key before the frames: one that keeps it, nothing is saved.
    Type(doc, L"Y");
    auto* recording = new CRecordingTextView; // deletes itself with its window
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(recording->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), view->GetParentFrame(),
                                  AFX_IDW_PANE_FIRST + 1, &context));
    ::SetFocus(recording->m_hWnd);
    {
        MSG save = {recording->m_hWnd, WM_KEYDOWN, 'S', 0};
        CControlKeyDown control;
        EXPECT_TRUE(app.PreTranslateMessage(&save));
    }
    EXPECT_EQ(std::vector<UINT>{'S'}, recording->keys);
    EXPECT_TRUE(doc->IsModified());
    recording->DestroyWindow();

    // A tool's shortcut comes first, from any focus.
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, reg.Path() + L"\\Tools\\0"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"Tool", nullptr));
    EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"HotKey", (static_cast<DWORD>(FCONTROL) << 16) | VK_F5));
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"cmd.exe", L"Command"));
    Frame()->GetTools().LoadToolsAccelerators();
    int runs = 0;
    CToolDlg::SetRunner([&runs](CToolDlg&) { return ++runs > 0; });
    for (const auto& f : focuses)
    {
        SCOPED_TRACE(f.name);
        ::SetFocus(f.focus);
        MSG tool = {f.focus, WM_KEYDOWN, VK_F5, 0};
        CControlKeyDown control;
        EXPECT_TRUE(Frame()->PreTranslateMessage(&tool));
    }
    EXPECT_EQ(3, runs);
    list.DestroyWindow();
    searchBox.DestroyWindow();
}

TEST_F(WindowCommandsTest, AlwaysOnTopWritesTheSettingAndFlipsTheStateSetAlwaysOnTopWritesNothing)
{
    // Wine keeps a frame that owns tooltips out of the topmost band once it exists (see
    // PreCreateWindow): the frame's state is checked here, the style end to end.
    ASSERT_EQ(0, Frame()->m_nAlwaysOnTop);
    Command(ID_VIEW_ALWAYS_ON_TOP);
    EXPECT_EQ(1, Frame()->m_nAlwaysOnTop);
    EXPECT_EQ(1, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"KeepWindowVisible", -1));
    Command(ID_VIEW_ALWAYS_ON_TOP);
    EXPECT_EQ(0, Frame()->m_nAlwaysOnTop);
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"KeepWindowVisible", -1));

    Frame()->SetAlwaysOnTop(TRUE);
    EXPECT_EQ(1, Frame()->m_nAlwaysOnTop);
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"KeepWindowVisible", -1));
    Frame()->SetAlwaysOnTop(FALSE);
    EXPECT_EQ(0, Frame()->m_nAlwaysOnTop);
    EXPECT_FALSE(Frame()->GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(WindowCommandsTest, LineNumbersAndMarkCurrentLineSwapEveryTextWindowAndStoreTheFirstNewState)
{
    CTextEditDoc* a = OpenText(L"a.txt");
    CTextEditDoc* b = OpenText(L"b.txt");
    ASSERT_TRUE(a && b);
    auto* viewA = dynamic_cast<CTextEditView*>(a->GetViews().front());
    auto* viewB = dynamic_cast<CTextEditView*>(b->GetViews().front());
    ASSERT_TRUE(viewA && viewB);

    viewA->SetShowLineNumbers(TRUE);
    viewB->SetShowLineNumbers(FALSE);
    Command(ID_VIEW_LINE_NUMBERS);
    EXPECT_FALSE(viewA->GetShowLineNumbers());
    EXPECT_TRUE(viewB->GetShowLineNumbers());
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"ShowLinesInMargin", -1));

    viewA->SetMarkCurrentLine(FALSE);
    viewB->SetMarkCurrentLine(TRUE);
    Command(ID_VIEW_MARK_CURRENT_LINE);
    EXPECT_TRUE(viewA->GetMarkCurrentLine());
    EXPECT_FALSE(viewB->GetMarkCurrentLine());
    EXPECT_EQ(1, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"MarkCurrentLine", -1));
}

TEST_F(WindowCommandsTest, CopyTextToClipboardPutsBothFormatsAndFailsWhileAnotherHoldsTheClipboard)
{
    // "\x0100" (A with macron) has no place in code page 1252.
    ASSERT_TRUE(Frame()->CopyTextToClipboard(L"caf\x00E9 \x0100"));
    EXPECT_EQ(CString(L"caf\x00E9 \x0100"), ClipboardText(CF_UNICODETEXT));
    EXPECT_EQ(std::string("caf\xE9 ?"), ClipboardBytes());

    // The documents' copies come here too.
    ASSERT_TRUE(CDocumentHost::Current().CopyTextToClipboard(L"from a document"));
    EXPECT_EQ(CString(L"from a document"), ClipboardText(CF_UNICODETEXT));

    {
        qvtest::ClipboardHolder holder;
        EXPECT_FALSE(Frame()->CopyTextToClipboard(L"lost"));
        // A command's copy (Copy File Path, the tab menu's, the results list's) tells the user.
        const size_t promptsBefore = app.prompts.size();
        app.answers = {IDOK};
        EXPECT_FALSE(CDocumentHost::Current().CopyTextForCommand(L"lost too"));
        ASSERT_EQ(promptsBefore + 1, app.prompts.size());
        EXPECT_EQ(LoadStringById(IDS_DOC_CLIPBOARD_NOT_WRITTEN), app.prompts.back());
    }
    EXPECT_EQ(CString(L"from a document"), ClipboardText(CF_UNICODETEXT));
}

TEST_F(WindowCommandsTest, NewWindowNeedsADocumentAndCopiesTheStateIcon)
{
    // A document window without a document (the menu item is disabled without any window).
    auto* bare = new CMDIChildWnd;
    ASSERT_TRUE(bare->Create(nullptr, L"bare", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                             Frame()));
    Frame()->MDIActivate(bare);
    ASSERT_EQ(bare, Frame()->MDIGetActive());
    app.answers.push_back(IDOK);
    Command(ID_WINDOW_NEW);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(CString(L"Command failed."), app.prompts[0]);
    bare->DestroyWindow();

    CTextEditDoc* doc = OpenText(L"a.txt");
    ASSERT_NE(nullptr, doc);
    Type(doc, L"X");
    auto* first = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(1, first->GetStateIcon());
    Command(ID_WINDOW_NEW);
    auto* second = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(nullptr, second);
    ASSERT_NE(first, second);
    EXPECT_EQ(doc, second->GetActiveDocument());
    EXPECT_EQ(CString(L"a.txt:2"), second->GetWindowText());
    EXPECT_EQ(1, second->GetStateIcon());
    EXPECT_EQ(2u, doc->GetViews().size());

    // Close Window closes the active document window only (a modified document asks each
    // time one of its windows closes; No keeps its changes in the other).
    app.answers.push_back(IDNO);
    Command(ID_WINDOW_CLOSE);
    EXPECT_EQ(1u, doc->GetViews().size());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(static_cast<CMDIChildWnd*>(first), Frame()->MDIGetActive());
}

TEST_F(WindowCommandsTest, WindowMenuNamesEveryDocumentAndArrangingIsOffUnderTheTabs)
{
    ASSERT_NE(nullptr, OpenText(L"a.txt"));
    ASSERT_NE(nullptr, OpenText(L"b.txt"));
    // The list at the end of the Window menu, as the MDI client keeps it.
    HWND client = Frame()->m_hWndMDIClient;
    HMENU frameMenu = reinterpret_cast<HMENU>(::SendMessageW(client, WM_MDIREFRESHMENU, 0, 0));
    HMENU windowMenu = Frame()->GetWindowMenuPopup(frameMenu);
    ASSERT_NE(nullptr, windowMenu);
    std::vector<CString> listed;
    for (int i = 0, n = ::GetMenuItemCount(windowMenu); i < n; ++i)
    {
        const UINT id = ::GetMenuItemID(windowMenu, i);
        wchar_t text[MAX_PATH] = {};
        if (id >= AFX_IDM_FIRST_MDICHILD && ::GetMenuStringW(windowMenu, i, text, MAX_PATH, MF_BYPOSITION))
            listed.emplace_back(text);
    }
    EXPECT_EQ((std::vector<CString>{L"&1 a.txt", L"&2 b.txt"}), listed);

    // The tabs lay the windows out: cascading and tiling are off.
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT, ID_WINDOW_ARRANGE})
    {
        ::CTestCmdUI state;
        state.m_nID = id;
        state.DoUpdate(Frame(), FALSE);
        EXPECT_FALSE(state.m_bEnabled) << id;
    }
}

TEST_F(WindowCommandsTest, QuickViewTogglesAndAutoHideAllPanesCollapsesEveryOpenPane)
{
    const auto ticked = [this](UINT id) {
        CWindowTestCmdUI state;
        state.m_nID = id;
        state.DoUpdate(Frame(), FALSE);
        return state.m_nCheck;
    };
    ASSERT_EQ(nullptr, app.GetQuickViewDoc(FALSE));
    EXPECT_EQ(0, ticked(ID_VIEW_QUICK_VIEW));
    Command(ID_VIEW_QUICK_VIEW);
    EXPECT_NE(nullptr, app.GetQuickViewDoc(FALSE));
    EXPECT_EQ(1, ticked(ID_VIEW_QUICK_VIEW));
    Command(ID_VIEW_QUICK_VIEW);
    EXPECT_EQ(nullptr, app.GetQuickViewDoc(FALSE));

    CXTPDockingPaneManager& panes = Frame()->GetPaneManager();
    Frame()->OnShowPane(ID_PANE_FILE_BROWSER);
    ASSERT_FALSE(panes.FindPane(ID_PANE_FILE_BROWSER)->IsHidden());
    Command(ID_VIEW_AUTO_HIDE_PANES);
    for (CXTPDockingPane* pane : panes.GetPaneList())
        if (!pane->IsClosed())
        {
            EXPECT_TRUE(pane->IsHidden()) << pane->GetID();
        }
}
}

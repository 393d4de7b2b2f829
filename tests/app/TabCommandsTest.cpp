// The document tabs' clicks and their menu: double and middle clicks close the tab's window
// as a close does, the menu acts on the clicked tab's document, Close All But This saves
// only what stays ticked and keeps what could not be saved, and the copied names carry no
// password.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "core/FileUtil.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "kit/KitMessages.h"
#include "res/resource.h"

#include <algorithm>

namespace apptest
{
namespace
{
class TabCommandsTest : public ShellTest
{
protected:
    TabCommandsTest() { Frame()->ShowWindow(SW_SHOWNA); }
    ~TabCommandsTest() override
    {
        if (Frame())
            Frame()->m_menuChooser = nullptr;
    }
    CTextEditDoc* Open(const wchar_t* name, const wchar_t* typed = nullptr)
    {
        auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(name, "text\r\n")));
        EXPECT_NE(nullptr, doc);
        if (doc && typed)
            Type(doc, typed);
        return doc;
    }
    static HWND FrameOf(CDocument* doc) { return doc->GetViews().front()->GetParentFrame()->m_hWnd; }
    // The mouse message on the tab of the window, as the tab client reports it.
    LRESULT ClickTab(HWND child, UINT message)
    {
        CXTPTabClientWnd& tabs = Frame()->GetTabClient();
        tabs.Refresh();
        const CXTPTabManagerItem* item = tabs.FindItem(child);
        EXPECT_NE(nullptr, item);
        if (!item)
            return 0;
        const CPoint at = item->GetRect().CenterPoint();
        return Frame()->SendMessage(WM_TAB_CLICK, message, MAKELPARAM(at.x, at.y));
    }
    // The tab's menu, choosing the command; the tab-menu document seen while it was open.
    CQuilvernDoc* ChooseFromTabMenu(HWND child, UINT command)
    {
        CQuilvernDoc* seen = nullptr;
        Frame()->m_menuChooser = [&seen, command, this](CMenu* popup) {
            seen = Frame()->m_pTabMenuDoc;
            EXPECT_NE(static_cast<UINT>(-1), popup->GetMenuState(command, MF_BYCOMMAND));
            return command;
        };
        EXPECT_EQ(1, ClickTab(child, WM_RBUTTONDOWN));
        EXPECT_EQ(nullptr, Frame()->m_pTabMenuDoc);
        return seen;
    }
};
}

TEST_F(TabCommandsTest, DoubleAndMiddleClickCloseTheWindowAskingAsACloseDoes)
{
    for (UINT message : {static_cast<UINT>(WM_LBUTTONDBLCLK), static_cast<UINT>(WM_MBUTTONDOWN)})
    {
        SCOPED_TRACE(message);
        CTextEditDoc* doc = Open(L"a.txt", L"X");
        ASSERT_NE(nullptr, doc);
        const HWND window = FrameOf(doc);
        // Cancel keeps it; No closes it and drops the change.
        app.answers = {IDCANCEL};
        EXPECT_EQ(1, ClickTab(window, message));
        EXPECT_TRUE(::IsWindow(window));
        app.answers = {IDNO};
        EXPECT_EQ(1, ClickTab(window, message));
        EXPECT_FALSE(::IsWindow(window));
        ASSERT_EQ(2u, app.prompts.size());
        EXPECT_EQ(CString(L"Do you want to save 'a.txt'?"), app.prompts[0]);
        app.prompts.clear();
        EXPECT_EQ("text\r\n", qvtest::ReadBytes(dir / L"a.txt"));
    }
    // A click beside every tab does nothing.
    EXPECT_EQ(0, Frame()->SendMessage(WM_TAB_CLICK, WM_LBUTTONDBLCLK, MAKELPARAM(-5, -5)));
}

TEST_F(TabCommandsTest, TabMenuActsOnTheClickedTabsDocument)
{
    CTextEditDoc* a = Open(L"a.txt", L"A");
    CTextEditDoc* b = Open(L"b.txt");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(b, Frame()->GetActiveEditorDoc());
    EXPECT_EQ(a, ChooseFromTabMenu(FrameOf(a), ID_FILE_SAVE));
    EXPECT_EQ("Atext\r\n", qvtest::ReadBytes(a->GetPathName()));
    EXPECT_FALSE(a->IsModified());

    EXPECT_EQ(a, ChooseFromTabMenu(FrameOf(a), ID_FILE_COPY_NAME));
    EXPECT_EQ(CString(L"a.txt"), ClipboardText(CF_UNICODETEXT));
    EXPECT_EQ(a, ChooseFromTabMenu(FrameOf(a), ID_FILE_COPY_PATH));
    EXPECT_EQ(a->GetPathName(), ClipboardText(CF_UNICODETEXT));

    // An untitled document has no name; a URL's password stays out of the clipboard.
    auto* untitled = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, untitled);
    ChooseFromTabMenu(FrameOf(untitled), ID_FILE_COPY_NAME);
    EXPECT_EQ(CString(), ClipboardText(CF_UNICODETEXT));
    b->SetPathName(L"ftp://u:p@h/a.txt", FALSE);
    ChooseFromTabMenu(FrameOf(b), ID_FILE_COPY_PATH);
    EXPECT_EQ(CString(L"ftp://u@h/a.txt"), ClipboardText(CF_UNICODETEXT));
    // The document's own command (Edit menu, context menu) leaves it out too.
    b->OnCmdMsg(ID_FILE_COPY_PATH, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(CString(L"ftp://u@h/a.txt"), ClipboardText(CF_UNICODETEXT));

    ChooseFromTabMenu(FrameOf(a), ID_FILE_OPEN_IN_BROWSER);
    ASSERT_EQ(1u, browser.folders.size());
    EXPECT_EQ(GetPathFolder(a->GetPathName()), browser.folders[0]);

    const HWND window = FrameOf(a);
    ChooseFromTabMenu(window, ID_FILE_CLOSE);
    EXPECT_FALSE(::IsWindow(window));

    // Close All is the frame's own: every window goes.
    const HWND other = FrameOf(b);
    ChooseFromTabMenu(other, ID_FILE_CLOSE_ALL);
    EXPECT_FALSE(::IsWindow(other));
    for (CDocument* doc : DocumentsOf(app.m_pTextDocTemplate))
        EXPECT_TRUE(doc->GetPathName().IsEmpty());
}

TEST_F(TabCommandsTest, CloseAllButThisSavesTheTickedDropsTheUntickedAndKeepsWhatCouldNotBeSaved)
{
    CTextEditDoc* ticked = Open(L"ticked.txt", L"T");
    CTextEditDoc* unticked = Open(L"unticked.txt", L"U");
    CTextEditDoc* failing = Open(L"failing.txt", L"F");
    CTextEditDoc* clean = Open(L"clean.txt");
    CTextEditDoc* own = Open(L"own.txt", L"O");
    ASSERT_TRUE(ticked && unticked && failing && clean && own);
    // A second window of the clicked tab's document, and one of the unticked document.
    Frame()->MDIActivate(CWnd::FromHandle(FrameOf(own)));
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2u, own->GetViews().size());
    Frame()->MDIActivate(CWnd::FromHandle(FrameOf(unticked)));
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2u, unticked->GetViews().size());
    Frame()->MDIActivate(CWnd::FromHandle(FrameOf(failing)));
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2u, failing->GetViews().size());
    const HWND ownWindow = FrameOf(own);
    const HWND failingWindow = FrameOf(failing);

    CFileHandle held(::CreateFileW(failing->GetPathName(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.IsValid());
    CString listed;
    WhenDialogShows(kSaveFilesCaption, [&listed](HWND dialog) {
        WaitForTicks(dialog);
        HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
        for (HTREEITEM item = TreeView_GetChild(tree, TreeView_GetRoot(tree)); item;
             item = TreeView_GetNextSibling(tree, item))
            listed += ItemText(tree, item) + L" ";
        TreeView_SetCheckState(tree, FindChild(tree, L"unticked.txt"), FALSE);
        ClickButton(dialog, IDC_SAVE_FILES_OK);
    });
    app.answers = {IDNO, IDNO, IDNO, IDNO}; // the failed save's own reports and questions
    ChooseFromTabMenu(ownWindow, ID_FILE_CLOSE_OTHERS);
    held.Reset();

    // The clicked tab's document is not offered.
    EXPECT_EQ(-1, listed.Find(L"own.txt"));
    const std::vector<CDocument*> open = DocumentsOf(app.m_pTextDocTemplate);
    const auto isOpen = [&open](CDocument* doc) { return std::find(open.begin(), open.end(), doc) != open.end(); };
    EXPECT_EQ(2u, open.size());
    EXPECT_TRUE(isOpen(own));
    EXPECT_TRUE(isOpen(failing));
    EXPECT_EQ("Ttext\r\n", qvtest::ReadBytes(dir / L"ticked.txt"));
    EXPECT_EQ("text\r\n", qvtest::ReadBytes(dir / L"unticked.txt"));
    EXPECT_EQ("text\r\n", qvtest::ReadBytes(dir / L"failing.txt"));
    // Every window of the document that could not be saved stays, with its changes.
    EXPECT_TRUE(failing->IsModified());
    EXPECT_TRUE(::IsWindow(failingWindow));
    EXPECT_EQ(2u, failing->GetViews().size());
    EXPECT_TRUE(::IsWindow(ownWindow));
    EXPECT_EQ(1u, own->GetViews().size());
    EXPECT_TRUE(own->IsModified());
    EXPECT_EQ("text\r\n", qvtest::ReadBytes(dir / L"own.txt"));
}
}

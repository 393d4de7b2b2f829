// The Find and Replace pane: its buttons follow the active document, the scope and the last
// match; the data exchange feeds the histories and the toolbar's find box; the expression
// menus; Enter, Esc and Shift+Esc.
#include "FindTestSupport.h"

#include "core/LocMenu.h"
#include "editor/search/SearchFlag.h"
#include "res/resource.h"
#include "search/FindExpressions.h"
#include "search/FindView.h"

using findtest::FindTest;

namespace
{
// Drives the pane through window messages and direct calls, then reads the outcome from the
// controls, the recording host and the document. Nothing here pumps a message loop, so tests call
// UpdateControls themselves where a refresh is due.
class FindPaneTest : public FindTest
{
protected:
    // The base fixture goes first because it supplies the frame that becomes the pane's parent and
    // installs the host. If Create fails, the ASSERT is fatal and the test body is skipped.
    void SetUp() override
    {
        FindTest::SetUp();
        ASSERT_TRUE(findView.Create(frame, 0, WS_CHILD | WS_VISIBLE));
        findView.MoveWindow(0, 0, 320, 520);
    }
    // The window goes before the base fixture uninstalls the host and tears down the frame. The
    // handle test covers a Create that failed.
    void TearDown() override
    {
        if (findView.m_hWnd)
            findView.DestroyWindow();
        FindTest::TearDown();
    }
    CFindDialog& Dialog() { return findView.GetFindDialog(); }
    // A missing control gives a null handle, which reads as disabled.
    bool Enabled(UINT nID) { return ::IsWindowEnabled(::GetDlgItem(Dialog().m_hWnd, nID)) != FALSE; }
    // Which of Find, Find Next, Find Previous, Find All, Replace, Replace All are enabled.
    std::string Buttons()
    {
        std::string state;
        // The order of this list fixes the digit positions: "111101" means that only the fifth
        // button, Replace, is disabled.
        for (UINT nID : {IDC_FIND_FIRST, IDC_FIND_NEXT, IDC_FIND_PREVIOUS, IDC_FIND_ALL, IDC_FIND_REPLACE,
                         IDC_FIND_REPLACE_ALL})
            state += Enabled(nID) ? '1' : '0';
        return state;
    }
    // Sends the button's notification straight to the dialog, so the handler has finished when
    // this returns. The button's enabled state is not consulted.
    void Click(CWnd& dialog, UINT nID)
    {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, nID)));
    }
    // Sets the box without a BN_CLICKED notification, so the option counts only once a request
    // reads the controls.
    void Check(CWnd& dialog, UINT nID, bool on)
    {
        ::CheckDlgButton(dialog.m_hWnd, nID, on ? BST_CHECKED : BST_UNCHECKED);
    }
    // Hands the key to PreTranslateMessage as if the find box had the focus, without dispatching
    // it. The result tells whether the pane consumed the key.
    BOOL PressKey(UINT key)
    {
        MSG msg{};
        msg.hwnd = ::GetDlgItem(Dialog().m_hWnd, IDC_FIND_TEXT);
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return Dialog().PreTranslateMessage(&msg);
    }
    // Changes only this thread's key table, the one GetKeyState reads; the high bit 0x80 means
    // down. The state persists, so a test that sets Shift must clear it again.
    void SetShift(bool down)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    CFindView findView;
};
}

TEST_F(FindPaneTest, ButtonsFollowTheFindTextTheSelectionTheScopeAndTheLastMatch)
{
    CTextEditDoc* doc = OpenText(L"enable.txt", L"ab cd ab");
    CCrystalEditView& view = ViewOf(doc);
    Dialog().UpdateControls();
    EXPECT_EQ("000000", Buttons()) << "an empty find box";
    EXPECT_TRUE(Enabled(IDC_FIND_TEXT_MENU));
    EXPECT_TRUE(Enabled(IDC_FIND_REPLACE_MENU));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(findView.GetScopeDialog().m_hWnd, IDC_FIND_SCOPE_SELECTION)));

    Dialog().SetFindText(L"ab");
    Dialog().UpdateControls();
    EXPECT_EQ("111101", Buttons());

    // Find selects the first match: Replace is enabled until the user clicks elsewhere.
    Click(Dialog(), IDC_FIND_FIRST);
    // No UpdateControls call precedes this check: the click's own handling has to refresh the
    // buttons.
    EXPECT_EQ("111111", Buttons());
    // Column 4 lies in "cd", so the selection is no longer the match that Replace would act on.
    view.SetSelectionRange(CPoint(4, 0), CPoint(4, 0));
    Dialog().UpdateControls();
    EXPECT_EQ("111101", Buttons());

    // A selection makes "Selection" possible; with it Find Next and Find Previous go.
    view.SetSelectionRange(CPoint(0, 0), CPoint(5, 0));
    Dialog().UpdateControls();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(findView.GetScopeDialog().m_hWnd, IDC_FIND_SCOPE_SELECTION)));
    Dialog().SetScope(ScopeSelection);
    Dialog().UpdateControls();
    EXPECT_EQ("100101", Buttons());
    // Without the selection the scope goes back to "Active Document".
    view.SetSelectionRange(CPoint(1, 0), CPoint(1, 0));
    // UpdateControls itself resets the scope once the selection is empty.
    Dialog().UpdateControls();
    EXPECT_EQ(ScopeActiveDocument, Dialog().GetScope());

    // Read-only: no replacing, unless the scope is "All Open Documents".
    doc->GetTextBuffer()->SetReadOnly(TRUE);
    Dialog().UpdateControls();
    EXPECT_EQ("111100", Buttons());
    Dialog().SetScope(ScopeAllDocuments);
    Dialog().UpdateControls();
    // Only Replace All returns with the wider scope; Replace stays off.
    EXPECT_EQ("111101", Buttons());
}

TEST_F(FindPaneTest, EveryRequestFeedsTheHistoriesAndTheFindBoxAndReadsTheOptions)
{
    CTextEditDoc* doc = OpenText(L"exchange.txt", L"k1=v1 k2=v2");
    Dialog().SetFindText(L"(\\w+)=");
    ::SetDlgItemTextW(Dialog().m_hWnd, IDC_FIND_REPLACE_TEXT, L"[$1]");
    Check(findView.GetOptionsDialog(), IDC_FIND_REGEXP, true);
    Click(Dialog(), IDC_FIND_REPLACE_ALL);
    // The match "k1=" includes the equals sign but group 1 does not, so "[$1]" turns it into
    // "[k1]".
    EXPECT_EQ(L"[k1]v1 [k2]v2", TextOf(doc));
    EXPECT_EQ(L"(\\w+)=", host.findBox);
    const SFindRequest& request = Dialog().GetSearch().GetRequest();
    // Compares the whole value, so an option read as set by mistake would fail here too.
    EXPECT_EQ(DWORD(SearchRegExp), request.flags);
    // Index 0 is the top of the replace history, where the text just used must stand.
    CString top;
    ::SendDlgItemMessageW(Dialog().m_hWnd, IDC_FIND_REPLACE_TEXT, CB_GETLBTEXT, 0,
                          reinterpret_cast<LPARAM>(top.GetBufferSetLength(64)));
    top.ReleaseBuffer();
    EXPECT_EQ(L"[$1]", top);

    // An empty find text: nothing happens at all.
    host.messages.clear();
    Dialog().SetFindText(L"");
    EXPECT_FALSE(Dialog().FindAll());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(FindPaneTest, ExpressionMenusAppendTheirPieces)
{
    CLocMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_FIND_EXPRESSION_MENUS));
    Dialog().SetFindText(L"x");
    // The submenu is passed in directly, so no popup has to be shown: submenu 0 serves the find
    // box, submenu 1 the replace box.
    Dialog().InsertExpression(IDC_FIND_TEXT_MENU, ID_FIND_EXPR_DIGIT, menu.GetSubMenu(0));
    EXPECT_EQ(L"x\\d", Dialog().GetFindText()) << "the part before the comma";
    Dialog().InsertExpression(IDC_FIND_TEXT_MENU, ID_FIND_EXPR_NEW_LINE, menu.GetSubMenu(0));
    EXPECT_EQ(L"x\\d\\n", Dialog().GetFindText());
    Dialog().SetFindText(L"");
    Dialog().InsertExpression(IDC_FIND_TEXT_MENU, ID_FIND_EXPR_HEX_NUMBER, menu.GetSubMenu(0));
    EXPECT_EQ(L"([-+])?0[xX]([[:xdigit:]]+)\\b", Dialog().GetFindText());
    Dialog().InsertExpression(IDC_FIND_REPLACE_MENU, 33403, menu.GetSubMenu(1));
    CString replace;
    Dialog().GetDlgItemText(IDC_FIND_REPLACE_TEXT, replace);
    EXPECT_EQ(L"$2", replace);

    EXPECT_FALSE(FindExpressions::IsItemEnabled(ID_FIND_EXPR_DIGIT, false, true));
    EXPECT_TRUE(FindExpressions::IsItemEnabled(ID_FIND_EXPR_DIGIT, true, false));
    EXPECT_FALSE(FindExpressions::IsItemEnabled(ID_FIND_EXPR_LOWER, true, false));
    EXPECT_TRUE(FindExpressions::IsItemEnabled(ID_FIND_EXPR_UPPER, true, true));
}

TEST_F(FindPaneTest, EnterFindsNextEscHidesShiftEscCloses)
{
    CTextEditDoc* doc = OpenText(L"keys.txt", L"one two one");
    Dialog().SetFindText(L"one");
    Dialog().UpdateControls();
    EXPECT_TRUE(PressKey(VK_RETURN));
    CPoint start, end;
    ViewOf(doc).GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(0, 0), start);
    EXPECT_EQ(CPoint(3, 0), end);

    SetShift(false);
    EXPECT_TRUE(PressKey(VK_ESCAPE));
    // The host only counts the request and leaves the window alone, so the later keys still reach
    // a living pane.
    EXPECT_EQ(1, host.hidden);
    EXPECT_EQ(0, host.closed);
    SetShift(true);
    EXPECT_TRUE(PressKey(VK_ESCAPE));
    // Released before the next key, so that Shift affects neither F3 nor a later test.
    SetShift(false);
    EXPECT_EQ(1, host.closed);

    // F3 inside the pane is the pane's Find Next.
    EXPECT_TRUE(PressKey(VK_F3));
    ViewOf(doc).GetSelectionRange(start, end);
    // The search goes on from the match at 0 to 3 that Enter selected, and the next "one" starts
    // at column 8.
    EXPECT_EQ(CPoint(8, 0), start);
}

TEST_F(FindPaneTest, EscAndEnterInAnOpenDropDownListAreTheLists)
{
    CTextEditDoc* doc = OpenText(L"listkeys.txt", L"one two one");
    Dialog().SetFindText(L"one");
    Dialog().UpdateControls();
    // The lambda drops PressKey's result, because the helper judges by whether the list closed.
    findtest::ExpectEscAndEnterCloseTheOpenList(::GetDlgItem(Dialog().m_hWnd, IDC_FIND_TEXT),
                                                [this](UINT key) { PressKey(key); });
    EXPECT_EQ(0, host.hidden + host.closed);
    CPoint start, end;
    ViewOf(doc).GetSelectionRange(start, end);
    // An empty selection shows that the Enter which closed the list did not also start a search.
    EXPECT_EQ(start, end) << "nothing was found";
    EXPECT_TRUE(PressKey(VK_RETURN)) << "a closed list leaves Enter to the pane";
}

TEST_F(FindPaneTest, FindNextOfAnInvalidExpressionNamesTheErrorInsteadOfSearching)
{
    // The text contains "(ab" literally, so falling back to a plain search would select it and
    // fail the last check.
    CTextEditDoc* doc = OpenText(L"badnext.txt", L"(ab ab");
    Dialog().SetFindText(L"(ab");
    Check(findView.GetOptionsDialog(), IDC_FIND_REGEXP, true);
    EXPECT_FALSE(Dialog().FindNext(FindDirection::Forward));
    // Fatal on a wrong count, because the next line indexes the first message.
    ASSERT_EQ(1u, host.messages.size());
    // Position 0 means the message begins with these words; what follows them is left open.
    EXPECT_EQ(0, host.messages[0].Find(L"The regular expression is not valid"));
    CPoint start, end;
    ViewOf(doc).GetSelectionRange(start, end);
    EXPECT_EQ(start, end) << "nothing selected";
}

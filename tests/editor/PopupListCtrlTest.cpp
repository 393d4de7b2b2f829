// The suggestion list: the best match of a prefix, its size and place on the screen, the
// keys it takes while shown, and its transparency.
#include "TestSupport.h"
#include "core/ScratchRegKey.h"
#include "editor/document/DocumentHost.h"
#include "editor/popup/PopupListCtrl.h"
#include "editor/view/TextViewHost.h"
#include "framework/WindowTestSupport.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
// The owner of the list: records what reaches it.
class OwnerWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    int accepted = 0;
    CString acceptedText;
    // Set by the fixture before any popup is shown: OnSelected dereferences it without a null
    // check.
    CPopupListCtrl* list = nullptr;
    LRESULT OnSelected(WPARAM, LPARAM)
    {
        ++accepted;
        acceptedText = list->GetSelectedText();
        return 0;
    }
};

BEGIN_MESSAGE_MAP(OwnerWnd, CWnd)
    ON_MESSAGE(WM_POPUPLIST_SELECTED, OnSelected)
END_MESSAGE_MAP()

class SettingsHost : public CDocumentHost
{
public:
    CString key;
    CString GetSettingsKey() override { return key; }
};

class PopupListTest : public testing::Test
{
protected:
    // The settings host goes in before the windows exist, and the owner window is created before
    // the list that is given it.
    PopupListTest()
    {
        settings.key = reg.Path();
        CDocumentHost::Install(&settings);
        owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
        owner.list = &list;
        EXPECT_TRUE(list.CreatePopup(&owner, 7));
        EXPECT_TRUE(list.LoadImageList(IDB_SUGGESTIONS, RGB(255, 0, 255)));
    }
    ~PopupListTest() override
    {
        list.HidePopup();
        // The constructor only records failures and goes on, so the list may have no window here.
        // The list goes before its owner, and the host is uninstalled because it points at a
        // member that is about to die.
        if (list.m_hWnd)
            list.DestroyWindow();
        owner.DestroyWindow();
        CDocumentHost::Install(nullptr);
    }
    void Fill(std::initializer_list<const wchar_t*> items)
    {
        list.DeleteAllItems();
        for (const wchar_t* item : items)
            list.AddItem(item, 0);
    }
    // The list's message as the message loop hands it over; TRUE when the list consumed it.
    BOOL Key(UINT message, WPARAM key)
    {
        // The last value is the lParam: a repeat count of one. The tests run no message loop, so
        // PreTranslateMessage is called directly and what the list posts stays queued until a test
        // peeks for it.
        MSG msg{list.m_hWnd, message, key, 1};
        return list.PreTranslateMessage(&msg);
    }
    CRect PopupRect()
    {
        CRect rect;
        list.GetPopupWnd().GetWindowRect(&rect);
        return rect;
    }

    qvtest::AnsweringApp app;
    qvtest::ScratchRegKey reg;
    SettingsHost settings;
    OwnerWnd owner;
    CPopupListCtrl list;
};
}

TEST_F(PopupListTest, SelectsTheBestMatchOfThePrefix)
{
    // Case is ignored, also beyond ASCII, but accents count: "ÉT" finds "été", not "ete". A prefix
    // without a match still selects an item: "x" gives the first one, yet "aa" among "ab" and "ba"
    // gives "ba", so sharing the first letter does not decide.
    const struct
    {
        std::initializer_list<const wchar_t*> items;
        const wchar_t* prefix;
        const wchar_t* selected;
    } cases[] = {
        {{L"abc", L"abd", L"b"}, L"ab", L"abc"},
        {{L"abc", L"abd", L"b"}, L"abd", L"abd"},
        {{L"abc", L"abd", L"b"}, L"x", L"abc"},
        {{L"abc", L"abd", L"b"}, L"", L"abc"},
        {{L"ab", L"ba"}, L"aa", L"ba"},
        {{L"While", L"whilst", L"write"}, L"WHILS", L"whilst"},
        {{L"\u00e9t\u00e9", L"ete"}, L"\u00c9T", L"\u00e9t\u00e9"},
    };
    for (const auto& c : cases)
    {
        Fill(c.items);
        list.SelectBestMatch(c.prefix);
        EXPECT_EQ(CString(c.selected), list.GetSelectedText()) << CStringA(c.prefix).GetString();
        EXPECT_EQ(1u, list.GetSelectedCount());
    }
}

TEST_F(PopupListTest, UpAndDownMoveFromTheItemTheListSelected)
{
    // The list keeps the keys' place in its focused item: the match must be it.
    const struct
    {
        // Keys at either end stay put: Down from "c" keeps "c", Up from "abc" keeps "abc".
        const wchar_t* prefix;
        std::initializer_list<UINT> keys;
        const wchar_t* selected;
    } cases[] = {
        {L"b", {VK_UP}, L"abd"},
        {L"b", {VK_DOWN}, L"c"},
        {L"", {VK_DOWN, VK_DOWN}, L"b"},
        {L"c", {VK_DOWN}, L"c"},
        {L"abc", {VK_UP}, L"abc"},
    };
    for (const auto& c : cases)
    {
        Fill({L"abc", L"abd", L"b", L"c"});
        // Index -1 means every item. With selection and focus cleared, the place the keys start
        // from has to come from ShowPopup.
        list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), c.prefix, nullptr, 0));
        for (UINT key : c.keys)
            list.SendMessage(WM_KEYDOWN, key, 1);
        EXPECT_EQ(CString(c.selected), list.GetSelectedText()) << CStringA(c.prefix).GetString();
        EXPECT_EQ(1u, list.GetSelectedCount());
        list.HidePopup();
    }

    // Typing narrows the selection; the keys go on from there.
    Fill({L"while", L"whilst", L"write"});
    ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"w", nullptr, 0));
    EXPECT_TRUE(Key(WM_CHAR, L'r'));
    // Typing 'r' moved the match from "while" (row 0) to "write" (row 2), so Up gives row 1. Had
    // the focus stayed on row 0, Up would have left "while" selected.
    list.SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(CString(L"whilst"), list.GetSelectedText());
}

TEST_F(PopupListTest, EmptyListShowsNothing)
{
    list.DeleteAllItems();
    EXPECT_FALSE(list.ShowPopup(CRect(10, 10, 0, 26), L"", nullptr, 0));
    EXPECT_FALSE(list.IsPopupVisible());
    EXPECT_EQ(CString(), list.GetSelectedText());
    EXPECT_EQ(0u, list.GetSelectedItemData());
}

TEST_F(PopupListTest, ALongListIsTwoHundredPixelsHighAndScrolls)
{
    list.DeleteAllItems();
    for (int i = 0; i < 30; ++i)
    {
        CString text;
        text.Format(L"item%02d", i);
        list.AddItem(text, 0);
    }
    // Thirty rows of at least 16 pixels need 480 or more, so the 200-pixel limit applies and a
    // scroll bar appears.
    ASSERT_TRUE(list.ShowPopup(CRect(100, 100, 0, 116), L"item1", nullptr, 0));
    CRect item;
    list.GetItemRect(0, &item, LVIR_BOUNDS);
    EXPECT_GE(item.Height(), 16);
    const CRect rect = PopupRect();
    EXPECT_EQ(200, rect.Height());
    EXPECT_TRUE(list.IsPopupVisible());
    EXPECT_EQ(CString(L"item10"), list.GetSelectedText());
    EXPECT_GT(rect.Width(), 30 + ::GetSystemMetrics(SM_CXVSCROLL));

    // A short list is one row taller than its items and no scroll bar wider.
    Fill({L"item00", L"item01"});
    list.HidePopup();
    ASSERT_TRUE(list.ShowPopup(CRect(100, 100, 0, 116), L"", nullptr, 0));
    const CRect small = PopupRect();
    // Two items plus one spare row make three rows. The texts have the same form as those of the
    // long list, so only the scroll bar's width differs.
    EXPECT_EQ(item.Height() * 3, small.Height());
    EXPECT_EQ(rect.Width() - ::GetSystemMetrics(SM_CXVSCROLL), small.Width());
}

TEST_F(PopupListTest, StaysOnTheScreenAtItsBottomAndRightEdges)
{
    Fill({L"alpha", L"beta"});
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    ASSERT_TRUE(list.ShowPopup(CRect(200, 300, 0, 316), L"", nullptr, 0));
    CRect below = PopupRect();
    // The popup opens five pixels under the anchor rectangle: 316 + 5 = 321.
    EXPECT_EQ(321, below.top);
    EXPECT_LE(below.left, 200);

    list.HidePopup();
    // Below this anchor the popup would start at screenHeight - 4 + 5, past the screen, so it goes
    // above with the same gap: its bottom is the anchor's top minus 5. The anchor's left is 5
    // pixels from the right edge, so the popup is pushed back until its right side meets that
    // edge.
    ASSERT_TRUE(list.ShowPopup(CRect(screenWidth - 5, screenHeight - 20, 0, screenHeight - 4), L"", nullptr, 0));
    const CRect corner = PopupRect();
    EXPECT_EQ(screenWidth, corner.right);
    EXPECT_EQ(screenHeight - 20 - 5, corner.bottom);
}

TEST_F(PopupListTest, TypedKeysReachTheOwnerAndNarrowTheSelection)
{
    Fill({L"while", L"whilst", L"write"});
    ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"w", nullptr, 0));
    EXPECT_EQ(CString(L"while"), list.GetSelectedText());
    EXPECT_TRUE(Key(WM_CHAR, L'r'));
    EXPECT_EQ(CString(L"wr"), list.GetTypedText());
    EXPECT_EQ(CString(L"write"), list.GetSelectedText());
    MSG posted;
    // The owner gets the character as a posted message, so it has to be peeked from the queue; the
    // list consumed the original.
    ASSERT_TRUE(::PeekMessageW(&posted, owner.m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(static_cast<WPARAM>(L'r'), posted.wParam);
    // Control characters type nothing.
    EXPECT_TRUE(Key(WM_CHAR, L'\r'));
    EXPECT_FALSE(::PeekMessageW(&posted, owner.m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE));

    // Backspace goes the same way: "wr" becomes "w" and the owner gets the key. The next one
    // empties the typed text, and the one after that closes the list.
    Key(WM_KEYDOWN, VK_BACK);
    EXPECT_EQ(CString(L"w"), list.GetTypedText());
    EXPECT_TRUE(::PeekMessageW(&posted, owner.m_hWnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    Key(WM_KEYDOWN, VK_BACK);
    Key(WM_KEYDOWN, VK_BACK); // with nothing typed the list closes
    EXPECT_FALSE(list.IsPopupVisible());
}

TEST_F(PopupListTest, EnterTabAndDoubleClickAcceptTheSelection)
{
    for (UINT key : {VK_RETURN, VK_TAB})
    {
        Fill({L"while", L"write"});
        ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"wr", nullptr, 0));
        Key(WM_KEYDOWN, key);
        EXPECT_FALSE(list.IsPopupVisible());
        EXPECT_EQ(CString(L"write"), owner.acceptedText);
    }
    EXPECT_EQ(2, owner.accepted);

    Fill({L"while"});
    ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"", L"do x", 3));
    NMHDR click{list.m_hWnd, 0, NM_DBLCLK};
    list.GetPopupWnd().SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(3, owner.accepted);
    CString line;
    int caret = 0;
    // The line and caret given to ShowPopup are the source, as both arguments start blank. The
    // five letters go in at 3, between "do " and "x", and the caret ends at 3 + 5 = 8.
    list.ApplySelection(line, caret);
    EXPECT_EQ(CString(L"do whilex"), line);
    EXPECT_EQ(8, caret);

    // Escape closes without accepting.
    ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"", nullptr, 0));
    Key(WM_KEYDOWN, VK_ESCAPE);
    EXPECT_FALSE(list.IsPopupVisible());
    EXPECT_EQ(3, owner.accepted);
}

TEST_F(PopupListTest, TransparencySettingMakesThePopupLayered)
{
    Fill({L"while"});
    BYTE alpha = 0;
    DWORD flags = 0;
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path() + L"\\IntelliSense", L"Transparency", 30));
    ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"", nullptr, 0));
    HWND popup = list.GetPopupWnd().m_hWnd;
    EXPECT_TRUE(::GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_LAYERED);
    ASSERT_TRUE(::GetLayeredWindowAttributes(popup, nullptr, &alpha, &flags));
    // 30 percent transparent leaves 70 percent of 255, which is 178.5, cut down to 178.
    EXPECT_EQ(178, alpha);

    // Zero has to take the style away again, on the same window: the handle from before is still
    // used below, so hiding must not destroy the popup.
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path() + L"\\IntelliSense", L"Transparency", 0));
    list.HidePopup();
    ASSERT_TRUE(list.ShowPopup(CRect(10, 10, 0, 26), L"", nullptr, 0));
    EXPECT_FALSE(::GetWindowLongPtrW(popup, GWL_EXSTYLE) & WS_EX_LAYERED);
}

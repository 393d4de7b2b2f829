// The context-menu bar: a Windows popup menu shown as a kit popup at the mouse pointer, the
// chosen command sent to the owner, one context menu open at a time.
#include "ControlsTestRes.h"
#include "ControlsTestSupport.h"

#include "controls/ContextMenu.h"

#include "framework/win/Menu.h"
#include "framework/win/WndMsgMap.h"

#include <gtest/gtest.h>

#include <vector>

using ctltest::After;
using ctltest::ControlsTestApp;
using ctltest::FindThreadWindow;

namespace
{
// The pane that shows the menus: records the commands that reach it.
class OwnerWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    OwnerWnd()
    {
        CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr);
    }
    ~OwnerWnd() override { DestroyWindow(); }
    std::vector<UINT> commands;
    // Whether a menu's scope was open when each command arrived.
    const bool* scopeOpen = nullptr;
    std::vector<bool> scopeOpenAtCommand;

protected:
    void OnCommandRange(UINT id)
    {
        commands.push_back(id);
        if (scopeOpen)
            scopeOpenAtCommand.push_back(*scopeOpen);
    }
};

BEGIN_MESSAGE_MAP(OwnerWnd, CWnd)
    ON_COMMAND_RANGE(ID_CT_FIRST, ID_CT_OTHER, OnCommandRange)
END_MESSAGE_MAP()

// The menu window of this thread that is shown now.
HWND ShownMenu()
{
    return FindThreadWindow(L"#32768");
}

// A click on item nPos of the menu shown now, as the mouse makes it.
void ClickItem(int nPos)
{
    HWND menuWnd = ShownMenu();
    ASSERT_NE(nullptr, menuWnd);
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    RECT item{};
    ASSERT_TRUE(::GetMenuItemRect(nullptr, menu, static_cast<UINT>(nPos), &item));
    POINT point = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    // The menu loop reads the point in screen coordinates, the message's own point too.
    ::SetCursorPos(point.x, point.y);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    ::PostMessageW(menuWnd, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(menuWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(menuWnd, WM_LBUTTONUP, 0, at);
}

// A menu a failing test leaves open is closed after a while, so the run goes on.
class MenuSafety
{
public:
    MenuSafety() : m_id(After(3000, [] { ::EndMenu(); })) {}
    ~MenuSafety() { ctltest::Cancel(m_id); }

private:
    UINT_PTR m_id;
};

void PostKey(UINT key)
{
    ::PostMessageW(::GetFocus() ? ::GetFocus() : ShownMenu(), WM_KEYDOWN, key, 1);
}
}

TEST(ContextMenu, SomethingThatIsNoMenuShowsNothingAndGivesZero)
{
    ControlsTestApp app;
    OwnerWnd owner;
    CMenu notAMenu;
    notAMenu.m_hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xBAD0));
    EXPECT_EQ(0u, CXTPContextMenu::TrackContextMenu(&notAMenu, &owner));
    notAMenu.m_hMenu = nullptr;
    EXPECT_EQ(0u, CXTPContextMenu::TrackContextMenu(nullptr, &owner));
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_TRUE(CXTPContextMenu::GetLiveMenus().empty());
}

TEST(ContextMenu, AClickOnAnItemRunsItsCommandInTheOwner)
{
    ControlsTestApp app;
    OwnerWnd owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CT_MENUS));
    MenuSafety safety;
    bool shown = false;
    After(100, [&] {
        shown = ShownMenu() != nullptr;
        EXPECT_EQ(1u, CXTPContextMenu::GetLiveMenus().size());
        ClickItem(1);
    });
    EXPECT_NE(0u, CXTPContextMenu::TrackContextMenu(menu.GetSubMenu(0), &owner));
    EXPECT_TRUE(shown);
    EXPECT_EQ(std::vector<UINT>{ID_CT_SECOND}, owner.commands);
    EXPECT_EQ(nullptr, ShownMenu());
    EXPECT_TRUE(CXTPContextMenu::GetLiveMenus().empty());
}

TEST(ContextMenu, EscClosesWithoutACommand)
{
    ControlsTestApp app;
    OwnerWnd owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CT_MENUS));
    MenuSafety safety;
    After(100, [] { PostKey(VK_ESCAPE); });
    EXPECT_NE(0u, CXTPContextMenu::TrackContextMenu(menu.GetSubMenu(0), &owner));
    EXPECT_TRUE(owner.commands.empty());
    EXPECT_EQ(nullptr, ShownMenu());
}

TEST(ContextMenu, ASecondMenuClosesTheFirstBeforeItShows)
{
    ControlsTestApp app;
    OwnerWnd owner;
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CT_MENUS));
    MenuSafety safety;
    int menusShownAtOnce = 0;
    // The second menu's scope is opened only when it shows, and is open for its command.
    bool secondOpen = false;
    int secondOpened = 0, secondClosed = 0;
    owner.scopeOpen = &secondOpen;
    After(100, [&] {
        // While the first menu is open, the pane asks for another one.
        EXPECT_EQ(0u, CXTPContextMenu::TrackContextMenu(menu.GetSubMenu(1), &owner, [&](bool open) {
                      secondOpen = open;
                      ++(open ? secondOpened : secondClosed);
                  }));
        EXPECT_EQ(0, secondOpened);
        After(100, [&] {
            // Now only the second menu is open: choose its second item.
            HWND shown = ShownMenu();
            ASSERT_NE(nullptr, shown);
            HMENU native = reinterpret_cast<HMENU>(::SendMessageW(shown, MN_GETHMENU, 0, 0));
            wchar_t text[32] = {};
            ::GetMenuStringW(native, 0, text, 32, MF_BYPOSITION);
            EXPECT_STREQ(L"&Gamma", text);
            menusShownAtOnce = ctltest::FindThreadWindow(L"#32768") ? 1 : 0;
            ClickItem(1);
        });
    });
    EXPECT_NE(0u, CXTPContextMenu::TrackContextMenu(menu.GetSubMenu(0), &owner));
    EXPECT_EQ(1, menusShownAtOnce);
    EXPECT_EQ(std::vector<UINT>{ID_CT_OTHER}, owner.commands); // nothing of the first menu
    EXPECT_EQ(std::vector<bool>{true}, owner.scopeOpenAtCommand);
    EXPECT_EQ(1, secondOpened);
    EXPECT_EQ(1, secondClosed);
    EXPECT_FALSE(secondOpen);
    EXPECT_TRUE(CXTPContextMenu::GetLiveMenus().empty());
}

TEST(ContextMenu, CopiesOfAContextMenuAreContextMenusInTheLiveList)
{
    auto* menu = new CXTPContextMenu;
    EXPECT_TRUE(menu->IsContextMenu());
    CXTPCommandBar* copy = menu->Clone();
    ASSERT_NE(nullptr, dynamic_cast<CXTPContextMenu*>(copy));
    EXPECT_TRUE(static_cast<CXTPContextMenu*>(copy)->IsContextMenu());
    EXPECT_EQ(2u, CXTPContextMenu::GetLiveMenus().size());
    copy->InternalRelease();
    menu->InternalRelease();
    EXPECT_TRUE(CXTPContextMenu::GetLiveMenus().empty());
}

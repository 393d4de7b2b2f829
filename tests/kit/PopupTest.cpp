// Popup menus of the kit shown for an owner: what TrackPopupMenu returns and sends, the
// owner's update handlers (a frame's route or a dialog's own map), disabled and default
// items, Esc, and the context-menu flag, the tracking switch and reference counting.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/PopupBar.h"

#include "framework/dialogs/Dialog.h"
#include "framework/win/WndMsgMap.h"

#include <functional>

using kittest::KitShellTest;
using kittest::PostKeys;

namespace
{
// First (ID_KS_EXTRA1), Second (ID_KS_EXTRA2, the default item), Cut (ID_KS_CUT).
void MakeMenu(CMenu& menu)
{
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_KS_EXTRA1, L"&First");
    menu.AppendMenu(MF_STRING, ID_KS_EXTRA2, L"&Second");
    menu.AppendMenu(MF_STRING, ID_KS_CUT, L"&Cut");
    menu.SetDefaultItem(ID_KS_EXTRA2);
}

// A modeless dialog that disables First and carries out Second itself.
class OwnerDialog : public CDialog
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL Make()
    {
        // DLGTEMPLATE, then no menu, the default class and an empty title.
        static const WORD dlg[] = {LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 100, 60, 0, 0, 0};
        return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(dlg), nullptr);
    }
    int m_nSecond = 0;

protected:
    void OnUpdateFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnSecond() { ++m_nSecond; }
};

BEGIN_MESSAGE_MAP(OwnerDialog, CDialog)
    ON_UPDATE_COMMAND_UI(ID_KS_EXTRA1, OnUpdateFirst)
    ON_COMMAND(ID_KS_EXTRA2, OnSecond)
END_MESSAGE_MAP()

// Runs an action from inside the next menu loop (the loop dispatches timers).
std::function<void()> g_inMenu;
void CALLBACK RunInMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    auto action = std::move(g_inMenu);
    g_inMenu = nullptr;
    if (action)
        action();
}
void WhileTracking(std::function<void()> action)
{
    g_inMenu = std::move(action);
    ::SetTimer(nullptr, 0, 10, RunInMenu);
}

int g_destroyed = 0;
class CountedBar : public CXTPPopupBar
{
public:
    ~CountedBar() override { ++g_destroyed; }
};
}

TEST_F(KitShellTest, ReturnCmdGivesTheCommandAndSendsNothing)
{
    CMenu menu;
    MakeMenu(menu);
    PostKeys(frame, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(static_cast<UINT>(ID_KS_EXTRA2), Bars()->TrackPopupMenu(&menu, TPM_RETURNCMD, 10, 10, frame));
    kittest::Pump();
    EXPECT_TRUE(kitshell::Events().empty());
}

TEST_F(KitShellTest, WithoutReturnCmdTheCommandReachesTheOwnerBeforeTheCallReturns)
{
    CMenu menu;
    MakeMenu(menu);
    PostKeys(frame, {VK_DOWN, VK_RETURN});
    EXPECT_TRUE(Bars()->TrackPopupMenu(&menu, 0, 10, 10, frame));
    std::vector<CString> expected = {L"frame:extra"};
    EXPECT_EQ(expected, kitshell::Events()); // before any message is pumped
}

TEST_F(KitShellTest, ADialogOwnersHandlersUpdateAndReceiveAndDisabledItemsCannotBeChosen)
{
    OwnerDialog dialog;
    ASSERT_TRUE(dialog.Make());
    CMenu menu;
    MakeMenu(menu);
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(nullptr);
    ASSERT_TRUE(bar->LoadMenu(&menu));

    PostKeys(frame, {VK_DOWN, VK_RETURN, VK_ESCAPE});
    EXPECT_EQ(0u, CXTPPopupBar::TrackPopupMenu(bar, TPM_RETURNCMD, 10, 10, &dialog));
    EXPECT_TRUE(kittest::ItemState(bar, ID_KS_EXTRA1) & MF_GRAYED);
    EXPECT_FALSE(kittest::ItemState(bar, ID_KS_CUT) & MF_GRAYED); // no handler: a dialog keeps it on
    EXPECT_TRUE(kittest::ItemState(bar, ID_KS_EXTRA2) & MFS_DEFAULT);
    kittest::Pump(); // the Esc that was not needed

    PostKeys(frame, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_TRUE(CXTPPopupBar::TrackPopupMenu(bar, 0, 10, 10, &dialog));
    EXPECT_EQ(1, dialog.m_nSecond);
    EXPECT_TRUE(kitshell::Events().empty());
    bar->InternalRelease();
    dialog.DestroyWindow();
}

// A submenu is offered only while it has something to offer: one whose items (those of its
// own submenus included) are all off is off; one with nothing in it yet (filled as it opens)
// keeps its state.
TEST_F(KitShellTest, ASubmenuWhoseItemsAreAllOffIsOff)
{
    OwnerDialog dialog;
    ASSERT_TRUE(dialog.Make());
    CMenu menu;
    menu.CreatePopupMenu();
    CMenu off;
    off.CreatePopupMenu();
    off.AppendMenu(MF_STRING, ID_KS_EXTRA1, L"&First");
    CMenu deeper;
    deeper.CreatePopupMenu();
    deeper.AppendMenu(MF_STRING, ID_KS_EXTRA1, L"F&irst again");
    off.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(deeper.Detach()), L"&Deeper");
    CMenu on;
    on.CreatePopupMenu();
    on.AppendMenu(MF_STRING, ID_KS_EXTRA1, L"&First");
    on.AppendMenu(MF_STRING, ID_KS_EXTRA2, L"&Second");
    CMenu empty;
    empty.CreatePopupMenu();
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(off.Detach()), L"&Off");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(on.Detach()), L"O&n");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(empty.Detach()), L"&Empty");
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(nullptr);
    ASSERT_TRUE(bar->LoadMenu(&menu));

    bar->PrepareNativeMenu(&dialog, FALSE);
    ASSERT_EQ(3, bar->GetControls()->GetCount());
    EXPECT_FALSE(bar->GetControls()->GetAt(0)->GetEnabled());
    EXPECT_TRUE(bar->GetControls()->GetAt(1)->GetEnabled());
    EXPECT_TRUE(bar->GetControls()->GetAt(2)->GetEnabled());
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), ::GetMenuState(bar->GetNativeMenu(), 0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(0u, ::GetMenuState(bar->GetNativeMenu(), 1, MF_BYPOSITION) & MF_GRAYED);
    bar->InternalRelease();
    dialog.DestroyWindow();
}

TEST_F(KitShellTest, EscClosesThePopupWithNothingChosen)
{
    CMenu menu;
    MakeMenu(menu);
    PostKeys(frame, {VK_DOWN, VK_ESCAPE});
    EXPECT_EQ(0u, Bars()->TrackPopupMenu(&menu, TPM_RETURNCMD, 10, 10, frame));
    PostKeys(frame, {VK_ESCAPE});
    EXPECT_TRUE(Bars()->TrackPopupMenu(&menu, 0, 10, 10, frame));
    kittest::Pump();
    EXPECT_TRUE(kitshell::Events().empty());
}

TEST_F(KitShellTest, TheTrackingSwitchClosesAPopupAndContextMenusLeaveOthersOpen)
{
    CMenu menu;
    MakeMenu(menu);
    CXTPPopupBar* first = CXTPPopupBar::CreatePopupBar(Bars());
    first->LoadMenu(&menu);
    CXTPPopupBar* context = CXTPPopupBar::CreatePopupBar(Bars());
    context->LoadMenu(&menu);
    context->SetContextMenu(TRUE);

    // A context menu shown meanwhile leaves the first open; switching tracking off closes it.
    CXTPPopupBar* trackedAfterContext = nullptr;
    WhileTracking([&] {
        EXPECT_EQ(first, CXTPPopupBar::GetTrackingBar());
        context->Popup(TPM_RETURNCMD, 20, 20, frame);
        trackedAfterContext = CXTPPopupBar::GetTrackingBar();
        first->SetTrackingMode(FALSE);
    });
    EXPECT_EQ(0u, first->Popup(TPM_RETURNCMD, 10, 10, frame));
    EXPECT_EQ(first, trackedAfterContext);
    EXPECT_EQ(nullptr, CXTPPopupBar::GetTrackingBar());

    // Any other popup ends the one being tracked first.
    CXTPPopupBar* other = CXTPPopupBar::CreatePopupBar(Bars());
    other->LoadMenu(&menu);
    WhileTracking([&] { other->Popup(TPM_RETURNCMD, 20, 20, frame); });
    EXPECT_EQ(0u, first->Popup(TPM_RETURNCMD, 10, 10, frame));
    first->InternalRelease();
    context->InternalRelease();
    other->InternalRelease();
}

TEST_F(KitShellTest, APopupReleasedWhileShownLivesUntilItCloses)
{
    CMenu menu;
    MakeMenu(menu);
    g_destroyed = 0;
    auto* bar = new CountedBar;
    bar->LoadMenu(&menu);
    WhileTracking([&] {
        bar->InternalRelease(); // the caller lets go while the popup is still open
        EXPECT_EQ(0, g_destroyed);
        bar->SetTrackingMode(FALSE);
    });
    EXPECT_EQ(0u, bar->Popup(TPM_RETURNCMD, 10, 10, frame));
    EXPECT_EQ(1, g_destroyed);
}

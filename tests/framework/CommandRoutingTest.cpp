// Commands through the routing chain (view, frame, application), update handlers, ranges,
// menus updated from handlers, and notifications reflected to the control that sent them.
#include "WindowTestRes.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "framework/controls/Controls.h"
#include "framework/win/CmdUI.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WndMsgMap.h"

#include <gtest/gtest.h>

namespace
{
// Sends window messages to small window classes whose handlers append to g_calls or raise a
// counter, then checks which handler ran and what it answered. The fixture supplies an
// application, a frame and an active view, so that a WM_COMMAND sent to the frame can travel the
// whole route. The later tests make windows of their own for reflection, creation, subclassing,
// owner drawing and system changes. Several recorders are globals that outlive a test, so they are
// reset before use. SendMessage returns after the handler has run, which is why most checks need
// no waiting.
enum : UINT
{
    ID_VIEW_ONLY = 40001,
    ID_BOTH = 40002,
    ID_FRAME_ONLY = 40003,
    ID_APP_ONLY = 40004,
    ID_BLOCKED = 40005,
    ID_RANGE_FIRST = 40010,
    ID_RANGE_LAST = 40019,
    ID_NOBODY = 40020,
};

// Filled in the order in which the handlers run, so comparing the whole list checks the order and
// the absence of extra calls at once.
std::vector<CString> g_calls;

class RoutingView : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    void OnViewOnly() { g_calls.push_back(L"view"); }
    void OnBoth() { g_calls.push_back(L"view-both"); }
    void OnRange(UINT id)
    {
        CString s;
        s.Format(L"range %u", id);
        g_calls.push_back(s);
    }
};

BEGIN_MESSAGE_MAP(RoutingView, CWnd)
    ON_COMMAND(ID_VIEW_ONLY, OnViewOnly)
    ON_COMMAND(ID_BOTH, OnBoth)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
END_MESSAGE_MAP()

class RoutingFrame : public CFrameWnd
{
    DECLARE_MESSAGE_MAP()
public:
    void OnBoth() { g_calls.push_back(L"frame-both"); }
    void OnFrameOnly() { g_calls.push_back(L"frame"); }
    void OnBlocked() { g_calls.push_back(L"blocked ran"); }
    void OnUpdateBlocked(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // This handler and the two after it do nothing, because what counts is that the message map
    // has an entry for their command: menu updating tells commands with a handler from those
    // without.
    void OnTestEnabled() {}
    void OnTestDisabled() {}
    void OnTestCommandOnly() {}
    void OnUpdateTestEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateTestDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // ID_TEST_CHECKED has this update handler but no command handler in the map, and the menu
    // tests expect it checked and not greyed.
    void OnUpdateTestChecked(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(1);
    }
};

BEGIN_MESSAGE_MAP(RoutingFrame, CFrameWnd)
    ON_COMMAND(ID_BOTH, OnBoth)
    ON_COMMAND(ID_FRAME_ONLY, OnFrameOnly)
    ON_COMMAND(ID_BLOCKED, OnBlocked)
    ON_UPDATE_COMMAND_UI(ID_BLOCKED, OnUpdateBlocked)
    ON_COMMAND(ID_TEST_ENABLED, OnTestEnabled)
    ON_COMMAND(ID_TEST_DISABLED, OnTestDisabled)
    ON_COMMAND(ID_TEST_COMMANDONLY, OnTestCommandOnly)
    ON_UPDATE_COMMAND_UI(ID_TEST_ENABLED, OnUpdateTestEnabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateTestDisabled)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHECKED, OnUpdateTestChecked)
END_MESSAGE_MAP()

class RoutingApp : public qvtest::AnsweringApp
{
    DECLARE_MESSAGE_MAP()
public:
    void OnAppOnly() { g_calls.push_back(L"app"); }
};

BEGIN_MESSAGE_MAP(RoutingApp, qvtest::AnsweringApp)
    ON_COMMAND(ID_APP_ONLY, OnAppOnly)
END_MESSAGE_MAP()

// A frame with an active view; both go with the fixture.
class CommandRoutingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        // On the heap because destroying the window deletes the object; as a plain member, like
        // the view, it would be deleted wrongly.
        frame = new RoutingFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"Routing", WS_OVERLAPPEDWINDOW));
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 1));
        // Being a child window is not enough: the frame routes commands to the view that is set as
        // active.
        frame->SetActiveViewWindow(&view);
    }
    void TearDown() override
    {
        // The view is a member, so its window is destroyed by hand, and before the frame that is
        // its parent.
        view.DestroyWindow();
        frame->DestroyWindow(); // deletes the frame
    }
    // The ids are below 0x10000, so the high word of wParam is 0, and lParam is 0 as well: the
    // frame sees a command from a menu, not a notification from a control.
    void Send(UINT id) { frame->SendMessage(WM_COMMAND, id); }

    RoutingApp app;
    RoutingFrame* frame = nullptr;
    RoutingView view;
};

UINT MenuState(CMenu* popup, UINT id)
{
    // 0 means enabled and unchecked. For an id that is not in the menu Windows gives -1, which the
    // mask turns into all three bits, so a missing item cannot pass for an enabled one.
    return popup->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
}
}

TEST_F(CommandRoutingTest, RoutesToViewThenFrameThenApplication)
{
    Send(ID_VIEW_ONLY);
    Send(ID_BOTH);
    Send(ID_FRAME_ONLY);
    Send(ID_APP_ONLY);
    Send(ID_NOBODY);
    // Five commands give four entries. ID_BOTH has a handler in the view and in the frame, but the
    // first one found ends the route, so "frame-both" is absent; ID_NOBODY leaves no trace.
    std::vector<CString> expected = {L"view", L"view-both", L"frame", L"app"};
    EXPECT_EQ(expected, g_calls);
}

TEST_F(CommandRoutingTest, UpdateHandlerThatDisablesKeepsTheCommandFromRunning)
{
    // OnBlocked is in the map and would record "blocked ran". The empty list shows that the update
    // handler is asked before the command is run.
    Send(ID_BLOCKED);
    EXPECT_TRUE(g_calls.empty());
    CTestCmdUI state;
    state.m_nID = ID_BLOCKED;
    // TRUE says that an update handler was found; whether the command is enabled is read from the
    // state object.
    EXPECT_TRUE(frame->OnCmdMsg(ID_BLOCKED, CN_UPDATE_COMMAND_UI, &state, nullptr));
    EXPECT_FALSE(state.m_bEnabled);
}

TEST_F(CommandRoutingTest, RangeHandlerGetsTheId)
{
    Send(ID_RANGE_FIRST);
    Send(ID_RANGE_FIRST + 4);
    Send(ID_RANGE_LAST);
    // Both ends of the range belong to it. This id is 40020, one past the end, and adds nothing to
    // the list.
    Send(ID_RANGE_LAST + 1);
    std::vector<CString> expected = {L"range 40010", L"range 40014", L"range 40019"};
    EXPECT_EQ(expected, g_calls);
}

TEST_F(CommandRoutingTest, PopupMenuFromResourceIsUpdatedByHandlers)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_POPUP));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, popup);

    // Windows sends this message just before a popup opens. Sending it by hand runs the update
    // handlers without showing a menu.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
    EXPECT_EQ(0u, MenuState(popup, ID_TEST_ENABLED));
    EXPECT_EQ(MF_GRAYED, MenuState(popup, ID_TEST_DISABLED) & MF_GRAYED);
    EXPECT_EQ(MF_GRAYED, MenuState(popup, ID_TEST_NOHANDLER) & MF_GRAYED);
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), MenuState(popup, ID_TEST_CHECKED));
    EXPECT_EQ(0u, MenuState(popup, ID_TEST_COMMANDONLY));

    // Without automatic disabling, items with no handler at all stay enabled.
    frame->m_bAutoMenuEnable = FALSE;
    // The first pass greyed this item. It is enabled again by hand, since otherwise the old grey
    // state would remain and the check below could not tell whether the second pass had left the
    // item alone.
    popup->EnableMenuItem(ID_TEST_NOHANDLER, MF_BYCOMMAND | MF_ENABLED);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->m_hMenu), 0);
    EXPECT_EQ(0u, MenuState(popup, ID_TEST_NOHANDLER));
    // Turning off the automatic disabling does not turn off the update handlers: this item is
    // still greyed by its own.
    EXPECT_EQ(MF_GRAYED, MenuState(popup, ID_TEST_DISABLED) & MF_GRAYED);
}

// A text of the user's own shows in a menu as it stands: "R&D.txt" is not "RD.txt" with an
// underlined D, and a tab does not open the shortcut column.
TEST(MenuTest, AnItemTextOfUserDataShowsItAsItStands)
{
    // Each ampersand is doubled by itself, also at the end of the text or beside another one, so
    // two become four. A tab becomes a space.
    const struct
    {
        const wchar_t* text;
        const wchar_t* item;
    } cases[] = {
        {L"", L""},
        {L"plain.txt", L"plain.txt"},
        {L"R&D.txt", L"R&&D.txt"},
        {L"&&", L"&&&&"},
        {L"a&", L"a&&"},
        {L"name\tvalue", L"name value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.item), CMenu::ItemTextOf(c.text)) << CStringA(c.text).GetString();
    EXPECT_EQ(CString(), CMenu::ItemTextOf(nullptr));

}

TEST_F(CommandRoutingTest, TrackedPopupMenuGetsItsItemsFromUpdateHandlers)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_POPUP));
    CMenu* popup = menu.GetSubMenu(0);
    frame->ShowWindow(SW_SHOW);
    // Closes the menu once it is open, without a choice.
    struct Closer
    {
        // A static function with the signature of a Windows timer procedure, so it cannot capture
        // anything. It kills the timer first, so that it fires once.
        static void CALLBACK Tick(HWND hWnd, UINT, UINT_PTR id, DWORD)
        {
            ::KillTimer(hWnd, id);
            ::EndMenu();
        }
    };
    // Has to be set before TrackPopupMenu, which does not return until the menu closes; the timer
    // fires inside the menu's own message loop.
    frame->SetTimer(1, 50, &Closer::Tick);
    BOOL chosen = popup->TrackPopupMenu(TPM_RETURNCMD, 10, 10, frame);
    // With TPM_RETURNCMD the result is the id of the chosen item, and 0 when the menu closes
    // without a choice.
    EXPECT_EQ(0, chosen);
    // The owner frame updated the items when the popup opened.
    EXPECT_EQ(MF_GRAYED, MenuState(popup, ID_TEST_DISABLED) & MF_GRAYED);
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), MenuState(popup, ID_TEST_CHECKED));
}

TEST_F(CommandRoutingTest, MessageTextsReachTheStatusBar)
{
    CWnd bar;
    // The frame is expected to find the bar by its child id and to set its window text, so a plain
    // static control will do as a status bar.
    ASSERT_TRUE(bar.Create(L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), frame, AFX_IDW_STATUS_BAR));
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_EQ(L"Ready", bar.GetWindowText());
    frame->SetMessageText(L"Searching...");
    EXPECT_EQ(L"Searching...", bar.GetWindowText());
    EXPECT_EQ(L"Searching...", frame->GetMessageText());
    bar.DestroyWindow();
}

namespace
{
int g_parentClicks = 0;
int g_buttonClicks = 0;
int g_parentNotifies = 0;
int g_controlNotifies = 0;
const UINT kCustomCode = 0x1234;

class SelfHandlingButton : public CButton
{
    DECLARE_MESSAGE_MAP()
public:
    void OnReflectedClick() { g_buttonClicks++; }
    void OnReflectedNotify(NMHDR* hdr, LRESULT* result)
    {
        // The control answers 77 and the parent 5, so the value that comes back from WM_NOTIFY
        // tells which of them handled it.
        g_controlNotifies++;
        *result = 77;
    }
};

BEGIN_MESSAGE_MAP(SelfHandlingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnReflectedClick)
    ON_NOTIFY_REFLECT(kCustomCode, OnReflectedNotify)
END_MESSAGE_MAP()

class NotifiedParent : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    void OnClicked() { g_parentClicks++; }
    void OnNotified(NMHDR*, LRESULT* result)
    {
        g_parentNotifies++;
        *result = 5;
    }
};

BEGIN_MESSAGE_MAP(NotifiedParent, CWnd)
    ON_BN_CLICKED(10, OnClicked)
    ON_BN_CLICKED(11, OnClicked)
    ON_NOTIFY(kCustomCode, 10, OnNotified)
    ON_NOTIFY(kCustomCode, 11, OnNotified)
END_MESSAGE_MAP()
}

// The parent has handlers for both ids, 10 and 11, so its silence about the first button can only
// come from the control having taken the notification.
TEST(ReflectionTest, ControlHandlesItsOwnReflectedNotification)
{
    g_parentClicks = g_buttonClicks = g_parentNotifies = g_controlNotifies = 0;
    NotifiedParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    SelfHandlingButton own;
    CButton plain;
    ASSERT_TRUE(own.Create(L"own", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 10));
    ASSERT_TRUE(plain.Create(L"plain", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 80, 50), &parent, 11));

    // BM_CLICK makes the button send BN_CLICKED to its parent, which offers it back to the
    // button's object before using its own handler.
    own.SendMessage(BM_CLICK);
    EXPECT_EQ(1, g_buttonClicks);
    EXPECT_EQ(0, g_parentClicks);
    plain.SendMessage(BM_CLICK);
    EXPECT_EQ(1, g_buttonClicks);
    EXPECT_EQ(1, g_parentClicks);

    // Built by hand: hwndFrom names the control to which the notification is reflected.
    NMHDR hdr{own.m_hWnd, 10, kCustomCode};
    EXPECT_EQ(77, parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_EQ(1, g_controlNotifies);
    EXPECT_EQ(0, g_parentNotifies);
    NMHDR plainHdr{plain.m_hWnd, 11, kCustomCode};
    EXPECT_EQ(5, parent.SendMessage(WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&plainHdr)));
    EXPECT_EQ(1, g_parentNotifies);
    parent.DestroyWindow();
    // Destroying the parent destroys its child windows too, and the object must have let go of its
    // handle by then.
    EXPECT_EQ(nullptr, own.m_hWnd);
}

TEST(ReflectionTest, AControlMovedUnderAnotherParentStillHandlesWhatItSendsItsFirstParent)
{
    // A pane window made under the main window and docked later into a frame of its own keeps
    // notifying the main window.
    g_controlNotifies = g_parentNotifies = 0;
    NotifiedParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CWnd dock;
    ASSERT_TRUE(dock.CreateEx(0, nullptr, L"dock", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent.m_hWnd, nullptr));
    SelfHandlingButton own;
    ASSERT_TRUE(own.Create(L"own", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 10));
    ::SetParent(own.m_hWnd, dock.m_hWnd);
    // The button now lies two levels below the window that gets the message, so looking among the
    // direct children alone would not find it.
    NMHDR hdr{own.m_hWnd, 10, kCustomCode};
    EXPECT_EQ(77, parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_EQ(1, g_controlNotifies);

    // A window of another top-level window is not reflected: the parent's own handler runs.
    NotifiedParent other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    // The same header with the same id, sent to a window that does not contain the button. The id
    // matches an entry in the map of this parent, hence the 5.
    EXPECT_EQ(5, other.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&hdr)));
    EXPECT_EQ(1, g_controlNotifies);
    EXPECT_EQ(1, g_parentNotifies);
    other.DestroyWindow();
    parent.DestroyWindow();
}

namespace
{
class CreationWatcher : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    std::vector<UINT> seen;
    bool failCreate = false;
    int OnCreate(LPCREATESTRUCT cs) override
    {
        seen.push_back(WM_CREATE);
        if (failCreate)
            throw CInvalidArgException();
        return CWnd::OnCreate(cs);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted here and not in a handler, because WM_NCCREATE comes before WM_CREATE: seeing it
        // shows that the object is already attached when the very first messages arrive.
        if (message == WM_NCCREATE)
            seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void OnTimer(UINT_PTR id) override
    {
        seen.push_back(WM_TIMER);
        // Stops the timer after one tick, so that seen does not go on growing.
        KillTimer(id);
    }
};

BEGIN_MESSAGE_MAP(CreationWatcher, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()
}

TEST(WndTest, FirstMessagesReachTheObjectAndHandlesMapBack)
{
    CreationWatcher w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_GE(w.seen.size(), 2u);
    EXPECT_EQ(static_cast<UINT>(WM_NCCREATE), w.seen[0]);
    EXPECT_EQ(static_cast<UINT>(WM_CREATE), w.seen[1]);
    EXPECT_EQ(&w, CWnd::FromHandlePermanent(w.m_hWnd));
    EXPECT_EQ(&w, CWnd::FromHandle(w.m_hWnd));

    w.SetTimer(7, 10);
    // WM_TIMER is delivered through the message queue, so the test has to wait for it instead of
    // checking at once.
    qvtest::WaitUntil([&] { return w.seen.back() == WM_TIMER; }, 1000, true, 10);
    EXPECT_EQ(static_cast<UINT>(WM_TIMER), w.seen.back());

    // Kept apart, because the object's own handle is null after the destruction and the lookup
    // below needs the old one.
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(nullptr, w.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

TEST(WndTest, HandlerExceptionFailsCreationAndIsReported)
{
    qvtest::AnsweringApp app;
    CreationWatcher w;
    // The exception thrown in OnCreate has to stop inside the framework: creation fails, the
    // object is left without a handle, and the user is told exactly once.
    w.failCreate = true;
    EXPECT_FALSE(w.CreateEx(0, nullptr, L"w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(nullptr, w.m_hWnd);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"An invalid argument was encountered.", app.prompts[0]);
}

namespace
{
// Windows picks the number at run time, so it is held in a variable and cannot be a constant.
UINT g_registered = ::RegisterWindowMessageW(L"QuilvernTestMessage");

class RegisteredListener : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    // The sum shows that both parameters arrive: 40 and 2 must come back as 42.
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
};

BEGIN_MESSAGE_MAP(RegisteredListener, CWnd)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
END_MESSAGE_MAP()
}

TEST(WndTest, RegisteredMessageReachesItsHandler)
{
    RegisteredListener w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"w", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_EQ(42, w.SendMessage(g_registered, 40, 2));
    w.DestroyWindow();
}

TEST(WndTest, SubclassedControlIsRoutedThroughItsObject)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"p", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    // Made by a plain Windows call, so no object belongs to it yet. For a child window the menu
    // argument carries the control id, here 5.
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"abc", WS_CHILD, 0, 0, 100, 20, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(5), nullptr, nullptr);
    CEdit wrapper;
    ASSERT_TRUE(wrapper.SubclassDlgItem(5, &parent));
    EXPECT_EQ(&wrapper, CWnd::FromHandlePermanent(edit));
    EXPECT_EQ(L"abc", wrapper.GetWindowText());
    wrapper.SetWindowText(L"xyz"); // still the edit's own procedure behind ours
    EXPECT_EQ(L"xyz", parent.GetDlgItem(5)->GetWindowText());
    // Unsubclassing gives the handle back and leaves the window alive. It goes with its parent,
    // while the wrapper no longer owns anything.
    EXPECT_EQ(edit, wrapper.UnsubclassWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit));
    parent.DestroyWindow();
}

namespace
{
class TallItemsList : public CListBox
{
public:
    int drawn = 0;
    // An unusual height, so that a default one cannot be mistaken for it.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override { mis->itemHeight = 31; }
    void DrawItem(LPDRAWITEMSTRUCT) override { drawn++; }
};
}

TEST(ReflectionTest, OwnerDrawListGetsItsMeasureAndDrawBack)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr));
    TallItemsList list;
    // A list of fixed-height items asks its parent for the height while it is being created. The
    // object must therefore be attached by then, or the reflected WM_MEASUREITEM would have no one
    // to go to.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 200, 200), &parent, 12));
    list.AddString(L"a");
    EXPECT_EQ(31, list.GetItemHeight(0));
    // Paints at once instead of waiting for the message loop. The parent is made visible because a
    // hidden window would not be painted.
    list.UpdateWindow();
    EXPECT_GT(list.drawn, 0);
    parent.DestroyWindow();
}

namespace
{
// A grandchild of the frame that notes the system changes it hears of.
class SettingsListener : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    std::vector<UINT> settings;
    int colourChanges = 0;
    void OnSettingChange(UINT uFlags, LPCTSTR) override { settings.push_back(uFlags); }
    void OnSysColorChange() override { ++colourChanges; }
};

BEGIN_MESSAGE_MAP(SettingsListener, CWnd)
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()
}

// Windows sends these messages to top-level windows, so the windows inside depend on the frame to
// pass them on. The listener is a child of the view, which takes the message two levels down, and
// it must hear each change exactly once.
TEST_F(CommandRoutingTest, ATopLevelFramePassesSystemChangesToTheWindowsInside)
{
    SettingsListener listener;
    ASSERT_TRUE(listener.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 5, 5), &view, 2));
    frame->SendMessage(WM_SETTINGCHANGE, SPI_SETWHEELSCROLLLINES, 0);
    frame->SendMessage(WM_SYSCOLORCHANGE);
    EXPECT_EQ(std::vector<UINT>({SPI_SETWHEELSCROLLLINES}), listener.settings);
    EXPECT_EQ(1, listener.colourChanges);
    listener.DestroyWindow();
}

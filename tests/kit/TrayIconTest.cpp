// The tray icon: what it asks of the shell, and what its owner hears.
#include "KitTestSupport.h"

#include "kit/KitMessages.h"
#include "kit/TrayIcon.h"

#include "framework/win/WndMsgMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A recorder takes the place of the shell's notify call, so each request the tray icon makes lands
// as one entry in a static list that the tests read back. The tests drive the icon through create,
// show, change, hide and remove, and compare the last or only entry with what they expect. In the
// other direction they send mouse messages to the icon's notify window and look at what the owner
// window collected. The fixture empties the list and sets the recorder before a test, and takes
// the icon out before it resets the hook.
struct ShellCall
{
    DWORD message;
    UINT id;
    HWND hWnd;
    HICON icon;
    CString tip;
    UINT callback;
};

std::vector<ShellCall>& Calls()
{
    static std::vector<ShellCall> calls;
    return calls;
}

// Copies the values out, since the structure is only lent for the call; the values stand in the
// field order of ShellCall. TRUE tells the icon that the shell accepted the request.
BOOL RecordShellCall(DWORD dwMessage, NOTIFYICONDATAW* pData)
{
    Calls().push_back({dwMessage, pData->uID, pData->hWnd, pData->hIcon, pData->szTip, pData->uCallbackMessage});
    return TRUE;
}

// The owner of the icon: it answers left-button releases and nothing else.
class CTrayOwner : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    std::vector<std::pair<WPARAM, LPARAM>> notifications;
    std::vector<UINT> commands;

protected:
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam)
    {
        notifications.emplace_back(wParam, lParam);
        // A nonzero answer means the owner dealt with the message. The 0 for a double click is
        // what lets the default command follow.
        return lParam == WM_LBUTTONUP ? 1 : 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

BEGIN_MESSAGE_MAP(CTrayOwner, CWnd)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
END_MESSAGE_MAP()

class TrayIconTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Calls().clear();
        XTPSetShellNotifyIcon(&RecordShellCall);
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override
    {
        // The icon goes while the recorder is still set, so a last delete request ends up in the
        // list and not at the real shell.
        tray.RemoveIcon();
        owner.DestroyWindow();
        XTPSetShellNotifyIcon(nullptr);
    }
    // LoadIconW gives a shared system icon that must not be destroyed, and the tray icon destroys
    // the pictures it is given, so each one has to be a copy.
    static HICON NewIcon() { return ::CopyIcon(::LoadIconW(nullptr, IDI_APPLICATION)); }

    CTrayOwner owner;
    CXTTrayIcon tray;
};
}

TEST_F(TrayIconTest, StaysOutOfTheTrayUntilShownAndSaysWhoItIs)
{
    ASSERT_TRUE(tray.Create(L"Kit Shell", &owner, 0, 0, 4242, 7));
    ASSERT_TRUE(tray.SetIcon(NewIcon()));
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(tray.IsShowing());
    EXPECT_EQ(7u, tray.GetNotifyID());
    EXPECT_NE(nullptr, tray.GetNotifyWnd());
    EXPECT_EQ(owner.m_hWnd, tray.GetOwnerWnd());

    ASSERT_TRUE(tray.ShowIcon());
    ASSERT_EQ(1u, Calls().size());
    // This refers into the vector, so it is used up before HideIcon adds an entry that could move
    // the storage.
    const ShellCall& add = Calls()[0];
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), add.message);
    EXPECT_EQ(7u, add.id);
    EXPECT_EQ(tray.GetNotifyWnd(), add.hWnd);
    EXPECT_EQ(tray.GetIcon(), add.icon);
    EXPECT_EQ(L"Kit Shell", add.tip);
    EXPECT_EQ(WM_TRAY_NOTIFY, add.callback);
    EXPECT_TRUE(tray.ShowIcon()); // already there: nothing more
    EXPECT_EQ(1u, Calls().size());

    EXPECT_TRUE(tray.HideIcon());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), Calls().back().message);
    EXPECT_FALSE(tray.IsShowing());
}

TEST_F(TrayIconTest, TipsAreCutAndANewPictureReplacesTheOldOne)
{
    // 300 characters go in and 126 come out, which with the terminator fits the 128 places of
    // szTip.
    ASSERT_TRUE(tray.Create(CString(L'x', 300), &owner, 0));
    EXPECT_EQ(CXTTrayIcon::kMaxTipLength, tray.GetTooltipText().GetLength());
    HICON first = NewIcon();
    tray.SetIcon(first);
    tray.ShowIcon();
    EXPECT_EQ(126, Calls().back().tip.GetLength());

    tray.SetTooltipText(L"New version (5.9) available");
    EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), Calls().back().message);
    EXPECT_EQ(L"New version (5.9) available", Calls().back().tip);

    HICON second = NewIcon();
    tray.SetIcon(second);
    EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), Calls().back().message);
    EXPECT_EQ(second, Calls().back().icon);
    EXPECT_EQ(second, tray.GetIcon());
    // The first picture was the icon's: it is gone.
    ICONINFO info{};
    // GetIconInfo fails on a destroyed icon and makes no bitmaps, so nothing needs deleting here,
    // unlike after the successful call below.
    EXPECT_FALSE(::GetIconInfo(first, &info));
    // The same picture again goes back to the tray, and stays the icon's.
    Calls().clear();
    // Replacing destroys the old picture; with the same handle that would destroy the one still in
    // use.
    tray.SetIcon(second);
    ASSERT_EQ(1u, Calls().size());
    EXPECT_EQ(static_cast<DWORD>(NIM_MODIFY), Calls()[0].message);
    EXPECT_EQ(second, Calls()[0].icon);
    EXPECT_TRUE(::GetIconInfo(second, &info));
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

TEST_F(TrayIconTest, TheOwnerHearsTheMouseAndADoubleClickSendsTheDefaultCommand)
{
    ASSERT_TRUE(tray.Create(L"Kit Shell", &owner, 0, 0, 4242, 3));
    tray.ShowIcon();
    // The shell calls back with the id and the mouse message.
    ::SendMessageW(tray.GetNotifyWnd(), WM_TRAY_NOTIFY, 3, WM_LBUTTONUP);
    ::SendMessageW(tray.GetNotifyWnd(), WM_TRAY_NOTIFY, 3, WM_LBUTTONDBLCLK);
    // Lets posted messages arrive before the owner's records are read.
    kittest::Pump();
    ASSERT_EQ(2u, owner.notifications.size());
    EXPECT_EQ(3u, owner.notifications[0].first);
    EXPECT_EQ(static_cast<LPARAM>(WM_LBUTTONUP), owner.notifications[0].second);
    // The double click was not answered: the default command follows.
    EXPECT_EQ(std::vector<UINT>{4242}, owner.commands);
}

TEST_F(TrayIconTest, ANewTaskbarGetsAShownIconBackAndRemovingTakesItOut)
{
    ASSERT_TRUE(tray.Create(L"Kit Shell", &owner, 0));
    // Registering the same text gives the same number throughout the session, so this is the
    // message the taskbar sends out when it is created.
    const UINT taskbarCreated = ::RegisterWindowMessageW(L"TaskbarCreated");
    ::SendMessageW(tray.GetNotifyWnd(), taskbarCreated, 0, 0);
    EXPECT_TRUE(Calls().empty()); // hidden: nothing to add

    tray.ShowIcon();
    Calls().clear();
    ::SendMessageW(tray.GetNotifyWnd(), taskbarCreated, 0, 0);
    ASSERT_EQ(1u, Calls().size());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), Calls()[0].message);
    EXPECT_TRUE(tray.IsShowing());

    // Kept from before the removal, so that the old handle can be tested afterwards.
    HWND window = tray.GetNotifyWnd();
    EXPECT_TRUE(tray.RemoveIcon());
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), Calls().back().message);
    EXPECT_FALSE(::IsWindow(window));
    // Unlike HideIcon, RemoveIcon also ends the notify window, and showing fails from then on.
    EXPECT_FALSE(tray.ShowIcon());
}

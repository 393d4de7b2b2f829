// The main frame's tray icon: made hidden with the picture "TrayIcon" chooses, shown only
// with "ShowTrayIcon"; the shell's calls are recorded instead of made.
#include "AppTestSupport.h"

#include "app/FrameThemes.h"
#include "framework/res/FrameworkRes.h"
#include "kit/KitMessages.h"
#include "kit/WindowPos.h"
#include "res/resource.h"

#include <vector>

namespace apptest
{
namespace
{
// Tests the main frame's tray icon: its state after creation, the settings it follows, minimising,
// tray clicks and the tray menu. The fixture swaps the shell's notify function for a recorder, and
// the tests compare its list of message codes. Recreate builds a new frame, so that settings
// written just before it are in force at creation. Icons are compared by their pixels, because
// separate loads of one picture give different handles.
std::vector<DWORD> g_shellCalls;

BOOL RecordShellCall(DWORD dwMessage, NOTIFYICONDATAW*)
{
    g_shellCalls.push_back(dwMessage);
    return TRUE;
}

// The colours of an icon's 16-pixel picture.
std::vector<DWORD> Pixels(HICON icon)
{
    std::vector<DWORD> pixels(16 * 16);
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return {};
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(header.bmiHeader);
    header.bmiHeader.biWidth = 16;
    // Negative for rows from the top down. At 32 bits a row of 16 takes 64 bytes, so 256 DWORDs
    // hold the picture without padding.
    header.bmiHeader.biHeight = -16;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    // GetIconInfo made copies of both bitmaps; they belong to the caller and are deleted below.
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, info.hbmColor, 0, 16, pixels.data(), &header, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return pixels;
}

std::vector<DWORD> PixelsOfResource(UINT id)
{
    // Loaded without LR_SHARED, so the icon must be destroyed here once its pixels are copied.
    HICON icon = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0));
    std::vector<DWORD> pixels = Pixels(icon);
    if (icon)
        ::DestroyIcon(icon);
    return pixels;
}
}

class MainFrameTrayTest : public ShellTest
{
protected:
    MainFrameTrayTest()
    {
        g_shellCalls.clear();
        XTPSetShellNotifyIcon(&RecordShellCall);
    }
    ~MainFrameTrayTest() override
    {
        // Removed while the recorder is still in place, so that a call made here does not reach
        // the real shell.
        if (Frame())
            Frame()->GetTrayIcon().RemoveIcon();
        XTPSetShellNotifyIcon(nullptr);
    }
    void Recreate()
    {
        CMainFrame* frame = Frame();
        frame->GetTrayIcon().RemoveIcon();
        // Cleared before the destroy, so that the old frame does not end as the program's main
        // window.
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        // Emptied once the old frame is gone: what follows is the new frame's creation alone.
        g_shellCalls.clear();
        ASSERT_TRUE(app.CreateMainFrame(dir / L"CommandBars"));
    }
};

TEST_F(MainFrameTrayTest, TheTrayIconIsHiddenUnlessAskedFor)
{
    Recreate();
    CMyTrayIcon& tray = Frame()->GetTrayIcon();
    EXPECT_FALSE(tray.IsShowing());
    EXPECT_TRUE(g_shellCalls.empty());
    // A hidden icon is already complete, so ShowIcon is enough to show it later.
    EXPECT_EQ(CString(L"Quilvern"), tray.GetTooltipText());
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_SHOW), tray.GetDefaultCommand());
    EXPECT_EQ(Frame()->m_hWnd, tray.GetOwnerWnd());
    EXPECT_EQ(PixelsOfResource(IDR_MAINFRAME), Pixels(tray.GetIcon()));

    SetSetting(L"ShowTrayIcon", 1);
    Recreate();
    EXPECT_TRUE(Frame()->GetTrayIcon().IsShowing());
    // Exactly one call: a second add or a later change would fail here.
    EXPECT_EQ(std::vector<DWORD>{NIM_ADD}, g_shellCalls);
}

TEST_F(MainFrameTrayTest, TrayIconSettingChoosesThePicture)
{
    SetSetting(L"TrayIcon", 3);
    Recreate();
    EXPECT_EQ(PixelsOfResource(189), Pixels(Frame()->GetTrayIcon().GetIcon()));
    // Shows that the two pictures differ, without which the check above would prove nothing.
    EXPECT_NE(PixelsOfResource(IDR_MAINFRAME), Pixels(Frame()->GetTrayIcon().GetIcon()));
    // A number that names no picture gives the program's own.
    SetSetting(L"TrayIcon", 99);
    Recreate();
    EXPECT_EQ(PixelsOfResource(IDR_MAINFRAME), Pixels(Frame()->GetTrayIcon().GetIcon()));
}

TEST_F(MainFrameTrayTest, MinimisingHidesInTrayModeAndTheTrayClickBringsTheWindowBackMaximised)
{
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(frame->IsZoomed());
    // Written with no Recreate: it must work on a frame that already exists.
    SetSetting(L"HideOnMinimize", 1);

    // Without a shown tray icon the window only minimises.
    frame->ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsIconic());
    frame->ShowWindow(SW_RESTORE);
    ASSERT_TRUE(frame->IsZoomed());

    frame->GetTrayIcon().ShowIcon();
    frame->ShowWindow(SW_MINIMIZE);
    EXPECT_FALSE(frame->IsWindowVisible());
    // wParam is the icon's number, 0 for the frame's own, and lParam the mouse message; the answer
    // is 1 when the frame acted on it.
    EXPECT_EQ(1, frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONUP));
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(frame->IsIconic());
    EXPECT_TRUE(frame->IsZoomed());
    // Other clicks and the other icon are not the frame's.
    EXPECT_EQ(0, frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_LBUTTONDBLCLK));
    EXPECT_EQ(0, frame->SendMessage(WM_TRAY_NOTIFY, 1, WM_RBUTTONUP));
}

TEST_F(MainFrameTrayTest, TrayMenuShowsItsFirstItemAsDefaultAndRunsTheChoice)
{
    CMainFrame* frame = Frame();
    frame->GetTrayIcon().ShowIcon();
    std::vector<UINT> items;
    UINT defaultItem = 0;
    // Stands in for the user's choice: it reads the popup while it is open and returns the command
    // to run.
    frame->m_menuChooser = [&](CMenu* popup) {
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i)
            items.push_back(popup->GetMenuItemID(i));
        defaultItem = ::GetMenuDefaultItem(popup->GetSafeHmenu(), FALSE, 0);
        return static_cast<UINT>(ID_TRAY_SHOW);
    };
    // Hidden before the click, so being visible at the end proves that the chosen command ran.
    ASSERT_FALSE(frame->IsWindowVisible());
    EXPECT_EQ(1, frame->SendMessage(WM_TRAY_NOTIFY, 0, WM_RBUTTONUP));
    // The chooser refers to this test's locals and must not outlive them.
    frame->m_menuChooser = nullptr;
    // The zeros are the four separators, whose item ID is 0.
    const std::vector<UINT> expected = {ID_TRAY_SHOW,     0, ID_FILE_NEW,       ID_FILE_OPEN,     ID_FILE_CLOSE,
                                        ID_FILE_CLOSE_ALL, ID_FILE_RELOAD, 0, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                                        ID_FILE_SAVE_ALL, 0, ID_TOOLS_OPTIONS, 0, ID_APP_EXIT};
    EXPECT_EQ(expected, items);
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_SHOW), defaultItem);
    EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(MainFrameTrayTest, FirstShowUsesTheSavedPlacementAndAMinimisedStartGoesToTheTray)
{
    // Saved maximised: a normal start shows it maximised; a start command other than
    // SW_SHOWNORMAL wins.
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    CXTWindowPos saved;
    ASSERT_TRUE(saved.SaveWindowPos(Frame()));
    Recreate();
    EXPECT_TRUE(Frame()->ShowWithSavedPlacement(SW_SHOWNORMAL));
    EXPECT_TRUE(Frame()->IsZoomed());

    // Hiding also needs a shown tray icon, so this start only minimises.
    SetSetting(L"HideOnMinimize", 1);
    Recreate();
    Frame()->ShowWithSavedPlacement(SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_TRUE(Frame()->IsIconic());

    SetSetting(L"ShowTrayIcon", 1);
    Recreate();
    Frame()->ShowWithSavedPlacement(SW_SHOWMINIMIZED);
    EXPECT_FALSE(Frame()->IsWindowVisible());
}
}

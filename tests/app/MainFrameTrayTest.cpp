// The main frame's tray icon: made hidden with the picture "TrayIcon" chooses, shown only
// with "ShowTrayIcon"; the shell's calls are recorded instead of made.
#include "AppTestSupport.h"

#include "app/FrameThemes.h"
#include "res/resource.h"

#include <vector>

namespace apptest
{
namespace
{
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
    header.bmiHeader.biHeight = -16;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, info.hbmColor, 0, 16, pixels.data(), &header, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return pixels;
}

std::vector<DWORD> PixelsOfResource(UINT id)
{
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
        if (Frame())
            Frame()->GetTrayIcon().RemoveIcon();
        XTPSetShellNotifyIcon(nullptr);
    }
    void Recreate()
    {
        CMainFrame* frame = Frame();
        frame->GetTrayIcon().RemoveIcon();
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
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
    EXPECT_EQ(CString(L"Quilvern"), tray.GetTooltipText());
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_SHOW), tray.GetDefaultCommand());
    EXPECT_EQ(Frame()->m_hWnd, tray.GetOwnerWnd());
    EXPECT_EQ(PixelsOfResource(IDR_MAINFRAME), Pixels(tray.GetIcon()));

    SetSetting(L"ShowTrayIcon", 1);
    Recreate();
    EXPECT_TRUE(Frame()->GetTrayIcon().IsShowing());
    EXPECT_EQ(std::vector<DWORD>{NIM_ADD}, g_shellCalls);
}

TEST_F(MainFrameTrayTest, TrayIconSettingChoosesThePicture)
{
    SetSetting(L"TrayIcon", 3);
    Recreate();
    EXPECT_EQ(PixelsOfResource(189), Pixels(Frame()->GetTrayIcon().GetIcon()));
    EXPECT_NE(PixelsOfResource(IDR_MAINFRAME), Pixels(Frame()->GetTrayIcon().GetIcon()));
    // A number that names no picture gives the program's own.
    SetSetting(L"TrayIcon", 99);
    Recreate();
    EXPECT_EQ(PixelsOfResource(IDR_MAINFRAME), Pixels(Frame()->GetTrayIcon().GetIcon()));
}
}

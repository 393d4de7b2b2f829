/*
 * Sets up the shell's main window for a test and plays the mouse to it. The application, template,
 * frame and document are made in that order, and a closing idle pass brings panes and tabs up to
 * date before the test body runs. What the shell did is then read from its shared event log, which
 * is emptied before and after each test.
 */
#include "PanesTestSupport.h"

#include "framework/res/FrameworkRes.h"

namespace kittest
{
void MainShellTest::SetUp()
{
    kitshell::Events().clear();
    app = std::make_unique<KitTestApp>();
    KitShellAddMainTemplate(*app);
    MakeFrame();
    NewDocument();
    Idle();
}

void MainShellTest::TearDown()
{
    DestroyFrame();
    app.reset();
    kitshell::Events().clear();
}

// No document is opened here, so a test that makes the frame again has to call NewDocument itself
// if it needs one.
void MainShellTest::MakeFrame()
{
    frame = KitShellCreateMainFrame(*app, app->StateFile());
    ASSERT_NE(nullptr, frame);
    frame->MoveWindow(0, 0, 1000, 700);
    frame->ShowWindow(SW_SHOW);
    Pump();
    frame->RecalcLayout();
}

void MainShellTest::DestroyFrame()
{
    if (frame)
        ShellDestroyMainFrame(*app, frame);
    frame = nullptr;
}

CKitShellChildFrame* MainShellTest::NewDocument()
{
    app->OnFileNew();
    Pump();
    return dynamic_cast<CKitShellChildFrame*>(frame->MDIGetActive());
}

CXTPDockingPaneTabbedContainer* MainShellTest::GroupOf(int nPaneId) const
{
    CXTPDockingPane* pane = Panes().FindPane(nPaneId);
    return pane ? pane->GetParentContainer() : nullptr;
}

void MainShellTest::Idle()
{
    Pump();
    IdleUpdate(frame);
}

BOOL MainShellTest::Logged(LPCWSTR lpszLine) const
{
    for (const CString& line : kitshell::Events())
        if (line == lpszLine)
            return TRUE;
    return FALSE;
}

int MainShellTest::CountLogged(LPCWSTR lpszPrefix) const
{
    int count = 0;
    for (const CString& line : kitshell::Events())
        if (line.Find(lpszPrefix) == 0)
            ++count;
    return count;
}

CPoint ToClient(HWND hWnd, CPoint screen)
{
    ::ScreenToClient(hWnd, &screen);
    return screen;
}

CPoint ToScreen(HWND hWnd, CPoint client)
{
    ::ClientToScreen(hWnd, &client);
    return client;
}

// The coordinates are packed as signed 16-bit values, so points outside the client area survive:
// (-5, 10) becomes 0x000AFFFB.
void PostMouse(HWND hWnd, UINT message, CPoint point, WPARAM keys)
{
    ::PostMessageW(hWnd, message, keys, MAKELPARAM(static_cast<short>(point.x), static_cast<short>(point.y)));
}

// The whole drag is queued before anything is dispatched, so a modal loop started by the button
// press finds the moves and the release waiting. From (10, 10) to (50, 30) the halfway move is at
// (30, 20).
void Drag(HWND hWnd, CPoint from, CPoint to)
{
    PostMouse(hWnd, WM_LBUTTONDOWN, from, MK_LBUTTON);
    PostMouse(hWnd, WM_MOUSEMOVE, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), MK_LBUTTON);
    PostMouse(hWnd, WM_MOUSEMOVE, to, MK_LBUTTON);
    PostMouse(hWnd, WM_LBUTTONUP, to);
    Pump();
}

std::vector<DWORD> IconPixels(HICON hIcon)
{
    std::vector<DWORD> pixels;
    ICONINFO info{};
    if (!hIcon || !::GetIconInfo(hIcon, &info))
        return pixels;
    // GetIconInfo creates both bitmaps for the caller to delete, so they go into handles before
    // the next early return.
    CGdiHandle color(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    if (!info.hbmColor || !::GetObjectW(info.hbmColor, sizeof(bm), &bm))
        return pixels;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for rows from the top down, so pixel (x, y) is at y * width + x.
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = ::GetDC(nullptr);
    ::GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &bi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, dc);
    return pixels;
}
}

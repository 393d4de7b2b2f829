// The scroll-bar thumb painter: a thumb that only moved or changed its size is drawn pixel
// for pixel as the system draws the bar, and anything else is left to the system.
#include "kit/ScrollThumbPainter.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <uxtheme.h>

#include <vector>

namespace
{
LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// A shown window with both scroll bars, away from the cursor's corner of the screen.
class ScrollThumbPainterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QvThumbPainterTest";
        ::RegisterClassW(&wc);
        hWnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 300, 200,
                                 320, 260, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, hWnd);
        ::SetCursorPos(5, 5);
        ::UpdateWindow(hWnd);
    }
    void TearDown() override { ::DestroyWindow(hWnd); }

    static LONG Object(int bar) { return bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL; }
    SCROLLBARINFO Info(int bar) const
    {
        SCROLLBARINFO info{};
        info.cbSize = sizeof(info);
        ::GetScrollBarInfo(hWnd, Object(bar), &info);
        return info;
    }
    void Set(int bar, int pos, int page, BOOL redraw) const
    {
        SCROLLINFO info{sizeof(info), SIF_ALL, 0, 999, static_cast<UINT>(page), pos, 0};
        ::SetScrollInfo(hWnd, bar, &info, redraw);
    }
    // Moves the thumb to pos without the system drawing it, and has the painter draw it.
    bool PaintMove(CScrollThumbPainter& painter, int bar, int pos, int page) const
    {
        const SCROLLBARINFO before = Info(bar);
        Set(bar, pos, page, FALSE);
        return painter.PaintMovedThumb(hWnd, bar, before, Info(bar));
    }

    HWND hWnd = nullptr;
};
}

TEST_F(ScrollThumbPainterTest, DrawsAMovedThumbAsTheSystemDrawsTheBar)
{
    CScrollThumbPainter painter;
    // Both bars; a thumb at each end, one line in, and in the middle; a thumb too short for
    // its gripper and a long one; each from a thumb elsewhere of the same or another size.
    // The painter keeps what it drew of a bar: the window then changes size, and its bars.
    for (int height : {260, 190})
    {
        ::SetWindowPos(hWnd, nullptr, 0, 0, height + 60, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        for (int bar : {SB_VERT, SB_HORZ})
            for (int page : {5, 400})
                for (int pos : {0, 1, 300, 999 - page, 1000 - page})
                    for (int pageBefore : {page, 600 - page})
                    {
                        Set(bar, pos, page, TRUE);
                        const std::vector<DWORD> system = qvtest::ScrollBarPixels(hWnd, Object(bar));
                        Set(bar, (pos + 500) % (1000 - pageBefore), pageBefore, TRUE);
                        ASSERT_TRUE(PaintMove(painter, bar, pos, page))
                            << "height " << height << " bar " << bar << " page " << page << " pos " << pos
                            << " from page " << pageBefore;
                        EXPECT_TRUE(system == qvtest::ScrollBarPixels(hWnd, Object(bar)))
                            << "height " << height << " bar " << bar << " page " << page << " pos " << pos
                            << " from page " << pageBefore;
                    }
    }
}

TEST_F(ScrollThumbPainterTest, LeavesEverythingButAnIdleMovedThumbToTheSystem)
{
    CScrollThumbPainter painter;
    Set(SB_VERT, 100, 50, TRUE);

    // The mouse over the bar shows it hot.
    const RECT bar = Info(SB_VERT).rcScrollBar;
    ::SetCursorPos((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    EXPECT_FALSE(PaintMove(painter, SB_VERT, 300, 50));
    ::SetCursorPos(5, 5);
    EXPECT_TRUE(PaintMove(painter, SB_VERT, 400, 50));

    // A bar that cannot scroll, shown greyed.
    SCROLLINFO info{sizeof(info), SIF_ALL | SIF_DISABLENOSCROLL, 0, 10, 50, 0, 0};
    ::SetScrollInfo(hWnd, SB_HORZ, &info, TRUE);
    EXPECT_FALSE(PaintMove(painter, SB_HORZ, 0, 50));

    // A program whose frames are drawn without visual styles draws its bars plainly.
    const DWORD properties = ::GetThemeAppProperties();
    ::SetThemeAppProperties(properties & ~STAP_ALLOW_NONCLIENT);
    EXPECT_FALSE(PaintMove(painter, SB_VERT, 200, 50));
    ::SetThemeAppProperties(properties);
    EXPECT_TRUE(PaintMove(painter, SB_VERT, 300, 50));
}

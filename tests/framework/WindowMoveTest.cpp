// Moves that change nothing are skipped for child windows, every other move is made; an MDI
// frame's resize places its client once, beside the bars, never first over the whole frame.
#include "ShellParts.h"
#include "ShellRes.h"
#include "WindowTestSupport.h"

#include "framework/win/WindowPos.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Counts the moves a window is told of (WM_WINDOWPOSCHANGING reaches it for every
// SetWindowPos that Windows makes, changed or not) and keeps the sizes it was given.
struct SMoveLog
{
    int moves = 0;
    // A size is recorded only when SWP_NOSIZE is clear, so a pure change of place raises moves but
    // adds nothing here.
    std::vector<SIZE> sizes;
};
// The window procedure has no object to belong to, so it finds its log and the replaced procedure
// in these two globals. Two live watches would overwrite each other's values, so one must end
// before the next begins.
SMoveLog* g_log = nullptr;
WNDPROC g_oldProc = nullptr;

// Notes the two position messages and hands every message on to the replaced procedure, so the
// watched window behaves as it did before.
LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_log && message == WM_WINDOWPOSCHANGING)
        ++g_log->moves;
    if (g_log && message == WM_WINDOWPOSCHANGED)
    {
        // WM_WINDOWPOSCHANGED comes after the change, so cx and cy are the size the window really
        // got, not one merely asked for.
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOSIZE))
            g_log->sizes.push_back(SIZE{pos->cx, pos->cy});
    }
    // The stored value may be a handle rather than a plain function address, so it has to go
    // through CallWindowProcW.
    return ::CallWindowProcW(g_oldProc, hWnd, message, wParam, lParam);
}

// Watches one window's moves for the lifetime of the object.
class CMoveWatch
{
public:
    explicit CMoveWatch(HWND hWnd) : m_hWnd(hWnd)
    {
        g_log = &log;
        g_oldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    }
    // Puts the old procedure back before the log goes away. The window must still exist here,
    // which is why the tests end the watch before they destroy the window.
    ~CMoveWatch()
    {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldProc));
        g_log = nullptr;
    }
    // A copy would restore the procedure a second time, and g_log would still point at the first
    // object's log.
    CMoveWatch(const CMoveWatch&) = delete;
    CMoveWatch& operator=(const CMoveWatch&) = delete;
    SMoveLog log;

private:
    HWND m_hWnd;
};

// Gives each test a popup parent that is never shown and a child at (10, 20) sized 100 by 50,
// which is the rectangle an unchanged move has to repeat.
class WindowPosTest : public testing::Test
{
protected:
    void SetUp() override
    {
        parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, parent, nullptr,
                                  nullptr, nullptr);
        ASSERT_TRUE(parent && child);
    }
    // Destroying the parent destroys the child with it.
    void TearDown() override { ::DestroyWindow(parent); }
    HWND parent = nullptr;
    HWND child = nullptr;
};
}

TEST_F(WindowPosTest, OnlyChildMovesThatChangeNothingAreSkipped)
{
    struct SCase
    {
        const char* name;
        BOOL hiddenFirst;
        // Ignored by Windows when the flags hold SWP_NOZORDER; only the z-order case leaves that
        // flag out.
        HWND after;
        int x, y, cx, cy;
        UINT flags;
        int expectedMoves;
        RECT expectedRect; // in the parent's client
        BOOL expectedVisible;
    };
    const UINT plain = SWP_NOZORDER | SWP_NOACTIVATE;
    const SCase cases[] = {
        {"same rectangle", FALSE, nullptr, 10, 20, 100, 50, plain, 0, {10, 20, 110, 70}, TRUE},
        {"same place, size ignored", FALSE, nullptr, 10, 20, 7, 7, plain | SWP_NOSIZE, 0, {10, 20, 110, 70}, TRUE},
        {"shown again", FALSE, nullptr, 10, 20, 100, 50, plain | SWP_SHOWWINDOW, 0, {10, 20, 110, 70}, TRUE},
        {"moved", FALSE, nullptr, 11, 20, 100, 50, plain, 1, {11, 20, 111, 70}, TRUE},
        {"sized", FALSE, nullptr, 10, 20, 100, 51, plain, 1, {10, 20, 110, 71}, TRUE},
        {"z-order", FALSE, HWND_BOTTOM, 10, 20, 100, 50, SWP_NOACTIVATE, 1, {10, 20, 110, 70}, TRUE},
        {"frame changed", FALSE, nullptr, 10, 20, 100, 50, plain | SWP_FRAMECHANGED, 1, {10, 20, 110, 70}, TRUE},
        {"hidden", FALSE, nullptr, 10, 20, 100, 50, plain | SWP_HIDEWINDOW, 1, {10, 20, 110, 70}, FALSE},
        {"a hidden one shown", TRUE, nullptr, 10, 20, 100, 50, plain | SWP_SHOWWINDOW, 1, {10, 20, 110, 70}, TRUE},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SetWindowPos(child, nullptr, 10, 20, 100, 50,
                       plain | (c.hiddenFirst ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
        // The watch starts after the child is put back to its starting state, so that call is not
        // counted.
        CMoveWatch watch(child);
        EXPECT_TRUE(AfxSetWindowPos(child, c.after, c.x, c.y, c.cx, c.cy, c.flags));
        EXPECT_EQ(c.expectedMoves, watch.log.moves);
        // The rectangle arrives in screen coordinates and is mapped to the parent as two points.
        // The "moved" case, x 11 and width 100, then reads left 11 and right 111.
        RECT rect{};
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(c.expectedRect.left, rect.left);
        EXPECT_EQ(c.expectedRect.top, rect.top);
        EXPECT_EQ(c.expectedRect.right, rect.right);
        EXPECT_EQ(c.expectedRect.bottom, rect.bottom);
        // The style bit is read because IsWindowVisible also asks the parents, and this parent is
        // hidden, so it would be false in every case.
        EXPECT_EQ(c.expectedVisible, (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0);
    }
}

TEST_F(WindowPosTest, MoveWindowSkipsOnlyTheUnchangedMoveOfAChild)
{
    CWnd* wnd = CWnd::FromHandle(child);
    {
        CMoveWatch watch(child);
        wnd->MoveWindow(10, 20, 100, 50);
        EXPECT_EQ(0, watch.log.moves);
        wnd->MoveWindow(0, 0, 100, 50);
        // The count runs on from the zero above, so 1 means that only the second call reached the
        // window.
        EXPECT_EQ(1, watch.log.moves);
    }
    // A top-level window's move is always made: it may be what activates or raises it.
    CMoveWatch watch(parent);
    EXPECT_TRUE(AfxMoveWindow(parent, 0, 0, 300, 200));
    EXPECT_EQ(1, watch.log.moves);
}

namespace
{
// A main frame whose bar takes the top 30 pixels of its client.
class CBarFrame : public CShellMainFrame
{
public:
    void RepositionBars(CRect& rcClient) override { rcClient.top += 30; }
};
}

TEST(MdiFrameLayout, AResizePlacesTheClientOnceBesideTheBars)
{
    qvtest::AnsweringApp app;
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_SHELL_MAIN));
    app.m_pMainWnd = frame;
    // The first size and the pumping settle the layout before the watch starts; the later change
    // to 600 by 450 is then the only resize recorded.
    frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    qvtest::PumpPending();
    {
        CMoveWatch watch(frame->m_hWndMDIClient);
        frame->SetWindowPos(nullptr, 0, 0, 600, 450, SWP_NOZORDER | SWP_NOACTIVATE);
        CRect client;
        frame->GetClientRect(&client);
        // A second entry would mean the client was also placed over the whole frame. The check
        // must stop the test, since sizes[0] is read next.
        ASSERT_EQ(1u, watch.log.sizes.size());
        EXPECT_EQ(client.Width(), watch.log.sizes[0].cx);
        EXPECT_EQ(client.Height() - 30, watch.log.sizes[0].cy);
    }
    ShellDestroyMainFrame(app, frame);
}

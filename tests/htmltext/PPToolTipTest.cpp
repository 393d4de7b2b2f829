// The HTML tooltip: its placement on a given virtual screen, its state machine stepped through
// the timer handler (relayed moves over tools, behaviours, fading, the next tip after a
// fade-out, a tip at a point), its window region with and without a shadow, and the debug
// page that describes the window under the mouse.
#include "htmltext/PPToolTip.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace
{
const CRect kScreen(0, 0, 1000, 800);

struct PlacementCase
{
    POINT anchor;
    int direction;
    RECT screen;
    int finalDirection;
    int windowLeft;
    int windowTop;
};

CPoint Plus(CPoint a, CPoint b)
{
    return CPoint(a.x + b.x, a.y + b.y);
}

// Link messages the tips send, in order.
std::vector<std::wstring> g_links;

LRESULT CALLBACK RecordLinks(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 0x100)
    {
        g_links.push_back(reinterpret_cast<const wchar_t*>(wParam));
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class PPToolTipTest : public testing::Test
{
protected:
    PPToolTipTest()
    {
        g_links.clear();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &RecordLinks;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PPToolTipTestOwner";
        ::RegisterClassW(&wc);
        owner.Attach(::CreateWindowExW(0, L"PPToolTipTestOwner", L"", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                       nullptr, nullptr, nullptr, nullptr));
        toolA = ::CreateWindowExW(0, L"STATIC", L"A", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, owner.m_hWnd, nullptr,
                                  nullptr, nullptr);
        toolB = ::CreateWindowExW(0, L"STATIC", L"B", WS_CHILD | WS_VISIBLE, 0, 100, 100, 50, owner.m_hWnd, nullptr,
                                  nullptr, nullptr);
        tip.virtualScreen = [] { return kScreen; };
        tip.cursorPosition = [this] { return cursor; };
        tip.windowFromPoint = [this](POINT point) {
            // Screen rows: A at 100-150, B at 200-250, nothing from 300 on.
            return point.y >= 300 ? nullptr : point.y < 200 ? toolA : toolB;
        };
        EXPECT_TRUE(tip.Create(&owner, TRUE));
        // Real timers would step the machine behind the test's back: long periods, and the
        // test calls the handler itself.
        tip.SetDelayTime(CPPToolTip::DelayAutoPop, 600000);
        tip.SetDelayTime(CPPToolTip::DelayInitial, 600000);
        tip.SetDelayTime(CPPToolTip::DelayAnimation, 0);
        tip.AddTool(CWnd::FromHandle(toolA), L"Tip of <b>A</b>");
        tip.AddTool(CWnd::FromHandle(toolB), L"Tip of B");
    }
    ~PPToolTipTest() override
    {
        tip.DestroyWindow();
        ::DestroyWindow(owner.Detach());
    }
    void Move(int x, int y)
    {
        MSG message = {owner.m_hWnd, WM_MOUSEMOVE, 0, 0, 0, {x, y}};
        tip.RelayEvent(&message);
    }
    // The mouse rests at the point until the initial delay ends.
    void RestAt(int x, int y)
    {
        Move(x, y);
        cursor = CPoint(x, y);
        tip.OnTimer(CPPToolTip::TimerShow);
    }

    CWnd owner;
    HWND toolA = nullptr;
    HWND toolB = nullptr;
    CPoint cursor;
    CPPToolTip tip;
};
}

TEST(PPToolTipPlacementTest, FlipsCentresAndClampsOnTheScreen)
{
    const SIZE body = {100, 50};
    const PPToolTipSizes sizes = {12, 16, 16};
    const RECT narrow = {0, 0, 120, 800};
    const PlacementCase cases[] = {
        {{500, 500}, 0x10, kScreen, 0x10, 484, 434},  // room: pointer at the bottom, near the left
        {{950, 500}, 0x10, kScreen, 0x11, 866, 434},  // right edge: near the right corner
        {{60, 500}, 0x10, narrow, 0x12, 10, 434},     // no room either side: centred
        {{40, 500}, 0x10, narrow, 0x12, 0, 434},      // centred, moved onto the left edge
        {{500, 790}, 0x00, kScreen, 0x10, 484, 724},  // bottom edge: the pointer goes down
        {{500, 20}, 0x12, kScreen, 0x02, 450, 20},    // top edge: the pointer goes up
        {{950, 400}, 0x20, kScreen, 0x30, 834, 384},  // right edge: pointer on the right
        {{50, 400}, 0x31, kScreen, 0x21, 50, 366},    // left edge: pointer on the left
        {{500, 5}, 0x32, kScreen, 0x30, 384, 0},      // near the top: the pointer's top corner
    };
    for (const PlacementCase& c : cases)
    {
        const PPToolTipPlacement placement = PlacePPToolTip(c.anchor, body, c.direction, sizes, c.screen);
        EXPECT_EQ(c.finalDirection, placement.direction) << std::hex << c.direction << " at " << std::dec << c.anchor.x;
        EXPECT_EQ(c.windowLeft, placement.window.left) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(c.windowTop, placement.window.top) << c.anchor.x << "," << c.anchor.y;
        EXPECT_EQ(CPoint(c.anchor), Plus(placement.window.TopLeft(), placement.tip));
    }
    // The body lies past the pointer on its side.
    EXPECT_EQ(16, PlacePPToolTip({500, 20}, body, 0x00, sizes, kScreen).body.top);
    EXPECT_EQ(16, PlacePPToolTip({50, 400}, body, 0x20, sizes, kScreen).body.left);
    EXPECT_EQ(0, PlacePPToolTip({500, 500}, body, 0x10, sizes, kScreen).body.top);
}

TEST_F(PPToolTipTest, TipShowsOnlyWhenTheMouseRests)
{
    Move(110, 110);
    Move(120, 115); // moving on within the tool: the delay starts again
    cursor = CPoint(110, 110);
    tip.OnTimer(CPPToolTip::TimerShow);
    EXPECT_EQ(CPPToolTip::Hidden, tip.GetState());
    cursor = CPoint(120, 115);
    tip.OnTimer(CPPToolTip::TimerShow);
    EXPECT_EQ(CPPToolTip::Shown, tip.GetState());
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(CPoint(120, 115), Plus(tip.GetPlacement().window.TopLeft(), tip.GetPlacement().tip));
}

TEST_F(PPToolTipTest, MovesInsideTheShownToolFollowTheBehaviour)
{
    const struct
    {
        UINT behaviour;
        CPPToolTip::State after;
    } cases[] = {
        {0, CPPToolTip::Hidden},
        {PPTOOLTIP_CLOSE_LEAVEWND, CPPToolTip::Shown},
        {PPTOOLTIP_TRACKING_MOUSE, CPPToolTip::Shown},
        {PPTOOLTIP_MULTIPLE_SHOW, CPPToolTip::Hidden}, // hidden, with a new show pending
    };
    for (const auto& c : cases)
    {
        tip.Pop();
        Move(500, 500); // off every tool: the shown tool is forgotten
        tip.SetShowOptions(c.behaviour);
        RestAt(110 + static_cast<int>(c.behaviour), 110);
        ASSERT_EQ(CPPToolTip::Shown, tip.GetState()) << c.behaviour;
        Move(130 + static_cast<int>(c.behaviour), 120);
        EXPECT_EQ(c.after, tip.GetState()) << c.behaviour;
        if (c.behaviour == PPTOOLTIP_TRACKING_MOUSE)
        {
            CRect window;
            tip.GetWindowRect(&window);
            EXPECT_EQ(CPoint(132, 120), window.TopLeft());
        }
        if (c.behaviour == PPTOOLTIP_MULTIPLE_SHOW)
        {
            cursor = CPoint(131, 120);
            tip.OnTimer(CPPToolTip::TimerShow);
            EXPECT_EQ(CPPToolTip::Shown, tip.GetState());
        }
    }
    // Without 0x08 the mouse over the tip hides it; with it, the tip stays.
    for (UINT behaviour : {0u, PPTOOLTIP_NOCLOSE_OVER})
    {
        tip.Pop();
        Move(500, 500);
        tip.SetShowOptions(behaviour);
        RestAt(150, 110);
        const CRect window = tip.GetPlacement().window;
        const CPoint inside = Plus(window.TopLeft(), tip.GetPlacement().body.CenterPoint());
        Move(inside.x, inside.y);
        EXPECT_EQ(behaviour ? CPPToolTip::Shown : CPPToolTip::Hidden, tip.GetState()) << behaviour;
    }
}

TEST_F(PPToolTipTest, FadeInTakesFiveStepsAndFadeOutShowsTheNextTip)
{
    tip.SetDelayTime(CPPToolTip::DelayFadeIn, 600000);
    tip.SetDelayTime(CPPToolTip::DelayFadeOut, 600000);
    RestAt(110, 110);
    EXPECT_EQ(CPPToolTip::Showing, tip.GetState());
    EXPECT_EQ(100, tip.GetTransparency());
    for (int step = 1; step <= 4; ++step)
    {
        tip.OnTimer(CPPToolTip::TimerFadeIn);
        EXPECT_EQ(100 - 20 * step, tip.GetTransparency());
        EXPECT_EQ(CPPToolTip::Showing, tip.GetState());
    }
    tip.OnTimer(CPPToolTip::TimerFadeIn);
    EXPECT_EQ(0, tip.GetTransparency());
    EXPECT_EQ(CPPToolTip::Shown, tip.GetState());

    // Another tool: the shown tip fades out first, then the new one waits for its delay.
    Move(110, 210);
    EXPECT_EQ(CPPToolTip::Hiding, tip.GetState());
    for (int step = 0; step < 5; ++step)
        tip.OnTimer(CPPToolTip::TimerFadeOut);
    EXPECT_EQ(CPPToolTip::Hidden, tip.GetState());
    EXPECT_FALSE(tip.IsWindowVisible());
    cursor = CPoint(110, 210);
    tip.OnTimer(CPPToolTip::TimerShow);
    EXPECT_EQ(CPPToolTip::Showing, tip.GetState());
    EXPECT_EQ(CPoint(110, 210), Plus(tip.GetPlacement().window.TopLeft(), tip.GetPlacement().tip));
}

TEST_F(PPToolTipTest, TipAtAPointIgnoresMovesAndClosesOnAClickAfterItsLink)
{
    tip.SetShowOptions(0x18);
    tip.SetLinkCallback(owner.m_hWnd, WM_APP + 0x100, 0);
    tip.ShowTipAtPoint(CPoint(900, 700), L"A new version: <a msg=\"install\">install</a>");
    EXPECT_EQ(CPPToolTip::Shown, tip.GetState());
    Move(110, 110);
    tip.OnTimer(CPPToolTip::TimerShow);
    EXPECT_EQ(CPPToolTip::Shown, tip.GetState());
    EXPECT_EQ(CPoint(900, 700), Plus(tip.GetPlacement().window.TopLeft(), tip.GetPlacement().tip));

    ASSERT_FALSE(tip.GetDrawer().GetLinks().empty());
    const CRect link = tip.GetDrawer().GetLinks().front().rcArea;
    const CPoint click = Plus(tip.GetPlacement().window.TopLeft(), link.CenterPoint());
    MSG down = {owner.m_hWnd, WM_LBUTTONDOWN, 0, 0, 0, {click.x, click.y}};
    tip.RelayEvent(&down);
    EXPECT_EQ(std::vector<std::wstring>{L"install"}, g_links);
    EXPECT_EQ(CPPToolTip::Hidden, tip.GetState());
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(PPToolTipTest, RegionHoldsTheShadowOnlyWhenItHasAnOffset)
{
    for (int offset : {6, 0})
    {
        tip.Pop();
        tip.SetShadow(offset, offset, 50, TRUE, 7, 7);
        tip.ShowTipAtPoint(CPoint(500, 400), L"Region");
        const CRect balloon = tip.GetBalloonBounds();
        CRect region;
        ::GetRgnBox(tip.GetRegion(), &region);
        EXPECT_EQ(balloon.left, region.left);
        EXPECT_EQ(balloon.right + offset, region.right) << offset;
        EXPECT_EQ(balloon.bottom + offset, region.bottom) << offset;
        CRect window;
        tip.GetWindowRect(&window);
        EXPECT_EQ(tip.GetPlacement().window.Width() + offset, window.Width()) << offset;
        // The pointer (at the bottom here) belongs to the balloon, the space beside it not.
        const CPoint pointer = tip.GetPlacement().tip;
        EXPECT_TRUE(::PtInRegion(tip.GetRegion(), pointer.x + 1, pointer.y - 4));
        EXPECT_FALSE(::PtInRegion(tip.GetRegion(), pointer.x + 40, pointer.y - 4));
    }
}

TEST_F(PPToolTipTest, DebugModeDescribesTheWindowUnderTheMouse)
{
    // A disabled window without tools, whose title would open a tag and is too long to show.
    HWND plain = ::CreateWindowExW(0, L"STATIC", L"<b>a title that is far too long</b>",
                                   WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 50, 100, 40, owner.m_hWnd,
                                   reinterpret_cast<HMENU>(77), nullptr, nullptr);
    ASSERT_NE(nullptr, plain);
    tip.windowFromPoint = [this, plain](POINT point) {
        return point.y >= 300 ? nullptr : point.y < 150 ? toolA : point.y < 200 ? plain : toolB;
    };
    auto hex = [](UINT_PTR value) {
        wchar_t text[16];
        swprintf(text, 16, L"0x%08X", static_cast<unsigned>(value));
        return std::wstring(text);
    };
    auto row = [](const std::wstring& name, const std::wstring& value) {
        return L"<tr><td width=70 bgcolor=buttonface>" + name + L"</td><td width=130 bgcolor=window>" + value +
               L"</td></tr>";
    };

    // Off: the window has no tool, so no tip.
    RestAt(110, 160);
    EXPECT_EQ(CPPToolTip::Hidden, tip.GetState());

    tip.SetDebugMode(TRUE);
    Move(110, 165);
    const std::wstring expected =
        L"<table><tr><td><font color=darkblue>Window</font><table border=1>" + row(L"Class name", L"Static") +
        row(L"Title", L"?b>a title that is fa ...") + row(L"Handle", hex(reinterpret_cast<UINT_PTR>(plain))) +
        row(L"Control ID", L"77") +
        row(L"Styles", hex(static_cast<unsigned>(::GetWindowLongW(plain, GWL_STYLE)))) +
        row(L"RECT", L"(100, 150)-(200, 190)") + row(L"Width", L"100") + row(L"Height", L"40") +
        row(L"Has Tooltip", L"No") +
        L"</table></td><td><font color=darkblue>Window Owner</font><table border=1>" +
        row(L"Class name", L"PPToolTipTestOwner") + row(L"Title", L"") +
        row(L"Handle", hex(reinterpret_cast<UINT_PTR>(owner.m_hWnd))) +
        L"</table><br><font color=darkblue>Mouse Cursor</font><table border=1>" + row(L"X", L"10") +
        row(L"Y", L"65") + L"</table></td></tr></table>";
    EXPECT_EQ(expected, std::wstring(tip.GetPendingText().GetString()));
    EXPECT_EQ(tip.m_hWnd, tip.GetPendingWindow());
    // The page shows once the mouse rests, disabled window or not.
    cursor = CPoint(110, 165);
    tip.OnTimer(CPPToolTip::TimerShow);
    EXPECT_EQ(CPPToolTip::Shown, tip.GetState());
    EXPECT_TRUE(tip.IsWindowVisible());

    // Over a tool the page says so; the shown page goes first, then the new one waits.
    Move(110, 110);
    EXPECT_NE(std::wstring::npos, std::wstring(tip.GetPendingText().GetString()).find(row(L"Has Tooltip", L"Yes")));
    EXPECT_NE(std::wstring::npos, std::wstring(tip.GetPendingText().GetString()).find(row(L"Title", L"A")));
    EXPECT_EQ(CPPToolTip::Hidden, tip.GetState());
    // A top-level window has no owner to describe; nothing under the mouse shows nothing.
    tip.windowFromPoint = [this](POINT point) { return point.y >= 300 ? nullptr : owner.m_hWnd; };
    Move(250, 250);
    const std::wstring page(tip.GetPendingText().GetString());
    EXPECT_NE(std::wstring::npos, page.find(L"Window Owner</font><table border=1>" + row(L"Class name", L"N/A") +
                                            row(L"Title", L"N/A") + row(L"Handle", L"0x00000000")))
        << CStringA(page.c_str()).GetString();
    RestAt(120, 400);
    EXPECT_EQ(CPPToolTip::Hidden, tip.GetState());
    EXPECT_TRUE(tip.GetPendingText().IsEmpty());
    ::DestroyWindow(plain);
}

// Scrolling of the text view: the top row's limits, the scroll-bar messages, the mouse wheel
// (lines, pages and parts of a notch) and the panes of a splitter row following each other.
#include "TextViewTestSupport.h"

#include "framework/docview/Splitter.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <utility>
#include <vector>

using viewtest::ProbeView;
using viewtest::TextViewTest;

TEST_F(TextViewTest, TheTopRowStopsWhereTheLastRowIsAtTheBottom)
{
    ShowLines(100, 400, 10);
    view->ScrollToTopLine(500);
    EXPECT_EQ(90, view->GetTopLine());
    view->ScrollToTopLine(-5);
    EXPECT_EQ(0, view->GetTopLine());

    // A document shorter than the window never scrolls.
    ShowLines(4, 400, 10);
    view->ScrollToTopLine(2);
    EXPECT_EQ(0, view->GetTopLine());
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(0, view->GetTopLine());
}

TEST_F(TextViewTest, VerticalScrollBarCodes)
{
    ShowLines(100, 400, 10);
    const struct
    {
        UINT code;
        int expected;
    } cases[] = {
        {SB_LINEUP, 39}, {SB_LINEDOWN, 41}, {SB_PAGEUP, 31}, {SB_PAGEDOWN, 49},
        {SB_TOP, 0},     {SB_BOTTOM, 90},   {SB_ENDSCROLL, 40},
    };
    for (const auto& c : cases)
    {
        view->ScrollToTopLine(40);
        view->SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, 0));
        EXPECT_EQ(c.expected, view->GetTopLine()) << "code " << c.code;
        SCROLLINFO info{sizeof(info), SIF_POS};
        view->GetScrollInfo(SB_VERT, &info);
        EXPECT_EQ(c.expected, info.nPos) << "code " << c.code;
    }
}

TEST_F(TextViewTest, ThumbPositionsBeyondSixteenBitsComeFromTheScrollBar)
{
    ShowLines(100000, 400, 10);
    // The message carries only the low 16 bits of 70,000; the bar knows all of it.
    SCROLLINFO info{sizeof(info), SIF_POS};
    info.nPos = 70000;
    view->SetScrollInfo(SB_VERT, &info);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70000 & 0xFFFF));
    EXPECT_EQ(70000, view->GetTopLine());
}

TEST_F(TextViewTest, HorizontalScrollBarCodes)
{
    Show({L"short", std::wstring(200, L'x').c_str()}, 400, 200);
    const int columns = view->GetWindowColumnCount();
    const struct
    {
        UINT code;
        int expected;
    } cases[] = {
        {SB_LINELEFT, 49}, {SB_LINERIGHT, 51}, {SB_PAGELEFT, 50 - (columns - 1)}, {SB_PAGERIGHT, 50 + columns - 1},
        {SB_LEFT, 0},      {SB_RIGHT, 200 - columns}, {SB_ENDSCROLL, 50},
    };
    for (const auto& c : cases)
    {
        view->ScrollToColumn(50);
        view->SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, 0));
        EXPECT_EQ(c.expected, view->GetFirstColumn()) << "code " << c.code;
    }
}

namespace
{
// Sets the wheel's lines for this session and tells the view, as Windows does after a change.
class WheelLines
{
public:
    WheelLines(CWnd& view, UINT lines) : m_view(view)
    {
        ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &m_old, 0);
        Set(lines);
    }
    ~WheelLines() { Set(m_old); }

private:
    void Set(UINT lines)
    {
        ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, 0);
        m_view.SendMessage(WM_SETTINGCHANGE, SPI_SETWHEELSCROLLLINES, 0);
    }
    CWnd& m_view;
    UINT m_old = 3;
};

void Wheel(CWnd& view, short delta, WPARAM keys = 0)
{
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), MAKELPARAM(10, 10));
}
}

TEST_F(TextViewTest, WheelScrollsLinesPerNotchAndPagesWhenSetSo)
{
    ShowLines(100, 400, 10);
    {
        WheelLines lines(*view, 3);
        view->ScrollToTopLine(40);
        Wheel(*view, -WHEEL_DELTA);
        EXPECT_EQ(43, view->GetTopLine());
        Wheel(*view, 2 * WHEEL_DELTA);
        EXPECT_EQ(37, view->GetTopLine());
        // Shift or Ctrl leave the wheel to others.
        Wheel(*view, -WHEEL_DELTA, MK_SHIFT);
        Wheel(*view, -WHEEL_DELTA, MK_CONTROL);
        EXPECT_EQ(37, view->GetTopLine());
        // Near the ends the window stops.
        view->ScrollToTopLine(1);
        Wheel(*view, WHEEL_DELTA);
        EXPECT_EQ(0, view->GetTopLine());
    }
    {
        WheelLines pages(*view, WHEEL_PAGESCROLL);
        view->ScrollToTopLine(40);
        Wheel(*view, -WHEEL_DELTA);
        EXPECT_EQ(50, view->GetTopLine());
        Wheel(*view, WHEEL_DELTA);
        EXPECT_EQ(40, view->GetTopLine());
    }
    {
        // More lines than the window holds scroll by pages as well.
        WheelLines many(*view, 25);
        view->ScrollToTopLine(40);
        Wheel(*view, -WHEEL_DELTA);
        EXPECT_EQ(50, view->GetTopLine());
    }
    {
        WheelLines none(*view, 0);
        view->ScrollToTopLine(40);
        Wheel(*view, -WHEEL_DELTA);
        EXPECT_EQ(40, view->GetTopLine());
    }
}

TEST_F(TextViewTest, PartsOfANotchAddUpToWholeRows)
{
    ShowLines(100, 400, 10);
    {
        WheelLines lines(*view, 3);
        view->ScrollToTopLine(40);
        // Four deltas of 30 are one notch: three rows, each as soon as it is whole.
        std::vector<int> tops;
        for (int i = 0; i < 4; ++i)
        {
            Wheel(*view, -30);
            tops.push_back(view->GetTopLine());
        }
        EXPECT_EQ(std::vector<int>({40, 41, 42, 43}), tops);
        // A turn the other way forgets what was left over.
        Wheel(*view, -20);
        Wheel(*view, 40);
        EXPECT_EQ(42, view->GetTopLine());
    }
    {
        WheelLines pages(*view, WHEEL_PAGESCROLL);
        view->ScrollToTopLine(40);
        for (int i = 0; i < 3; ++i)
            Wheel(*view, -30);
        EXPECT_EQ(40, view->GetTopLine());
        Wheel(*view, -30);
        EXPECT_EQ(50, view->GetTopLine());
    }
}

namespace
{
// Two text views side by side in one splitter row, over one buffer.
class SplitterRowTest : public TextViewTest
{
protected:
    void SetUp() override
    {
        buffer.InitEmpty();
        for (int line = 1; line < 200; ++line)
            buffer.AddLine(L"line");
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 800, 300, nullptr, nullptr));
        ASSERT_TRUE(splitter.CreateStatic(&host, 1, 2));
        splitter.MoveWindow(0, 0, 800, 300);
        for (int column = 0; column < 2; ++column)
        {
            panes[column] = new ProbeView;
            ASSERT_TRUE(panes[column]->Create(nullptr, L"pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &splitter,
                                              splitter.IdFromRowCol(0, column)));
            panes[column]->SetFont(viewtest::TestFont());
            panes[column]->ConnectBuffer(&buffer);
        }
        splitter.RecalcLayout();
    }
    void TearDown() override
    {
        host.DestroyWindow(); // the panes delete themselves
    }
    CWnd host;
    CSplitterWnd splitter;
    ProbeView* panes[2] = {};
};
}

TEST_F(SplitterRowTest, PanesOfARowFollowEachOther)
{
    EXPECT_EQ(panes[1], panes[0]->GetSiblingView(0, 1));
    EXPECT_EQ(nullptr, panes[0]->GetSiblingView(1, 0));
    EXPECT_EQ(nullptr, panes[0]->GetSiblingView(0, 2));

    panes[0]->SendMessage(WM_COMMAND, ID_EDIT_SCROLL_DOWN);
    EXPECT_EQ(1, panes[0]->GetTopLine());
    EXPECT_EQ(1, panes[1]->GetTopLine());

    // A caret that leaves the window scrolls both.
    panes[1]->GoToTextPos(150, 0);
    EXPECT_EQ(panes[1]->GetTopLine(), panes[0]->GetTopLine());
    EXPECT_GT(panes[0]->GetTopLine(), 100);

    // The scroll bar moves only its own pane.
    const int top = panes[1]->GetTopLine();
    panes[0]->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(0, panes[0]->GetTopLine());
    EXPECT_EQ(top, panes[1]->GetTopLine());

    // A new pane in the row takes the top row of the first pane of its row.
    panes[0]->ScrollToTopLine(30);
    panes[1]->ScrollToTopLine(0);
    panes[1]->OnInitialUpdate();
    EXPECT_EQ(30, panes[1]->GetTopLine());
}

TEST_F(TextViewTest, AViewOutsideASplitterHasNoSiblings)
{
    Show({L"one"});
    EXPECT_EQ(nullptr, view->GetSiblingView(0, 0));
    view->SyncSiblingViews(TRUE); // nothing to follow it
}

TEST_F(TextViewTest, LineAndColumnScrollingStopsAtTheEnds)
{
    const std::wstring wide(100, L'x');
    ShowLines(20, 400, 10, wide.c_str());
    Command(ID_EDIT_SCROLL_UP);
    EXPECT_EQ(0, view->GetTopLine());
    for (int i = 0; i < 15; ++i)
        Command(ID_EDIT_SCROLL_DOWN);
    EXPECT_EQ(10, view->GetTopLine());

    view->ScrollColumnLeft();
    EXPECT_EQ(0, view->GetFirstColumn());
    view->ScrollColumnRight();
    view->ScrollColumnRight();
    EXPECT_EQ(2, view->GetFirstColumn());
    view->ScrollColumnLeft();
    EXPECT_EQ(1, view->GetFirstColumn());
    for (int i = 0; i < 200; ++i)
        view->ScrollColumnRight();
    EXPECT_EQ(100 - view->GetWindowColumnCount(), view->GetFirstColumn());
}

TEST_F(TextViewTest, ScrollBarsFollowTheTextTheWrapSwitchAndTheTopRow)
{
    Show({L"short", std::wstring(200, L'x').c_str()}, 400, 200);
    const auto bar = [&](int which) {
        SCROLLINFO info{sizeof(info), SIF_ALL};
        view->GetScrollInfo(which, &info);
        return info;
    };
    const auto shown = [&](DWORD style) { return (view->GetStyle() & style) != 0; };
    EXPECT_EQ(199, bar(SB_HORZ).nMax);
    EXPECT_TRUE(shown(WS_HSCROLL));

    // Nothing scrolls sideways under word wrap: the bar goes, and comes back without it.
    view->SetWordWrap(TRUE);
    EXPECT_FALSE(shown(WS_HSCROLL));
    view->SetWordWrap(FALSE);
    EXPECT_TRUE(shown(WS_HSCROLL));
    EXPECT_EQ(199, bar(SB_HORZ).nMax);

    // A longer line widens the range; the top row moves the vertical bar.
    int endLine = 0;
    int endChar = 0;
    buffer.InsertText(nullptr, 1, 0, L"yyyyy", endLine, endChar, 4);
    view->UpdateHorzScrollBar();
    EXPECT_EQ(204, bar(SB_HORZ).nMax);
    FillLines(100);
    view->ScrollToTopLine(30);
    EXPECT_EQ(30, bar(SB_VERT).nPos);
}

TEST_F(TextViewTest, WordWrapShowsTheStartsOfLinesThatWereScrolledSideways)
{
    Show({L"short", std::wstring(200, L'x').c_str()}, 400, 200);
    view->GoToTextPos(1, 200);
    ASSERT_GT(view->GetFirstColumn(), 0);

    // Every row fits the window under word wrap: nothing stays scrolled, nothing scrolls again.
    view->SetWordWrap(TRUE);
    EXPECT_EQ(0, view->GetFirstColumn());
    view->GoToTextPos(1, 200);
    EXPECT_EQ(0, view->GetFirstColumn());
    view->ScrollToColumn(50);
    EXPECT_EQ(0, view->GetFirstColumn());

    view->SetWordWrap(FALSE);
    view->GoToTextPos(1, 200);
    EXPECT_GT(view->GetFirstColumn(), 0);
}

TEST_F(TextViewTest, ScrollBarsLookAsTheSystemDrawsThemAfterTheCaretJumpsAndALineGrows)
{
    // The view draws a thumb that only moved or changed its size itself: the bars must look
    // as the system's own redraw of them, at the ends and in between, sideways too.
    ShowLines(100000, 400, 20, std::wstring(300, L'x').c_str());
    view->ShowWindow(SW_SHOWNOACTIVATE);
    view->UpdateWindow();
    ::SetCursorPos(5, 5); // over the text, not over a bar
    const std::pair<int, int> places[] = {{50000, 0}, {10, 0}, {99999, 300}, {0, 0}, {99999, 150}, {12345, 0}};
    for (const auto& [line, column] : places)
    {
        view->GoToTextPos(line, column);
        const std::vector<DWORD> vertical = qvtest::ScrollBarPixels(view->m_hWnd, OBJID_VSCROLL);
        const std::vector<DWORD> horizontal = qvtest::ScrollBarPixels(view->m_hWnd, OBJID_HSCROLL);
        ASSERT_FALSE(vertical.empty());
        view->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(vertical == qvtest::ScrollBarPixels(view->m_hWnd, OBJID_VSCROLL)) << "line " << line;
        EXPECT_TRUE(horizontal == qvtest::ScrollBarPixels(view->m_hWnd, OBJID_HSCROLL)) << "line " << line;
    }
    // Text added to the longest line shrinks the sideways thumb.
    for (int round = 0; round < 3; ++round)
    {
        int endLine = 0;
        int endChar = 0;
        buffer.InsertText(nullptr, 99999, 0, std::wstring(40, L'y').c_str(), endLine, endChar, 4);
        view->UpdateHorzScrollBar();
        const std::vector<DWORD> horizontal = qvtest::ScrollBarPixels(view->m_hWnd, OBJID_HSCROLL);
        view->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(horizontal == qvtest::ScrollBarPixels(view->m_hWnd, OBJID_HSCROLL)) << "round " << round;
    }
}

// The frames that panes show: toolbars stacked over the hosted window, commands that reach
// the hosted window alone, a wrapped frame inside its pane; the split frame's two views
// stacked or side by side with their sizes kept in the profile.
#include "AppTestSupport.h"

#include "kit/DockingFrame.h"
#include "kit/SplitWnd.h"
#include "kit/DockingPane.h"
#include "kit/ToolBar.h"

#include "framework/docview/CtrlView.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"

#include <memory>

namespace apptest
{
namespace
{
// Geometry and command routing are checked on real child windows of the test application's main
// window. Commands go in with SendMessage, which returns only after the handler has run, so the
// handled counters can be read on the next line without waiting. Positions are read back through
// RectIn in the client coordinates of the frame under test, which makes 0 its top and left edge.
// DockingFrameTest owns the one hosted window, and SplitWndTest builds on it for the main window
// and the owning pointer, but lets the split frame create its own views from runtime classes.
const UINT kHostedCommand = 41001;
const UINT kFrameCommand = 41002;

// A hosted window that counts the one command it handles.
class CountingWnd : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    int handled = 0;
    void OnHosted() { ++handled; }
};
BEGIN_MESSAGE_MAP(CountingWnd, CWnd)
    ON_COMMAND(kHostedCommand, OnHosted)
END_MESSAGE_MAP()

// A docking frame with handlers of its own, which must never run while it hosts a window.
class CountingDockingFrame : public CDockingFrame
{
    DECLARE_MESSAGE_MAP()
public:
    int handled = 0;
    void OnOwn() { ++handled; }
};
// Both commands share one counter, so it stays 0 only if the frame answers neither the command its
// hosted window knows nor the one that window lacks.
BEGIN_MESSAGE_MAP(CountingDockingFrame, CDockingFrame)
    ON_COMMAND(kHostedCommand, OnOwn)
    ON_COMMAND(kFrameCommand, OnOwn)
END_MESSAGE_MAP()

// The split frame's views: tree views that count the command.
class CountingTreeView : public CTreeView
{
    // The split frame is given only the runtime class and makes the view itself, which needs
    // dynamic creation.
    DECLARE_DYNCREATE(CountingTreeView)
    DECLARE_MESSAGE_MAP()
public:
    int handled = 0;
    void OnHosted() { ++handled; }
};
IMPLEMENT_DYNCREATE(CountingTreeView, CTreeView)
BEGIN_MESSAGE_MAP(CountingTreeView, CTreeView)
    ON_COMMAND(kHostedCommand, OnHosted)
END_MESSAGE_MAP()

class CountingTreeView2 : public CountingTreeView
{
    // A separate class lets a test tell which view stands in which pane. It has no message map of
    // its own, so commands are still counted through the inherited one.
    DECLARE_DYNCREATE(CountingTreeView2)
};
IMPLEMENT_DYNCREATE(CountingTreeView2, CountingTreeView)

CRect RectIn(CWnd* wnd, CWnd* parent)
{
    CRect rect;
    // GetWindowRect answers in screen coordinates. Mapping from the null window with a count of 2
    // converts both corners to the parent's client area.
    wnd->GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Windows owned by a test: destroyed before their objects go.
template <typename T>
struct WindowDeleter
{
    // The window has to go while the object is still whole, so that its own handlers see the
    // destruction; by the time the CWnd destructor runs, the derived part is gone. Use this only
    // for windows that do not delete themselves, or the delete would be the second one.
    void operator()(T* wnd) const
    {
        if (wnd->m_hWnd)
            wnd->DestroyWindow();
        delete wnd;
    }
};
template <typename T>
using WindowPtr = std::unique_ptr<T, WindowDeleter<T>>;
}

class DockingFrameTest : public ShellTest
{
protected:
    // A member-style frame (not self-deleting) of the main window, cx by cy, hosting a window.
    template <typename T = CDockingFrame>
    WindowPtr<T> MakeFrame(int cx, int cy)
    {
        // The checks here are EXPECTs because a gtest ASSERT returns without a value and cannot
        // stand in a function that returns one. The frame must be created before the hosted
        // window, whose parent it is.
        WindowPtr<T> frame(new T);
        EXPECT_TRUE(frame->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), Frame()));
        EXPECT_TRUE(hosted.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame.get(), 7));
        frame->SetHostedWindow(&hosted);
        return frame;
    }
    ~DockingFrameTest() override
    {
        // Destroying a frame also destroys its child and clears this handle, so this matters for a
        // test that stopped while the hosted window was still under the main window.
        if (hosted.m_hWnd)
            hosted.DestroyWindow();
    }

    CountingWnd hosted;
    // The 0 in the middle is MFC's separator ID. A count of 1 takes the first button only.
    const UINT buttons[3] = {ID_FILE_NEW, 0, ID_FILE_OPEN};
};

TEST_F(DockingFrameTest, StacksTheToolBarsThatTakePartAndGivesTheRestToTheHostedWindow)
{
    auto frame = MakeFrame(300, 200);
    CXTPToolBar* first = frame->AddToolBar(buttons, 3);
    CXTPToolBar* second = frame->AddToolBar(buttons, 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(2, frame->GetToolBarCount());
    EXPECT_EQ(AFX_IDW_TOOLBAR, static_cast<UINT>(first->GetDlgCtrlID()));

    frame->ShowToolBar(0, TRUE);
    const CRect top = RectIn(first, frame.get());
    const CRect below = RectIn(second, frame.get());
    ASSERT_GT(top.Height(), 0);
    EXPECT_EQ(0, top.top);
    EXPECT_EQ(top.bottom, below.top);
    EXPECT_EQ(below.bottom, RectIn(&hosted, frame.get()).top);
    // The first button starts at the frame's left edge; the bar spans the frame.
    EXPECT_EQ(0, top.left + first->GetControlRect(first->GetControl(0)).left);
    EXPECT_GE(top.right, 300);

    frame->ShowToolBar(0, FALSE);
    EXPECT_FALSE(frame->IsToolBarVisible(0));
    // Nothing has called ShowToolBar for the second bar, so a bar counts as visible from the
    // moment it is added.
    EXPECT_TRUE(frame->IsToolBarVisible(1));
    // The style bit is read rather than IsWindowVisible, which also asks the parents and would say
    // no under a hidden main window.
    EXPECT_FALSE(first->GetStyle() & WS_VISIBLE);
    const CRect alone = RectIn(second, frame.get());
    EXPECT_EQ(0, alone.top);
    const CRect rest = RectIn(&hosted, frame.get());
    EXPECT_EQ(alone.bottom, rest.top);
    EXPECT_EQ(CRect(0, alone.bottom, 300, 200), rest);

    // A resize lays the frame out again.
    frame->SetWindowPos(nullptr, 0, 0, 250, 150, SWP_NOMOVE | SWP_NOZORDER);
    // The bar keeps its height in the narrower frame, so the old bottom edge still holds and only
    // the far corner moves to 250, 150.
    EXPECT_EQ(CRect(0, alone.bottom, 250, 150), RectIn(&hosted, frame.get()));
}

TEST_F(DockingFrameTest, IgnoresToolBarIndexesPastTheLast)
{
    auto frame = MakeFrame(300, 200);
    ASSERT_NE(nullptr, frame->AddToolBar(buttons, 3));
    frame->ShowToolBar(0, TRUE);
    const CRect before = RectIn(&hosted, frame.get());
    // With a single bar, 1 is the first index past the end and -1 lies before the start. An index
    // forced into range would hide bar 0 and enlarge the hosted window, which the two checks after
    // the loop would catch.
    for (int index : {1, 5, -1})
    {
        frame->ShowToolBar(index, FALSE);
        EXPECT_FALSE(frame->IsToolBarVisible(index)) << index;
    }
    EXPECT_TRUE(frame->IsToolBarVisible(0));
    EXPECT_EQ(before, RectIn(&hosted, frame.get()));
}

TEST_F(DockingFrameTest, CommandsReachOnlyTheHostedWindowWhileItExists)
{
    auto frame = MakeFrame<CountingDockingFrame>(300, 200);
    frame->SendMessage(WM_COMMAND, kHostedCommand);
    frame->SendMessage(WM_COMMAND, kFrameCommand);
    EXPECT_EQ(1, hosted.handled);
    EXPECT_EQ(0, frame->handled);
    // The application's own commands stay out of reach as well.
    AFX_CMDHANDLERINFO info{};
    // With a handler info passed in, OnCmdMsg only looks for a handler and runs none, so no new
    // document is opened here.
    EXPECT_FALSE(frame->OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, &info));

    // Once the hosted window is gone the frame falls back to its own message map, and the command
    // it held back before is now counted.
    hosted.DestroyWindow();
    EXPECT_EQ(nullptr, frame->GetHostedWindow());
    frame->SendMessage(WM_COMMAND, kFrameCommand);
    EXPECT_EQ(1, frame->handled);
}

TEST_F(DockingFrameTest, WrapsAPaneWindowInAFrameOfItsOwn)
{
    CXTPDockingPane* pane = Frame()->GetPaneManager().CreatePane(40990, CRect(0, 0, 200, 200), xtpPaneDockLeft);
    ASSERT_NE(nullptr, pane);
    // Created hidden and under the main window, so the parent and visibility checks below can only
    // pass if wrapping changed both.
    ASSERT_TRUE(hosted.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), Frame(), 7));

    CDockingFrame* frame = CDockingFrame::WrapPaneWindow(pane, &hosted);
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(frame, pane->GetChild());
    EXPECT_EQ(frame->m_hWnd, ::GetParent(hosted.m_hWnd));
    EXPECT_TRUE(hosted.GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(frame->GetStyle() & WS_BORDER);
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_CLIENTEDGE);
    frame->SendMessage(WM_COMMAND, kHostedCommand);
    EXPECT_EQ(1, hosted.handled);

    // The frame goes with its window (it deletes itself); the hosted window goes with it.
    const HWND frameWnd = frame->m_hWnd;
    // The pane lets go first, so it is not left holding a frame that has deleted itself.
    pane->Detach();
    frame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(frameWnd));
    // The frame pointer is dead by now, so only the saved handle may be used.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(frameWnd));
}

class SplitWndTest : public DockingFrameTest
{
protected:
    WindowPtr<CSplitWnd> MakeSplit(int cx, int cy)
    {
        WindowPtr<CSplitWnd> split(
            new CSplitWnd(RUNTIME_CLASS(CountingTreeView), RUNTIME_CLASS(CountingTreeView2), L"FileBrowser", L"Split"));
        EXPECT_TRUE(split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), Frame()));
        return split;
    }
    static int RowHeight(CSplitWnd* split, int row)
    {
        int current = 0, minimum = 0;
        split->GetSplitter().GetRowInfo(row, current, minimum);
        return current;
    }
    // Drags the splitter's bar from one client point to another.
    static void Drag(CSplitWnd* split, CPoint from, CPoint to)
    {
        CWnd& splitter = split->GetSplitter();
        // The points are in the splitter's client area, and the first must lie on the bar for the
        // drag to begin.
        splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
        splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    }
};

TEST_F(SplitWndTest, StandsSideBySideWhenWiderThanTallAndStackedOtherwise)
{
    auto split = MakeSplit(300, 300);
    // The main window of the tests stays hidden: what shows is each pane's own style.
    CWnd* first = split->GetPane(0);
    CWnd* second = split->GetPane(1);
    // This is the check that proves the order: the second class derives from the first, so the
    // cast of the other pane would succeed for either view.
    ASSERT_NE(nullptr, dynamic_cast<CountingTreeView2*>(second));
    ASSERT_NE(nullptr, dynamic_cast<CountingTreeView*>(first));
    EXPECT_NE(nullptr, split->GetPane(3));
    // Indexes 0 to 3 name panes and 4 gives null. Panes 2 and 3 exist but stay hidden while the
    // views are stacked.
    EXPECT_EQ(nullptr, split->GetPane(4));
    EXPECT_FALSE(first->GetExStyle() & WS_EX_STATICEDGE);

    // Square: stacked.
    EXPECT_FALSE(split->IsSideBySide());
    EXPECT_TRUE(second->GetStyle() & WS_VISIBLE);
    EXPECT_GE(RectIn(second, split.get()).top, RectIn(first, split.get()).bottom);
    EXPECT_FALSE(split->GetPane(2)->GetStyle() & WS_VISIBLE);

    split->SetWindowPos(nullptr, 0, 0, 400, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(split->IsSideBySide());
    EXPECT_TRUE(second->GetStyle() & WS_VISIBLE);
    EXPECT_GE(RectIn(second, split.get()).left, RectIn(first, split.get()).right);
    // Equal tops show that the views share a row, not merely that one lies further right.
    EXPECT_EQ(RectIn(second, split.get()).top, RectIn(first, split.get()).top);

    split->SetWindowPos(nullptr, 0, 0, 200, 400, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(split->IsSideBySide());
    EXPECT_GE(RectIn(second, split.get()).top, RectIn(first, split.get()).bottom);
    EXPECT_FALSE(split->GetPane(2)->GetStyle() & WS_VISIBLE);
    EXPECT_FALSE(split->GetPane(3)->GetStyle() & WS_VISIBLE);
}

TEST_F(SplitWndTest, StartsAt200AndKeepsTheFirstRowAtLeast30)
{
    auto split = MakeSplit(300, 500);
    EXPECT_EQ(200, RowHeight(split.get(), 0));
    EXPECT_EQ(200, RectIn(split->GetPane(0), split.get()).Height());
    // The first row is 200 high, so y = 202 falls on the bar just below it. Letting go at y = 5
    // asks for less than the minimum, and the row stops at 30.
    Drag(split.get(), CPoint(100, 202), CPoint(100, 5));
    EXPECT_EQ(30, RowHeight(split.get(), 0));
    int current = 0, minimum = 0;
    split->GetSplitter().GetColumnInfo(0, current, minimum);
    EXPECT_EQ(30, minimum);
}

TEST_F(SplitWndTest, TheFirstViewsSizeComesBackFromSectionFileBrowser)
{
    {
        auto split = MakeSplit(300, 500);
        // The end point itself becomes the height: 120, not 200 less the 82 pixels moved.
        Drag(split.get(), CPoint(100, 202), CPoint(100, 120));
        ASSERT_EQ(120, RowHeight(split.get(), 0));
    }
    // The split frame has been destroyed at the end of the block above, so the size must be in the
    // profile by now. The default of 0 makes a missing entry fail.
    EXPECT_EQ(120u, app.GetProfileInt(L"FileBrowser", L"SplitHeight", 0));
    EXPECT_EQ(300u, app.GetProfileInt(L"FileBrowser", L"SplitWidth", 0));

    auto again = MakeSplit(300, 500);
    EXPECT_EQ(120, RowHeight(again.get(), 0));
}

TEST_F(SplitWndTest, CommandsGoToTheViewWithTheFocus)
{
    auto split = MakeSplit(300, 300);
    auto* first = dynamic_cast<CountingTreeView*>(split->GetPane(0));
    auto* second = dynamic_cast<CountingTreeView*>(split->GetPane(1));
    ASSERT_TRUE(first && second);
    second->SetFocus();
    // One command for the second view and two for the first leave different counts, so swapped
    // routing could not pass.
    split->SendMessage(WM_COMMAND, kHostedCommand);
    first->SetFocus();
    split->SendMessage(WM_COMMAND, kHostedCommand);
    split->SendMessage(WM_COMMAND, kHostedCommand);
    EXPECT_EQ(2, first->handled);
    EXPECT_EQ(1, second->handled);
    // With the focus elsewhere neither view is asked.
    Frame()->SetFocus();
    split->SendMessage(WM_COMMAND, kHostedCommand);
    EXPECT_EQ(2, first->handled);
    EXPECT_EQ(1, second->handled);
}
}

// The extended tree sheets: the bordered sheet as the options sheet sets it up, the pane
// splitter's layout, the window hooks, the resizable sheet (which the program does not use)
// and a sheet whose tree cannot be made.
#include "ControlsTestSupport.h"
#include "TreeSheetTestSupport.h"

#include "core/DpiScaler.h"

#include <gtest/gtest.h>

#include <string>

using ctltest::ControlsTestApp;
using ctltest::FindItem;
using ctltest::PageSet;
using ctltest::RectInParent;
using ctltest::ScaleGuard;
using namespace TreePropSheet;

namespace
{
// Counts the context menu messages that get as far as DefWindowProc. MFC calls it for messages
// that no handler has consumed, so a menu the sheet swallows leaves the counter at 0.
class RecordingSheet : public CTreePropSheetOffice2003
{
public:
    int contextMenusPassedOn = 0;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU)
            ++contextMenusPassedOn;
        return CTreePropSheetOffice2003::DefWindowProc(message, wParam, lParam);
    }
};

CRect ScreenRectOf(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    return rect;
}
}

TEST(TreeSheetOffice, SetUpAsTheOptionsSheet)
{
    ControlsTestApp app;
    for (UINT percent : {100u, 150u})
    {
        // The order of these three declarations matters: the sheet is destroyed first, then the
        // pages, then the scale guard, so pages and scale outlive the sheet on each pass.
        ScaleGuard scale(percent);
        PageSet pages;
        RecordingSheet sheet;
        // The set-up has to come before Create. Once the window exists, SetResizable and
        // SetTreePaneWidth answer false, as checked further down.
        sheet.EnableTreeMode(TRUE, TRUE, TRUE);
        ASSERT_TRUE(sheet.SetTreePaneWidth(170));
        sheet.SetAutoExpand(true);
        ASSERT_TRUE(sheet.SetResizable(false));
        pages.AddAll(sheet, {L"General", L"Appearance::Text Editor", L"Appearance::Hex Editor"});
        ASSERT_TRUE(sheet.Create());

        // A sheet that cannot be resized has neither splitter nor hook, and the window property
        // under which a resizable sheet's hook is found is absent too.
        EXPECT_EQ(nullptr, sheet.GetPaneSplitter());
        EXPECT_EQ(nullptr, sheet.GetResizeHook());
        EXPECT_EQ(nullptr, ::GetPropW(sheet.m_hWnd, CHookWnd::kPropertyName));
        // A missing Help button and a hidden one are both accepted.
        HWND help = ::GetDlgItem(sheet.m_hWnd, IDHELP);
        EXPECT_TRUE(!help || !::IsWindowVisible(help));
        EXPECT_FALSE(sheet.SetResizable(true));
        EXPECT_FALSE(sheet.SetTreePaneWidth(200));

        CTreeCtrl& tree = *sheet.GetPageTree();
        const DWORD style = tree.GetStyle();
        EXPECT_EQ(0u, style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT));
        // Both bits have to be set, so the masked style is compared with the full pair; a test for
        // non-zero would pass with just one of them.
        EXPECT_EQ(DWORD(TVS_FULLROWSELECT | TVS_SHOWSELALWAYS), style & (TVS_FULLROWSELECT | TVS_SHOWSELALWAYS));
        // The item height follows the scale: 20 at 100 percent, 20 * 1.5 = 30 at 150.
        EXPECT_EQ(percent == 100 ? 20 : 30, tree.GetItemHeight());
        EXPECT_EQ(WS_EX_CLIENTEDGE, sheet.GetPageFrame()->GetFrameWindow()->GetExStyle() & WS_EX_CLIENTEDGE);

        // Context menus over the tree and the frame are swallowed, others passed on.
        sheet.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(10, 10));
        sheet.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(sheet.GetPageFrame()->GetFrameWindow()->m_hWnd),
                          MAKELPARAM(10, 10));
        EXPECT_EQ(0, sheet.contextMenusPassedOn);
        // The counter-check: a sheet that swallowed every context menu would pass the two calls
        // above, but not this one.
        sheet.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(sheet.m_hWnd), MAKELPARAM(10, 10));
        EXPECT_EQ(1, sheet.contextMenusPassedOn);

        // Expanded at creation; the keyboard still folds and unfolds a node.
        HTREEITEM node = FindItem(tree, L"Appearance");
        // The result is masked once more, so other state bits reported by the control cannot make
        // the check pass.
        EXPECT_TRUE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED);
        // The arrow keys act on the caret item, so the node has to be selected before the key
        // messages are sent.
        tree.Select(node, TVGN_CARET);
        tree.SendMessage(WM_KEYDOWN, VK_LEFT, 0);
        EXPECT_FALSE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED);
        tree.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
        EXPECT_TRUE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED);
        sheet.DestroyWindow();
    }
}

// Each row takes one splitter through a series of widths. The 5 pixel bar comes off first and the
// panes share the rest: 205 leaves 200, so 100 each. Free panes set to 100 and 300 hold a quarter
// and three quarters, so 805 leaves 800, split into 200 and 600.
TEST(TreeSheetSplitter, LayoutTable)
{
    struct Case
    {
        const char* name;
        std::vector<int> minimums;
        std::vector<int> lengths; // set first, empty for the equal start
        std::vector<bool> fixed;
        std::vector<int> widths;  // the splitter's widths, one layout after the other
        std::vector<int> expected; // the pane lengths after the last
    };
    // How minimums act: 255 leaves 250, and since equal halves of 125 are below the second minimum
    // of 150, the first pane gets 100. A pane fixed at 200 shrinks to 150 when 305 leaves 300 and
    // its neighbour needs 150. Where the minimums do not fit together, the first pane is served
    // first: 148 and then 102 of 250, or all 200 and then 0.
    const Case cases[] = {
        {"equal panes", {0, 0}, {}, {}, {205}, {100, 100}},
        {"a fixed first pane keeps its width", {0, 0}, {100, 300}, {true, false}, {405, 605}, {100, 500}},
        {"a free first pane keeps its share", {0, 0}, {100, 300}, {}, {405, 805}, {200, 600}},
        {"shrinking raises a pane to its minimum", {50, 150}, {200, 200}, {}, {405, 255}, {100, 150}},
        {"a fixed pane gives way to a minimum", {50, 150}, {200, 200}, {true, false}, {405, 305}, {150, 150}},
        {"minimums longer than the length: first come first", {148, 148}, {}, {}, {305, 255}, {148, 102}},
        {"minimums beyond the whole length", {300, 300}, {}, {}, {205}, {200, 0}},
        {"no room, then room again", {0, 0}, {100, 300}, {true, false}, {405, 0, 3, 405}, {100, 300}},
    };
    for (const Case& c : cases)
    {
        CTreePropSheetSplitter splitter(2, CTreePropSheetSplitter::SideBySide, c.minimums.data(), 5);
        // Without set lengths the panes start with equal shares. These are proportions, not
        // pixels, so they are known before any layout has run.
        if (c.lengths.empty())
            EXPECT_EQ((std::vector<int>{16384, 16384}), splitter.GetProportions()) << c.name;
        else
            splitter.SetPaneLengths(c.lengths.data());
        bool first = true;
        for (int width : c.widths)
        {
            splitter.ComputePositions(CRect(10, 0, 10 + width, 50));
            if (first && !c.fixed.empty())
            {
                // A vector<bool> packs its bits and has no bool array to hand over, hence the
                // copy. The panes are fixed after the first layout, so that the length to be kept,
                // 100 at a width of 405, has already been laid out.
                const bool fixed[2] = {c.fixed[0], c.fixed[1]};
                splitter.SetFixedPanes(fixed);
            }
            first = false;
            // The bar alone uses up a width of 5 or less, so both panes drop to 0. That must not
            // wipe out their shares: the last row passes through 0 and 3 and still ends at 100 and
            // 300.
            if (width <= 5)
            {
                EXPECT_EQ(0, splitter.GetPaneLength(0)) << c.name;
                EXPECT_EQ(0, splitter.GetPaneLength(1)) << c.name;
            }
        }
        EXPECT_EQ(c.expected[0], splitter.GetPaneLength(0)) << c.name;
        EXPECT_EQ(c.expected[1], splitter.GetPaneLength(1)) << c.name;
        // The rectangle starts at x = 10, so the positions carry that offset while the lengths do
        // not.
        EXPECT_EQ(10, splitter.GetPositions()[0]) << c.name;
    }
    // No pane at all has no layout, and no failure.
    CTreePropSheetSplitter none(0, CTreePropSheetSplitter::SideBySide, nullptr, 5);
    none.ComputePositions(CRect(0, 0, 100, 10));
    EXPECT_EQ(0, none.GetPositions()[0]);
}

TEST(TreeSheetSplitter, ADragStopsAtTheNeighboursMinimum)
{
    ControlsTestApp app;
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"Splitter host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 200,
                                nullptr, nullptr));
    CWnd left, right;
    left.CreateEx(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 1);
    right.CreateEx(0, L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &parent, 2);
    const int minimums[2] = {100, 150};
    CTreePropSheetSplitter splitter(2, CTreePropSheetSplitter::SideBySide, minimums, 5);
    // The splitter sits at the parent's origin, so the client coordinates in the mouse messages
    // below match the pane rectangles that RectInParent returns.
    ASSERT_TRUE(splitter.CreateSplitterWindow(&parent, CRect(0, 0, 405, 100), 3));
    splitter.AttachPane(0, &left);
    splitter.AttachPane(1, &right);
    const int lengths[2] = {200, 200};
    // With the splitter's window in place, setting lengths moves the attached panes at once: 405
    // less the bar is 400, so 200 each.
    splitter.SetPaneLengths(lengths);
    EXPECT_EQ(200, RectInParent(left.m_hWnd).Width());

    // Grab the bar (x 200..205, the bar before pane 1 ends at 205) and pull it far right.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(203, 50));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, 50));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(400, 50));
    // Pulling from 203 to 400 asks for 197 more, a left pane of 397. The right pane holds at its
    // minimum of 150, which leaves 400 - 150 = 250 for the left.
    EXPECT_EQ(150, RectInParent(right.m_hWnd).Width());
    EXPECT_EQ(250, RectInParent(left.m_hWnd).Width());

    // Without dragging a click moves nothing.
    splitter.EnableDragging(false);
    // The bar now lies at x 250..255, so 253 hits it. A click beside the bar would move nothing in
    // any case and prove nothing.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(253, 50));
    splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(120, 50));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(120, 50));
    EXPECT_EQ(250, RectInParent(left.m_hWnd).Width());
    // Takes the child windows down with it while their CWnd objects still exist.
    parent.DestroyWindow();
}

namespace
{
// Collects one letter per receiver of the WM_APP + 7 message. It is shared by the hooks and the
// window, so it has to be cleared before each send.
std::wstring g_order;

class NamedHook : public CHookWnd
{
public:
    explicit NamedHook(wchar_t name) : m_name(name) {}
    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The letter is added before the message is passed on, so g_order lists the receivers in
        // the order the message reaches them.
        if (message == WM_APP + 7)
            g_order += m_name;
        return CHookWnd::OnHookedMessage(message, wParam, lParam);
    }

private:
    wchar_t m_name;
};

class OwnWindow : public CWnd
{
public:
    bool sawNcDestroy = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Stands for the window's own procedure, which should come after every installed hook.
        if (message == WM_APP + 7)
            g_order += L'w';
        if (message == WM_NCDESTROY)
            sawNcDestroy = true;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
}

TEST(WindowHooks, ChainNewestFirstAndUnhookOnDestruction)
{
    ControlsTestApp app;
    OwnWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"Hooked", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // Read before the first hook goes in, as the value that has to be back once the last hook is
    // gone.
    const LONG_PTR ownProc = ::GetWindowLongPtrW(window.m_hWnd, GWLP_WNDPROC);
    NamedHook older(L'o'), newer(L'n');
    older.InstallHook(&window);
    newer.InstallHook(&window);
    g_order.clear();
    window.SendMessage(WM_APP + 7);
    // The newer hook, then the older, then the window itself.
    EXPECT_EQ(L"now", g_order);

    // Removing the newer leaves the older as head, still before the own procedure.
    newer.RemoveHook();
    EXPECT_EQ(&older, CHookWnd::GetHeadHook(window.m_hWnd));
    g_order.clear();
    window.SendMessage(WM_APP + 7);
    EXPECT_EQ(L"ow", g_order);

    // Removing the older when it is not the head only unlinks it.
    newer.InstallHook(&window);
    older.RemoveHook();
    EXPECT_EQ(&newer, CHookWnd::GetHeadHook(window.m_hWnd));
    // The removed hook must also vanish from its neighbour's link, or the newer one would go on
    // passing messages to a hook that is no longer installed.
    EXPECT_EQ(nullptr, newer.GetNextHook());
    g_order.clear();
    window.SendMessage(WM_APP + 7);
    EXPECT_EQ(L"nw", g_order);

    // The last one out gives the window its own procedure back.
    newer.RemoveHook();
    EXPECT_EQ(ownProc, ::GetWindowLongPtrW(window.m_hWnd, GWLP_WNDPROC));

    // Destruction unhooks everything, and the own procedure still hears WM_NCDESTROY.
    older.InstallHook(&window);
    newer.InstallHook(&window);
    // Kept because DestroyWindow clears m_hWnd.
    HWND handle = window.m_hWnd;
    window.DestroyWindow();
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_TRUE(window.sawNcDestroy);
    EXPECT_FALSE(older.IsHookInstalled());
    EXPECT_FALSE(newer.IsHookInstalled());
}

TEST(TreeSheetResizable, TheLayoutFollowsTheSheet)
{
    ControlsTestApp app;
    PageSet pages;
    // SetResizable is not called in this test, so the splitter and the hook checked below are this
    // class's default.
    CTreePropSheetEx sheet;
    sheet.SetTitle(L"Resizable");
    sheet.EnableTreeMode(TRUE, TRUE, FALSE);
    // The window does not exist yet, so this refusal is due to the negative width and not to a
    // late call.
    EXPECT_FALSE(sheet.SetTreePaneWidth(-1));
    pages.AddAll(sheet, {L"General", L"A::B"});
    ASSERT_TRUE(sheet.Create());
    // The sheet has to be on screen: IsWindowVisible on the grip is true only while its parents
    // are visible too.
    sheet.ShowWindow(SW_SHOWNORMAL);
    CTreePropSheetSplitter* splitter = sheet.GetPaneSplitter();
    ASSERT_NE(nullptr, splitter);
    ASSERT_NE(nullptr, sheet.GetResizeHook());
    EXPECT_EQ(sheet.GetResizeHook(), ::GetPropW(sheet.m_hWnd, CHookWnd::kPropertyName));
    EXPECT_TRUE(sheet.GetStyle() & WS_THICKFRAME);
    HWND tree = sheet.GetPageTree()->m_hWnd;
    HWND frame = sheet.GetPageFrame()->GetFrameWindow()->m_hWnd;
    HWND tabs = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL));
    HWND page = sheet.GetCurrentPageHwnd();
    // The rectangles at creation are the baseline for the differences of 120 and 40 checked after
    // resizing.
    const CRect start = ScreenRectOf(sheet.m_hWnd);
    const CRect treeStart = RectInParent(tree);
    const CRect frameStart = RectInParent(frame);
    const CRect pageStart = RectInParent(page);

    // Never smaller than at creation.
    MINMAXINFO info{};
    sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(start.Width(), info.ptMinTrackSize.x);
    EXPECT_EQ(start.Height(), info.ptMinTrackSize.y);

    // Wider: the splitter and frame widen, the tree keeps its width, tabs and page follow.
    sheet.SetWindowPos(nullptr, 0, 0, start.Width() + 120, start.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(treeStart.Width(), RectInParent(tree).Width());
    EXPECT_EQ(frameStart.Width() + 120, RectInParent(frame).Width());
    EXPECT_EQ(frameStart.Height() + 40, RectInParent(frame).Height());
    // The tab control is kept on the frame's rectangle, so the two must still coincide after
    // resizing.
    EXPECT_EQ(RectInParent(frame), RectInParent(tabs));
    EXPECT_EQ(pageStart.Width() + 120, RectInParent(page).Width());
    // The page keeps its distance from the frame's right edge, not just its growth in width.
    EXPECT_EQ(RectInParent(frame).right - (frameStart.right - pageStart.right), RectInParent(page).right);
    // Taken after the enlargement, so the restored sheet is compared with the wider layout and not
    // with the one at creation.
    const CRect treeWide = RectInParent(tree), frameWide = RectInParent(frame);

    // Minimised and restored: the same layout.
    sheet.ShowWindow(SW_MINIMIZE);
    sheet.ShowWindow(SW_RESTORE);
    EXPECT_EQ(treeWide, RectInParent(tree));
    EXPECT_EQ(frameWide, RectInParent(frame));

    // The grip goes while maximised and comes back in the corner.
    HWND grip = sheet.GetResizeHook()->GetSizeGripHandle();
    ASSERT_NE(nullptr, grip);
    EXPECT_TRUE(::IsWindowVisible(grip));
    sheet.ShowWindow(SW_MAXIMIZE);
    EXPECT_FALSE(::IsWindowVisible(grip));
    sheet.ShowWindow(SW_RESTORE);
    EXPECT_TRUE(::IsWindowVisible(grip));
    CRect client;
    sheet.GetClientRect(&client);
    // A client rectangle starts at 0, 0, so its far corner can be compared directly with the
    // grip's corner in parent coordinates.
    EXPECT_EQ(client.BottomRight(), RectInParent(grip).BottomRight());

    // Kept because m_hWnd is cleared on destruction. The property is asked for only if the handle
    // still names a window; a destroyed one satisfies the check.
    HWND handle = sheet.m_hWnd;
    sheet.DestroyWindow();
    EXPECT_EQ(nullptr, ::IsWindow(handle) ? ::GetPropW(handle, CHookWnd::kPropertyName) : nullptr);

    // Outside tree mode: the resizable layout without a splitter.
    PageSet tabPages;
    CTreePropSheetEx tabSheet;
    tabPages.AddAll(tabSheet, {L"One", L"Two"});
    ASSERT_TRUE(tabSheet.Create());
    EXPECT_EQ(nullptr, tabSheet.GetPaneSplitter());
    EXPECT_NE(nullptr, tabSheet.GetResizeHook());
    tabSheet.DestroyWindow();
}

namespace
{
// Makes creation fail at one point, the making of the tree, while the rest of the sheet stays as
// it is.
class TreelessSheet : public CTreePropSheetBase
{
protected:
    CTreeCtrl* MakePageTree() override { return nullptr; }
};
}

TEST(TreeSheetFailure, ASheetWithoutTreeIsReportedAndEnds)
{
    ControlsTestApp app;
    PageSet pages;
    TreelessSheet sheet;
    sheet.EnableTreeMode(TRUE, TRUE, FALSE);
    pages.AddAll(sheet, {L"One", L"A::B"});
    // The failure has to come back as -1 from DoModal itself. A sheet that opened in spite of it
    // would sit in its modal loop and the test would not return.
    EXPECT_EQ(-1, sheet.DoModal());
    EXPECT_EQ(nullptr, sheet.m_hWnd);
    // Exactly one prompt: the failure is neither silent nor reported twice.
    EXPECT_EQ(1u, app.prompts.size());
}

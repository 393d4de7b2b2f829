// Docking layouts: kept across a new frame, applied twice, and refused when they come
// damaged or foreign from the settings.
#include "PanesTestSupport.h"

#include "KitShellDockingRes.h"

#include "kit/DockingPaneLayout.h"
#include "kit/DockingPaneWindows.h"
#include "kit/ScreenFit.h"

using kittest::MainShellTest;

namespace
{
// What a user would see of one pane at one moment. It holds plain values and no window or pane
// pointers, so a snapshot can outlive the frame it was taken from.
struct PaneState
{
    CString state;
    BOOL selected = FALSE;
    // Stays all zero when the group has no visible window, so a pane that is closed both before
    // and after still compares equal.
    CRect rc; // the group's window (screen)
};

// Keyed by pane ID because applying a layout or building a new frame makes new pane objects; the
// ID is what links before and after.
std::map<int, PaneState> Snapshot(CXTPDockingPaneManager& m)
{
    std::map<int, PaneState> states;
    for (CXTPDockingPane* pane : m.GetPaneList())
    {
        PaneState s;
        // The order matters where a pane answers yes to more than one question: closed wins over
        // floating, floating over hidden, and docked is what remains.
        s.state = pane->IsClosed() ? L"closed" : pane->IsFloating() ? L"floating" : pane->IsHidden() ? L"hidden" : L"docked";
        s.selected = pane->IsSelected();
        CXTPDockingPaneTabbedContainer* group = pane->GetParentContainer();
        // A floating group is measured by its mini window, a docked one by its own. Panes that are
        // tabs of one group get the same rectangle.
        if (pane->IsFloating() && group->GetMiniWnd())
            group->GetMiniWnd()->GetWindowRect(&s.rc);
        else if (group->IsWindowVisible())
            group->GetWindowRect(&s.rc);
        states[pane->GetID()] = s;
    }
    return states;
}

// A fatal ASSERT in here leaves only this helper, and the calling test goes on.
void ExpectSame(const std::map<int, PaneState>& before, const std::map<int, PaneState>& after)
{
    ASSERT_EQ(before.size(), after.size());
    for (const auto& [id, was] : before)
    {
        SCOPED_TRACE(id);
        const PaneState& now = after.at(id);
        EXPECT_EQ(was.state, now.state);
        EXPECT_EQ(was.selected, now.selected);
        // Each edge may differ by 3 pixels: 200 against 203 passes, 204 fails.
        EXPECT_NEAR(was.rc.left, now.rc.left, 3);
        EXPECT_NEAR(was.rc.top, now.rc.top, 3);
        EXPECT_NEAR(was.rc.right, now.rc.right, 3);
        EXPECT_NEAR(was.rc.bottom, now.rc.bottom, 3);
    }
}

// Gives the arrangement as the text that FromString reads, so two arrangements can also be
// compared as strings.
CString SavedLayout(CXTPDockingPaneManager& m)
{
    CXTPDockingPaneLayout layout(&m);
    m.GetLayout(&layout);
    return layout.ToString();
}
}

TEST_F(MainShellTest, ALayoutComesBackInANewFrame)
{
    // A pointer, not a reference, because the manager goes with its frame: it must be fetched
    // again after every MakeFrame below.
    CXTPDockingPaneManager* m = &Panes();
    const struct
    {
        const char* what;
        std::function<void(CXTPDockingPaneManager&)> arrange;
    } cases[] = {
        {"four sides, a selected tab, a closed pane",
         [](CXTPDockingPaneManager& p) {
             p.DockPane(p.FindPane(ID_KS_PANE_CLASSES), xtpPaneDockTop);
             p.DockPane(p.FindPane(ID_KS_PANE_FILES), xtpPaneDockRight);
             p.DockPane(p.FindPane(ID_KS_PANE_FIND), xtpPaneDockLeft);
             p.FindPane(ID_KS_PANE_RESULTS)->Select();
             p.ClosePane(ID_KS_PANE_OUTPUT);
         }},
        {"floating groups, a collapsed one, sizes changed",
         [](CXTPDockingPaneManager& p) {
             p.FloatPane(p.FindPane(ID_KS_PANE_FILES)->GetParentContainer(), CRect(120, 140, 380, 460));
             CXTPDockingPaneBase* output = p.FindPane(ID_KS_PANE_OUTPUT)->GetParentContainer();
             auto* root = static_cast<CXTPDockingPaneSplitterContainer*>(output->GetContainer());
             // The ASSERT returns from the lambda only, which is possible because the lambda
             // returns void.
             ASSERT_NE(nullptr, root);
             // The bar above the Output group, 60 pixels higher.
             const auto& children = root->GetChildren();
             // Bar i lies between child i and child i + 1, so the bar above a group has the
             // group's position less one: a group at position 1 has bar 0. The group must not be
             // the first child, or the index would be -1.
             int index = static_cast<int>(std::find(children.begin(), children.end(), output) - children.begin()) - 1;
             // The target is a coordinate, not a distance: with the group's top at 500 the bar
             // goes to 436, and the group grows upwards by 60.
             p.MoveSplitter(root, index, output->GetPaneWindowRect().top - 4 - 60);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.arrange(*m);
        Idle();
        const std::map<int, PaneState> before = Snapshot(*m);
        // Must come before DestroyFrame, while the panes still exist; the next frame picks the
        // layout up as it starts.
        frame->SavePaneLayout();
        DestroyFrame();
        MakeFrame();
        NewDocument();
        Idle();
        m = &Panes();
        ExpectSame(before, Snapshot(*m));
        // And back to the shell's own arrangement for the next case.
        EXPECT_TRUE(app->WriteProfileString(CKitShellMainFrame::kLayoutSection, nullptr, nullptr));
        // The null entry name above deleted the whole section, so the frame made next has no saved
        // layout to read.
        DestroyFrame();
        MakeFrame();
        NewDocument();
        Idle();
        m = &Panes();
    }
}

TEST_F(MainShellTest, ApplyingALayoutTwiceGivesTheSameArrangementAndNoMoreWindows)
{
    Panes().DockPane(Panes().FindPane(ID_KS_PANE_CLASSES), xtpPaneDockTop);
    Idle();
    const CString text = SavedLayout(Panes());
    // Counts the top-level windows the frame owns and its direct children, but not windows nested
    // deeper.
    auto countOwned = [&] {
        int count = 0;
        for (HWND w = ::GetWindow(::GetDesktopWindow(), GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
            if (::GetWindow(w, GW_OWNER) == frame->m_hWnd)
                ++count;
        int children = 0;
        for (HWND w = ::GetWindow(frame->m_hWnd, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
            ++children;
        return std::make_pair(count, children);
    };
    CXTPDockingPaneLayout layout(&Panes());
    ASSERT_TRUE(layout.FromString(text));
    ASSERT_TRUE(Panes().SetLayout(&layout));
    Idle();
    // The baseline is taken after the first application, so a difference can only come from
    // windows the second one adds or loses.
    const auto windows = countOwned();
    const std::map<int, PaneState> once = Snapshot(Panes());
    ASSERT_TRUE(Panes().SetLayout(&layout));
    Idle();
    EXPECT_EQ(text, SavedLayout(Panes()));
    ExpectSame(once, Snapshot(Panes()));
    EXPECT_EQ(windows, countOwned());
}

TEST_F(MainShellTest, DamagedOrForeignLayoutsAreRefusedAndTheDefaultsStay)
{
    const CString good = SavedLayout(Panes());
    CXTPDockingPaneLayout check(&Panes());
    // The undamaged text has to be accepted first; otherwise the cases made from it by cutting or
    // adding words would prove nothing.
    ASSERT_TRUE(check.FromString(good));
    // Each pass opens an S of two children and supplies only the first, so the next S becomes the
    // second. Twenty passes nest twenty deep, and the final C 0 fills the innermost.
    CString deep = L"QVDockLayout 1";
    for (int i = 0; i < 20; ++i)
        deep += L" S 1 0 2 G 100 0 0 0 0 0 0 0 1 31310 0";
    deep += L" C 0";
    const struct
    {
        const char* what;
        CString text;
    } cases[] = {
        {"empty", L""},
        {"not a layout", L"<xml>panes</xml>"},
        {"another version", L"QVDockLayout 2 C 0"},
        {"an unknown pane", L"QVDockLayout 1 S 1 0 2 G 200 0 0 0 0 0 0 0 1 99999 0 C 0"},
        {"no documents", L"QVDockLayout 1 G 200 0 0 0 0 0 0 0 1 31310 0"},
        {"two documents", L"QVDockLayout 1 S 1 0 2 C 0 C 0"},
        {"a pane twice", L"QVDockLayout 1 S 1 0 3 G 200 0 0 0 0 0 0 0 1 31310 0 G 200 0 0 0 0 0 0 0 1 31310 0 C 0"},
        {"a tab selected past the end", L"QVDockLayout 1 S 1 0 2 G 200 0 0 5 0 0 0 0 1 31310 0 C 0"},
        {"a state of nothing", L"QVDockLayout 1 S 1 0 2 G 200 7 0 0 0 0 0 0 1 31310 0 C 0"},
        {"a huge number", L"QVDockLayout 1 S 1 0 2 G 99999999999 0 0 0 0 0 0 0 1 31310 0 C 0"},
        {"a negative size", L"QVDockLayout 1 S 1 0 2 G -5 0 0 0 0 0 0 0 1 31310 0 C 0"},
        {"cut short", good.Left(good.GetLength() - 4)},
        {"words left over", good + L" C 0"},
        {"nested too deep", deep},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CXTPDockingPaneLayout layout(&Panes());
        EXPECT_FALSE(layout.FromString(c.text));
        // A layout whose text was refused must be refused here too, so a caller that ignores
        // FromString's result leaves the panes alone.
        EXPECT_FALSE(Panes().SetLayout(&layout));
    }
    // Read from the settings at start: the shell keeps its own arrangement.
    const std::map<int, PaneState> defaults = Snapshot(Panes());
    // Written before the old frame goes, so that it is in place when the new one reads its
    // settings.
    EXPECT_TRUE(app->WriteProfileString(CKitShellMainFrame::kLayoutSection, L"Layout",
                                        L"QVDockLayout 1 S 1 0 2 G 200 0 0 0 0 0 0 0 1 99999 0 C 0"));
    DestroyFrame();
    MakeFrame();
    NewDocument();
    Idle();
    ExpectSame(defaults, Snapshot(Panes()));
}

TEST_F(MainShellTest, AFloatingPaneOffTheScreensComesBackAndDockedSizesLeaveTheDocumentsRoom)
{
    // Find floats far off every monitor; Files takes more room than the frame has.
    const CString text = L"QVDockLayout 1 S 1 0 2 G 15000 0 0 0 0 0 0 0 2 31310 0 31311 0 "
                         L"S 0 0 2 C 0 G 140 2 0 0 50000 50000 50240 50090 1 31315 0";
    CXTPDockingPaneLayout layout(&Panes());
    // Unlike a negative size, a length or a position out of reach is accepted as valid text and
    // fitted to the screen and the frame.
    ASSERT_TRUE(layout.FromString(text));
    ASSERT_TRUE(Panes().SetLayout(&layout));
    Idle();
    CXTPDockingPaneMiniWnd* mini = GroupOf(ID_KS_PANE_FIND)->GetMiniWnd();
    ASSERT_NE(nullptr, mini);
    CRect rc;
    mini->GetWindowRect(&rc);
    CRect work = XTPWorkAreaOf(rc);
    CRect seen;
    // Some overlap with the work area is enough; the window need not lie wholly inside it.
    EXPECT_TRUE(seen.IntersectRect(&rc, &work));
    // 50240 less 50000: the window was moved into view and kept its width.
    EXPECT_EQ(240, rc.Width());

    CRect client = Panes().GetClientRect();
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    // The documents keep about a fifth of the frame: at 1000 pixels wide, at least 196.
    EXPECT_GE(client.Width(), frameClient.Width() / 5 - 4);
    EXPECT_GT(GroupOf(ID_KS_PANE_FILES)->GetPaneWindowRect().Width(), 100);
    // The panes not in a layout stay the program's, closed, ready to be shown.
    CXTPDockingPane* output = Panes().FindPane(ID_KS_PANE_OUTPUT);
    ASSERT_NE(nullptr, output);
    EXPECT_TRUE(output->IsClosed());
    Panes().ShowPane(output);
    EXPECT_TRUE(output->IsDisplayed());
}

// A group marked to take its first length from the frame: it keeps the mark through a saved
// layout while it has not shown, slides out a third of the frame's room high, and a height
// the user drags comes back from the layout as it stands.
TEST_F(MainShellTest, AGroupFirstShownTakesAThirdOfTheFrameAndADraggedLengthStands)
{
    CXTPDockingPaneManager& m = Panes();
    CXTPDockingPane* output = m.FindPane(ID_KS_PANE_OUTPUT);
    output->GetParentContainer()->SetFirstLengthFromFrame(1);
    // Hidden at the side, the group isn't laid out at full size, so the mark is still unused when
    // the layout is saved.
    m.ToggleAutoHide(output);
    Idle();
    CXTPDockingPaneLayout layout(&m);
    ASSERT_TRUE(layout.FromString(SavedLayout(m)));
    ASSERT_TRUE(m.SetLayout(&layout));
    Idle();
    // The layout made the panes anew.
    output = m.FindPane(ID_KS_PANE_OUTPUT);
    CXTPDockingPaneTabbedContainer* group = GroupOf(ID_KS_PANE_OUTPUT);
    ASSERT_TRUE(group->TakesFirstLengthFromFrame());
    // While the mark is pending, the stored length is still the old one.
    EXPECT_EQ(140, group->GetLength());

    m.ShowPane(output);
    Idle();
    ASSERT_TRUE(group->IsSlidOut());
    const int room = m.GetDockingRect().Height();
    // If a third were no more than 140, the next check could not tell it from the stored length;
    // the room must be at least 423 high.
    ASSERT_GT(room / 3, 140) << "the frame is too small to tell";
    EXPECT_NEAR(room / 3, group->GetPaneWindowRect().Height(), 1);
    // The first showing uses the mark up, so later lengths are the user's own.
    EXPECT_FALSE(group->TakesFirstLengthFromFrame());

    // Pinned and dragged 50 pixels lower: that height stays, also in a new layout.
    m.ToggleAutoHide(output);
    Idle();
    auto* root = static_cast<CXTPDockingPaneSplitterContainer*>(group->GetContainer());
    ASSERT_NE(nullptr, root);
    const auto& children = root->GetChildren();
    const int index = static_cast<int>(std::find(children.begin(), children.end(), group) - children.begin()) - 1;
    // Moving the bar down makes the group below it smaller: with a room of 600, its height goes
    // from 200 to 150.
    m.MoveSplitter(root, index, group->GetPaneWindowRect().top - 4 + 50);
    Idle();
    const int dragged = group->GetLength();
    EXPECT_NEAR(room / 3 - 50, dragged, 1);
    ASSERT_TRUE(layout.FromString(SavedLayout(m)));
    ASSERT_TRUE(m.SetLayout(&layout));
    Idle();
    // The group is looked up again because SetLayout has replaced the one held in group. The
    // stored length and the height on screen must both match.
    EXPECT_EQ(dragged, GroupOf(ID_KS_PANE_OUTPUT)->GetLength());
    EXPECT_EQ(dragged, GroupOf(ID_KS_PANE_OUTPUT)->GetPaneWindowRect().Height());
}

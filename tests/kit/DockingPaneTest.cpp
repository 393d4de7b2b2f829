// The docking panes: the program's groups, windows asked for once, closing and hiding, the
// focus, docking with the mouse, and captions and tabs that follow the scale and the font.
#include "PanesTestSupport.h"

#include "KitShellDockingRes.h"
#include "KitShellRes.h"

#include "kit/DockingPaneLayout.h"
#include "kit/DockingPaneWindows.h"
#include "kit/KitMessages.h"

#include "core/DpiScaler.h"
#include "framework/win/WndMsgMap.h"

#include <map>

using kittest::MainShellTest;

namespace
{
// A frame of the kit with a pane manager and nothing else, to build the program's panes on.
class CPaneTestFrame : public CXTPMDIFrameWnd
{
    DECLARE_MESSAGE_MAP()
public:
    // The manager is a member of the frame and shares its lifetime, so a test reaches the panes
    // through the frame pointer.
    CXTPDockingPaneManager m_panes;
    // Counts window requests by pane id. An entry appears with the first request, so a pane that
    // was never asked for is absent and not 0, which lets a test compare the whole map.
    std::map<int, int> m_windowRequests;
    // The frame owns the windows. They outlast a single request, so a pane that asks twice is
    // handed the same list box.
    std::map<int, std::unique_ptr<CListBox>> m_windows;

protected:
    // Answers a pane's request for its window: counts it, makes the list box on the first request
    // for that id, attaches it and returns TRUE. Other notifications get 0.
    LRESULT OnPaneNotify(WPARAM wParam, LPARAM lParam)
    {
        auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
        // This test comes before the first use of the pane pointer, so lParam is followed only for
        // the notification handled here.
        if (wParam != XTP_DPN_SHOWWINDOW)
            return 0;
        // Counted before the lookup below, so a repeated request shows up even when the window
        // already exists.
        ++m_windowRequests[pane->GetID()];
        auto& window = m_windows[pane->GetID()];
        if (!window)
        {
            window = std::make_unique<CListBox>();
            // Created as a child of the frame without WS_VISIBLE and with an empty rectangle, so
            // nothing shows until a pane has taken the window.
            window->Create(WS_CHILD, CRect(0, 0, 0, 0), this, 0);
        }
        pane->Attach(window.get());
        return TRUE;
    }
};

// ON_MESSAGE hands both message parameters to the handler unchanged, which is why OnPaneNotify
// casts lParam itself.
BEGIN_MESSAGE_MAP(CPaneTestFrame, CXTPMDIFrameWnd)
    ON_MESSAGE(WM_PANE_NOTIFY, OnPaneNotify)
END_MESSAGE_MAP()

std::vector<int> PaneIds(CXTPDockingPaneTabbedContainer* group)
{
    // The ids keep the order of GetPanes, so a comparison checks the order of the panes as well as
    // their membership. A null group gives an empty list, and the comparison then fails without a
    // crash.
    std::vector<int> ids;
    if (group)
        for (CXTPDockingPane* pane : group->GetPanes())
            ids.push_back(pane->GetID());
    return ids;
}

CRect ScreenRect(CWnd* pWnd)
{
    // Screen coordinates let rectangles of windows with different parents be compared directly.
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return rc;
}
}

// Builds the groups with the manager's own calls, in a fixed order, and then checks membership,
// state and room taken. The order of the calls matters: it decides both the pane order and which
// panes ask for a window.
TEST(DockingPanes, TheProgramsSixteenPanesFormItsFourGroups)
{
    kittest::KitTestApp app;
    auto* frame = new CPaneTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_KITSHELL_MAIN));
    // A fixed size leaves the 240 wide group and the documents room beside each other, whatever
    // size the frame was loaded with.
    frame->MoveWindow(0, 0, 1000, 700);
    frame->ShowWindow(SW_SHOW);
    CXTPDockingPaneManager& m = frame->m_panes;
    ASSERT_TRUE(m.InstallDockingPanes(frame));
    // The rectangle only carries a size, as its corner is always 0,0. The ids are int here to
    // match the maps and lists, hence the cast.
    auto create = [&](int id, int cx, int cy, XTPDockingPaneDirection side) {
        return m.CreatePane(static_cast<UINT>(id), CRect(0, 0, cx, cy), side);
    };
    // The order of the program's main frame.
    CXTPDockingPane* browser = create(33062, 240, 120, xtpPaneDockLeft);
    CXTPDockingPane* favorites = create(33065, 240, 120, xtpPaneDockLeft);
    CXTPDockingPane* recent = create(33066, 240, 120, xtpPaneDockLeft);
    // The order of attaching decides the order in the group, not the order of creation. 33066 is
    // attached before 33065, and further down 33064 before 33063, so the group reads 33062, 33066,
    // 33065, 33064, 33063.
    m.AttachPane(recent, browser);
    m.AttachPane(favorites, browser);
    CXTPDockingPane* ftp = create(33063, 240, 120, xtpPaneDockLeft);
    CXTPDockingPane* projects = create(33064, 240, 120, xtpPaneDockLeft);
    m.AttachPane(projects, browser);
    m.AttachPane(ftp, browser);
    // Selects the first pane again after the others have joined; the checks below expect it to be
    // the one on the screen.
    m.ShowPane(browser);

    CXTPDockingPane* find = create(33067, 240, 190, xtpPaneDockLeft);
    m.AttachPane(create(33068, 240, 190, xtpPaneDockLeft), find);
    m.ShowPane(find);
    // Collapses the group through one of its panes. The side it collapses to is read from the
    // container further down.
    m.ToggleAutoHide(find);

    // This pane is shown and collapsed on its own before its later group exists. That is why 33070
    // is among the panes that asked for a window, though it ends up behind 33069.
    CXTPDockingPane* ascii = create(33070, 240, 120, xtpPaneDockLeft);
    m.ShowPane(ascii);
    m.ToggleAutoHide(ascii);
    CXTPDockingPane* clipboards = create(33069, 240, 120, xtpPaneDockLeft);
    // The collapsed pane joins a docked group here, so the single toggle after the last attach
    // collapses all three together.
    m.AttachPane(ascii, clipboards);
    m.AttachPane(create(33071, 240, 120, xtpPaneDockLeft), clipboards);
    m.ShowPane(clipboards);
    m.ToggleAutoHide(clipboards);

    CXTPDockingPane* results = create(33072, 230, 150, xtpPaneDockBottom);
    // Attached in the order of the list, so the group reads 33072 to 33077 with the pane that was
    // shown in front.
    for (int id : {33073, 33074, 33075, 33076, 33077})
        m.AttachPane(create(id, 230, 150, xtpPaneDockBottom), results);
    m.ShowPane(results);
    m.ToggleAutoHide(results);
    // Messages still queued are handled first and the layout is computed after them, so the
    // rectangles measured below are settled.
    kittest::Pump();
    frame->RecalcLayout();

    // Five, two, three and six panes make up the sixteen.
    EXPECT_EQ(4u, m.GetGroups().size());
    EXPECT_EQ((std::vector<int>{33062, 33066, 33065, 33064, 33063}), PaneIds(browser->GetParentContainer()));
    EXPECT_TRUE(browser->IsSelected() && browser->IsDocked() && browser->IsDisplayed());
    EXPECT_EQ((std::vector<int>{33067, 33068}), PaneIds(find->GetParentContainer()));
    EXPECT_EQ((std::vector<int>{33069, 33070, 33071}), PaneIds(clipboards->GetParentContainer()));
    EXPECT_EQ((std::vector<int>{33072, 33073, 33074, 33075, 33076, 33077}), PaneIds(results->GetParentContainer()));
    // A collapsed pane counts as hidden and as not displayed, while it still has its group; the
    // browser's group is the one left docked.
    for (CXTPDockingPane* pane : {find, clipboards, results})
    {
        EXPECT_TRUE(pane->IsHidden());
        EXPECT_FALSE(pane->IsDisplayed());
    }
    EXPECT_EQ(xtpPaneDockLeft, find->GetParentContainer()->GetAutoHideSide());
    EXPECT_EQ(xtpPaneDockLeft, clipboards->GetParentContainer()->GetAutoHideSide());
    EXPECT_EQ(xtpPaneDockBottom, results->GetParentContainer()->GetAutoHideSide());
    // An edge panel takes room only where a group is collapsed: left and bottom here, nothing at
    // the right.
    EXPECT_GT(m.GetAutoHidePanel(xtpPaneDockLeft)->GetThickness(), 0);
    EXPECT_GT(m.GetAutoHidePanel(xtpPaneDockBottom)->GetThickness(), 0);
    EXPECT_EQ(0, m.GetAutoHidePanel(xtpPaneDockRight)->GetThickness());

    // The file browser's group stands at the left of the documents, 240 wide.
    CRect group = browser->GetParentContainer()->GetPaneWindowRect();
    // The width is the one given to CreatePane for the browser.
    EXPECT_EQ(240, group.Width());
    // Not an equality, so there may be a gap between the group and the documents.
    EXPECT_LE(group.right, m.GetClientRect().left);
    // Windows were asked for the panes that showed, once each.
    EXPECT_EQ((std::map<int, int>{{33062, 1}, {33067, 1}, {33069, 1}, {33070, 1}, {33072, 1}}), frame->m_windowRequests);
    // The pane ids are each pane's command and title ("title\nshort title"; the test
    // programs link the program's strings); an id without a string reads as the number.
    EXPECT_EQ(L"Console 2", m.FindPane(33077)->GetTitle());
    // Made after the checks on groups and requests, because one more pane would change both
    // counts.
    CXTPDockingPane* unnamed = m.CreatePane(39990, CRect(0, 0, 100, 100), xtpPaneDockRight);
    EXPECT_EQ(L"39990", unnamed->GetTitle());
    m.ClosePane(39990);

    // The frame was made with new and goes through this helper at the end, together with the app
    // object.
    ShellDestroyMainFrame(app, frame);
}

// Tells two cases apart: a pane that is shown again keeps its window, while a pane made anew by a
// layout has none and must ask.
TEST_F(MainShellTest, EachPaneAsksForItsWindowOnceAndAgainAfterALayout)
{
    // Comparing the whole map also proves that Classes and Properties, which are not on the screen
    // at the start, have not asked yet.
    EXPECT_EQ((std::map<int, int>{{ID_KS_PANE_FILES, 1}, {ID_KS_PANE_OUTPUT, 1}, {ID_KS_PANE_FIND, 1}}),
              frame->m_windowRequests);
    // Selecting a tab, sliding a pane out: the first time only.
    for (int round = 0; round < 2; ++round)
    {
        // The second round is the real check: a pane that forgot its window on losing the
        // selection would bring the count to 2.
        Panes().FindPane(ID_KS_PANE_CLASSES)->Select();
        // Leaves Files selected, so the layout read below records Files and not Classes as the
        // pane on the screen.
        Panes().FindPane(ID_KS_PANE_FILES)->Select();
        Panes().ShowPane(ID_KS_PANE_PROPERTIES);
        Panes().HidePane(ID_KS_PANE_PROPERTIES);
    }
    EXPECT_EQ(1, frame->m_windowRequests[ID_KS_PANE_CLASSES]);
    EXPECT_EQ(1, frame->m_windowRequests[ID_KS_PANE_PROPERTIES]);
    EXPECT_EQ(1, frame->m_windowRequests[ID_KS_PANE_FILES]);

    // A layout applied at run time: fresh panes ask again; the windows are the same ones.
    const HWND files = frame->m_wndFiles.m_hWnd;
    // The layout is filled from the manager and applied to the same manager, so the arrangement
    // stays and only the pane objects are replaced.
    CXTPDockingPaneLayout layout(&Panes());
    Panes().GetLayout(&layout);
    ASSERT_TRUE(Panes().SetLayout(&layout));
    // One request from the start and one from the fresh pane.
    EXPECT_EQ(2, frame->m_windowRequests[ID_KS_PANE_FILES]);
    EXPECT_EQ(2, frame->m_windowRequests[ID_KS_PANE_OUTPUT]);
    // Still 1: the fresh Classes pane stands behind Files and has had no need of a window.
    EXPECT_EQ(1, frame->m_windowRequests[ID_KS_PANE_CLASSES]);
    EXPECT_EQ(files, frame->m_wndFiles.m_hWnd);
    // The pane is looked up again by id, as SetLayout has made a new one.
    EXPECT_EQ(files, Panes().FindPane(ID_KS_PANE_FILES)->GetChildHwnd());
    EXPECT_TRUE(::IsWindowVisible(files));
    // The window of a pane not shown now was hidden and given back, not destroyed.
    ASSERT_TRUE(::IsWindow(frame->m_wndClasses.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(frame->m_wndClasses.m_hWnd));
    EXPECT_EQ(frame->m_hWnd, ::GetParent(frame->m_wndClasses.m_hWnd));
}

TEST_F(MainShellTest, ClosingAsksTheProgramAndAReshownPaneKeepsItsWindow)
{
    CXTPDockingPane* files = Panes().FindPane(ID_KS_PANE_FILES);
    const HWND window = files->GetChildHwnd();
    ASSERT_NE(nullptr, window);

    // The test frame refuses to close the pane with this id.
    frame->m_nRefuseClose = ID_KS_PANE_FILES;
    // The program is asked before anything changes, so a refusal returns false and the pane stays
    // open with its window visible. The log line names the pane by number: 31310 is
    // ID_KS_PANE_FILES.
    EXPECT_FALSE(Panes().ClosePane(files));
    EXPECT_TRUE(Logged(L"pane:close 31310"));
    EXPECT_FALSE(files->IsClosed());
    EXPECT_TRUE(::IsWindowVisible(window));

    // 0 matches no pane, so the next close is allowed.
    frame->m_nRefuseClose = 0;
    EXPECT_TRUE(Panes().ClosePane(files));
    EXPECT_TRUE(files->IsClosed());
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_TRUE(::IsWindow(window));
    // Classes is the group's pane on the screen now.
    EXPECT_TRUE(Panes().FindPane(ID_KS_PANE_CLASSES)->IsDisplayed());

    // The pane object survives its closing, so it comes back with the window it had and the
    // request count stays at 1.
    Panes().ShowPane(ID_KS_PANE_FILES);
    EXPECT_FALSE(files->IsClosed());
    EXPECT_EQ(window, files->GetChildHwnd());
    EXPECT_TRUE(::IsWindowVisible(window));
    EXPECT_EQ(1, frame->m_windowRequests[ID_KS_PANE_FILES]);

    // Closing every pane of a group takes it off the screen and gives the documents its room.
    const int clientWidth = Panes().GetClientRect().Width();
    Panes().ClosePane(ID_KS_PANE_FILES);
    Panes().ClosePane(ID_KS_PANE_CLASSES);
    // A closed pane still belongs to a group, so the container can be looked up; it is only off
    // the screen.
    EXPECT_FALSE(GroupOf(ID_KS_PANE_FILES)->IsWindowVisible());
    EXPECT_GT(Panes().GetClientRect().Width(), clientWidth);
}

// HidePane undoes a slide-out and nothing more. The same call is made on a collapsed pane and on a
// docked one to show the difference.
TEST_F(MainShellTest, HidingSlidesBackACollapsedPaneAndLeavesADockedOneWhereItIs)
{
    CXTPDockingPane* properties = Panes().FindPane(ID_KS_PANE_PROPERTIES);
    // The steps below make sense only from the collapsed state, so the test stops here if the
    // opening layout differs.
    ASSERT_TRUE(properties->IsHidden());
    Panes().ShowPane(properties);
    EXPECT_TRUE(properties->IsDisplayed());
    EXPECT_TRUE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
    EXPECT_TRUE(properties->HasFocus());
    // It slides out over the documents from the right edge.
    CRect slid = ScreenRect(GroupOf(ID_KS_PANE_PROPERTIES));
    // The docking rectangle is compared with a screen rectangle as it stands, without conversion.
    CRect dock = Panes().GetDockingRect();
    EXPECT_EQ(dock.right, slid.right);

    Panes().HidePane(properties);
    EXPECT_FALSE(properties->IsDisplayed());
    // Sliding back is not closing: the pane returns to its collapsed state and can be shown again
    // from there.
    EXPECT_FALSE(properties->IsClosed());
    EXPECT_TRUE(properties->IsHidden());
    EXPECT_FALSE(GroupOf(ID_KS_PANE_PROPERTIES)->IsWindowVisible());

    CXTPDockingPane* files = Panes().FindPane(ID_KS_PANE_FILES);
    Panes().HidePane(files);
    EXPECT_TRUE(files->IsDisplayed());
    EXPECT_TRUE(files->IsDocked());

    // Esc in a slid-out pane sends it back; so does the focus going elsewhere.
    Panes().ShowPane(properties);
    // The key goes to the property list when its window exists, otherwise to the frame.
    kittest::PostKeys(frame->m_wndProperties.m_hWnd ? CWnd::FromHandle(frame->m_wndProperties.m_hWnd) : frame, {VK_ESCAPE});
    MSG msg;
    // The queue is emptied by hand so that each message passes through PreTranslateMessage before
    // it is dispatched. Plain dispatching would skip that stage.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!CWnd::WalkPreTranslateTree(frame->m_hWnd, &msg))
            ::DispatchMessageW(&msg);
    EXPECT_FALSE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
    Panes().ShowPane(properties);
    // Lets the slide-out settle with the focus in the pane; the second Idle, after the focus has
    // moved to the view, is the one in which the pane may go back.
    Idle();
    frame->GetActiveView()->SetFocus();
    Idle();
    EXPECT_FALSE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
}

TEST_F(MainShellTest, EscInASlidOutPaneEndsTheControlsOwnStateFirst)
{
    // An open drop-down list or a label being edited takes the first Esc; the next one sends
    // the pane back.
    CXTPDockingPane* properties = Panes().FindPane(ID_KS_PANE_PROPERTIES);
    ASSERT_TRUE(properties->IsHidden());
    CListCtrl& list = frame->m_wndProperties;
    // Posts Esc to the given window and then empties the queue, offering each message to the
    // pretranslate chain first and dispatching what it leaves.
    auto pumpEscape = [&](HWND hTarget) {
        ::PostMessageW(hTarget, WM_KEYDOWN, VK_ESCAPE, 0);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(frame->m_hWnd, &msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
    };
    // Each case opens some state inside the pane's list and can report afterwards whether it is
    // still open. The loop runs the same two Esc presses over both.
    const struct
    {
        const char* what;
        std::function<HWND()> open; // the window with the focus
        // Called once for each case, after the first Esc; the combo's version also removes its
        // control.
        std::function<BOOL()> stillOpen;
    } cases[] = {
        {"drop-down list",
         [&] {
             HWND combo = ::CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 120,
                                            200, list.m_hWnd, nullptr, nullptr, nullptr);
             ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
             ::SetFocus(combo);
             ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
             // A CBS_DROPDOWN combo passes the focus to its inner edit control, so the Esc must be
             // posted to the window that really has it and not to the combo.
             return ::GetFocus();
         },
         [&] {
             // Found again by its class, as the handle in the opening function is local to it.
             HWND combo = ::FindWindowExW(list.m_hWnd, nullptr, WC_COMBOBOXW, nullptr);
             // Read before the window is destroyed, since there is no state to ask for afterwards.
             BOOL dropped = ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
             ::DestroyWindow(combo);
             return dropped;
         }},
        {"label edit",
         [&] {
             list.ModifyStyle(0, LVS_EDITLABELS);
             // A list view starts a label edit only while it has the focus, and only with the
             // LVS_EDITLABELS style set above.
             list.SetFocus();
             HWND edit = reinterpret_cast<HWND>(::SendMessageW(list.m_hWnd, LVM_EDITLABELW, 0, 0));
             return edit ? edit : ::GetFocus();
         },
         [&] { return ::SendMessageW(list.m_hWnd, LVM_GETEDITCONTROL, 0, 0) != 0; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each round ends with the pane slid back, so the next one has to slide it out again.
        Panes().ShowPane(properties);
        ASSERT_TRUE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
        HWND focus = c.open();
        ASSERT_NE(nullptr, focus);
        pumpEscape(focus);
        EXPECT_TRUE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
        EXPECT_FALSE(c.stillOpen());
        ::SetFocus(list.m_hWnd);
        // With the inner state gone and the focus on the list itself, the same key now reaches the
        // pane.
        pumpEscape(list.m_hWnd);
        EXPECT_FALSE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
    }
    // Esc cancelled the label edit, so the first item keeps its text.
    EXPECT_EQ(L"Encoding", list.GetItemText(0, 0));
}

// Three ways of taking a pane off the screen run through one table: each pane is shown, has the
// focus, is removed, and the view must then have the focus.
TEST_F(MainShellTest, ClosingOrCollapsingAFocusedPaneGivesTheFocusToTheView)
{
    CWnd* view = frame->GetActiveView();
    ASSERT_NE(nullptr, view);
    const struct
    {
        const char* what;
        std::function<void(CXTPDockingPaneManager&)> act;
        int pane;
    } cases[] = {
        {"close", [](CXTPDockingPaneManager& m) { m.ClosePane(ID_KS_PANE_FILES); }, ID_KS_PANE_FILES},
        {"collapse", [](CXTPDockingPaneManager& m) { m.ToggleAutoHide(m.FindPane(ID_KS_PANE_OUTPUT)); }, ID_KS_PANE_OUTPUT},
        {"slide back", [](CXTPDockingPaneManager& m) { m.HidePane(ID_KS_PANE_PROPERTIES); }, ID_KS_PANE_PROPERTIES},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Panes().ShowPane(c.pane);
        // Without the focus in the pane beforehand, finding it in the view afterwards would prove
        // nothing.
        ASSERT_TRUE(Panes().FindPane(c.pane)->HasFocus());
        c.act(Panes());
        EXPECT_EQ(view->m_hWnd, ::GetFocus());
    }
}

// Each drag starts from where the one before left the panes. A drag by the caption moves the whole
// group, a drag by a tab only that pane.
TEST_F(MainShellTest, PanesDockByTheMouseAtAnEdgeOntoAGroupAndFloatAway)
{
    // The Files group's caption dragged to the right edge of the docking area.
    CXTPDockingPaneTabbedContainer* files = GroupOf(ID_KS_PANE_FILES);
    const CRect caption = files->GetCaptionRect();
    const CRect dock = Panes().GetDockingRect();
    // Five pixels inside the right edge and half way down: for an edge at 1000 the mouse is
    // released at 995.
    const CPoint edge(dock.right - 5, dock.CenterPoint().y);
    // Both points are given in the client coordinates of the dragged group, so the screen point at
    // the edge is converted.
    kittest::Drag(files->m_hWnd, caption.CenterPoint(), kittest::ToClient(files->m_hWnd, edge));
    Idle();
    // The group is looked up again through its pane, as docking may have put it into another
    // container.
    CRect rc = ScreenRect(GroupOf(ID_KS_PANE_FILES));
    CRect client = Panes().GetClientRect();
    // The manager's client rectangle is relative to the frame, so it is converted before it is
    // compared with a screen rectangle.
    frame->ClientToScreen(&client);
    EXPECT_TRUE(Panes().FindPane(ID_KS_PANE_FILES)->IsDocked());
    EXPECT_GE(rc.left, client.right);
    EXPECT_GE(rc.right, dock.right - 2);

    // The Classes tab onto the Output group: a tab there.
    files = GroupOf(ID_KS_PANE_FILES);
    CXTPDockingPane* classes = Panes().FindPane(ID_KS_PANE_CLASSES);
    CXTPDockingPaneTabbedContainer* output = GroupOf(ID_KS_PANE_OUTPUT);
    // The target goes from the Output group's coordinates to the screen and from there to those of
    // the Files group, where the drag starts.
    CPoint onOutput = kittest::ToScreen(output->m_hWnd, output->GetCaptionRect().CenterPoint());
    kittest::Drag(files->m_hWnd, files->GetTabRect(classes).CenterPoint(), kittest::ToClient(files->m_hWnd, onOutput));
    Idle();
    EXPECT_EQ(GroupOf(ID_KS_PANE_OUTPUT), classes->GetParentContainer());
    EXPECT_EQ((std::vector<int>{ID_KS_PANE_FILES}), PaneIds(GroupOf(ID_KS_PANE_FILES)));

    // The Results tab away into the middle of the documents: it floats there, alone.
    output = GroupOf(ID_KS_PANE_OUTPUT);
    CXTPDockingPane* results = Panes().FindPane(ID_KS_PANE_RESULTS);
    CPoint middle = Panes().GetClientRect().CenterPoint();
    frame->ClientToScreen(&middle);
    kittest::Drag(output->m_hWnd, output->GetTabRect(results).CenterPoint(), kittest::ToClient(output->m_hWnd, middle));
    Idle();
    ASSERT_TRUE(results->IsFloating());
    CXTPDockingPaneMiniWnd* mini = results->GetParentContainer()->GetMiniWnd();
    ASSERT_NE(nullptr, mini);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(ScreenRect(mini).PtInRect(middle));
    // The floating window is owned by the frame and is not its child, so Windows keeps it above
    // the frame without clipping it to the frame.
    EXPECT_EQ(frame->m_hWnd, ::GetWindow(mini->m_hWnd, GW_OWNER));
    EXPECT_EQ(L"Find Results", mini->GetWindowText());
    EXPECT_EQ((std::vector<int>{ID_KS_PANE_RESULTS}), PaneIds(results->GetParentContainer()));

    // A double click on its caption docks it back beside the group it left; again floats it.
    mini->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    Idle();
    EXPECT_TRUE(results->IsDocked());
    EXPECT_TRUE(GroupOf(ID_KS_PANE_RESULTS)->IsWindowVisible());
    // A docked caption lies in the group's client area, so the double click is a client message
    // with a client point; the floating window above got the non-client one.
    GroupOf(ID_KS_PANE_RESULTS)->SendMessage(WM_LBUTTONDBLCLK, 0,
                                             MAKELPARAM(GroupOf(ID_KS_PANE_RESULTS)->GetCaptionRect().CenterPoint().x,
                                                        GroupOf(ID_KS_PANE_RESULTS)->GetCaptionRect().CenterPoint().y));
    Idle();
    EXPECT_TRUE(results->IsFloating());
}

TEST_F(MainShellTest, FloatingPanesGetIdleUpdatesAndTheirKeysReachTheFrame)
{
    // Output floats with its own toolbar: its buttons follow their update handlers there too.
    Panes().FloatPane(GroupOf(ID_KS_PANE_OUTPUT), CRect(300, 200, 700, 400));
    Idle();
    CKitShellPaneFrame* output = frame->m_pOutputFrame;
    ASSERT_NE(nullptr, output);
    ASSERT_TRUE(Panes().FindPane(ID_KS_PANE_OUTPUT)->IsFloating());
    CXTPControl* clear = output->m_wndToolBar.GetControls()->FindControl(ID_KS_OUTPUT_CLEAR);
    ASSERT_NE(nullptr, clear);
    // Update handlers run at idle time, so the button's state is read only after an Idle; the same
    // holds after the text is emptied.
    Idle();
    EXPECT_TRUE(clear->GetEnabled());
    output->m_wndEdit.SetWindowText(L"");
    Idle();
    EXPECT_FALSE(clear->GetEnabled());

    // Ctrl+B with the focus in the floating pane reaches the active view through the frame.
    output->m_wndEdit.SetFocus();
    // The message is built by hand and passed straight to the pretranslate walk, without going
    // through the queue.
    MSG msg{output->m_wndEdit.m_hWnd, WM_KEYDOWN, 'B', 0, 0, {}};
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit marks a key as held down. The table is read first, so the other keys keep their
    // state.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    BOOL translated = CWnd::WalkPreTranslateTree(frame->m_hWnd, &msg);
    // Ctrl is released before the checks, so later tests in this thread do not run with it held.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(translated);
    EXPECT_TRUE(Logged(L"view:bold"));
}

TEST_F(MainShellTest, ASideTabSlidesItsPaneOutAndBackAndAFloatingGroupCanCollapse)
{
    CXTPDockingPaneAutoHidePanel* right = Panes().GetAutoHidePanel(xtpPaneDockRight);
    CXTPDockingPane* properties = Panes().FindPane(ID_KS_PANE_PROPERTIES);
    // In the panel's own client coordinates, which both HitTest and the mouse messages take.
    const CRect tab = right->GetTabRect(properties);
    ASSERT_FALSE(tab.IsRectEmpty());
    EXPECT_EQ(properties, right->HitTest(tab.CenterPoint()));
    right->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_TRUE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());
    EXPECT_TRUE(properties->HasFocus());
    // The same click on the tab of a pane that is already out sends it back.
    right->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(tab.CenterPoint().x, tab.CenterPoint().y));
    EXPECT_FALSE(GroupOf(ID_KS_PANE_PROPERTIES)->IsSlidOut());

    // The floating Find group collapses to the edge of its docked place (the right).
    CXTPDockingPane* find = Panes().FindPane(ID_KS_PANE_FIND);
    ASSERT_TRUE(find->IsFloating());
    Panes().ToggleAutoHide(find);
    Idle();
    EXPECT_TRUE(find->IsHidden());
    EXPECT_EQ(nullptr, GroupOf(ID_KS_PANE_FIND)->GetMiniWnd());
    EXPECT_FALSE(right->GetTabRect(find).IsRectEmpty());
    // The second toggle docks the pane and does not float it again: collapsing gave up its
    // floating window.
    Panes().ToggleAutoHide(find);
    Idle();
    EXPECT_TRUE(find->IsDocked());
    EXPECT_TRUE(find->IsDisplayed());
}

TEST_F(MainShellTest, CaptionsAndTabsFollowTheDisplayScaleAndTheSystemsMessageFont)
{
    // A floating group with tabs too: Classes joins Find.
    Panes().AttachPane(Panes().FindPane(ID_KS_PANE_CLASSES), Panes().FindPane(ID_KS_PANE_FIND));
    Idle();
    CXTPDockingPaneTabbedContainer* docked = GroupOf(ID_KS_PANE_FILES);
    CXTPDockingPaneTabbedContainer* floating = GroupOf(ID_KS_PANE_FIND);
    ASSERT_NE(nullptr, floating->GetMiniWnd());
    ASSERT_TRUE(floating->HasTabs());
    // What the caption and the tabs take of the group's window.
    auto chrome = [](CXTPDockingPaneTabbedContainer* group) {
        // Client height less the height left to the pane. A group 300 high with a pane of 250
        // gives 50.
        CRect client;
        group->GetClientRect(&client);
        return client.Height() - group->GetPaneClientRect().Height();
    };
    const int plain[] = {chrome(docked), chrome(floating)};

    CDpiScaler::OverridePercent(200);
    // Measured with no message or Idle in between, so the groups must follow the scale at the
    // moment they are asked.
    const int scaled[] = {chrome(docked), chrome(floating)};
    // 0 ends the override; the last check of the loop relies on this.
    CDpiScaler::OverridePercent(0);

    // The system's message font grows; each top-level window hears of it, as from Windows.
    NONCLIENTMETRICSW metrics{sizeof(metrics)};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    // Kept before the font is changed, as the same structure is then edited and applied.
    const NONCLIENTMETRICSW original = metrics;
    metrics.lfMessageFont.lfHeight = -40;
    // The last argument of 0 applies the setting without saving it to the user's profile and
    // without a broadcast. The messages are therefore sent by hand, to the frame and to the
    // floating window, which is a top-level window of its own.
    auto tell = [&](NONCLIENTMETRICSW& values) {
        ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(values), &values, 0);
        frame->SendMessage(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
        floating->GetMiniWnd()->SendMessage(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS);
    };
    tell(metrics);
    const int larger[] = {chrome(docked), chrome(floating)};
    NONCLIENTMETRICSW restore = original;
    // The system's font is put back before anything is checked, so a failed check cannot leave it
    // changed.
    tell(restore);

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? "docked" : "floating");
        EXPECT_GT(scaled[i], plain[i]);
        // The margin of 20 asks for clear growth: a plain height of 50 must become at least 71.
        EXPECT_GT(larger[i], plain[i] + 20);
        EXPECT_EQ(plain[i], chrome(i == 0 ? docked : floating));
    }
}

// Applies a small language file at run time and follows the titles into docked panes, a floating
// window, the panes' own windows and panes made later.
TEST_F(MainShellTest, PaneTitlesFollowTheLanguage)
{
    qvtest::WriteBytes(app->Dir() / L"lang\\French.lng",
                       "[INFO]\r\nLanguageID=1036\r\nLanguage=Francais\r\n[STRINGTABLE]\r\n"
                       "ID31310=Fichiers\\nFich.\r\nID31315=Chercher\\nCherch.\r\n");
    // The file must be found by a rescan before its language can be chosen, and choosing comes
    // before applying.
    app->RescanLanguages();
    ASSERT_TRUE(app->SetLanguage(1036));
    app->ApplyLanguage();
    CXTPDockingPane* files = Panes().FindPane(ID_KS_PANE_FILES);
    EXPECT_EQ(L"Fichiers", files->GetTitle());
    // The \n in the file's entry parts the title from the short title.
    EXPECT_EQ(L"Fich.", files->GetShortTitle());
    EXPECT_EQ(L"Classes", Panes().FindPane(ID_KS_PANE_CLASSES)->GetTitle()); // no entry: the built-in one
    // The floating pane's window is not the frame's child: it follows too.
    EXPECT_EQ(L"Chercher", GroupOf(ID_KS_PANE_FIND)->GetMiniWnd()->GetWindowText());
    // The language reaches the panes' own windows, docked and floating.
    ASSERT_NE(nullptr, frame->m_pOutputFrame);
    // Kept as the base for the comparison after the pane has floated, so the count need only rise
    // and no exact number is assumed.
    const int docked = frame->m_pOutputFrame->m_nLocalized;
    EXPECT_GE(docked, 1);
    Panes().FloatPane(GroupOf(ID_KS_PANE_OUTPUT), CRect(200, 200, 600, 400));
    app->ApplyLanguage();
    EXPECT_GT(frame->m_pOutputFrame->m_nLocalized, docked);
    // Panes made anew by a layout read the current language.
    CXTPDockingPaneLayout layout(&Panes());
    // Read and applied again only to have the panes made anew; the title is then read from a pane
    // looked up afresh, not through the earlier pointer.
    Panes().GetLayout(&layout);
    Panes().SetLayout(&layout);
    EXPECT_EQ(L"Fichiers", Panes().FindPane(ID_KS_PANE_FILES)->GetTitle());
}

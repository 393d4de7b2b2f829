// Where the frame puts its bars: toolbars in rows at the top (DockRightOf keeps a row), the
// status bar at the bottom, the MDI client in between.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/MenuBar.h"

#include <algorithm>

using kittest::KitShellTest;

// Checks the same arrangement twice, first by the row numbers the dock reports and then by the
// window rectangles, so a dock that counts rows correctly but places the windows wrongly still
// fails.
TEST_F(KitShellTest, RowsAndDockRightOfPlaceBarsAndTheClientTakesTheRest)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPToolBar* search = Bar(IDS_KS_SEARCH_BAR);
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    ASSERT_TRUE(standard && search && format);
    CXTPDockBar* dock = Bars()->GetDockBar();
    EXPECT_EQ(0, dock->GetBarRow(standard));
    EXPECT_EQ(0, dock->GetBarRow(search));
    EXPECT_EQ(1, dock->GetBarRow(format));

    CRect rcStandard = RectInFrame(standard->m_hWnd), rcSearch = RectInFrame(search->m_hWnd);
    CRect rcFormat = RectInFrame(format->m_hWnd);
    EXPECT_EQ(rcStandard.top, rcSearch.top);
    // The comparisons across and down allow a gap, since borders may lie between bands; only the
    // tops within a row have to be equal.
    EXPECT_GE(rcSearch.left, rcStandard.right);
    EXPECT_GE(rcFormat.top, rcStandard.bottom);

    CRect client = RectInFrame(frame->m_hWndMDIClient);
    CRect status = RectInFrame(frame->m_wndStatusBar.m_hWnd);
    CRect dockRect = RectInFrame(dock->m_hWnd);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
    // These are equalities because dock, client and status bar must meet without gap or overlap
    // down to the frame's lower edge.
    EXPECT_EQ(dockRect.bottom, client.top);
    EXPECT_EQ(status.top, client.bottom);
    EXPECT_EQ(frameClient.bottom, status.bottom);
    EXPECT_EQ(frameClient.Width(), client.Width());
}

TEST_F(KitShellTest, AMaximisedChildKeepsOnlyItsCloseButtonInTheMenuBar)
{
    frame->MDIMaximize(frame->MDIGetActive());
    kittest::IdleUpdate(frame);
    HMENU menu = ::GetMenu(frame->m_hWnd);
    std::vector<UINT> ids;
    // GetMenuItemID gives 0xFFFFFFFF for an item that opens a submenu, so the ordinary menus are
    // in the list too but match none of the SC_ ids.
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        ids.push_back(::GetMenuItemID(menu, i));
    auto has = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(has(SC_CLOSE));
    EXPECT_FALSE(has(SC_MINIMIZE));
    EXPECT_FALSE(has(SC_RESTORE));
    // The document's menu is the kit's menu bar made from the template's menu.
    EXPECT_EQ(Bars()->GetActiveMenuBar()->GetNativeMenu(), menu);
    // The frame's own menu bar is a different object from the one active while a document is open.
    EXPECT_NE(Bars()->GetMenuBar(), Bars()->GetActiveMenuBar());
}

TEST_F(KitShellTest, DeferredBandsGoInOnceInTheirRowsAndHiddenOnesShowInTheirPlaceLater)
{
    CXTPDockBar* dock = Bars()->GetDockBar();
    // Counted before deferring starts, this is the index of the first new band: with 5 bands
    // already there, the new ones are expected at 5 to 8.
    const size_t before = dock->GetLayout().size();
    dock->DeferNewBands();
    CXTPToolBar* first = Bars()->Add(L"First", xtpBarTop);
    CXTPToolBar* hidden = Bars()->Add(L"Hidden", xtpBarTop);
    CXTPToolBar* second = Bars()->Add(L"Second", xtpBarTop);
    CXTPToolBar* own = Bars()->Add(L"Own row", xtpBarTop);
    ASSERT_TRUE(first && hidden && second && own);
    ASSERT_TRUE(first->LoadToolBar(IDR_KITSHELL_STANDARD) && hidden->LoadToolBar(IDR_KITSHELL_SEARCH) &&
                second->LoadToolBar(IDR_KITSHELL_FORMAT) && own->LoadToolBar(IDR_KITSHELL_EXTRAS));
    hidden->SetVisible(FALSE);
    // IsBarShown already answers for bars that are still waiting and have no band yet.
    EXPECT_FALSE(dock->IsBarShown(hidden));
    EXPECT_TRUE(dock->IsBarShown(second));
    EXPECT_EQ(-1, dock->BandIndexOf(first)); // still waiting
    dock->DeferredDockAfter(hidden, first);
    // Each call puts its bar directly behind the one named. The first call gives first, hidden;
    // this one gives first, second, hidden, so the later call ends up nearer.
    dock->DeferredDockAfter(second, first); // goes before the hidden one
    dock->InsertDeferredBands();

    const std::vector<CXTPDockBar::BandLayout> layout = dock->GetLayout();
    ASSERT_EQ(before + 4, layout.size());
    // Listed in the expected layout order, which differs from the order of adding. Only first and
    // own start a row, as neither was docked after another bar.
    const struct
    {
        CXTPToolBar* bar;
        BOOL newRow;
        BOOL visible;
    } expected[] = {{first, TRUE, TRUE}, {second, FALSE, TRUE}, {hidden, FALSE, FALSE}, {own, TRUE, TRUE}};
    for (size_t i = 0; i < _countof(expected); ++i)
    {
        const CXTPDockBar::BandLayout& band = layout[before + i];
        EXPECT_EQ(expected[i].bar, band.pBar) << i;
        EXPECT_EQ(expected[i].newRow, band.bNewRow) << i;
        EXPECT_EQ(expected[i].visible, band.bVisible) << i;
        // The band's flag and the window's own style are separate states, so the style is checked
        // as well.
        EXPECT_EQ(expected[i].visible, (band.pBar->GetStyle() & WS_VISIBLE) != 0) << i;
    }
    // The frame made room for the new rows.
    EXPECT_EQ(RectInFrame(dock->m_hWnd).bottom, RectInFrame(frame->m_hWndMDIClient).top);
    EXPECT_GT(RectInFrame(own->m_hWnd).top, RectInFrame(first->m_hWnd).top);

    // Shown later, the hidden bar stands in the row of the first, right of the second.
    Bars()->ShowCommandBar(hidden, TRUE);
    EXPECT_TRUE(hidden->GetStyle() & WS_VISIBLE);
    // The row is compared with that of first, since showing the bar must not open a new row for
    // it.
    EXPECT_EQ(dock->GetBarRow(first), dock->GetBarRow(hidden));
    const CRect rcSecond = RectInFrame(second->m_hWnd), rcHidden = RectInFrame(hidden->m_hWnd);
    EXPECT_EQ(rcSecond.top, rcHidden.top);
    EXPECT_GE(rcHidden.left, rcSecond.right);
}

// Contrasts two ways of hiding a bar: one hides the window but leaves its room in the row, the
// other gives the room back to the MDI client.
TEST_F(KitShellTest, ABarHiddenKeepingItsPlaceMovesNothingUntilItIsShownOrHiddenForReal)
{
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    CXTPToolBar* extras = Bar(IDS_KS_EXTRAS_BAR); // in the same row, right of it
    ASSERT_TRUE(format && extras);
    CXTPDockBar* dock = Bars()->GetDockBar();
    const int row = dock->GetBarRow(format);
    // The neighbour has to share the row, otherwise its unchanged rectangle would not prove that
    // the room was kept.
    ASSERT_EQ(row, dock->GetBarRow(extras));
    const CRect client = RectInFrame(frame->m_hWndMDIClient);
    const CRect place = RectInFrame(format->m_hWnd);
    const CRect neighbour = RectInFrame(extras->m_hWnd);

    Bars()->HideCommandBarKeepingPlace(format);
    EXPECT_FALSE(format->IsVisible());
    EXPECT_TRUE(format->IsPlaceKept());
    EXPECT_FALSE(format->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(row, dock->GetBarRow(format));
    // Whole rectangles can be compared here because the frame has not been resized yet.
    EXPECT_EQ(client, RectInFrame(frame->m_hWndMDIClient));
    EXPECT_EQ(neighbour, RectInFrame(extras->m_hWnd));
    // The rebar's own layouts leave the bar hidden and the room kept.
    frame->MoveWindow(0, 0, 700, 500);
    frame->RecalcLayout();
    EXPECT_FALSE(format->GetStyle() & WS_VISIBLE);
    // The frame shrank from 900 by 600 to 700 by 500, which changes the client's width and bottom.
    // Only its top still tells whether the rows above kept their height.
    EXPECT_EQ(client.top, RectInFrame(frame->m_hWndMDIClient).top);

    Bars()->ShowCommandBar(format, TRUE);
    EXPECT_TRUE(format->IsVisible());
    EXPECT_FALSE(format->IsPlaceKept());
    EXPECT_TRUE(format->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(place.top, RectInFrame(format->m_hWnd).top);
    EXPECT_EQ(client.top, RectInFrame(frame->m_hWndMDIClient).top);

    // Hidden for real (the user's choice), even from a kept place, it gives its row up.
    Bars()->HideCommandBarKeepingPlace(format);
    // The bar goes from a kept place to hidden without being shown in between, so this call has to
    // clear the kept place although the window is already invisible.
    Bars()->ShowCommandBar(format, FALSE);
    EXPECT_FALSE(format->IsPlaceKept());
    EXPECT_FALSE(dock->IsBarShown(format));
    // A smaller top means that the client has moved up into room the bar had held.
    EXPECT_LT(RectInFrame(frame->m_hWndMDIClient).top, client.top);
}

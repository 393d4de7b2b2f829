// Where the frame puts its bars: toolbars in rows at the top (DockRightOf keeps a row), the
// status bar at the bottom, the MDI client in between.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/MenuBar.h"

#include <algorithm>

using kittest::KitShellTest;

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
    EXPECT_GE(rcSearch.left, rcStandard.right);
    EXPECT_GE(rcFormat.top, rcStandard.bottom);

    CRect client = RectInFrame(frame->m_hWndMDIClient);
    CRect status = RectInFrame(frame->m_wndStatusBar.m_hWnd);
    CRect dockRect = RectInFrame(dock->m_hWnd);
    CRect frameClient;
    frame->GetClientRect(&frameClient);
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
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        ids.push_back(::GetMenuItemID(menu, i));
    auto has = [&](UINT id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    EXPECT_TRUE(has(SC_CLOSE));
    EXPECT_FALSE(has(SC_MINIMIZE));
    EXPECT_FALSE(has(SC_RESTORE));
    // The document's menu is the kit's menu bar made from the template's menu.
    EXPECT_EQ(Bars()->GetActiveMenuBar()->GetNativeMenu(), menu);
    EXPECT_NE(Bars()->GetMenuBar(), Bars()->GetActiveMenuBar());
}

// Toolbars on their own and the hooks the program's controls use: a pane's toolbar made
// from an id list, hit testing, combo boxes that get their window when their bar shows, a control's own right click, copies of controls, idle
// updates that redraw only what changed, the kept theme number, and the right click of
// controls made from a tree pane's items.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/PaintManager.h"
#include "kit/PopupBar.h"
#include "kit/TreePaneBar.h"

#include "framework/base/Handle.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"

#include <commctrl.h>

#include <vector>

using kittest::Find;
using kittest::KitShellTest;

namespace
{
// A pane's frame: it carries out Cut and disables Copy.
class PaneFrame : public CFrameWnd
{
    DECLARE_MESSAGE_MAP()
public:
    int m_nCuts = 0;

protected:
    void OnCut() { ++m_nCuts; }
    void OnUpdateCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
};

BEGIN_MESSAGE_MAP(PaneFrame, CFrameWnd)
    ON_COMMAND(ID_KS_CUT, OnCut)
    ON_UPDATE_COMMAND_UI(ID_KS_COPY, OnUpdateCopy)
END_MESSAGE_MAP()

// A control that opens a menu of its own on a right click.
class RightClickControl : public CXTPControlButton
{
public:
    int m_nRightClicks = 0;
    BOOL OnRButtonUp(CPoint) override
    {
        ++m_nRightClicks;
        return TRUE;
    }
};

// A control made from a tree item: it finds its item while that is there (none: gone) and
// records the tree menus shown for it.
class TreeItemControl : public CXTPControlTreePaneItem
{
public:
    HTREEITEM m_item = nullptr;
    mutable std::vector<HTREEITEM> m_menus;
    HTREEITEM FindMenuItem() const override { return m_item; }
    void ShowTreeMenu(HTREEITEM item) const override { m_menus.push_back(item); }
};

BOOL NeedsPaint(CWnd* pWnd)
{
    return ::GetUpdateRect(pWnd->m_hWnd, nullptr, FALSE);
}

// The left edge of a child window in its toolbar's client coordinates.
int LeftIn(CXTPToolBar* pBar, CWnd* pChild)
{
    CRect rect;
    pChild->GetWindowRect(&rect);
    pBar->ScreenToClient(&rect);
    return rect.left;
}

bool IsLiveIcon(HICON icon)
{
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return false;
    CGdiHandle color(info.hbmColor), mask(info.hbmMask);
    return true;
}
}

TEST_F(KitShellTest, AStandaloneToolbarFromIdsRoutesToItsFrame)
{
    auto* pane = new PaneFrame;
    ASSERT_TRUE(pane->Create(nullptr, L"Pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CXTPToolBar toolBar;
    ASSERT_TRUE(toolBar.CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, pane, AFX_IDW_TOOLBAR));
    const UINT ids[] = {ID_KS_CUT, 0, ID_KS_COPY, ID_KS_PASTE};
    ASSERT_TRUE(toolBar.SetButtons(ids, 4));
    EXPECT_EQ(AFX_IDW_TOOLBAR, toolBar.GetDlgCtrlID());
    CRect rect;
    toolBar.GetWindowRect(&rect);
    EXPECT_GE(rect.Height(), 16);
    EXPECT_GE(rect.Width(), 3 * 16);
    EXPECT_EQ(4, static_cast<int>(toolBar.SendMessage(TB_BUTTONCOUNT))); // three buttons and a separator

    kittest::ClickButton(&toolBar, Find(&toolBar, ID_KS_CUT));
    EXPECT_EQ(1, pane->m_nCuts);
    kittest::IdleUpdate(pane);
    EXPECT_FALSE(kittest::ButtonState(&toolBar, ID_KS_COPY) & TBSTATE_ENABLED);
    EXPECT_FALSE(kittest::ButtonState(&toolBar, ID_KS_PASTE) & TBSTATE_ENABLED); // no handler in a pane
    EXPECT_TRUE(kittest::ButtonState(&toolBar, ID_KS_CUT) & TBSTATE_ENABLED);
    toolBar.DestroyWindow();
    pane->DestroyWindow();
}

TEST_F(KitShellTest, HitTestFindsButtonsAndCombosAndAControlsRightClickComesFirst)
{
    CXTPToolBar* search = Bar(IDS_KS_SEARCH_BAR);
    CXTPControl* findNext = Find(search, ID_KS_FIND_NEXT);
    EXPECT_EQ(findNext, search->HitTest(search->GetControlRect(findNext).CenterPoint()));
    CRect combo;
    frame->m_pFindCombo->GetComboBoxCtrl()->GetWindowRect(&combo);
    search->ScreenToClient(&combo);
    EXPECT_EQ(frame->m_pFindCombo, search->HitTest(combo.CenterPoint()));
    EXPECT_EQ(nullptr, search->HitTest(CPoint(-5, -5)));

    auto* own = new RightClickControl;
    search->GetControls()->Add(own, ID_KS_EXTRA1);
    search->RecalcLayout();
    CPoint at = search->GetControlRect(own).CenterPoint();
    search->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(1, own->m_nRightClicks);
    EXPECT_EQ(nullptr, CXTPPopupBar::GetTrackingBar());
}

TEST_F(KitShellTest, ARightClickOnATreeItemsControlShowsTheTreesMenuOnlyWhileTheItemIsThere)
{
    auto* pane = new PaneFrame;
    ASSERT_TRUE(pane->Create(nullptr, L"Pane", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
    CXTPTreePaneToolBar bar;
    ASSERT_TRUE(bar.CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, pane, AFX_IDW_TOOLBAR));
    auto* there = new TreeItemControl;
    there->m_item = reinterpret_cast<HTREEITEM>(0x40);
    auto* gone = new TreeItemControl;
    bar.GetControls()->Add(there, ID_KS_EXTRA1);
    bar.GetControls()->Add(gone, ID_KS_EXTRA2);
    bar.RecalcLayout();

    for (TreeItemControl* control : {there, gone})
    {
        const CPoint at = bar.GetControlRect(control).CenterPoint();
        bar.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    }
    EXPECT_EQ(std::vector<HTREEITEM>{there->m_item}, there->m_menus);
    EXPECT_TRUE(gone->m_menus.empty());
    EXPECT_EQ(nullptr, CXTPPopupBar::GetTrackingBar());

    // In a menu the same: the bar's own menu stays closed either way.
    EXPECT_TRUE(there->OnRButtonUp(CPoint()));
    EXPECT_TRUE(gone->OnRButtonUp(CPoint()));
    EXPECT_EQ(2u, there->m_menus.size());
    EXPECT_TRUE(gone->m_menus.empty());
    // Made from the tree each time, it cannot be dropped anywhere while customising.
    DROPEFFECT effect = DROPEFFECT_COPY;
    EXPECT_FALSE(there->IsCustomizeDragOverAvail(&bar, CPoint(), effect));
    EXPECT_EQ(static_cast<DROPEFFECT>(DROPEFFECT_NONE), effect);
    bar.DestroyWindow();
    pane->DestroyWindow();
}

TEST_F(KitShellTest, AHiddenBarsComboGetsItsWindowWhenTheBarShowsAndAnswersMeanwhile)
{
    // Made as the program makes its bars: the bands wait, and a hidden one is hidden before
    // it goes in.
    CXTPControlComboBox* const shellCombo = frame->m_pFindCombo;
    CXTPDockBar* dock = Bars()->GetDockBar();
    dock->DeferNewBands();
    CXTPToolBar* shown = Bars()->Add(L"Shown", xtpBarTop);
    CXTPToolBar* hidden = Bars()->Add(L"Hidden", xtpBarTop);
    ASSERT_TRUE(shown && hidden);
    ASSERT_TRUE(shown->LoadToolBar(IDR_KITSHELL_FORMAT) && hidden->LoadToolBar(IDR_KITSHELL_SEARCH));
    frame->m_pFindCombo = shellCombo;
    hidden->SetVisible(FALSE);
    dock->InsertDeferredBands();
    auto* zoom = dynamic_cast<CXTPControlComboBox*>(Find(shown, ID_KS_ZOOM));
    auto* combo = dynamic_cast<CXTPControlComboBox*>(Find(hidden, ID_KS_FIND_COMBO));
    ASSERT_TRUE(zoom && combo);
    EXPECT_NE(nullptr, zoom->GetComboBoxCtrl()) << "a band that goes in shown has its box";
    EXPECT_EQ(nullptr, combo->GetComboBoxCtrl());
    EXPECT_EQ(nullptr, combo->GetEditCtrl());

    // Without a window the control keeps its list, selection and text; a new layout of the
    // hidden bar makes no window either.
    combo->AddString(L"gamma");
    combo->SetCurSel(1);
    EXPECT_EQ(L"beta", combo->GetEditText());
    combo->DeleteItem(0);
    combo->SetEditText(L"typed");
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_EQ(2, combo->GetCount());
    EXPECT_EQ(1, combo->FindStringExact(-1, L"GAMMA"));
    EXPECT_EQ(L"typed", combo->GetEditText());
    hidden->GetControls()->Add(new CXTPControlButton, ID_KS_EXTRA1);
    hidden->RecalcLayout();
    Bars()->RecalcFrameLayout();
    EXPECT_EQ(nullptr, combo->GetComboBoxCtrl());

    // Shown from the bars' menu: the box is made in its place with what the control holds.
    Bars()->ShowCommandBar(hidden, TRUE);
    CComboBox* box = combo->GetComboBoxCtrl();
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(hidden->m_hWnd, ::GetParent(box->m_hWnd));
    EXPECT_TRUE(box->GetStyle() & WS_VISIBLE);
    EXPECT_NE(nullptr, combo->GetEditCtrl());
    EXPECT_EQ(L"typed", box->GetWindowText());
    EXPECT_EQ(2, box->GetCount());
    EXPECT_EQ(0, box->GetCurSel());
    EXPECT_EQ(hidden->GetControlRect(combo).left, LeftIn(hidden, box));

    // Hidden again, a button before the box moves its place; the box follows when a loaded
    // layout shows the band.
    Bars()->ShowCommandBar(hidden, FALSE);
    const int before = hidden->GetControlRect(combo).left;
    hidden->GetControls()->Add(new CXTPControlButton, ID_KS_EXTRA2, nullptr, 0);
    hidden->RecalcLayout();
    ASSERT_GT(hidden->GetControlRect(combo).left, before);
    std::vector<CXTPDockBar::BandLayout> layout = dock->GetLayout();
    for (CXTPDockBar::BandLayout& band : layout)
        band.bVisible = band.bVisible || band.pBar == hidden;
    dock->ApplyLayout(layout);
    EXPECT_EQ(box, combo->GetComboBoxCtrl());
    EXPECT_EQ(hidden->GetControlRect(combo).left, LeftIn(hidden, box));
    EXPECT_EQ(L"typed", combo->GetEditText());
}

TEST_F(KitShellTest, IdleUpdatesRedrawOnlyWhatChanged)
{
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    // The first updates settle the states and texts the handlers give (Word Wrap's text).
    for (int i = 0; i < 2; ++i)
    {
        kittest::IdleUpdate(frame);
        kittest::Pump();
    }
    format->UpdateWindow();
    frame->m_wndStatusBar.UpdateWindow();
    kittest::IdleUpdate(frame);
    EXPECT_FALSE(NeedsPaint(format));
    EXPECT_FALSE(NeedsPaint(&frame->m_wndStatusBar));

    ActiveView()->m_bBold = TRUE;
    kittest::IdleUpdate(frame);
    EXPECT_TRUE(NeedsPaint(format));
}

TEST_F(KitShellTest, CopiesOfControlsKeepTheKitsPropertiesAndClass)
{
    CXTPControlComboBox* combo = frame->m_pFindCombo;
    combo->SetTag(7);
    CXTPControl* copy = combo->Clone();
    auto* comboCopy = dynamic_cast<CXTPControlComboBox*>(copy);
    ASSERT_NE(nullptr, comboCopy);
    EXPECT_EQ(combo->GetID(), copy->GetID());
    EXPECT_EQ(7u, copy->GetTag());
    EXPECT_EQ(150, copy->GetWidth());
    EXPECT_EQ(2, comboCopy->GetCount());
    EXPECT_EQ(L"beta", comboCopy->GetItemText(1));
    EXPECT_EQ(1, comboCopy->FindStringExact(-1, L"BETA"));
    EXPECT_EQ(nullptr, comboCopy->GetComboBoxCtrl()); // a copy has no window until it is shown
    copy->InternalRelease();

    CXTPControl* list = Find(kittest::MenuPopup(Bars(), L"&Window"), ID_KS_DOCLIST);
    CXTPControl* listCopy = list->Clone();
    EXPECT_EQ(RUNTIME_CLASS(CKitShellDocList), listCopy->GetRuntimeClass());
    EXPECT_EQ(list->GetCaption(), listCopy->GetCaption());
    listCopy->InternalRelease();
}

TEST(ControlIconTest, ACustomIconIsDestroyedWithItsLastHolderOnly)
{
    HICON application = ::LoadIconW(nullptr, IDI_APPLICATION);
    auto* control = new CXTPControl;

    // Given as a handle: the control keeps a copy and the caller's icon stays the caller's.
    HICON own = ::CopyIcon(application);
    control->SetCustomIcon(own);
    const HICON copy = control->GetCustomIcon();
    EXPECT_NE(own, copy);
    ::DestroyIcon(own);
    EXPECT_TRUE(IsLiveIcon(copy));

    // Given shared, and shared again by a clone: one icon, gone with the last holder.
    CSharedIcon shared(::CopyIcon(application));
    const HICON icon = shared.Get();
    control->SetCustomIcon(shared);
    EXPECT_FALSE(IsLiveIcon(copy)); // the replaced copy
    CXTPControl* clone = control->Clone();
    EXPECT_EQ(icon, clone->GetCustomIcon());
    shared.Reset();
    control->InternalRelease();
    EXPECT_TRUE(IsLiveIcon(icon));
    clone->InternalRelease();
    EXPECT_FALSE(IsLiveIcon(icon));
}

TEST(PaintManagerTest, KeepsThemesZeroToFourElseTheDefault)
{
    const std::pair<int, int> cases[] = {{0, 0}, {2, 2}, {4, 4}, {5, xtpThemeOfficeXP}, {-1, xtpThemeOfficeXP}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, CXTPPaintManager::NormalizeTheme(c.first)) << c.first;
}

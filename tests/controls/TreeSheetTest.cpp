// The tree property sheet: captions read as paths into the page tree, the tree and frame
// taking the tabs' place when the window is made, and the tree, the pages and the frame's
// band kept in step by selection, the sheet's own calls and the paging keys.
#include "ControlsTestSupport.h"
#include "TreeSheetTestSupport.h"

#include <gtest/gtest.h>

using ctltest::CaptionPage;
using ctltest::ControlsTestApp;
using ctltest::FindItem;
using ctltest::PageSet;
using ctltest::RectInParent;
using ctltest::ScaleGuard;
using ctltest::TreeShape;
using TreePropSheet::CTreePropSheetBase;

namespace
{
// The image test uses this icon and the one with the next id, so both have to exist.
constexpr UINT kFirstIcon = 187;

// Holds the pages with the sheet that shows them. The pages are declared first and so destroyed
// last, which keeps them valid for the sheet's whole life. The constructor only configures; each
// test calls Create itself, so it can still set the pane width, auto-expansion or wizard mode,
// which have to be in place by then.
struct TreeSheet
{
    PageSet pages;
    CTreePropSheetBase sheet;
    explicit TreeSheet(std::initializer_list<LPCWSTR> captions, BOOL treeMode = TRUE, BOOL caption = TRUE)
    {
        sheet.SetTitle(L"Tree Sheet");
        sheet.EnableTreeMode(treeMode, caption, FALSE);
        pages.AddAll(sheet, captions);
    }
    // Runs before the members are destroyed, so the window goes while the sheet and its pages are
    // intact. A test that stops early at a failed assertion is tidied up as well.
    ~TreeSheet()
    {
        if (sheet.m_hWnd)
            sheet.DestroyWindow();
    }
    // Valid only in tree mode and after Create; in tab or wizard mode GetPageTree is null and this
    // would dereference it. Select, Selected and Band depend on the tree or the frame in the same
    // way.
    CTreeCtrl& Tree() { return *sheet.GetPageTree(); }
    // Setting the caret item makes the control send its selection change notifications, so the
    // sheet reacts as it would to a user's choice.
    void Select(LPCWSTR text) { Tree().Select(FindItem(Tree(), text), TVGN_CARET); }
    CString Selected() { return Tree().GetItemText(Tree().GetSelectedItem()); }
    // IsWindowVisible also looks at the parents, so this is true only while the sheet itself is on
    // screen.
    bool PageShown()
    {
        HWND page = sheet.GetCurrentPageHwnd();
        return page && ::IsWindowVisible(page);
    }
    CString Band() { return sheet.GetPageFrame()->GetCaptionText(); }
};

CRect WindowRect(HWND window)
{
    CRect rect;
    ::GetWindowRect(window, &rect);
    return rect;
}
}

TEST(TreeSheetCaptions, PathsBecomeNodesAndItems)
{
    ControlsTestApp app;
    struct Case
    {
        std::initializer_list<LPCWSTR> captions;
        // In TreeShape's notation: text, page index in round brackets, children in square ones. An
        // index of -1 marks a node that has no page.
        LPCWSTR shape;
    };
    // Two rows traced: in X\::Y::Z the backslash makes the first separator plain text, so the node
    // is X::Y and Z its child. With A::B before A, the node A is first made without a page and
    // then takes index 1 when the second caption arrives.
    const Case cases[] = {
        {{L"General", L"A::B", L"A::C"}, L"General(0),A(-1)[B(1),C(2)]"},
        // A page captioned as the node carries it, whichever comes first.
        {{L"A::B", L"A"}, L"A(1)[B(0)]"},
        {{L"A", L"A::B"}, L"A(0)[B(1)]"},
        {{L"A::"}, L"A(0)"},
        // Escaped separators and backslashes; the last component keeps its escapes.
        {{L"X\\::Y::Z"}, L"X::Y(-1)[Z(0)]"},
        {{L"A\\\\::B"}, L"A\\(-1)[B(0)]"},
        {{L"A::B\\::C"}, L"A(-1)[B\\::C(0)]"},
        // Two equal captions share one item, which stands for the later page.
        {{L"Same", L"Same"}, L"Same(1)"},
        // Empty components are skipped; a caption without any is shown as written.
        {{L"::A"}, L"A(0)"},
        {{L"A::::B"}, L"A(-1)[B(0)]"},
        {{L"::"}, L"::(0)"},
        {{L""}, L"(0)"},
    };
    for (const Case& c : cases)
    {
        TreeSheet s(c.captions);
        ASSERT_TRUE(s.sheet.Create());
        EXPECT_EQ(c.shape, TreeShape(s.Tree())) << CStringA(c.shape).GetString();
    }
}

// The pages are First 0, Same 1 and Same 2. The one item for both equal captions leads to index 2,
// so page 1 cannot be reached through the tree.
TEST(TreeSheetCaptions, TheLaterOfTwoEqualCaptionsIsActivated)
{
    ControlsTestApp app;
    TreeSheet s({L"First", L"Same", L"Same"});
    ASSERT_TRUE(s.sheet.Create());
    s.Select(L"Same");
    EXPECT_EQ(2, s.sheet.GetActiveIndex());
    EXPECT_TRUE(s.PageShown());
}

TEST(TreeSheetInit, TreeAndFrameTakeTheTabsPlaceAndTheSheetGrows)
{
    ControlsTestApp app;
    for (UINT percent : {100u, 150u})
    {
        ScaleGuard scale(percent);
        // The same pages without tree mode give the size the tree sheet is measured against.
        TreeSheet plain({L"One", L"Two"}, FALSE);
        ASSERT_TRUE(plain.sheet.Create());
        EXPECT_EQ(nullptr, plain.sheet.GetPageTree());
        EXPECT_EQ(nullptr, plain.sheet.GetPageFrame());
        const CRect plainRect = WindowRect(plain.sheet.m_hWnd);

        TreeSheet s({L"One", L"Two"});
        ASSERT_TRUE(s.sheet.SetTreePaneWidth(170));
        ASSERT_TRUE(s.sheet.Create());
        const CRect treeSheetRect = WindowRect(s.sheet.m_hWnd);
        // The sheet widens by exactly the pane width, which is given unscaled: 170 at 100 percent,
        // 170 * 1.5 = 255 at 150.
        EXPECT_EQ(plainRect.Width() + (percent == 100 ? 170 : 255), treeSheetRect.Width()) << percent;
        EXPECT_EQ(plainRect.Height(), treeSheetRect.Height());

        HWND tabs = reinterpret_cast<HWND>(s.sheet.SendMessage(PSM_GETTABCONTROL));
        EXPECT_FALSE(::IsWindowVisible(tabs));
        // Hidden is not enough: the tabs have to be disabled too.
        EXPECT_FALSE(::IsWindowEnabled(tabs));
        HWND frame = ::GetDlgItem(s.sheet.m_hWnd, CTreePropSheetBase::kPageFrameId);
        HWND tree = ::GetDlgItem(s.sheet.m_hWnd, CTreePropSheetBase::kPageTreeId);
        ASSERT_NE(nullptr, frame);
        ASSERT_NE(nullptr, tree);
        EXPECT_EQ(s.sheet.GetPageFrame()->GetFrameWindow()->m_hWnd, frame);
        EXPECT_EQ(s.sheet.GetPageTree()->m_hWnd, tree);
        // The frame lies where the (moved) tabs are, the tree left of it, 5 pixels apart.
        EXPECT_EQ(RectInParent(tabs), RectInParent(frame));
        // The gap is 5 pixels at both scales; unlike the pane width it does not grow with them.
        EXPECT_EQ(RectInParent(frame).left - 5, RectInParent(tree).right);
        EXPECT_EQ(RectInParent(frame).top, RectInParent(tree).top);
        EXPECT_TRUE(s.sheet.GetPageFrame()->IsCaptionShown());
        EXPECT_GT(s.sheet.GetPageFrame()->GetCaptionBandHeight(), 0);
    }
}

TEST(TreeSheetInit, WithoutPageCaptionTheTabRowGoes)
{
    ControlsTestApp app;
    TreeSheet withBand({L"One", L"Two"});
    ASSERT_TRUE(withBand.sheet.Create());
    TreeSheet without({L"One", L"Two"}, TRUE, FALSE);
    ASSERT_TRUE(without.sheet.Create());
    // The band's height is known even while the caption is not shown, and it serves here as the
    // expected difference between the two sheets.
    const int band = without.sheet.GetPageFrame()->GetCaptionBandHeight();
    EXPECT_GT(band, 0);
    EXPECT_FALSE(without.sheet.GetPageFrame()->IsCaptionShown());
    EXPECT_EQ(WindowRect(withBand.sheet.m_hWnd).Height() - band, WindowRect(without.sheet.m_hWnd).Height());
    HWND frame = without.sheet.GetPageFrame()->GetFrameWindow()->m_hWnd;
    const CRect withFrame = RectInParent(withBand.sheet.GetPageFrame()->GetFrameWindow()->m_hWnd);
    EXPECT_EQ(withFrame.Height() - band, RectInParent(frame).Height());
    // The tree gets shorter together with the frame, so their lower edges still line up.
    EXPECT_EQ(RectInParent(frame).bottom, RectInParent(without.Tree().m_hWnd).bottom);
}

TEST(TreeSheetInit, AWizardGetsNeitherTreeNorFrame)
{
    ControlsTestApp app;
    TreeSheet s({L"One", L"Two"});
    // Tree mode was switched on by the constructor, so this shows that wizard mode overrides it.
    s.sheet.SetWizardMode();
    ASSERT_TRUE(s.sheet.Create());
    EXPECT_EQ(nullptr, s.sheet.GetPageTree());
    EXPECT_EQ(nullptr, s.sheet.GetPageFrame());
    EXPECT_EQ(nullptr, ::GetDlgItem(s.sheet.m_hWnd, CTreePropSheetBase::kPageTreeId));
}

TEST(TreeSheetInit, TreeImagesAreTheTabIconsThenTheTwoDefaults)
{
    ControlsTestApp app;
    PageSet pages;
    CTreePropSheetBase sheet;
    sheet.EnableTreeMode(TRUE, TRUE, TRUE);
    // The default icons are a pair, one for nodes and one for pages. A bitmap of another count is
    // refused and leaves no default images behind.
    EXPECT_FALSE(sheet.SetDefaultPageIcons(IDB_TS_THIRTEEN_ICONS, 16, RGB(255, 0, 255)));
    EXPECT_FALSE(sheet.HasDefaultImages());
    ASSERT_TRUE(sheet.SetDefaultPageIcons(IDB_TS_TWO_ICONS, 16, RGB(255, 0, 255)));
    // Image numbers follow the order of the pages with icons: General 0, Child 1. The defaults
    // come after them, so the pageless Node gets 2 and the iconless Plain page 3.
    sheet.AddPage(pages.Add(L"General", kFirstIcon));
    sheet.AddPage(pages.Add(L"Node::Child", kFirstIcon + 1));
    sheet.AddPage(pages.Add(L"Plain"));
    ASSERT_TRUE(sheet.Create());
    CTreeCtrl& tree = *sheet.GetPageTree();

    // Two tab icons, then the node image and the page image.
    EXPECT_EQ(4, sheet.GetTreeImages().GetList(0)->GetImageCount());
    // The same handle, not an equal list: the tree draws from the list the sheet holds.
    EXPECT_EQ(sheet.GetTreeImages().GetList(0)->GetSafeHandle(), TreeView_GetImageList(tree.m_hWnd, TVSIL_NORMAL));
    struct Expected
    {
        LPCWSTR text;
        int image;
    };
    for (const Expected& e : {Expected{L"General", 0}, {L"Child", 1}, {L"Node", 2}, {L"Plain", 3}})
    {
        // Starts at a value that no row expects, so an image left unset cannot pass for a match.
        int image = -5, selected = -5;
        ASSERT_TRUE(tree.GetItemImage(FindItem(tree, e.text), image, selected));
        EXPECT_EQ(e.image, image) << CStringA(e.text).GetString();
        EXPECT_EQ(e.image, selected);
    }
    // The tabs keep full-colour icons of their own.
    HWND tabs = reinterpret_cast<HWND>(sheet.SendMessage(PSM_GETTABCONTROL));
    // Two icons here against four in the tree: the defaults are not added to the tabs' list.
    EXPECT_EQ(2, ImageList_GetImageCount(TabCtrl_GetImageList(tabs)));

    // Configuration once the window exists is refused.
    EXPECT_FALSE(sheet.EnableTreeMode(FALSE));
    EXPECT_FALSE(sheet.SetTreePaneWidth(100));
    // The refused calls must also leave the earlier setting untouched.
    EXPECT_TRUE(sheet.InTreeMode());
    sheet.DestroyWindow();
}

TEST(TreeSheetPaging, SelectingItemsShowsPagesAndNodesHideThem)
{
    ControlsTestApp app;
    TreeSheet s({L"General", L"Appearance::Text Editor", L"Appearance::Hex Editor"});
    s.sheet.SetAutoExpand(true);
    ASSERT_TRUE(s.sheet.Create());
    // Creation already selects the item of the first page and puts its caption in the band.
    EXPECT_EQ(L"General", s.Selected());
    EXPECT_EQ(L"General", s.Band());
    EXPECT_TRUE(::IsWindowVisible(s.Tree().m_hWnd));
    EXPECT_TRUE(s.Tree().GetItemState(FindItem(s.Tree(), L"Appearance"), TVIS_EXPANDED) & TVIS_EXPANDED);

    s.Select(L"Text Editor");
    EXPECT_EQ(1, s.sheet.GetActiveIndex());
    EXPECT_TRUE(s.PageShown());
    EXPECT_EQ(L"Text Editor", s.Band());

    // A node without a page: the page agrees to go and is hidden; only the band shows.
    s.Select(L"Appearance");
    EXPECT_EQ(L"Appearance", s.Selected());
    EXPECT_FALSE(s.PageShown());
    EXPECT_EQ(L"Appearance", s.Band());
    EXPECT_EQ(L"", s.sheet.GetPageFrame()->GetPlaceholderText());

    // Back to the same page: it shows again.
    s.Select(L"Text Editor");
    EXPECT_TRUE(s.PageShown());
    EXPECT_EQ(1, s.sheet.GetActiveIndex());

    // A page that refuses to be left keeps itself and the selection, for items and nodes.
    s.pages[1]->refuse = true;
    s.Select(L"Hex Editor");
    // The selection has to return to the page's item. If it stayed on Hex Editor, the tree would
    // name one page while another is showing.
    EXPECT_EQ(L"Text Editor", s.Selected());
    EXPECT_EQ(1, s.sheet.GetActiveIndex());
    s.Select(L"Appearance");
    EXPECT_EQ(L"Text Editor", s.Selected());
    EXPECT_TRUE(s.PageShown());
    EXPECT_EQ(L"Text Editor", s.Band());
}

TEST(TreeSheetPaging, TheSheetsOwnCallsKeepTreeAndPageInStep)
{
    ControlsTestApp app;
    TreeSheet s({L"General", L"A::B", L"A::C"});
    s.sheet.SetAutoExpand(true);
    ASSERT_TRUE(s.sheet.Create());

    // The change starts at the sheet this time, and the tree and the band have to follow.
    EXPECT_TRUE(s.sheet.SetActivePage(2));
    EXPECT_EQ(L"C", s.Selected());
    EXPECT_EQ(L"C", s.Band());

    // Added while the window exists, so the tree must take up the new item at once without losing
    // the selection on C.
    CaptionPage* added = s.pages.Add(L"A::D");
    s.sheet.AddPage(added);
    EXPECT_EQ(L"General(0),A(-1)[B(1),C(2),D(3)]", TreeShape(s.Tree()));
    EXPECT_EQ(L"C", s.Selected());

    // Removing General moves the later pages down by one: C goes from index 2 to 1. The indices
    // held by the tree items must move too, or selecting an item would open the wrong page.
    s.sheet.RemovePage(0);
    EXPECT_EQ(L"A(-1)[B(0),C(1),D(2)]", TreeShape(s.Tree()));
    EXPECT_EQ(1, s.sheet.GetActiveIndex());
    EXPECT_EQ(L"C", s.Selected());

    // A rebuild on an unchanged sheet gives the same tree; items left over from before would show
    // up twice.
    s.sheet.RebuildPageTree();
    EXPECT_EQ(L"A(-1)[B(0),C(1),D(2)]", TreeShape(s.Tree()));
}

TEST(TreeSheetPaging, CtrlTabAndCtrlPageKeysWrapInTreeAndTabMode)
{
    ControlsTestApp app;
    TreeSheet s({L"General", L"A::B", L"A::C"});
    s.sheet.SetAutoExpand(true);
    ASSERT_TRUE(s.sheet.Create());
    struct Step
    {
        UINT key;
        bool shift;
        LPCWSTR selected;
    };
    // Nodes are stops too; the ends wrap around.
    const Step steps[] = {{VK_TAB, false, L"A"},   {VK_NEXT, false, L"B"}, {VK_TAB, false, L"C"},
                          {VK_TAB, false, L"General"}, {VK_TAB, true, L"C"}, {VK_PRIOR, false, L"B"},
                          {VK_TAB, true, L"A"}, {VK_PRIOR, false, L"General"}};
    for (const Step& step : steps)
    {
        // The result is checked as well: the sheet has to report the key as handled, so that it is
        // not dispatched any further.
        EXPECT_TRUE(ctltest::PressSheetKey(s.sheet, step.key, true, step.shift));
        EXPECT_EQ(step.selected, s.Selected());
    }
    // Without Ctrl the keys do not page.
    ctltest::PressSheetKey(s.sheet, VK_NEXT, false, false);
    EXPECT_EQ(L"General", s.Selected());

    TreeSheet tabs({L"One", L"Two", L"Three"}, FALSE);
    ASSERT_TRUE(tabs.sheet.Create());
    // From page 0, Page Up wraps to 2 and Page Down back to 0; then 1, 2 and 0 again. The active
    // index is compared because a sheet in tab mode has no tree to ask.
    const std::pair<UINT, int> tabSteps[] = {{VK_PRIOR, 2}, {VK_NEXT, 0}, {VK_NEXT, 1}, {VK_TAB, 2}, {VK_TAB, 0}};
    for (const auto& [key, active] : tabSteps)
    {
        EXPECT_TRUE(ctltest::PressSheetKey(tabs.sheet, key, true, false));
        EXPECT_EQ(active, tabs.sheet.GetActiveIndex());
    }
}

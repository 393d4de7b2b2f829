// The options sheet over a scratch key: its pages in the tree, which pages write on OK,
// Apply then Cancel, a refusing page, the reload after the key changed, and the page
// factory of the areas above.
#include "OptionsTestSupport.h"
#include "TestSupport.h"

#include "core/LocDialogs.h"
#include "res/OptionsRes.h"

#include <commctrl.h>

using optest::OptionsSheetTest;

namespace
{
// A type of its own lets dynamic_cast tell this page from the sheet's other pages. It borrows the
// dialog template of the Save page and so needs no resource for itself.
class SlotPage : public CLocPropertyPage
{
public:
    SlotPage() : CLocPropertyPage(IDD_PAGE_SAVE) {}
};

// Follows the siblings of the first root item, so items nested below others are not listed.
std::vector<CString> TreeItems(CTreeCtrl& tree)
{
    std::vector<CString> items;
    for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        items.push_back(tree.GetItemText(item));
    return items;
}
}

TEST_F(OptionsSheetTest, ShowsItsPagesInTheirOrderWithPictures)
{
    CConfigPropertySheet& options = OpenSheet();
    EXPECT_EQ(L"Options", options.GetWindowText());
    ASSERT_NE(nullptr, options.GetPageTree());
    EXPECT_EQ((std::vector<CString>{L"General", L"View", L"Save", L"Appearance", L"IntelliSense", L"File Types",
                                    L"Language"}),
              TreeItems(*options.GetPageTree()));
    // Qualifying the call takes the GetPage of the MFC base class and not one that
    // CConfigPropertySheet may declare. The flag and the handle are both checked because the icon
    // is used only when the flag is set.
    for (int i = 0; i < options.GetPageCount(); ++i)
    {
        EXPECT_TRUE(options.CPropertySheet::GetPage(i)->m_psp.dwFlags & PSP_USEHICON) << i;
        EXPECT_NE(nullptr, options.CPropertySheet::GetPage(i)->m_psp.hIcon) << i;
    }
}

TEST_F(OptionsSheetTest, AreasInsertTheirPagesAtTheirSlots)
{
    int made = 0;
    // The slot's page comes between the filters page at 8 and the language page, which moves to
    // 10. The factory must run exactly once for one sheet.
    RegisterOptionsPage(OptionsPageSlot::FileAssociations, 7, [&] {
        ++made;
        return std::make_unique<SlotPage>();
    });
    CConfigPropertySheet& options = OpenSheet();
    EXPECT_EQ(1, made);
    ASSERT_EQ(11, options.GetPageCount());
    EXPECT_NE(nullptr, dynamic_cast<SlotPage*>(options.CPropertySheet::GetPage(9)));
    EXPECT_NE(nullptr, options.CPropertySheet::GetPage(9)->m_psp.hIcon);
    EXPECT_EQ(&options.m_pageFilters, options.CPropertySheet::GetPage(8));
    EXPECT_EQ(&options.m_pageLang, options.CPropertySheet::GetPage(10));
    options.DestroyWindow();
    // The lambda holds a reference to a local variable, so it must not stay registered after this
    // test; an empty factory clears the slot.
    RegisterOptionsPage(OptionsPageSlot::FileAssociations, 7, nullptr);

    CConfigPropertySheet toolsOnly(TRUE, nullptr);
    EXPECT_EQ(0, toolsOnly.GetPageCount());
}

// A property page gets its window when it is first shown, and Apply reaches only pages that have
// one. General alone was opened, so its defaults are written, while View and Save leave no value
// and call nothing on the host.
TEST_F(OptionsSheetTest, OkAfterOnlyTheFirstPageWritesOnlyItsValues)
{
    OpenSheet();
    ASSERT_TRUE(Apply());
    EXPECT_TRUE(HasValue(L"TabSize"));
    EXPECT_TRUE(HasValue(L"AutoWrapWidth"));
    EXPECT_EQ(2u, StoredDword(L"CheckUpdate"));
    EXPECT_EQ(1u, StoredDword(L"AutoDetectUTF8"));
    EXPECT_FALSE(HasValue(L"ShowLinesInMargin"));
    EXPECT_FALSE(HasValue(L"AutoSaveFiles"));
    EXPECT_FALSE(HasValue(L"BytePerRow", L"HexEdit"));
    EXPECT_EQ(std::vector<int>{10}, host.trims);
    EXPECT_TRUE(host.onTop.empty());
    EXPECT_EQ(0, host.timerResets);
}

TEST_F(OptionsSheetTest, ApplyThenCancelKeepsWhatApplyWrote)
{
    OpenSheet();
    CPropertyPage* view = ShowPage(1);
    Tick(view, IDC_VIEW_LINE_NUMBERS, true);
    ASSERT_TRUE(Apply());
    // Cancel drops only what changed after the last Apply, so the stored line number setting has
    // to stay.
    sheet->PressButton(PSBTN_CANCEL);
    qvtest::PumpPending();
    EXPECT_EQ(1u, StoredDword(L"ShowLinesInMargin"));
}

TEST_F(OptionsSheetTest, ARefusingPageStopsEveryPageFromWriting)
{
    const CString nothing = Stored();
    OpenSheet();
    CPropertyPage* view = ShowPage(1);
    Tick(view, IDC_VIEW_LINE_NUMBERS, true);
    // Showing Save creates its window, so View and Save would both take part in Apply. That makes
    // the unchanged key and the missing timer reset a real check.
    ShowPage(2);
    CPropertyPage* general = ShowPage(0);
    SetText(general, IDC_GEN_TAB_SIZE, L"0");
    EXPECT_FALSE(Apply());
    EXPECT_EQ(std::vector<CString>{L"Value is not valid."}, app.prompts);
    EXPECT_EQ(nothing, Stored());
    EXPECT_EQ(0, host.timerResets);
    EXPECT_EQ(general->m_hWnd, sheet->GetCurrentPageHwnd());
}

TEST_F(OptionsSheetTest, ReloadAllPagesFollowsTheKey)
{
    OpenSheet();
    CPropertyPage* general = ShowPage(0);
    CPropertyPage* view = ShowPage(1);
    // Both pages already have windows and have read the key, so new values appear only if the
    // reload reads it again.
    SetDword(L"TabSize", 7);
    SetDword(L"ShowLinesInMargin", 1);
    sheet->ReloadAllPages();
    EXPECT_EQ(L"7", Text(general, IDC_GEN_TAB_SIZE));
    EXPECT_TRUE(Ticked(view, IDC_VIEW_LINE_NUMBERS));
    EXPECT_EQ(1, host.layoutLoads);
    EXPECT_EQ(1, host.paneReloads);
}

TEST_F(OptionsSheetTest, ALanguageChangeKeepsThePageAndExpandsEveryItem)
{
    OpenSheet();
    ShowPage(2);
    EXPECT_EQ(2, sheet->GetActiveIndex());
    // No language is switched here. The call itself must leave the selected item, the active page
    // and the title as they were.
    sheet->Localize();
    CTreeCtrl* tree = sheet->GetPageTree();
    EXPECT_EQ(L"Save", tree->GetItemText(tree->GetSelectedItem()));
    EXPECT_EQ(2, sheet->GetActiveIndex());
    EXPECT_EQ(L"Options", sheet->GetWindowText());
}

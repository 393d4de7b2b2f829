/*
 * Builds the options sheet from pages of two sources: members held by value, and pages made by
 * factories from a process-wide map. The constructor walks the slots in number order, which fixes
 * the order of the pages, so a factory has to be registered before the sheet is constructed. Once
 * the window exists, OnInitDialog attaches the three buttons. Localize and ReloadAllPages then
 * refresh the sheet in place, for a new language or for changed settings.
 */
#include "options/ConfigPropertySheet.h"

#include "options/OptionsHost.h"

#include "controls/Icon.h"
#include "core/LocString.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/View.h"
#include "hexedit/HexEditView.h"
#include "res/OptionsRes.h"

#include <map>

using TreePropSheet::CTreePropSheetOffice2003;

namespace
{
constexpr COLORREF kPictureMask = RGB(255, 0, 255);
constexpr int kButtonWidening = 5;
constexpr int kTreePaneWidth = 170;
constexpr int kApplyNowId = 0x3021; // the sheet's own Apply button

// nIcon is an index into the sheet's m_icons, checked only when the page is added.
struct SRegisteredPage
{
    int nIcon = 0;
    OptionsPageFactory factory;
};

std::map<OptionsPageSlot, SRegisteredPage>& RegisteredPages()
{
    // Built on the first call, so a registration made during static initialisation finds the map
    // ready whatever the order of the source files.
    static std::map<OptionsPageSlot, SRegisteredPage> pages;
    return pages;
}
}

void RegisterOptionsPage(OptionsPageSlot slot, int nIcon, OptionsPageFactory factory)
{
    // Indexing creates the entry or overwrites an existing one. Sheets that are already built keep
    // the pages they have.
    RegisteredPages()[slot] = SRegisteredPage{nIcon, std::move(factory)};
}

IMPLEMENT_DYNAMIC(CConfigPropertySheet, CTreePropSheetOffice2003)

BEGIN_MESSAGE_MAP(CConfigPropertySheet, CTreePropSheetOffice2003)
END_MESSAGE_MAP()

CConfigPropertySheet::CConfigPropertySheet(BOOL toolsOnly, CWnd* pParentWnd)
    : CTreePropSheetOffice2003(IDS_OPTIONS_CAPTION, pParentWnd)
{
    // The pictures come before the pages because AddPageWithIcon looks them up. An empty handle
    // still takes its place, so the indexes after it do not shift.
    for (int i = 0; i < kPageIconCount; ++i)
        m_icons.emplace_back(IconFromBitmapStrip(IDB_OPTIONS_PAGES, i, kPictureMask, TRUE));

    // Covers slots 1 (General) to 13 (Language). A slot added to the enumeration has to lie
    // between these two to be visited.
    for (int n = static_cast<int>(OptionsPageSlot::General); n <= static_cast<int>(OptionsPageSlot::Language); ++n)
    {
        const auto slot = static_cast<OptionsPageSlot>(n);
        // With toolsOnly just slot 12 gets through. It has no member page, so its page comes from
        // the registered factory, and without one the sheet gets no page at all. The member pages
        // are still constructed, only not added.
        if (toolsOnly && slot != OptionsPageSlot::ExternalTools)
            continue;
        if (slot == OptionsPageSlot::General)
            AddPageWithIcon(&m_pageGeneral, m_pageGeneral.GetTreeIcon());
        else if (slot == OptionsPageSlot::View)
            AddPageWithIcon(&m_pageView, m_pageView.GetTreeIcon());
        else if (slot == OptionsPageSlot::Save)
            AddPageWithIcon(&m_pageSave, m_pageSave.GetTreeIcon());
        else if (slot == OptionsPageSlot::Appearance)
            AddPageWithIcon(&m_pageAppearance, m_pageAppearance.GetTreeIcon());
        else if (slot == OptionsPageSlot::TextEditor)
            AddPageWithIcon(&m_pageTextEdit, m_pageTextEdit.GetTreeIcon());
        else if (slot == OptionsPageSlot::HexEditor)
            AddPageWithIcon(&m_pageHexEdit, m_pageHexEdit.GetTreeIcon());
        else if (slot == OptionsPageSlot::SyntaxHighlight)
            AddPageWithIcon(&m_pageSyntax, m_pageSyntax.GetTreeIcon());
        else if (slot == OptionsPageSlot::IntelliSense)
            AddPageWithIcon(&m_pageIntelliSense, m_pageIntelliSense.GetTreeIcon());
        else if (slot == OptionsPageSlot::FileTypes)
            AddPageWithIcon(&m_pageFilters, m_pageFilters.GetTreeIcon());
        else if (slot == OptionsPageSlot::Language)
            AddPageWithIcon(&m_pageLang, m_pageLang.GetTreeIcon());
        else if (auto found = RegisteredPages().find(slot); found != RegisteredPages().end() && found->second.factory)
        {
            // Reached only for slots without a member page: a factory registered for, say, General
            // is never called, because the branches above take that slot first.
            std::unique_ptr<CLocPropertyPage> page = found->second.factory();
            if (!page)
                continue;
            AddPageWithIcon(page.get(), found->second.nIcon);
            // The sheet was given the raw pointer; moving the owner into m_areaPages does not move
            // the page, so that pointer stays good.
            m_areaPages.push_back(std::move(page));
        }
    }

    EnableTreeMode(TRUE, TRUE, TRUE);
    SetTreePaneWidth(kTreePaneWidth);
    SetAutoExpand(true);
    SetResizable(false);
}

CConfigPropertySheet::~CConfigPropertySheet() = default;

void CConfigPropertySheet::AddPageWithIcon(CPropertyPage* page, int nIcon)
{
    // A number out of range or an empty picture is no error: the page is added without one.
    if (nIcon >= 0 && nIcon < static_cast<int>(m_icons.size()) && m_icons[nIcon])
    {
        // The icon id and the icon handle share one union in PROPSHEETPAGE, so the id flag must go
        // when the handle is set. The page only borrows the handle; m_icons owns it.
        page->m_psp.dwFlags &= ~PSP_USEICONID;
        page->m_psp.dwFlags |= PSP_USEHICON;
        page->m_psp.hIcon = m_icons[nIcon].Get();
    }
    AddPage(page);
}

void CConfigPropertySheet::SetUpButton(CXButton& button, int nID, UINT nText, int nIcon)
{
    HWND item = ::GetDlgItem(m_hWnd, nID);
    // The second test makes a repeated call harmless: a button already attached would otherwise be
    // widened again.
    if (!item || button.m_hWnd)
        return;
    button.SubclassWindow(item);
    button.SetWindowText(LoadStringById(nText));
    button.SetIconByIndex(nIcon);
    // Room for the picture beside the text: each button grows to the left.
    CRect rect;
    button.GetWindowRect(&rect);
    // MoveWindow wants the parent's client coordinates, while GetWindowRect gives screen ones. A
    // button from 200 to 275 then runs from 195 to 275.
    ScreenToClient(&rect);
    rect.left -= kButtonWidening;
    button.MoveWindow(&rect);
}

BOOL CConfigPropertySheet::OnInitDialog()
{
    // The base class goes first, since SetUpButton looks the buttons up by id and skips one that
    // does not exist yet.
    const BOOL result = CTreePropSheetOffice2003::OnInitDialog();
    SetUpButton(m_okButton, IDOK, IDS_OPTIONS_OK, 0);
    SetUpButton(m_cancelButton, IDCANCEL, IDS_OPTIONS_CANCEL, 1);
    SetUpButton(m_applyButton, kApplyNowId, IDS_OPTIONS_APPLY, 2);
    return result;
}

BOOL CConfigPropertySheet::Localize()
{
    if (!m_hWnd)
        return FALSE;
    CTreePropSheetOffice2003::Localize();
    SetWindowText(LoadStringById(IDS_OPTIONS_CAPTION));
    const struct
    {
        CXButton& button;
        UINT nText;
    } buttons[] = {{m_okButton, IDS_OPTIONS_OK}, {m_cancelButton, IDS_OPTIONS_CANCEL}, {m_applyButton, IDS_OPTIONS_APPLY}};
    // A button that was never attached has no window and is passed over.
    for (const auto& entry : buttons)
        if (entry.button.m_hWnd)
            entry.button.SetWindowText(LoadStringById(entry.nText));
    if (InTreeMode() && GetPageTree() && GetPageTree()->m_hWnd)
    {
        // Read before the refill, which can change the active page; the block below uses it to put
        // the page and the tree's selection back.
        const int active = GetActiveIndex();
        GetPageTree()->SetRedraw(FALSE);
        {
            // The tree's own selection changes while it is refilled must not change the page.
            CSheetChange change(m_nRefillingPageTree);
            RebuildPageTree();
            ExpandTreeBranch(GetPageTree()->GetRootItem(), TVE_EXPAND);
            if (active >= 0)
            {
                if (GetActiveIndex() != active)
                    SetActivePage(active);
                SyncTreeToPage(active);
            }
        }
        // Switching redraw back on does not repaint what changed meanwhile, hence the Invalidate.
        GetPageTree()->SetRedraw(TRUE);
        GetPageTree()->Invalidate();
        UpdatePageFrame();
    }
    return TRUE;
}

void CConfigPropertySheet::ReloadAllPages()
{
    // Pages that are not a COptionsPage have no ReloadSettings and are skipped; the cast gives
    // null for them.
    for (int i = 0; i < GetPageCount(); ++i)
        if (auto* page = DYNAMIC_DOWNCAST(COptionsPage, CPropertySheet::GetPage(i)))
            page->ReloadSettings();
    // Views that are neither text nor hexadecimal editors are left alone.
    ForEachOpenView([](CView* view) {
        if (auto* textView = DYNAMIC_DOWNCAST(CTextEditView, view))
            textView->LoadSettings();
        else if (auto* hexView = DYNAMIC_DOWNCAST(CHexEditView, view))
            hexView->LoadSettings();
    });
    IOptionsHost& host = OptionsHost();
    host.LoadLayout();
    host.ReloadPanes();
}

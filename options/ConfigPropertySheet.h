// CConfigPropertySheet: the options sheet, a modal tree sheet over the options pages. Tools >
// Options shows every page; Configure External Tools (toolsOnly) only the external tools'
// page. The sheet holds the pages built here by value; pages of the areas above this one
// come from the page factories registered with RegisterOptionsPage, made for one sheet and
// owned by it. The pages' order in the tree is their slot (OptionsPageSlot).
// OK and Apply check the active page and then let every page whose window exists write and
// push its values (OptionsPage.h); a page that refuses keeps the sheet open and no page
// writes. ReloadAllPages makes the pages read the registry again and the views, the main
// frame's layout and the panes follow (after a settings import). User-interface thread only.
#pragma once

#include "options/PageAppearance.h"
#include "options/PageFilters.h"
#include "options/PageGeneral.h"
#include "options/PageHexEdit.h"
#include "options/PageIntelliSense.h"
#include "options/PageLang.h"
#include "options/PageSave.h"
#include "options/PageSyntaxHighlight.h"
#include "options/PageTextEdit.h"
#include "options/PageView.h"

#include "controls/XButton.h"
#include "framework/base/Handle.h"
#include "controls/treesheet/TreePropSheetEx.h"

#include <functional>
#include <memory>
#include <vector>

class CLocPropertyPage;

// The pages' places in the tree, in order.
enum class OptionsPageSlot
{
    General = 1,
    View,
    Save,
    Appearance,
    TextEditor,
    HexEditor,
    SyntaxHighlight,
    IntelliSense,
    FileTypes,
    FileAssociations,
    CodeTemplates,
    ExternalTools,
    Language,
};

// Makes a page of an area above the options for one sheet; null for none. The page's tree
// picture is the sheet strip's picture nIcon (set on the page by the sheet).
using OptionsPageFactory = std::function<std::unique_ptr<CLocPropertyPage>()>;
// Registers the page of slot (one per slot; a later call replaces an earlier one). An area
// registers its page once at start-up, before the sheet is first shown.
void RegisterOptionsPage(OptionsPageSlot slot, int nIcon, OptionsPageFactory factory);

class CConfigPropertySheet : public TreePropSheet::CTreePropSheetOffice2003
{
    DECLARE_DYNAMIC(CConfigPropertySheet)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kPageIconCount = 13;

    CConfigPropertySheet(BOOL toolsOnly, CWnd* pParentWnd);
    ~CConfigPropertySheet() override;

    BOOL OnInitDialog() override;
    // The caption, the buttons' texts and the tree's captions in the current language; the
    // selected page stays selected, every item expanded.
    BOOL Localize() override;
    // Every page reads its settings again; views, layout and panes follow.
    void ReloadAllPages();

    CPageGeneral m_pageGeneral;
    CPageView m_pageView;
    CPageSave m_pageSave;
    CPageAppearance m_pageAppearance;
    CPageTextEdit m_pageTextEdit;
    CPageHexEdit m_pageHexEdit;
    CPageSyntaxHighlight m_pageSyntax;
    CPageIntelliSense m_pageIntelliSense;
    CPageFilters m_pageFilters;
    CPageLang m_pageLang;

private:
    void AddPageWithIcon(CPropertyPage* page, int nIcon);
    void SetUpButton(CXButton& button, int nID, UINT nText, int nIcon);

    std::vector<std::unique_ptr<CLocPropertyPage>> m_areaPages;
    std::vector<CIconHandle> m_icons;
    CXButton m_okButton;
    CXButton m_cancelButton;
    CXButton m_applyButton;
};

// CCustomizeSheet: the program's customise sheet (Tools > Customize...): the kit's sheet on
// the main frame's command bars with the kit's keyboard and options pages in the program's
// button look, and the program's own "Code Templates" page. The command categories come
// from the menu resource the caller names (the text editor's or the hexadecimal editor's).
//
// CCustomizeTemplatesPage keeps the six settings of the template lists
// (options/TemplateListSettings.h): read when the sheet is made, written when the sheet
// closes, by OK or by "Close", and only when the page was shown. After writing, a templates
// bar that its auto-hide rule hides is shown when auto-hide is now off, and every template
// list is built again (both through IOptionsHost).
// Owned by the caller for one modal run. User-interface thread only.
#pragma once

#include "kit/CustomizeKeyboardPage.h"
#include "kit/CustomizeOptionsPage.h"
#include "kit/CustomizeSheet.h"

#include "controls/XButton.h"

class CCustomizeKeyboardPage : public CXTPCustomizeKeyboardPage
{
    DECLARE_DYNAMIC(CCustomizeKeyboardPage)
public:
    BOOL OnInitDialog() override;
    CXButton m_btnAssign;
    CXButton m_btnRemove;
    CXButton m_btnResetAll;
};

class CCustomizeOptionsPage : public CXTPCustomizeOptionsPage
{
    DECLARE_DYNAMIC(CCustomizeOptionsPage)
public:
    BOOL OnInitDialog() override;
    CXButton m_btnResetUsage;
};

class CCustomizeTemplatesPage : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CCustomizeTemplatesPage)
public:
    CCustomizeTemplatesPage();

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    int m_bBarShowPlain;
    int m_bBarOnlyDocument;
    int m_bBarAutoHide;
    int m_bBarOnlyIcon;
    int m_bMenuShowPlain;
    int m_bMenuOnlyDocument;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void Store();
    BOOL m_bShown = FALSE;
};

class CCustomizeSheet : public CXTPCustomizeSheet
{
    DECLARE_DYNAMIC(CCustomizeSheet)
public:
    CCustomizeSheet(CXTPCommandBars* pCommandBars, CWnd* pParentWnd, UINT nIDMenu);

    BOOL OnInitDialog() override;

    CCustomizeKeyboardPage& GetKeyboardPage() { return m_pageKeyboard; }
    CCustomizeOptionsPage& GetOptionsPage() { return m_pageOptions; }
    CCustomizeTemplatesPage& GetTemplatesPage() { return m_pageTemplates; }
    CXButton& GetCloseButton() { return m_btnClose; }

private:
    CXButton m_btnClose;
    CCustomizeKeyboardPage m_pageKeyboard;
    CCustomizeOptionsPage m_pageOptions;
    CCustomizeTemplatesPage m_pageTemplates;
};

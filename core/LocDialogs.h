// The localising dialog bases: every dialog, property page and property sheet of the program
// derives from these, so that it shows the current language when it is created and again
// whenever it is sent WM_LOCALIZE_SELF (which it answers with 1).
//
// A dialog's texts come from the pack section of its template: "DLG_<number>" for a
// template identified by number (no template at all counts as 0), the template's name for a
// named one (see CLangPack::LocalizeWindowTree). Without a current pack nothing changes.
// Pages and sheets are not owned by these classes (as in the framework). User-interface
// thread only; nothing throws except CLocPropertySheet::GetPage on a bad index.
#pragma once

#include "core/LocString.h"
#include "framework/dialogs/PropertySheet.h"

class CLocDialog : public CDialog
{
    DECLARE_DYNAMIC(CLocDialog)
    DECLARE_MESSAGE_MAP()
public:
    CLocDialog() = default;
    explicit CLocDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
    explicit CLocDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr) : CDialog(lpszTemplateName, pParentWnd) {}

    // The framework's initialisation (data into the controls), then Localize.
    BOOL OnInitDialog() override;
    // Applies the template's section to the window; FALSE without a window or a current pack.
    virtual BOOL Localize();

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
};

class CLocPropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CLocPropertyPage)
    DECLARE_MESSAGE_MAP()
public:
    CLocPropertyPage() = default;
    // The tab text is the text of nIDCaption, else the "CAPTION" of the page's section,
    // else the template's own caption.
    explicit CLocPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGEW));
    explicit CLocPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGEW));

    BOOL OnInitDialog() override;
    // Applies the page's section to its window (when it has one) and takes the tab text again
    // in the current language. Returns TRUE.
    virtual BOOL Localize();

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);

private:
    UINT m_nIDCaption = 0;
    void TakeCaption(const CString& caption);
    CString CurrentCaption() const;
};

class CLocPropertySheet : public CPropertySheet
{
    DECLARE_DYNAMIC(CLocPropertySheet)
    DECLARE_MESSAGE_MAP()
public:
    CLocPropertySheet() = default;
    // The caption is the text of nIDCaption in the current language.
    explicit CLocPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    // The framework's initialisation, then Localize.
    BOOL OnInitDialog() override;
    // Localizes every localising page and puts its tab text on its tab. The sheet's own
    // caption and buttons stay. FALSE without a window.
    virtual BOOL Localize();

    // Page nPage when it is a localising page (nullptr for a plain one); an index outside
    // the pages throws CInvalidArgException.
    CLocPropertyPage* GetPage(int nPage) const;
    CLocPropertyPage* GetActivePage() const;

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
};

// The pack section of a dialog template: "DLG_<number>" for a number (null: 0), else the name.
CString LocTemplateSection(LPCTSTR lpszTemplateName);

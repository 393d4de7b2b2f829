// Property sheets over the common controls. A CPropertyPage is a dialog page from a
// template; the sheet creates its window when the page is first shown. Pages take part in
// page changes: leaving a page (PSN_KILLACTIVE) reads and validates its data (a failure keeps
// the page), coming back to it (PSN_SETACTIVE) writes the data into its controls again,
// OK/Apply reach OnOK/OnApply. CPropertySheet holds the pages (not owned) and runs modal
// with its own loop, like CDialog, or modeless with Create.
// The sheet window's own tab control, current page window and the PSM_ messages are
// reachable for sheets that change the layout (GetTabControl, GetActivePage...).
// An exception out of a derived sheet's OnInitDialog is reported; the window is destroyed
// and Create answers FALSE, DoModal -1.
// User-interface thread only.
#pragma once

#include "framework/dialogs/Dialog.h"

#include <prsht.h>
#include <vector>

class CTabCtrl;
class CPropertySheet;

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGEW));
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0, UINT nSize = sizeof(PROPSHEETPAGEW));
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);

    PROPSHEETPAGEW m_psp{};
    CString m_strCaption; // the tab's text when not empty (PSP_USETITLE)

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel() { return TRUE; }
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    virtual BOOL OnWizardFinish() { return TRUE; }
    void OnOK() override {}
    void OnCancel() override {}
    void SetModified(BOOL bChanged = TRUE);
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    CPropertySheet* GetSheet() const;

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL m_bFirstSetActive = TRUE;
    friend INT_PTR CALLBACK AfxPropPageDlgProc(HWND, UINT, WPARAM, LPARAM) noexcept;
    friend class CPropertySheet;
};

class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADERW m_psh{};

    // IDOK when the user confirmed (OK), IDCANCEL otherwise; -1 when it could not be made.
    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    virtual BOOL OnInitDialog();

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    CTabCtrl* GetTabControl() const;
    HWND GetCurrentPageHwnd() const { return reinterpret_cast<HWND>(SendMessage(PSM_GETCURRENTPAGEHWND)); }
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    void SetWizardButtons(DWORD dwFlags) { PostMessage(PSM_SETWIZBUTTONS, 0, dwFlags); }
    void EnableStackedTabs(BOOL bStacked) { m_bStacked = bStacked; }
    BOOL PressButton(int nButton) { return PostMessage(PSM_PRESSBUTTON, nButton); }
    void EndDialog(int nEndID);
    BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // A page reported PSN_APPLY with the OK button: the sheet's result is IDOK.
    void NoteApplied() { m_bApplied = TRUE; }

protected:
    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEW> m_pageStructs;
    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    BOOL m_bStacked = TRUE;
    BOOL m_bModeless = FALSE;
    BOOL m_bApplied = FALSE;
    BOOL m_bInitFailed = FALSE; // OnInitDialog threw: the window is destroyed, creation fails

    void BuildPropPageArray();
    BOOL CreateSheetWindow(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle);
};

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

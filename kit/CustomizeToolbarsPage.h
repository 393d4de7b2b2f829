// CXTPCustomizeToolbarsPage: the "Toolbars" page of the customise sheet. Every bar of the
// command bars is listed with a check box: ticking shows a toolbar, unticking hides it (the
// menu bar is listed and always shown). New... makes an empty toolbar of the user, named
// through a prompt; Rename... and Delete (after asking) act on the user's toolbars only;
// Reset... (after asking) gives a toolbar of the program the buttons of its resource.
// A name the user types must be new among the toolbars; an empty one changes nothing.
// Lives in a CXTPCustomizeSheet. User-interface thread only.
#pragma once

#include "kit/Button.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocDialogs.h"

class CXTPCommandBar;
class CXTPCommandBars;

class CXTPCustomizeToolbarsPage : public CLocPropertyPage
{
    DECLARE_DYNAMIC(CXTPCustomizeToolbarsPage)
    DECLARE_MESSAGE_MAP()
public:
    CXTPCustomizeToolbarsPage();

    BOOL OnInitDialog() override;
    // The bars as listed (the menu bar first), the one selected (null when none).
    CXTPCommandBar* GetBarAt(int nItem) const;
    int FindBar(const CXTPCommandBar* pBar) const;
    CXTPCommandBar* GetSelectedBar() const;
    void SelectBar(const CXTPCommandBar* pBar);
    // Lists the bars again (after a change of the bars made elsewhere).
    void RefillList();
    // The page's buttons (New, Rename, Delete, Reset), for an owner that gives them a look.
    CXTButton* GetButton(UINT nId);

protected:
    // Asks for a toolbar name (the caption names the action); TRUE with a name after OK.
    virtual BOOL PromptName(UINT nIDCaption, CString& name);

    void OnNew();
    void OnRename();
    void OnDelete();
    // Not OnReset: that is the page's answer to the sheet's Cancel.
    void OnResetToolBar();
    void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);

private:
    CXTPCommandBars* GetCommandBars() const;
    HWND List() const;
    BOOL IsNameTaken(const CString& name, const CXTPCommandBar* pExcept) const;
    void UpdateButtons();

    BOOL m_bFilling = FALSE;
    CXTButton m_buttons[4]; // New, Rename, Delete, Reset
};

// The name prompt of the toolbars page (dialog XTP_IDD_TOOLBAR_NAME), and of a button or
// menu the user renames while customising (XTP_IDD_CONTROL_NAME).
class CXTPToolBarNameDialog : public CLocDialog
{
    DECLARE_DYNAMIC(CXTPToolBarNameDialog)
public:
    CXTPToolBarNameDialog(UINT nIDCaption, CWnd* pParent, UINT nIDTemplate = XTP_IDD_TOOLBAR_NAME);
    BOOL OnInitDialog() override;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_nIDCaption;
};

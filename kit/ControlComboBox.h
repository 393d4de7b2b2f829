// CXTPControlComboBox: a combo box on a toolbar, editable (a drop-down with an edit box) or
// a drop-down list. The control keeps its list, selection and edit text itself, so it can
// be filled before it is shown; on a toolbar a real combo box window stands for it
// (GetComboBoxCtrl, and GetEditCtrl for the edit box, e.g. for the shell's
// auto-completion).
//
// Keyboard: Enter in the box, or a choice from its list, runs OnExecute (the site gets
// CBN_XTP_EXECUTE, then the command); Esc closes the list or gives the focus back to the
// active view. A selection that moves runs OnSelChanged (CBN_XTP_SELCHANGE).
// User-interface thread only.
#pragma once

#include "kit/Control.h"

#include "framework/controls/Controls.h"

#include <vector>

class CXTPControlComboBox;

// The combo box window of a control shown on a toolbar (the toolbar owns it).
class CXTPComboBoxWnd : public CComboBox
{
    DECLARE_DYNAMIC(CXTPComboBoxWnd)
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTPComboBoxWnd(CXTPControlComboBox* pControl) : m_pControl(pControl) {}
    void DetachControl() { m_pControl = nullptr; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnSelEndOk();
    BOOL OnEditChange();
    BOOL OnDropDown();
    BOOL OnCloseUp();

private:
    CXTPControlComboBox* m_pControl;
    BOOL m_bDropped = FALSE;
    BOOL m_bChosenFromList = FALSE;
};

class CXTPControlComboBox : public CXTPControl
{
    DECLARE_DYNCREATE(CXTPControlComboBox)
public:
    CXTPControlComboBox();
    ~CXTPControlComboBox() override;

    // --- the list
    int AddString(LPCTSTR lpszText);
    int InsertString(int nIndex, LPCTSTR lpszText);
    void DeleteItem(int nIndex);
    void ResetContent();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CString GetItemText(int nIndex) const;
    void GetLBText(int nIndex, CString& text) const { text = GetItemText(nIndex); }
    // The next item after nStartAfter (-1: from the start, wrapping) that equals the text
    // apart from case; -1 when none.
    int FindStringExact(int nStartAfter, LPCTSTR lpszText) const;
    int GetCurSel() const { return m_nCurSel; }
    // Selects an item (its text goes to the edit box); OnSelChanged runs when the
    // selection moved. -1 clears the selection.
    void SetCurSel(int nIndex);

    // --- the edit box
    CString GetEditText() const;
    void SetEditText(LPCTSTR lpszText);
    // TRUE: an editable drop-down; FALSE: a drop-down list.
    BOOL GetDropDownListStyle() const { return m_bEditable; }
    void SetDropDownListStyle(BOOL bEditable = TRUE);
    // The kit's combo-style value (kept for the program; "ComboStyle" in saved state).
    int GetComboStyle() const { return m_nComboStyle; }
    void SetComboStyle(int nStyle) { m_nComboStyle = nStyle; }

    // The windows while the control is shown on a toolbar, else null.
    CComboBox* GetComboBoxCtrl() const;
    CEdit* GetEditCtrl() const;

    // --- hooks
    virtual void OnSelChanged();
    virtual void OnEditChanged();
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

    // --- the toolbar that shows the control
    CXTPComboBoxWnd* CreateWnd(CWnd* pParent, const CRect& rect);
    void DestroyWnd();
    CXTPComboBoxWnd* GetWnd() const { return m_pWnd; }

private:
    friend class CXTPComboBoxWnd;
    void SyncWndFromModel();
    void OnWndEditChanged();
    void OnWndSelEndOk();

    std::vector<CString> m_items;
    int m_nCurSel = -1;
    CString m_strEditText;
    BOOL m_bEditable = TRUE;
    int m_nComboStyle = 0;
    CXTPComboBoxWnd* m_pWnd = nullptr;
};

// Gives the keyboard focus to the active view of the frame that holds pSite (or of the
// main frame); the frame itself when it has no view.
void XTPReturnFocusToView(CWnd* pSite);

// The value rows of an option tree: each editing kind is at once a Windows control (the
// in-place editor, a hidden child of the tree's list placed on the row's value rectangle) and
// a COptionTreeItem that paints the value while the editor is hidden. The value lives in the
// control (window text, current selection, check state): the owner fills and reads it there.
//
// Use: new the item, InsertItem it into the tree, set the caption, then call its create
// operation; a create on an item in no tree, or a second one, answers FALSE and does nothing.
// The tree owns the item from insertion on. User-interface thread only; nothing throws.
#pragma once

#include "framework/win/WndMsgMap.h"

#include "controls/OptionTreeItem.h"

#include "framework/controls/Controls.h"

enum OptionTreeEditOption : UINT
{
    EditNumber = 0x200,
    EditPassword = 0x400,
    EditMultiLine = 0x40000,
};

enum OptionTreeCheckOption : UINT
{
    CheckShowBox = 0x400,
    CheckShowText = 0x40000,
};

class COptionTreeItemEdit : public CEdit, public COptionTreeItem
{
    DECLARE_MESSAGE_MAP()
public:
    // A multi-line edit makes the row 75 pixels high.
    BOOL CreateEditor(UINT nOptions, DWORD dwExtraStyles = 0);
    BOOL HasEditOption(UINT bit) const { return (m_nOptions & bit) != 0; }

    void PaintValue(HDC hDC, const RECT& rcValue) override;
    void ShowEditor() override;
    void FitEditor() override;
    void MoveEditor() override;
    void HideEditor() override;
    void DestroyEditor() override;
    void Deselected() override;

protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOld);
    void OnKillFocus(CWnd* pNew);

private:
    UINT m_nOptions = 0;
    int m_bHasFocus = 0;
};

class COptionTreeItemComboBox : public CComboBox, public COptionTreeItem
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL CreateComboEditor(DWORD dwStyles);

    void PaintValue(HDC hDC, const RECT& rcValue) override;
    void ShowEditor() override;
    void FitEditor() override;
    void MoveEditor() override;
    void HideEditor() override;
    void DestroyEditor() override;
    void Deselected() override;

protected:
    void OnSetFocus(CWnd* pOld);
    void OnKillFocus(CWnd* pNew);

private:
    int m_bHasFocus = 0;
    int m_nDropDownHeight = 100; // room of the open list below the row, at every scale
};

class COptionTreeItemStatic : public COptionTreeItem
{
public:
    BOOL CreateTextDisplay(UINT nOptions);
    void SetDisplayText(const CString& text) { m_strText = text; }
    const CString& GetDisplayText() const { return m_strText; }
    void PaintValue(HDC hDC, const RECT& rcValue) override;

private:
    CLocString m_strText;
    UINT m_nOptions = 0;
};

// The check window of a check-box item: a square and, with CheckShowText, "Checked" or
// "UnChecked"; a button release on the square (or its text) toggles the state.
class COptionTreeCheckButton : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    const CString& GetCheckedText() const { return m_strChecked; }
    const CString& GetUncheckedText() const { return m_strUnchecked; }
    BOOL HasCheckOption(UINT bit) const { return (m_nOptions & bit) != 0; }
    void SetOwnerTree(COptionTree* pTree) { m_pOwnerTree = pTree; }
    BOOL GetCheck() const { return m_bChecked; }
    void SetCheck(BOOL bChecked);
    const RECT& GetHitRect() const { return m_rcHit; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnLButtonUp(UINT nFlags, CPoint pt);

    CString m_strUnchecked = L"UnChecked";
    CString m_strChecked = L"Checked";
    int m_bChecked = 0;
    RECT m_rcHit = {};
    COptionTree* m_pOwnerTree = nullptr;
    UINT m_nOptions = 0;
};

class COptionTreeItemCheckBox : public COptionTreeCheckButton, public COptionTreeItem
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL CreateCheckEditor(BOOL bChecked, UINT nOptions);

    void PaintValue(HDC hDC, const RECT& rcValue) override;
    void ShowEditor() override;
    void FitEditor() override;
    void MoveEditor() override;
    void HideEditor() override;
    void DestroyEditor() override;
    void Deselected() override;
    void Selected() override;

protected:
    void OnSetFocus(CWnd* pOld);
    void OnKillFocus(CWnd* pNew);

private:
    int m_bHasFocus = 0;
};

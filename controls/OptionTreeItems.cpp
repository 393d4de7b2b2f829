/*
 * Gives each kind of tree row a value that is painted as text or a check square until the row is
 * edited, and is shown by a live child window of the tree's list after that. A create operation
 * makes the window, gives it the tree's font and hides it; ShowEditor shows it on the row's value
 * rectangle and takes the focus. While m_bHasFocus is set, PaintValue draws nothing and FitEditor
 * leaves the window visible. Losing the focus to another window of the same tree clears the flag
 * and commits the edit. The static row has no window and paints its stored text.
 */
#include "controls/OptionTreeItems.h"

#include "controls/OptionTree.h"
#include "core/DpiScaler.h"
#include "framework/gdi/Gdi.h"

namespace
{
// Everything a create operation refuses: an item in no tree, or one whose window exists.
bool CanCreate(const CWnd& wnd, const COptionTreeItem& item)
{
    // The tree is tested first because the list is reached through it. The list's window has to
    // exist too, since it becomes the parent of the new editor.
    return item.GetTree() && item.GetTree()->GetList().m_hWnd && !wnd.m_hWnd;
}

// The steps every editor takes after its window was made: the tree's font, its place, hidden.
void FinishEditor(CWnd& wnd, const COptionTreeItem& item)
{
    // This is the font DrawValueText selects, so the text keeps its look when a row switches
    // between painting and editing.
    wnd.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(COptionTree::GetNormalFont()), TRUE);
    wnd.MoveWindow(&item.GetValueRect());
    // The editors are created with WS_VISIBLE, so they have to be hidden here until ShowEditor.
    wnd.ShowWindow(SW_HIDE);
}

// Does nothing while the control has no window, so it may be called before the create operation or
// after DestroyEditor.
void MoveOnto(CWnd& wnd, const COptionTreeItem& item)
{
    if (wnd.m_hWnd)
        wnd.MoveWindow(&item.GetValueRect());
}

// Focus that goes to a window of the same tree commits the edit; focus leaving the tree does not.
bool FocusStaysInTree(const COptionTreeItem& item, const CWnd* pNew)
{
    const COptionTree* tree = item.GetTree();
    // Windows reports no new window when the focus goes to another program, hence the null test.
    // IsChild accepts descendants at any depth but not the tree window itself, so focus on that
    // window counts as leaving.
    return tree && tree->m_hWnd && pNew && pNew->m_hWnd && ::IsChild(tree->m_hWnd, pNew->m_hWnd);
}

// The item must be in a tree, because GetTree() is used unchecked; the PaintValue methods test it
// before they draw text.
COLORREF ValueTextColor(const COptionTreeItem& item)
{
    return item.GetTree()->IsWindowEnabled() ? item.GetTextColor() : ::GetSysColor(COLOR_GRAYTEXT);
}

// Draws a value text in the tree's font with the item's colours.
void DrawValueText(HDC hDC, const COptionTreeItem& item, const CString& text, RECT rc, UINT format)
{
    CSelectObject font(hDC, COptionTree::GetNormalFont());
    // The device context belongs to the caller, so its text colour and background mode are put
    // back after the drawing.
    const COLORREF oldColor = ::SetTextColor(hDC, ValueTextColor(item));
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    ::DrawTextW(hDC, text, text.GetLength(), &rc, format | DT_NOPREFIX);
    ::SetBkMode(hDC, oldMode);
    ::SetTextColor(hDC, oldColor);
}

int ScaleFor(HWND hWnd, int n)
{
    return CDpiScaler(hWnd).Scale(n, FALSE);
}
}

// --- edit

BEGIN_MESSAGE_MAP(COptionTreeItemEdit, CEdit)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL COptionTreeItemEdit::CreateEditor(UINT nOptions, DWORD dwExtraStyles)
{
    // The object is passed twice because it is both the window to be made and the item that
    // describes the row.
    if (!CanCreate(*this, *this))
        return FALSE;
    DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    if (nOptions & EditMultiLine)
        style |= ES_MULTILINE;
    if (nOptions & EditPassword)
        style |= ES_PASSWORD;
    if (nOptions & EditNumber)
        style |= ES_NUMBER;
    style |= dwExtraStyles;
    const BOOL created = CWnd::Create(L"EDIT", L"", style, GetValueRect(), &GetTree()->GetList(), GetItemNumber());
    if (!created)
        return created;
    FinishEditor(*this, *this);
    // The edge is added after creation, so SWP_FRAMECHANGED is needed to make Windows recompute
    // the frame and show it.
    ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    m_nOptions = nOptions;
    SetSel(0, 0);
    if (nOptions & EditMultiLine)
        SetItemHeight(75);
    return created;
}

void COptionTreeItemEdit::PaintValue(HDC hDC, const RECT& rcValue)
{
    // With the focus, the live control shows the value itself. Without a window there is no value
    // to read, as the text lives in the control.
    if (m_bHasFocus || !GetTree() || !m_hWnd)
        return;
    // The hidden window follows the row whenever the row is painted, so it stays aligned with the
    // value rectangle.
    MoveOnto(*this, *this);
    CString text;
    GetWindowText(text);
    // The control returns the real text, so a password has to be masked here: "abc" is painted as
    // "***".
    if (HasEditOption(EditPassword))
        text = CString(L'*', text.GetLength());
    // Without DT_SINGLELINE, DrawText honours the line breaks in a multi-line value; vertical
    // centring works for single lines only.
    DrawValueText(hDC, *this, text, rcValue, HasEditOption(EditMultiLine) ? 0 : DT_SINGLELINE | DT_VCENTER);
}

void COptionTreeItemEdit::ShowEditor()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOW);
    SetSel(0, 0);
    MoveOnto(*this, *this);
    // The focus comes last: it runs OnSetFocus, which sets m_bHasFocus and so stops PaintValue
    // from drawing under the window that now stands in place.
    SetFocus();
}

void COptionTreeItemEdit::FitEditor()
{
    if (!m_hWnd)
        return;
    MoveOnto(*this, *this);
    // An editor in use must survive a resize or column move, so only one without the focus is
    // hidden.
    if (!m_bHasFocus)
        ShowWindow(SW_HIDE);
}

void COptionTreeItemEdit::MoveEditor()
{
    MoveOnto(*this, *this);
}

void COptionTreeItemEdit::HideEditor()
{
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void COptionTreeItemEdit::DestroyEditor()
{
    if (m_hWnd)
        DestroyWindow();
}

// Only hides the window. The text is committed by the Enter key or by the focus moving elsewhere
// in the tree.
void COptionTreeItemEdit::Deselected()
{
    HideEditor();
}

UINT COptionTreeItemEdit::OnGetDlgCode()
{
    // Inside a dialog, Enter would otherwise go to the default button and not reach OnKeyDown.
    return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS;
}

void COptionTreeItemEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // With ES_WANTRETURN, which a caller can pass through dwExtraStyles, Enter stays a line break
    // for the control; without it, Enter commits.
    if (nChar == VK_RETURN && !(GetStyle() & ES_WANTRETURN))
    {
        CommitEdit();
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void COptionTreeItemEdit::OnSetFocus(CWnd* pOld)
{
    m_bHasFocus = 1;
    CEdit::OnSetFocus(pOld);
}

void COptionTreeItemEdit::OnKillFocus(CWnd* pNew)
{
    // When the focus leaves the tree, the flag stays set: the editor remains visible with its
    // uncommitted text, and PaintValue keeps leaving the drawing to it.
    if (FocusStaysInTree(*this, pNew))
    {
        // Cleared before the commit, so code run by CommitEdit already sees the editor as
        // unfocused.
        m_bHasFocus = 0;
        CommitEdit();
    }
    CEdit::OnKillFocus(pNew);
}

// --- drop-down list

BEGIN_MESSAGE_MAP(COptionTreeItemComboBox, CComboBox)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL COptionTreeItemComboBox::CreateComboEditor(DWORD dwStyles)
{
    if (!CanCreate(*this, *this))
        return FALSE;
    // In a CBS_DROPDOWNLIST box the window text is the text of the selected entry, which is why
    // PaintValue can read it with GetWindowText.
    const DWORD style = dwStyles | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
    const BOOL created = CWnd::Create(L"COMBOBOX", nullptr, style, GetValueRect(), &GetTree()->GetList(), GetItemNumber());
    if (!created)
        return created;
    FinishEditor(*this, *this);
    return created;
}

void COptionTreeItemComboBox::PaintValue(HDC hDC, const RECT& rcValue)
{
    if (m_bHasFocus || !GetTree() || !m_hWnd)
        return;
    MoveOnto(*this, *this);
    CString text;
    GetWindowText(text);
    DrawValueText(hDC, *this, text, rcValue, DT_SINGLELINE | DT_VCENTER);
}

void COptionTreeItemComboBox::ShowEditor()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOW);
    RECT rc = GetValueRect();
    // The height given to a drop-down combo box includes its open list. A row from 40 to 60 gives
    // a window from 40 to 160, which leaves 100 pixels for the entries.
    rc.bottom += m_nDropDownHeight;
    MoveWindow(&rc);
    SetFocus();
}

void COptionTreeItemComboBox::FitEditor()
{
    if (!m_hWnd)
        return;
    MoveOnto(*this, *this);
    if (!m_bHasFocus)
        ShowWindow(SW_HIDE);
}

void COptionTreeItemComboBox::MoveEditor()
{
    MoveOnto(*this, *this);
}

void COptionTreeItemComboBox::HideEditor()
{
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void COptionTreeItemComboBox::DestroyEditor()
{
    if (m_hWnd)
        DestroyWindow();
}

void COptionTreeItemComboBox::Deselected()
{
    HideEditor();
}

void COptionTreeItemComboBox::OnSetFocus(CWnd* pOld)
{
    m_bHasFocus = 1;
    CComboBox::OnSetFocus(pOld);
}

void COptionTreeItemComboBox::OnKillFocus(CWnd* pNew)
{
    if (FocusStaysInTree(*this, pNew))
    {
        // As in the edit row, the flag is cleared before the commit, and only when the focus stays
        // in the tree.
        m_bHasFocus = 0;
        CommitEdit();
    }
    CComboBox::OnKillFocus(pNew);
}

// --- static text

BOOL COptionTreeItemStatic::CreateTextDisplay(UINT nOptions)
{
    // Being in a tree is enough here, as no window is made that would need the list as its parent.
    if (!GetTree())
        return FALSE;
    m_nOptions = nOptions;
    return TRUE;
}

void COptionTreeItemStatic::PaintValue(HDC hDC, const RECT& rcValue)
{
    if (!GetTree())
        return;
    DrawValueText(hDC, *this, m_strText, rcValue, DT_SINGLELINE | DT_VCENTER);
}

// --- check window

BEGIN_MESSAGE_MAP(COptionTreeCheckButton, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void COptionTreeCheckButton::SetCheck(BOOL bChecked)
{
    // Any non-zero BOOL is stored as 1. Before the window exists only the state changes; the first
    // paint then shows it.
    m_bChecked = bChecked ? 1 : 0;
    if (m_hWnd)
    {
        Invalidate();
        UpdateWindow();
    }
}

void COptionTreeCheckButton::OnPaint()
{
    // Has to be constructed even when nothing is drawn: it validates the update region, and
    // without that Windows would keep sending WM_PAINT.
    CPaintDC paint(this);
    if (!m_pOwnerTree)
        return;
    RECT client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&paint);
    CBitmap bitmap;
    // An empty client area still gets a surface of 1 by 1, so a bitmap of size zero is not
    // requested.
    bitmap.CreateDrawingSurface(&paint, client.right > 0 ? client.right : 1, client.bottom > 0 ? client.bottom : 1);
    CSelectObject bitmapSel(mem, bitmap);
    const HDC hDC = mem.m_hDC;
    const bool enabled = m_pOwnerTree->m_hWnd && m_pOwnerTree->IsWindowEnabled();
    mem.FillSolidRect(&client, ::GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    const int side = ScaleFor(m_hWnd, 14);
    // If the scaler leaves sizes unchanged, the square runs from 1 to 15 across and, as 5 - 1 is
    // 4, from 4 to 18 down.
    RECT square = {client.left + 1, client.top + ScaleFor(m_hWnd, 5) - 1, 0, 0};
    square.right = square.left + side;
    square.bottom = square.top + side;
    // DrawFrameControl takes a writable rectangle, so it gets a copy; the square itself is still
    // needed for the hit area and the text.
    RECT drawn = square;
    ::DrawFrameControl(hDC, &drawn, DFC_BUTTON, m_bChecked ? DFCS_CHECKED : DFCS_BUTTONCHECK);
    // The hit area is set by painting. Until the first paint it is empty and a click toggles
    // nothing.
    m_rcHit = square;
    if (HasCheckOption(CheckShowText))
    {
        RECT text = {square.right + ScaleFor(m_hWnd, 5), client.top, client.right, client.bottom};
        CSelectObject font(hDC, COptionTree::GetNormalFont());
        ::SetTextColor(hDC, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkMode(hDC, TRANSPARENT);
        const CString& shown = m_bChecked ? m_strChecked : m_strUnchecked;
        ::DrawTextW(hDC, shown, shown.GetLength(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // Only the right edge grows, so a click beside the square counts as far as the window's
        // edge, but still only within the square's height.
        m_rcHit.right = client.right;
    }
    paint.BitBlt(0, 0, client.right, client.bottom, &mem, 0, 0, SRCCOPY);
}

void COptionTreeCheckButton::OnLButtonUp(UINT nFlags, CPoint pt)
{
    if (::PtInRect(&m_rcHit, pt))
    {
        // The toggle changes the state and the picture only; the commit waits for a focus or
        // selection change.
        m_bChecked = m_bChecked ? 0 : 1;
        Invalidate();
        UpdateWindow();
    }
    CWnd::OnLButtonUp(nFlags, pt);
}

// --- check-box item

BEGIN_MESSAGE_MAP(COptionTreeItemCheckBox, COptionTreeCheckButton)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL COptionTreeItemCheckBox::CreateCheckEditor(BOOL bChecked, UINT nOptions)
{
    if (!CanCreate(*this, *this))
        return FALSE;
    LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, AfxGetSystemCursor(IDC_ARROW));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    const BOOL created = CWnd::Create(className, L"", style, GetValueRect(), &GetTree()->GetList(), GetItemNumber());
    if (!created)
        return created;
    m_nOptions = nOptions;
    m_bChecked = bChecked ? 1 : 0;
    // OnPaint draws nothing while the owner tree is null, so the window needs this before it can
    // show its square.
    SetOwnerTree(GetTree());
    FinishEditor(*this, *this);
    return created;
}

void COptionTreeItemCheckBox::PaintValue(HDC hDC, const RECT& rcValue)
{
    if (m_bHasFocus || !GetTree() || !m_hWnd)
        return;
    MoveOnto(*this, *this);
    const int side = ScaleFor(m_hWnd, 14);
    RECT square = {rcValue.left, rcValue.top + ScaleFor(m_hWnd, 5) - 2, 0, 0};
    square.right = square.left + side;
    square.bottom = square.top + side;
    if (HasCheckOption(CheckShowBox))
    {
        RECT drawn = square;
        ::DrawFrameControl(hDC, &drawn, DFC_BUTTON, m_bChecked ? DFCS_FLAT | DFCS_CHECKED : DFCS_FLAT);
    }
    if (HasCheckOption(CheckShowText))
    {
        RECT text = rcValue;
        // With the box shown, text starts past it: a value at 100 with a 14 pixel square and a gap
        // of 5 puts it at 119. Without the box, it starts at the value's left edge.
        if (HasCheckOption(CheckShowBox))
            text.left = square.right + ScaleFor(m_hWnd, 5);
        DrawValueText(hDC, *this, m_bChecked ? m_strChecked : m_strUnchecked, text, DT_SINGLELINE | DT_VCENTER);
    }
}

void COptionTreeItemCheckBox::ShowEditor()
{
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOW);
    MoveOnto(*this, *this);
    SetFocus();
}

void COptionTreeItemCheckBox::FitEditor()
{
    if (!m_hWnd)
        return;
    MoveOnto(*this, *this);
    if (!m_bHasFocus)
        ShowWindow(SW_HIDE);
}

void COptionTreeItemCheckBox::MoveEditor()
{
    MoveOnto(*this, *this);
}

void COptionTreeItemCheckBox::HideEditor()
{
    if (m_hWnd)
        ShowWindow(SW_HIDE);
}

void COptionTreeItemCheckBox::DestroyEditor()
{
    if (m_hWnd)
        DestroyWindow();
}

void COptionTreeItemCheckBox::Deselected()
{
    // The edit and combo rows hide their window at this point; the check box commits its state,
    // both here and in Selected.
    CommitEdit();
}

void COptionTreeItemCheckBox::Selected()
{
    CommitEdit();
}

void COptionTreeItemCheckBox::OnSetFocus(CWnd* pOld)
{
    m_bHasFocus = 1;
    COptionTreeCheckButton::OnSetFocus(pOld);
}

void COptionTreeItemCheckBox::OnKillFocus(CWnd* pNew)
{
    // A toggle made since the last commit is committed here when the focus moves within the tree.
    if (FocusStaysInTree(*this, pNew))
    {
        m_bHasFocus = 0;
        CommitEdit();
    }
    COptionTreeCheckButton::OnKillFocus(pNew);
}

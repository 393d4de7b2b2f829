/*
 * Implements the parts of the standard control wrappers that take more than one message: reading
 * item and line text into a CString, and routing owner-draw messages. A parent's owner-draw
 * message reaches a control's OnChildNotify, which offers it to the drawing virtuals first and
 * falls back to CWnd when they do not take it. List and combo boxes share one dispatcher and one
 * text reader, while buttons and statics handle only WM_DRAWITEM.
 */
#include "framework/controls/Controls.h"

#include "framework/base/TempHandleMap.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int ReadItemText(HWND hWnd, UINT lengthMessage, UINT textMessage, int nIndex, CString& rString)
{
    LRESULT length = ::SendMessageW(hWnd, lengthMessage, nIndex, 0);
    if (length < 0)
    {
        rString.Empty();
        return static_cast<int>(length); // LB_ERR / CB_ERR
    }
    // One extra character leaves room for the terminator: a 4-character item gets a buffer of 5.
    // The reported length is only an upper bound, so the string is cut to the count actually
    // copied, or to empty if the item could not be read.
    LRESULT n = ::SendMessageW(hWnd, textMessage, nIndex,
                               reinterpret_cast<LPARAM>(rString.GetBuffer(static_cast<int>(length) + 1)));
    rString.ReleaseBuffer(n > 0 ? static_cast<int>(n) : 0);
    return static_cast<int>(n);
}

BOOL COwnerDrawItems::OwnerDrawNotify(UINT message, LPARAM lParam, LRESULT* pResult)
{
    switch (message)
    {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    // Here the result carries the sort order (-1, 0 or 1) rather than a handled flag, so it must
    // reach the control unchanged.
    case WM_COMPAREITEM:
        *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return TRUE;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        *pResult = TRUE;
        return TRUE;
    default:
        return FALSE;
    }
}

namespace
{
// Buttons and statics have no measure, compare or delete messages, so this serves them in place of
// COwnerDrawItems. T supplies the virtual DrawItem.
template <typename T>
BOOL DrawItemNotify(T* control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}

}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The short circuit keeps CWnd from seeing a message that was already drawn.
    return DrawItemNotify(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return DrawItemNotify(this, message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return OwnerDrawNotify(message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return OwnerDrawNotify(message, lParam, pResult) || CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

CString CEdit::GetLine(int nIndex) const
{
    // EM_LINELENGTH expects a character index, not a line number, so the line's first character is
    // looked up beforehand.
    int length = static_cast<int>(SendMessage(EM_LINELENGTH, SendMessage(EM_LINEINDEX, nIndex)));
    CString line;
    // EM_GETLINE reads the buffer's capacity from its first WORD, so even an empty line needs room
    // for one character. For "abc" the buffer has 4 characters and the WORD says 3.
    wchar_t* buffer = line.GetBuffer(std::max(length, 1) + 1);
    *reinterpret_cast<WORD*>(buffer) = static_cast<WORD>(std::max(length, 1));
    int copied = static_cast<int>(SendMessage(EM_GETLINE, nIndex, reinterpret_cast<LPARAM>(buffer)));
    // EM_GETLINE adds no terminator, so the length must be given. Taking the smaller value keeps
    // an empty line empty and gives an empty string for a line past the end.
    line.ReleaseBuffer(std::min(copied, length));
    return line;
}

int CListBox::GetText(int nIndex, CString& rString) const
{
    return ReadItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

int CComboBox::GetLBText(int nIndex, CString& rString) const
{
    return ReadItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}

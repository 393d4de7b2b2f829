#include "controls/CodeEdit.h"

#include "framework/win/WndMsgMap.h"

BEGIN_MESSAGE_MAP(CCodeEdit, CEdit)
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

namespace
{
bool IsDown(int vk)
{
    return (::GetKeyState(vk) & 0x8000) != 0;
}
}

UINT CCodeEdit::OnGetDlgCode()
{
    UINT code = CEdit::OnGetDlgCode() | DLGC_WANTCHARS;
    const MSG* current = GetCurrentMessage();
    const MSG* msg = current ? reinterpret_cast<const MSG*>(current->lParam) : nullptr;
    if (!msg || msg->message != WM_KEYDOWN)
        return code;
    // Every Tab comes here, also Ctrl+Tab, which a sheet would take for its pages first.
    if (msg->wParam == VK_TAB)
        return code | DLGC_WANTTAB | DLGC_WANTMESSAGE;
    // Escape closes the dialog; a multi-line edit would only send its parent (a sheet's
    // page) a close that ends nothing.
    if (msg->wParam == VK_ESCAPE)
        return code & ~DLGC_WANTMESSAGE;
    return code;
}

void CCodeEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != VK_TAB || IsDown(VK_MENU))
    {
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (IsDown(VK_CONTROL) || IsDown(VK_SHIFT))
        MoveFocus(IsDown(VK_SHIFT));
    else if (!(GetStyle() & ES_READONLY))
        ReplaceSel(L"\t", TRUE);
}

void CCodeEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The tab was typed (or the focus moved) as the key went down.
    if (nChar == L'\t')
        return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CCodeEdit::MoveFocus(bool bPrevious)
{
    HWND dialog = ::GetParent(m_hWnd);
    while (dialog && (::GetWindowLongW(dialog, GWL_STYLE) & WS_CHILD) &&
           (::GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && ::GetParent(dialog))
        dialog = ::GetParent(dialog);
    if (dialog)
        ::SendMessageW(dialog, WM_NEXTDLGCTL, bPrevious ? TRUE : FALSE, 0);
}

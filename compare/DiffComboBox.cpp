#include "compare/DiffComboBox.h"

#include "compare/DiffTextView.h"
#include "compare/DiffView.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CDiffComboBox, CHistoryCombo)

BEGIN_MESSAGE_MAP(CDiffComboBox, CHistoryCombo)
    ON_CONTROL_REFLECT_EX(CBN_SETFOCUS, OnSetFocusReflect)
    ON_CONTROL_REFLECT_EX(CBN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

namespace
{
// The keys an edit field uses itself: characters, moving and selecting, deleting, and the
// clipboard and undo with Ctrl. Function keys, Tab, Alt with a key and the other Ctrl keys
// are the window's.
bool IsEditFieldKey(const MSG& msg)
{
    if (msg.message == WM_CHAR)
        return true;
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)
        return false; // WM_SYSKEYDOWN and the like: Alt is held
    const WPARAM key = msg.wParam;
    if ((key >= VK_F1 && key <= VK_F24) || key == VK_TAB || ::GetKeyState(VK_MENU) < 0)
        return false;
    if (::GetKeyState(VK_CONTROL) >= 0)
        return true;
    switch (key)
    {
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
    case VK_INSERT:
    case VK_DELETE:
    case VK_BACK:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        return true;
    default:
        return false;
    }
}

BOOL HasFocusWithin(HWND hWnd)
{
    HWND focus = ::GetFocus();
    return hWnd && focus && (focus == hWnd || ::IsChild(hWnd, focus));
}
}

void CDiffComboBox::ShowHint(const CString& hint)
{
    m_hint = hint;
    m_bShowsHint = TRUE;
    if (!m_hWnd)
        return;
    SetWindowText(hint);
    // In a box with the focus the hint is selected: what the user types replaces it.
    if (HasFocusWithin(m_hWnd))
        SetEditSel(0, -1);
}

void CDiffComboBox::ShowPath(const CString& path)
{
    m_bShowsHint = FALSE;
    if (m_hWnd)
        SetWindowText(path);
}

CString CDiffComboBox::GetPath() const
{
    CString text;
    if (m_hWnd)
        GetWindowText(text);
    return m_bShowsHint && text == m_hint ? CString() : text;
}

BOOL CDiffComboBox::OnSetFocusReflect()
{
    CString text;
    GetWindowText(text);
    if (m_bShowsHint && text == m_hint)
        SetWindowText(L"");
    return FALSE; // the form hears of it too
}

BOOL CDiffComboBox::OnKillFocusReflect()
{
    if (m_bShowsHint && GetWindowTextLength() == 0)
        SetWindowText(m_hint);
    return FALSE;
}

BOOL CDiffComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (CHistoryCombo::PreTranslateMessage(pMsg))
        return TRUE;
    // Enter with the list open chooses an item (a selection the form takes); else it takes
    // the typed path.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && !GetDroppedState())
    {
        CDiffView* form = m_pSideView ? m_pSideView->GetForm() : nullptr;
        if (!form)
            return FALSE;
        form->TakeBoxPath(m_pSideView == form->GetRightView());
        return TRUE;
    }
    // The window's shortcuts would take these keys to a side view.
    if (IsEditFieldKey(*pMsg))
    {
        ::TranslateMessage(pMsg);
        ::DispatchMessageW(pMsg);
        return TRUE;
    }
    return FALSE;
}

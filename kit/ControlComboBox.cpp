/*
 * Keeps a combo box's items, selection and text in a control, with a window that exists only while
 * a toolbar shows it. Changes made by the program go to the model and, if there is one, to the
 * window. User input comes back as reflected notifications, which update the model through the
 * OnWnd methods and then call the hooks. Enter, or a pick from the open list, runs the control.
 * CreateWnd fills a new window from the model and DestroyWnd saves the text back, so the window
 * can be remade.
 */
#include "kit/ControlComboBox.h"

#include "kit/CommandBar.h"
#include "kit/KitMessages.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CXTPComboBoxWnd, CComboBox)
IMPLEMENT_DYNCREATE(CXTPControlComboBox, CXTPControl)

namespace
{
const int kDefaultComboWidth = 100;
// For a drop-down combo box the window height includes the opened list, so this is used instead of
// the height of the toolbar's rectangle.
const int kDropDownHeight = 200;
}

// Finds a frame from the site itself, then from its top-level window, then from the main window.
// The focus goes to the active view, or to the active frame when that has no view.
void XTPReturnFocusToView(CWnd* pSite)
{
    auto* frame = dynamic_cast<CFrameWnd*>(pSite);
    if (!frame && pSite && pSite->m_hWnd)
        frame = pSite->GetTopLevelFrame();
    if (!frame)
        frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame || !frame->m_hWnd)
        return;
    CFrameWnd* active = frame->GetActiveFrame();
    CWnd* view = active ? active->GetActiveViewWindow() : nullptr;
    if (view && view->m_hWnd)
        view->SetFocus();
    else if (active && active->m_hWnd)
        active->SetFocus();
}

// --- the window

BEGIN_MESSAGE_MAP(CXTPComboBoxWnd, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELENDOK, OnSelEndOk)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnEditChange)
    ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

BOOL CXTPComboBoxWnd::PreTranslateMessage(MSG* pMsg)
{
    // The focus is usually in the edit field, a child window, so keys sent to children count as
    // the combo box's own.
    if (!m_pControl || pMsg->message != WM_KEYDOWN || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return CComboBox::PreTranslateMessage(pMsg);
    switch (pMsg->wParam)
    {
    case VK_RETURN:
    {
        // A disabled control runs nothing.
        if (!m_pControl->GetEnabled())
            return TRUE;
        if (GetDroppedState())
        {
            // Cleared before the list closes, because OnCloseUp would run the control on a set
            // flag and Enter would then run it twice.
            m_bChosenFromList = FALSE;
            ShowDropDown(FALSE);
        }
        // Brings the typed text into the model before the command reads it.
        m_pControl->OnWndEditChanged();
        CXTPControl* control = m_pControl;
        // The command may remove the control from its bar; the local pointer and the reference
        // keep it valid until the release.
        control->InternalAddRef();
        control->Execute();
        control->InternalRelease();
        return TRUE;
    }
    case VK_ESCAPE:
        // The first Escape only closes an open list; the next one hands the focus back.
        if (GetDroppedState())
        {
            m_bChosenFromList = FALSE;
            ShowDropDown(FALSE);
            return TRUE;
        }
        XTPReturnFocusToView(m_pControl->GetParent() ? m_pControl->GetParent()->GetSite() : nullptr);
        return TRUE;
    default:
        return CComboBox::PreTranslateMessage(pMsg);
    }
}

BOOL CXTPComboBoxWnd::OnSelEndOk()
{
    if (m_pControl)
    {
        m_pControl->OnWndSelEndOk();
        // With the list closed, the arrow keys also change the selection. That updates the model
        // but leaves the flag FALSE, so only a pick from the open list runs the command.
        m_bChosenFromList = m_bDropped;
    }
    return FALSE;
}

BOOL CXTPComboBoxWnd::OnEditChange()
{
    if (m_pControl)
        m_pControl->OnWndEditChanged();
    return FALSE;
}

BOOL CXTPComboBoxWnd::OnDropDown()
{
    m_bDropped = TRUE;
    m_bChosenFromList = FALSE;
    return FALSE;
}

BOOL CXTPComboBoxWnd::OnCloseUp()
{
    m_bDropped = FALSE;
    // A choice made from the list runs the control, as Enter does.
    if (m_bChosenFromList && m_pControl)
    {
        // Reset before Execute, so that a close-up arriving while the command runs does not start
        // it again.
        m_bChosenFromList = FALSE;
        CXTPControl* control = m_pControl;
        control->InternalAddRef();
        control->Execute();
        control->InternalRelease();
    }
    return FALSE;
}

// --- the control

CXTPControlComboBox::CXTPControlComboBox()
{
    m_type = xtpControlComboBox;
    m_nWidth = kDefaultComboWidth;
}

CXTPControlComboBox::~CXTPControlComboBox()
{
    DestroyWnd();
}

int CXTPControlComboBox::AddString(LPCTSTR lpszText)
{
    return InsertString(-1, lpszText);
}

int CXTPControlComboBox::InsertString(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex > GetCount())
        nIndex = GetCount();
    m_items.insert(m_items.begin() + nIndex, CString(lpszText ? lpszText : L""));
    // The selection follows its item: with 2 selected, inserting at 1 makes it 3 and inserting at
    // 3 leaves it. No selection, -1, is below any index and stays.
    if (m_nCurSel >= nIndex)
        ++m_nCurSel;
    if (m_pWnd && m_pWnd->m_hWnd)
        m_pWnd->InsertString(nIndex, lpszText ? lpszText : L"");
    return nIndex;
}

void CXTPControlComboBox::DeleteItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    m_items.erase(m_items.begin() + nIndex);
    // With 3 selected, deleting 3 gives -1 and deleting 1 gives 2. OnSelChanged is not called for
    // either.
    if (m_nCurSel == nIndex)
        m_nCurSel = -1;
    else if (m_nCurSel > nIndex)
        --m_nCurSel;
    if (m_pWnd && m_pWnd->m_hWnd)
    {
        // Removing the selected item can clear the edit field too, so what the user typed is read
        // first and put back.
        CString text = GetEditText();
        m_pWnd->DeleteString(static_cast<UINT>(nIndex));
        if (m_bEditable)
            m_pWnd->SetWindowText(text);
    }
}

void CXTPControlComboBox::ResetContent()
{
    m_items.clear();
    m_nCurSel = -1;
    if (m_pWnd && m_pWnd->m_hWnd)
    {
        CString text = GetEditText();
        m_pWnd->ResetContent();
        if (m_bEditable)
            m_pWnd->SetWindowText(text);
    }
}

CString CXTPControlComboBox::GetItemText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_items[static_cast<size_t>(nIndex)] : CString();
}

int CXTPControlComboBox::FindStringExact(int nStartAfter, LPCTSTR lpszText) const
{
    const int count = GetCount();
    if (count == 0 || !lpszText)
        return -1;
    // The search wraps round and tests the starting item last: with four items and a start after
    // 2, the order is 3, 0, 1, 2. Case is ignored.
    int start = nStartAfter < 0 || nStartAfter >= count ? 0 : nStartAfter + 1;
    for (int n = 0; n < count; ++n)
    {
        int i = (start + n) % count;
        if (m_items[static_cast<size_t>(i)].CompareNoCase(lpszText) == 0)
            return i;
    }
    return -1;
}

void CXTPControlComboBox::SetCurSel(int nIndex)
{
    // An index out of range clears the selection; the model's text is then left as it was.
    if (nIndex < -1 || nIndex >= GetCount())
        nIndex = -1;
    BOOL moved = nIndex != m_nCurSel;
    m_nCurSel = nIndex;
    if (nIndex >= 0)
        m_strEditText = m_items[static_cast<size_t>(nIndex)];
    if (m_pWnd && m_pWnd->m_hWnd)
        m_pWnd->SetCurSel(nIndex);
    // Windows sends no notification for a selection set by the program, so the hook is called
    // here, after model and window agree.
    if (moved)
        OnSelChanged();
}

CString CXTPControlComboBox::GetEditText() const
{
    // While the window exists its text is the valid one; the stored text may lag behind.
    if (m_pWnd && m_pWnd->m_hWnd)
        return m_pWnd->GetWindowText();
    return m_strEditText;
}

void CXTPControlComboBox::SetEditText(LPCTSTR lpszText)
{
    m_strEditText = lpszText ? lpszText : L"";
    // Equal text is not written again, since that would move the caret of a user who is typing.
    if (m_pWnd && m_pWnd->m_hWnd && m_pWnd->GetWindowText() != m_strEditText)
        m_pWnd->SetWindowText(m_strEditText);
}

void CXTPControlComboBox::SetDropDownListStyle(BOOL bEditable)
{
    bEditable = bEditable ? TRUE : FALSE;
    if (bEditable == m_bEditable)
        return;
    m_bEditable = bEditable;
    // The window style cannot change: the toolbar makes the window again.
    DestroyWnd();
    NotifyChanged(TRUE);
}

CComboBox* CXTPControlComboBox::GetComboBoxCtrl() const
{
    return m_pWnd && m_pWnd->m_hWnd ? m_pWnd : nullptr;
}

CEdit* CXTPControlComboBox::GetEditCtrl() const
{
    // A drop-down list has no edit field, so null is returned unless the control is editable.
    if (!m_pWnd || !m_pWnd->m_hWnd || !m_bEditable)
        return nullptr;
    COMBOBOXINFO info{};
    if (!m_pWnd->GetComboBoxInfo(&info) || !info.hwndItem)
        return nullptr;
    return AfxWndFromHandle<CEdit>(info.hwndItem);
}

void CXTPControlComboBox::OnSelChanged()
{
    NotifySite(CBN_XTP_SELCHANGE);
}

void CXTPControlComboBox::OnEditChanged()
{
}

void CXTPControlComboBox::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControl::Copy(pControl, bRecursive);
    auto* source = dynamic_cast<CXTPControlComboBox*>(pControl);
    if (!source)
        return;
    m_items = source->m_items;
    m_nCurSel = source->m_nCurSel;
    // Read through GetEditText to include text still in the source's window. The window itself is
    // not copied; the copy gets one from CreateWnd.
    m_strEditText = source->GetEditText();
    m_bEditable = source->m_bEditable;
    m_nComboStyle = source->m_nComboStyle;
}

CXTPComboBoxWnd* CXTPControlComboBox::CreateWnd(CWnd* pParent, const CRect& rect)
{
    // A window already under the same parent is only moved, which keeps its focus and its typed
    // text. Under another parent it is made anew.
    if (m_pWnd && m_pWnd->m_hWnd && ::GetParent(m_pWnd->m_hWnd) == pParent->m_hWnd)
    {
        m_pWnd->MoveWindow(rect.left, rect.top, rect.Width(), kDropDownHeight);
        return m_pWnd;
    }
    DestroyWnd();
    auto* wnd = new CXTPComboBoxWnd(this);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_AUTOHSCROLL |
                  (m_bEditable ? CBS_DROPDOWN : CBS_DROPDOWNLIST);
    if (!wnd->Create(style, CRect(rect.left, rect.top, rect.right, rect.top + kDropDownHeight), pParent, m_nId))
    {
        // On failure m_pWnd stays null and the control goes on working from its model.
        delete wnd;
        return nullptr;
    }
    wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    // Must be set before SyncWndFromModel, which writes through it.
    m_pWnd = wnd;
    SyncWndFromModel();
    return m_pWnd;
}

void CXTPControlComboBox::DestroyWnd()
{
    if (!m_pWnd)
        return;
    // The text has to be read while the window still exists.
    m_strEditText = GetEditText();
    CXTPComboBoxWnd* wnd = m_pWnd;
    // The pointer is cleared and the control detached before DestroyWindow, so notifications sent
    // during destruction reach neither the model nor the hooks.
    m_pWnd = nullptr;
    wnd->DetachControl();
    if (wnd->m_hWnd)
        wnd->DestroyWindow();
    delete wnd;
}

void CXTPControlComboBox::SyncWndFromModel()
{
    m_pWnd->ResetContent();
    for (const CString& item : m_items)
        m_pWnd->AddString(item);
    // The selection goes before the text because it overwrites the edit field; in the other order
    // typed text that matches no item would be lost.
    m_pWnd->SetCurSel(m_nCurSel);
    if (m_bEditable)
        m_pWnd->SetWindowText(m_strEditText);
    m_pWnd->EnableWindow(m_bEnabled);
}

void CXTPControlComboBox::OnWndEditChanged()
{
    if (!m_pWnd || !m_pWnd->m_hWnd)
        return;
    m_strEditText = m_pWnd->GetWindowText();
    OnEditChanged();
}

void CXTPControlComboBox::OnWndSelEndOk()
{
    if (!m_pWnd || !m_pWnd->m_hWnd)
        return;
    int sel = m_pWnd->GetCurSel();
    BOOL moved = sel != m_nCurSel;
    m_nCurSel = sel;
    // The text comes from the model's item, not the edit field. Without a selection the former
    // text stays.
    if (sel >= 0)
        m_strEditText = GetItemText(sel);
    // Picking the selected item again skips this hook, but OnCloseUp still runs the control.
    if (moved)
        OnSelChanged();
}

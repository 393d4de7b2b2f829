/*
 * Lets command handlers set the state of a menu item or a control through one object. DoUpdate
 * sends the object to a target as CN_UPDATE_COMMAND_UI, and UpdateUI passes it to the handler,
 * which calls back into Enable, SetCheck, SetRadio or SetText. These act on the menu when there is
 * one, otherwise on the control. AfxUpdateMenuCmdUI repeats this for the items of a popup, moving
 * one object along by index.
 */
#include "framework/win/CmdUI.h"

#include "framework/win/Menu.h"
#include "framework/win/WindowClass.h"
#include "framework/win/Wnd.h"

namespace
{
// True for every window of the Button class, push buttons included; the caller sorts those out by
// the type returned.
bool IsButtonWithCheck(HWND hWnd, DWORD* pType)
{
    if (!AfxIsWindowClass(hWnd, L"Button"))
        return false;
    *pType = static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE)) & BS_TYPEMASK;
    return true;
}
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu)
    {
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    else if (m_pOther)
    {
        // A control that loses the focus by being disabled hands it to the next control.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd)
        {
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            ::SendMessageW(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Set even when nothing was changed on screen: it tells DoUpdate that a handler has decided,
    // so the automatic disabling stays out.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu)
    {
        if (!m_pSubMenu)
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    else if (m_pOther)
    {
        DWORD type = 0;
        if (IsButtonWithCheck(m_pOther->m_hWnd, &type) && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON)
            m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu && !m_pSubMenu)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        // Type and state are read first and written back with one bit altered in each, so a greyed
        // item stays greyed.
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (m_pMenu->GetMenuItemInfo(m_nIndex, &info, TRUE))
        {
            info.fType = bOn ? (info.fType | MFT_RADIOCHECK) : (info.fType & ~MFT_RADIOCHECK);
            info.fState = bOn ? (info.fState | MFS_CHECKED) : (info.fState & ~MFS_CHECKED);
            m_pMenu->SetMenuItemInfo(m_nIndex, &info, TRUE);
        }
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (!lpszText)
        lpszText = L"";
    if (m_pMenu)
    {
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the item's flags as well as its text, so the present grey and check
        // state is carried over, without the type bits that would clash with MF_STRING.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    }
    else if (m_pOther)
    {
        // Setting the text only when it differs spares the control a needless repaint.
        if (m_pOther->GetWindowText() != lpszText)
            m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and controls without a command
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler that continues routing can leave handled FALSE although it called Enable; the flag
    // keeps its choice.
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info{};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

void AfxUpdateMenuCmdUI(CMenu* pPopup, CCmdTarget* pTarget, BOOL bAutoMenuEnable)
{
    CCmdUI state;
    state.m_pMenu = pPopup;
    state.m_nIndexMax = pPopup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++)
    {
        state.m_nID = pPopup->GetMenuItemID(state.m_nIndex);
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == static_cast<UINT>(-1))
            continue; // a popup of its own: updated when it opens
        state.m_pSubMenu = nullptr;
        // System commands (0xF000 and above) are the system's; never auto-disable them.
        state.DoUpdate(pTarget, bAutoMenuEnable && state.m_nID < 0xF000);
        // A handler may have removed items: keep the index inside the menu.
        UINT count = pPopup->GetMenuItemCount();
        if (count < state.m_nIndexMax)
        {
            // If the handler at index 2 of 5 items removes its own, count is 4 and the index drops
            // to 1; the for loop then moves to 2, the item that followed. Entries still bearing
            // the handled id are stepped over.
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && pPopup->GetMenuItemID(state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = count;
    }
}

namespace AfxDispatch
{
BOOL UpdateUI(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT*)
{
    auto* pCmdUI = static_cast<CCmdUI*>(a.pExtra);
    // Cleared first, so a handler that leaves it alone ends the routing, while one that sets it
    // makes the answer FALSE, as if unhandled.
    pCmdUI->m_bContinueRouting = FALSE;
    AfxHandler<void(CCmdUI*)>::Call(t, p, pCmdUI);
    return !pCmdUI->m_bContinueRouting;
}
}

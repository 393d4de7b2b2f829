/*
 * Shows a popup bar as a native menu and turns the user's choice into a command. Popup creates a
 * short-lived hidden window, which feeds the menu's messages to CXTPMenuHost while
 * TrackPopupMenuEx blocks, and then maps the returned item id to its control. One shared pointer
 * records the bar being tracked, so a second menu cannot start inside the first.
 */
#include "kit/PopupBar.h"

#include "kit/CommandBars.h"
#include "kit/KitMessages.h"
#include "kit/MenuHost.h"

#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"

IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)

namespace
{
CXTPPopupBar* g_pTrackingBar = nullptr;

// The hidden window that receives a tracked popup's messages and hands them to the kit on
// behalf of the owner.
class CMenuTrackWnd : public CWnd
{
public:
    // A frame as owner supplies both its own enabling rule and its status bar. For another window,
    // commands without a handler stay enabled and the texts go to its top-level frame.
    explicit CMenuTrackWnd(CWnd* pOwner)
    {
        m_target.pCmdTarget = pOwner;
        if (auto* frame = dynamic_cast<CFrameWnd*>(pOwner))
        {
            m_target.bAutoMenuEnable = frame->m_bAutoMenuEnable;
            m_target.pStatusFrame = frame;
        }
        else if (pOwner && pOwner->m_hWnd)
            m_target.pStatusFrame = pOwner->GetTopLevelFrame();
    }
    BOOL CreateFor(CWnd* pOwner)
    {
        HWND top = pOwner && pOwner->m_hWnd ? ::GetAncestor(pOwner->m_hWnd, GA_ROOT) : nullptr;
        return CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 0, 0, top, nullptr);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (CXTPMenuHost::OnMessage(message, wParam, lParam, &result, m_target))
            return result;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CXTPMenuHost::Target m_target;
};
}

CXTPPopupBar::CXTPPopupBar()
{
    m_barType = xtpBarTypePopup;
}

CXTPPopupBar::~CXTPPopupBar()
{
    // Keeps GetTrackingBar from returning a destroyed bar.
    if (g_pTrackingBar == this)
        g_pTrackingBar = nullptr;
}

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* pCommandBars)
{
    CXTPPopupBar* bar = nullptr;
    if (pCommandBars && pCommandBars->GetSite() && pCommandBars->GetSite()->m_hWnd)
    {
        XTP_COMMANDBARS_CREATEBAR cs;
        cs.bPopup = TRUE;
        cs.pCommandBars = pCommandBars;
        // The site may answer with a bar of its own class by filling in pCommandBar. SendMessage
        // returns only after the site has handled it, so the structure can live on the stack.
        pCommandBars->GetSite()->SendMessage(WM_CREATE_COMMAND_BAR, 0, reinterpret_cast<LPARAM>(&cs));
        bar = dynamic_cast<CXTPPopupBar*>(cs.pCommandBar);
        if (!bar && cs.pCommandBar)
            cs.pCommandBar->InternalRelease(); // not a popup bar: the default one is used
    }
    if (!bar)
        bar = new CXTPPopupBar;
    bar->SetCommandBars(pCommandBars);
    return bar;
}

CXTPPopupBar* CXTPPopupBar::GetTrackingBar()
{
    return g_pTrackingBar;
}

UINT CXTPPopupBar::TrackPopupMenu(CXTPPopupBar* pBar, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                  CWnd* pWndOwner)
{
    if (!pBar)
        return 0;
    return pBar->Popup(nFlags, x, y, pWndOwner ? pWndOwner : pWnd, rcExclude);
}

UINT CXTPPopupBar::Popup(UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT rcExclude)
{
    if (!m_bContextMenu)
    {
        // This asks the other menu to close, but its Popup call is still further up the stack and
        // clears the pointer only once its tracking returns. A nested call therefore still ends
        // with 0 at the test below.
        if (g_pTrackingBar && g_pTrackingBar != this)
            g_pTrackingBar->SetTrackingMode(FALSE);
        ::ReleaseCapture();
    }
    if (g_pTrackingBar)
        return 0; // one native menu at a time

    // Handlers that run while the menu is open, or the chosen command, may drop the last outside
    // reference. This one keeps the members valid until the owner has been put back.
    InternalAddRef();
    CWnd* oldOwner = m_pOwner;
    if (!pOwner)
        pOwner = GetSite();
    m_pOwner = pOwner;

    UINT result = 0;
    CMenuTrackWnd tracker(pOwner);
    if (tracker.CreateFor(pOwner))
    {
        HMENU menu = GetNativeMenu();
        if (!m_bNativeMenuBuilt)
            BuildNativeMenu();
        // TPM_RETURNCMD is always added, so Windows returns the item id instead of posting a
        // command. Flags not listed are dropped, among them TPM_NONOTIFY, which would keep back
        // the messages the tracker relies on.
        UINT flags = (nFlags & (TPM_CENTERALIGN | TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_BOTTOMALIGN | TPM_VERTICAL |
                                TPM_RIGHTBUTTON | TPM_HORNEGANIMATION | TPM_HORPOSANIMATION | TPM_NOANIMATION |
                                TPM_VERNEGANIMATION | TPM_VERPOSANIMATION)) |
                     TPM_RETURNCMD;
        TPMPARAMS params{};
        params.cbSize = sizeof(params);
        if (rcExclude)
            params.rcExclude = *rcExclude;
        g_pTrackingBar = this;
        m_bTracking = TRUE;
        UINT itemId = static_cast<UINT>(::TrackPopupMenuEx(menu, flags, x, y, tracker.m_hWnd, rcExclude ? &params : nullptr));
        m_bTracking = FALSE;
        g_pTrackingBar = nullptr;
        tracker.DestroyWindow();

        // A menu closed without a choice returns 0, which yields no control.
        CXTPControl* chosen = CXTPMenuHost::ControlFromItemId(itemId);
        // The caller's own flag decides the result: with it, the chosen control's command id and
        // nothing is run; without it, the control runs and the result is TRUE even if nothing was
        // chosen. In that mode 0 means that no menu was shown.
        if (nFlags & TPM_RETURNCMD)
            result = chosen ? chosen->GetID() : 0;
        else
        {
            if (chosen)
            {
                // The command may rebuild the bar and remove this very control, so it is held
                // until Execute returns.
                chosen->InternalAddRef();
                chosen->Execute();
                chosen->InternalRelease();
            }
            result = TRUE;
        }
    }
    m_pOwner = oldOwner;
    InternalRelease();
    return result;
}

BOOL CXTPPopupBar::SetTrackingMode(BOOL bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // EndMenu makes the blocked TrackPopupMenuEx return; Popup then does the clearing up.
    if (!bMode && g_pTrackingBar == this)
        ::EndMenu();
    return CXTPCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard);
}

void CXTPPopupBar::SetDefaultItem(UINT nItem, BOOL bByPos)
{
    for (int i = 0; i < GetControlCount(); ++i)
    {
        CXTPControl* control = GetControl(i);
        // Every control is set either way, so an earlier default is cleared. By id, all controls
        // sharing the id are marked.
        BOOL isDefault = bByPos ? static_cast<UINT>(i) == nItem : control->GetID() == nItem;
        control->SetItemDefault(isDefault);
    }
    OnControlsChanged();
}

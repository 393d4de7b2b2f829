/*
 * Holds the parts of the kit's frame classes that do not depend on the template's base class:
 * making the command bars, placing the status bar, handing over accelerators and answering the
 * lock key indicators. The template calls these helpers with its own frame or bars. The MDI
 * frame's menu change is here too, routed through the command bars once they have a menu bar.
 */
#include "kit/FrameWndBase.h"

#include "kit/ShortcutManager.h"
#include "kit/StatusBar.h"

#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WindowPos.h"

IMPLEMENT_DYNAMIC(CXTPFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CXTPMDIFrameWnd, CMDIFrameWnd)

namespace XTPFrame
{
CXTPCommandBars* CreateCommandBars(CFrameWnd* pFrame, const CRuntimeClass* pCommandBarsClass)
{
    const CRuntimeClass* cls = pCommandBarsClass ? pCommandBarsClass : RUNTIME_CLASS(CXTPCommandBars);
    if (!pFrame || !cls->IsDerivedFrom(RUNTIME_CLASS(CXTPCommandBars)))
        return nullptr;
    CObject* object = cls->CreateObject();
    // CreateObject may give null; the cast then gives null as well, and deleting a null pointer
    // does nothing.
    auto* bars = dynamic_cast<CXTPCommandBars*>(object);
    if (!bars)
    {
        delete object;
        return nullptr;
    }
    if (!bars->SetSite(pFrame))
    {
        delete bars;
        return nullptr;
    }
    return bars;
}

void RepositionStatusBar(CFrameWnd* pFrame, CRect& rcClient)
{
    // The bar's own style decides: a frame that is not shown yet lays out its bar too.
    HWND bar = ::GetDlgItem(pFrame->m_hWnd, AFX_IDW_STATUS_BAR);
    if (!bar || !(::GetWindowLongW(bar, GWL_STYLE) & WS_VISIBLE))
        return;
    // The native bar takes its own height when it is told its parent's size changed.
    ::SendMessageW(bar, WM_SIZE, 0, 0);
    RECT rect;
    ::GetWindowRect(bar, &rect);
    // Measured after WM_SIZE, because that message may have changed the bar's height.
    int height = rect.bottom - rect.top;
    AfxMoveWindow(bar, rcClient.left, rcClient.bottom - height, rcClient.Width(), height, TRUE);
    // With rcClient.bottom at 600 and a bar 22 high, the bar starts at 578 and rcClient now ends
    // there.
    rcClient.bottom -= height;
}

void TakeFrameAccelerators(CXTPCommandBars* pCommandBars)
{
    if (pCommandBars && pCommandBars->GetShortcutManager())
        pCommandBars->GetShortcutManager()->TakeFrameAccelerators();
}

BOOL UpdateKeyIndicator(UINT nID, int nCode, void* pExtra)
{
    if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) || !pExtra)
        return FALSE;
    int key = 0;
    switch (nID)
    {
    case ID_INDICATOR_CAPS: key = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: key = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: key = VK_SCROLL; break;
    default: return FALSE;
    }
    // The low bit of GetKeyState is the toggle state; the high bit would only tell whether the key
    // is held down.
    static_cast<CCmdUI*>(pExtra)->Enable((::GetKeyState(key) & 1) != 0);
    return TRUE;
}
}

void CXTPMDIFrameWnd::MDISetMenu(HMENU hMenu, HMENU hWindowMenu)
{
    if (!m_pCommandBars || !m_pCommandBars->GetMenuBar())
    {
        CMDIFrameWnd::MDISetMenu(hMenu, hWindowMenu);
        return;
    }
    // The base gets the menu SwitchMenu returns, and the window popup is looked up in that same
    // menu, so hWindowMenu goes unused on this path.
    HMENU native = m_pCommandBars->SwitchMenu(hMenu);
    CMDIFrameWnd::MDISetMenu(native, GetWindowMenuPopup(native));
}

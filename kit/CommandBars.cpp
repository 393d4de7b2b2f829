/*
 * Owns the bars of one frame window: its toolbars and dock bar, the frame's menu bar, and further
 * menu bars built for the menus of MDI children. SetSite has to succeed first, since SetMenu and
 * Add give null without a site. From then on the frame's messages go through OnFrameWndMsg, idle
 * work through UpdateCommandBars and layout through RepositionBars, which takes the toolbars'
 * strip off the client area. The lists hold one reference to each bar, and OnFrameDestroy gives
 * these back. Pointers returned to callers, except for the popup made by CreateContextMenuBar, are
 * borrowed.
 */
#include "kit/CommandBars.h"

#include "kit/ControlButton.h"
#include "kit/CustomizeControls.h"
#include "kit/DockBar.h"
#include "kit/ImageManager.h"
#include "kit/KitMessages.h"
#include "kit/MenuBar.h"
#include "kit/MenuHost.h"
#include "kit/PaintManager.h"
#include "kit/PopupBar.h"
#include "kit/ShortcutManager.h"
#include "kit/ToolBar.h"
#include "kit/res/KitRes.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/docview/MDIFrame.h"
#include "framework/res/FrameworkRes.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXTPCommandBars, CCmdTarget)

namespace
{
// Toolbar windows are numbered from here by a counter in Add: the first gets offset 0x80, the
// second 0x81. The counter also moves on when creating the window fails.
const UINT kFirstToolBarId = AFX_IDW_TOOLBAR + 0x80;

// The tooltip part of a command string of the kit: what its menus show as the caption.
CString CaptionOfString(UINT nId)
{
    CString text = LoadStringById(nId);
    int newline = text.Find(L'\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}
}

CXTPCommandBars::CXTPCommandBars() : m_pShortcutManager(new CXTPShortcutManager(this))
{
}

CXTPCommandBars::~CXTPCommandBars()
{
    // If the frame has gone through this already, the lists are empty and nothing is released
    // twice.
    OnFrameDestroy();
    m_pShortcutManager.reset();
}

BOOL CXTPCommandBars::SetSite(CFrameWnd* pSite)
{
    m_pSite = pSite;
    // The dock bar is created as part of the frame's window, so the frame needs its window by now.
    // The site is stored even when FALSE is returned.
    if (!pSite || !pSite->m_hWnd)
        return FALSE;
    if (!m_pDockBar)
    {
        m_pDockBar.reset(new CXTPDockBar(this));
        if (!m_pDockBar->Create(pSite))
        {
            // Dropping the failed dock bar makes Add refuse toolbars and lets a later SetSite try
            // again.
            m_pDockBar.reset();
            return FALSE;
        }
    }
    m_pShortcutManager->TakeFrameAccelerators();
    return TRUE;
}

CXTPImageManager* CXTPCommandBars::GetImageManager() const
{
    return XTPImageManager();
}

CXTPPaintManager* CXTPCommandBars::GetPaintManager() const
{
    return XTPPaintManager();
}

void CXTPCommandBars::SetTheme(int nTheme)
{
    XTPPaintManager()->SetTheme(nTheme);
}

// --- bars

CXTPMenuBar* CXTPCommandBars::SetMenu(LPCTSTR lpszName, UINT nIDMenu)
{
    if (!m_pSite || !m_pSite->m_hWnd)
        return nullptr;
    auto* bar = new CXTPMenuBar;
    bar->SetCommandBars(this);
    bar->SetTitle(lpszName);
    // The new bar is loaded before anything is replaced, so a failure leaves the present menu bar
    // in use.
    if (!bar->LoadMenuBar(nIDMenu))
    {
        bar->InternalRelease();
        return nullptr;
    }
    CXTPMenuBar* old = m_pMenuBar;
    m_pMenuBar = bar;
    m_pActiveMenuBar = bar;

    HMENU native = bar->GetNativeMenu();
    // The frame's own menu (from its resource) is replaced for good: once the bar's menu is in
    // its place, it is owned here and destroyed. A kit bar's menu stays with its bar.
    auto handOver = [native](HMENU replaced) {
        // Gives an owning handle for a foreign menu and an empty one for the new menu itself or
        // for a menu that belongs to a kit bar, which must not be destroyed here.
        return CMenuHandle(replaced != native && !CXTPMenuHost::BarFromMenu(replaced) ? replaced : nullptr);
    };
    if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(m_pSite))
    {
        // The old handle lives to the end of this block, after the new menu is in place, so the
        // frame does not show a destroyed menu.
        CMenuHandle oldDefault = handOver(mdi->m_hMenuDefault);
        mdi->m_hMenuDefault = native;
        // The MDI client window is told which popup holds the window list, so it can keep the list
        // of children there. Without a client window the menu is set on the frame directly.
        if (mdi->m_hWndMDIClient)
            ::SendMessageW(mdi->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(native),
                           reinterpret_cast<LPARAM>(mdi->GetWindowMenuPopup(native)));
        else
            ::SetMenu(m_pSite->m_hWnd, native);
        ::DrawMenuBar(m_pSite->m_hWnd);
    }
    else
    {
        CMenuHandle previous = handOver(::GetMenu(m_pSite->m_hWnd));
        ::SetMenu(m_pSite->m_hWnd, native);
    }
    // Released last, because the old bar's native menu had to leave the frame first.
    if (old)
        old->InternalRelease();
    return bar;
}

// Finds the menu bar that stands for a child's menu, makes it on first use, and returns the handle
// to install. Bars are remembered by their source handle, so switching back to a child finds the
// same bar. Without a frame menu bar, or when loading fails, the caller's handle comes back
// unchanged.
HMENU CXTPCommandBars::SwitchMenu(HMENU hSourceMenu)
{
    if (!m_pMenuBar)
        return hSourceMenu;
    if (!hSourceMenu || hSourceMenu == m_pMenuBar->GetNativeMenu())
    {
        m_pActiveMenuBar = m_pMenuBar;
        return m_pMenuBar->GetNativeMenu();
    }
    // The handle may already be the native menu of a kit bar; then it is made active and not
    // wrapped a second time.
    if (auto* built = dynamic_cast<CXTPMenuBar*>(CXTPMenuHost::BarFromMenu(hSourceMenu)))
    {
        m_pActiveMenuBar = built;
        return hSourceMenu;
    }
    for (CXTPMenuBar* bar : m_mdiMenuBars)
    {
        if (bar->GetSourceMenu() == hSourceMenu)
        {
            m_pActiveMenuBar = bar;
            return bar->GetNativeMenu();
        }
    }
    auto* bar = new CXTPMenuBar;
    bar->SetCommandBars(this);
    bar->SetTitle(m_pMenuBar->GetTitle());
    // The flags are taken over so that ApplyMdiButtonFlags treats this bar like the frame's own.
    bar->SetFlags(m_pMenuBar->GetFlags());
    bar->SetSourceMenu(hSourceMenu);
    if (!bar->LoadMenuBar(hSourceMenu))
    {
        bar->InternalRelease();
        return hSourceMenu;
    }
    // The user's changes of this menu, loaded before it was first shown.
    if (std::any_of(m_menuBarStates.begin(), m_menuBarStates.end(),
                    [bar](const CXTPMenuBarState& state) { return state.dwKey == bar->GetLayoutKey(); }))
        ApplyMenuBarState(bar);
    // The list keeps the creation reference until OnFrameDestroy.
    m_mdiMenuBars.push_back(bar);
    m_pActiveMenuBar = bar;
    return bar->GetNativeMenu();
}

CXTPToolBar* CXTPCommandBars::Add(LPCTSTR lpszName, XTPBarPosition barPosition, const CRuntimeClass* pToolbarClass)
{
    if (!m_pSite || !m_pDockBar)
        return nullptr;
    XTP_COMMANDBARS_CREATEBAR cs;
    cs.lpcstrCaption = lpszName;
    cs.pCommandBars = this;
    // SendMessage returns after the site has answered, so the structure can live on the stack. A
    // toolbar supplied by the site is used as it is, and pToolbarClass is then not looked at.
    m_pSite->SendMessage(WM_CREATE_COMMAND_BAR, 0, reinterpret_cast<LPARAM>(&cs));
    auto* bar = dynamic_cast<CXTPToolBar*>(cs.pCommandBar);
    if (!bar && cs.pCommandBar)
        cs.pCommandBar->InternalRelease(); // not a toolbar: the default one is made
    if (!bar)
    {
        const CRuntimeClass* cls = pToolbarClass ? pToolbarClass : RUNTIME_CLASS(CXTPToolBar);
        if (!cls->IsDerivedFrom(RUNTIME_CLASS(CXTPToolBar)))
            return nullptr;
        CObject* object = cls->CreateObject();
        bar = dynamic_cast<CXTPToolBar*>(object);
        if (!bar)
        {
            delete object;
            return nullptr;
        }
    }
    bar->SetCommandBars(this);
    bar->SetDockBar(m_pDockBar.get());
    // Ids of their own, past the frame's standard bars (the status bar is AFX_IDW_STATUS_BAR).
    if (!bar->CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, m_pDockBar.get(),
                            kFirstToolBarId + m_nToolBarWindows++))
    {
        bar->InternalRelease();
        return nullptr;
    }
    bar->SetTitle(lpszName);
    m_pDockBar->AddBar(bar, barPosition != xtpBarNone);
    // The list takes over the creation reference; the caller gets a borrowed pointer.
    m_toolBars.push_back(bar);
    return bar;
}

CXTPToolBar* CXTPCommandBars::AddUserToolBar(LPCTSTR lpszName, UINT nBarId)
{
    if (nBarId == 0)
        nBarId = m_nNextUserBarId;
    // Ids outside the user range and ids in use are refused before any window is made. This also
    // ends automatic numbering once the counter has passed the last id.
    if (nBarId < kFirstUserBarId || nBarId > kLastUserBarId || GetToolBar(nBarId))
        return nullptr;
    CXTPToolBar* bar = Add(lpszName, xtpBarTop);
    if (!bar)
        return nullptr;
    bar->SetBarID(nBarId);
    bar->SetCustomized(TRUE);
    m_userBarIds.push_back(nBarId);
    // The counter moves up and not down: with the next id at N, an explicit N+5 makes the next one
    // N+6, while a lower id leaves it at N. Ids skipped or removed can still be asked for by
    // number.
    m_nNextUserBarId = std::max(m_nNextUserBarId, nBarId + 1);
    RecalcFrameLayout();
    return bar;
}

BOOL CXTPCommandBars::IsUserToolBar(const CXTPToolBar* pBar) const
{
    // Both tests are needed: the id must be a user id, and this very object must be in the list,
    // not merely one with the same id.
    return pBar && std::find(m_userBarIds.begin(), m_userBarIds.end(), pBar->GetBarID()) != m_userBarIds.end() &&
           std::find(m_toolBars.begin(), m_toolBars.end(), pBar) != m_toolBars.end();
}

BOOL CXTPCommandBars::RemoveToolBar(CXTPToolBar* pBar)
{
    if (!IsUserToolBar(pBar))
        return FALSE;
    // The bar leaves the lists before its window is destroyed, so code that runs meanwhile no
    // longer finds it there. The list's reference goes after that, and pBar may be gone from then
    // on.
    m_userBarIds.erase(std::find(m_userBarIds.begin(), m_userBarIds.end(), pBar->GetBarID()));
    m_toolBars.erase(std::find(m_toolBars.begin(), m_toolBars.end(), pBar));
    if (m_pDockBar)
        m_pDockBar->RemoveBar(pBar);
    if (pBar->m_hWnd)
        pBar->DestroyWindow();
    pBar->InternalRelease();
    RecalcFrameLayout();
    return TRUE;
}

int CXTPCommandBars::GetCount() const
{
    return static_cast<int>(m_toolBars.size()) + (m_pMenuBar ? 1 : 0);
}

// The menu bar, if there is one, takes index 0 and moves the toolbars up: with two toolbars they
// are 1 and 2, and 3 gives null. Menu bars of MDI children are not counted here or in GetCount.
CXTPCommandBar* CXTPCommandBars::GetAt(int nIndex) const
{
    if (m_pMenuBar)
    {
        if (nIndex == 0)
            return m_pMenuBar;
        --nIndex;
    }
    return nIndex >= 0 && nIndex < static_cast<int>(m_toolBars.size()) ? m_toolBars[static_cast<size_t>(nIndex)]
                                                                        : nullptr;
}

CXTPToolBar* CXTPCommandBars::GetToolBar(UINT nBarID) const
{
    for (CXTPToolBar* bar : m_toolBars)
        if (bar->GetBarID() == nBarID)
            return bar;
    return nullptr;
}

BOOL CXTPCommandBars::DockCommandBar(CXTPToolBar* pBar, LPCRECT lpRect, CXTPDockBar* pDockBar)
{
    CXTPDockBar* dock = pDockBar ? pDockBar : m_pDockBar.get();
    if (!dock || !dock->DockBar(pBar, lpRect))
        return FALSE;
    RecalcFrameLayout();
    return TRUE;
}

void CXTPCommandBars::ShowCommandBar(CXTPToolBar* pBar, BOOL bShow)
{
    if (!pBar)
        return;
    pBar->SetVisible(bShow);
    RecalcFrameLayout();
}

void CXTPCommandBars::HideCommandBarKeepingPlace(CXTPToolBar* pBar)
{
    if (!pBar)
        return;
    pBar->HideKeepingPlace();
    RecalcFrameLayout();
}

void CXTPCommandBars::RecalcFrameLayout()
{
    // While RepositionBars runs, a change of the dock bar's height must not start another layout
    // of the frame from inside the first.
    if (m_pSite && m_pSite->m_hWnd && !m_bInFrameLayout)
        m_pSite->RecalcLayout();
}

void CXTPCommandBars::OnDockBarHeightChanged()
{
    RecalcFrameLayout();
}

void CXTPCommandBars::RepositionBars(CRect& rcClient)
{
    if (!m_pDockBar || !m_pDockBar->m_hWnd)
        return;
    m_bInFrameLayout = TRUE;
    // Every layout runs the toolbars' dynamic sizes (placeholders expand here).
    for (CXTPToolBar* bar : m_toolBars)
        if (bar->IsVisible())
            bar->RecalcLayout();
    CRect current;
    m_pDockBar->GetWindowRect(&current);
    // Moved twice: first to the new width with its old height, at least 1, so that GetBarHeight is
    // asked at the final width, then to the height it gives. If the client area starts at 0 and
    // the height is 52, rcClient.top becomes 52.
    m_pDockBar->MoveWindow(rcClient.left, rcClient.top, rcClient.Width(), std::max(current.Height(), 1));
    int height = m_pDockBar->GetBarHeight();
    m_pDockBar->MoveWindow(rcClient.left, rcClient.top, rcClient.Width(), height);
    // With no height left the dock bar is hidden. SW_SHOWNA shows it again without taking the
    // activation.
    m_pDockBar->ShowWindow(height > 0 ? SW_SHOWNA : SW_HIDE);
    rcClient.top += height;
    m_bInFrameLayout = FALSE;
}

// --- customising

void CXTPCommandBars::SetCustomizeMode(BOOL bMode, HWND hWndCustomize)
{
    // Made exactly TRUE or FALSE, as the comparison below would take 5 and TRUE for different
    // modes.
    bMode = bMode ? TRUE : FALSE;
    // Stored before the early return, so a second call in the same mode can still name another
    // window.
    m_hWndCustomize = bMode ? hWndCustomize : nullptr;
    if (bMode == m_bCustomizeMode)
        return;
    m_bCustomizeMode = bMode;
    for (CXTPToolBar* bar : m_toolBars)
        bar->RecalcLayout();
    if (m_pMenuBar)
        m_pMenuBar->OnControlsChanged();
    for (CXTPMenuBar* bar : m_mdiMenuBars)
        bar->OnControlsChanged();
    RecalcFrameLayout();
}

BOOL CXTPCommandBars::DropControl(CXTPControl* pControl, CXTPCommandBar* pTarget, int nBefore, BOOL bCopy,
                                  CPoint point)
{
    if (!pControl || !pTarget)
        return FALSE;
    DROPEFFECT effect = bCopy ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    BOOL allowed = FALSE;
    try
    {
        // The control may refuse or change the effect, for example from move to copy, and the code
        // below follows the changed value. If it throws, allowed is still FALSE and the drop is
        // refused.
        allowed = pControl->IsCustomizeDragOverAvail(pTarget, point, effect);
    }
    catch (...)
    {
        AfxReportHandlerException();
    }
    if (!allowed || effect == DROPEFFECT_NONE)
        return FALSE;
    CXTPCommandBar* source = pControl->GetParent();
    // Held for the whole drop, so the control outlives its removal from a list.
    pControl->InternalAddRef();
    if (effect == DROPEFFECT_COPY || !source)
    {
        CXTPControl* copy = pTarget->GetControls()->AddClone(pControl, nBefore);
        if (copy)
            copy->SetTemporary(FALSE);
    }
    else
    {
        int from = source->GetControls()->IndexOf(pControl);
        // Removing the control first shifts those after it. In A B C D, moving A before D passes
        // 3, but D is at 2 once A is out. Moves towards the front need no change.
        if (source == pTarget && nBefore > from)
            --nBefore;
        pControl->InternalAddRef(); // taken over by the target's list
        source->GetControls()->Remove(pControl);
        // A dropped control counts as a lasting part of the bar; CreateContextMenuBar, for one,
        // leaves temporary controls out of its button list.
        pControl->SetTemporary(FALSE);
        pTarget->GetControls()->InsertAt(pControl, nBefore);
        OnBarCustomized(source);
    }
    pControl->InternalRelease();
    OnBarCustomized(pTarget);
    return TRUE;
}

// Lists the toolbars that have a title, then, when opened on a toolbar, a submenu with switches
// for its buttons and a reset entry, and last the customise command. The caller owns the reference
// returned.
CXTPPopupBar* CXTPCommandBars::CreateContextMenuBar(CXTPToolBar* pBar)
{
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(this);
    CXTPControls* controls = popup->GetControls();
    for (CXTPToolBar* bar : m_toolBars)
        if (!bar->GetTitle().IsEmpty())
            controls->Add(new CXTPControlToolBarToggle(bar), XTP_ID_TOOLBARLIST, nullptr, -1, TRUE);
    if (pBar)
    {
        auto* addRemove = new CXTPControlPopup;
        addRemove->SetCaption(CaptionOfString(XTP_ID_CUSTOMIZE_ADDORREMOVE));
        addRemove->SetBeginGroup(TRUE);
        CXTPPopupBar* buttons = CXTPPopupBar::CreatePopupBar(this);
        for (int i = 0; i < pBar->GetControlCount(); ++i)
        {
            CXTPControl* control = pBar->GetControl(i);
            if (!control->IsTemporary())
                buttons->GetControls()->Add(new CXTPControlButtonToggle(control), control->GetID(), nullptr, -1, TRUE);
        }
        CXTPControl* reset = buttons->GetControls()->Add(new CXTPControlResetToolBar(pBar), XTP_ID_CUSTOMIZE_RESET,
                                                          nullptr, -1, TRUE);
        reset->SetCaption(CaptionOfString(XTP_ID_CUSTOMIZE_RESET));
        reset->SetBeginGroup(TRUE);
        addRemove->SetCommandBar(buttons);
        // The popup control keeps the submenu's bar alive from here on.
        buttons->InternalRelease();
        controls->Add(addRemove, 0, nullptr, -1, TRUE);
    }
    CXTPControl* customize = controls->Add(xtpControlButton, XTP_ID_CUSTOMIZE, nullptr, -1, TRUE);
    customize->SetCaption(CaptionOfString(XTP_ID_CUSTOMIZE));
    customize->SetBeginGroup(TRUE);
    return popup;
}

void CXTPCommandBars::ContextMenu(CXTPToolBar* pBar, CPoint ptScreen)
{
    if (!m_pSite)
        return;
    CXTPPopupBar* popup = CreateContextMenuBar(pBar);
    CXTPPopupBar::TrackPopupMenu(popup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, m_pSite);
    popup->InternalRelease();
}

UINT CXTPCommandBars::TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT rcExclude,
                                     CWnd* pWndOwner)
{
    CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(this);
    UINT result = 0;
    // The menu is copied into a temporary popup bar. If pMenu is no menu, nothing is shown and the
    // result stays 0.
    if (popup->LoadMenu(pMenu))
        result = CXTPPopupBar::TrackPopupMenu(popup, nFlags, x, y, pWnd ? pWnd : m_pSite, rcExclude, pWndOwner);
    popup->InternalRelease();
    return result;
}

// --- the frame's messages

BOOL CXTPCommandBars::OnFrameWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (!m_pSite)
        return FALSE;
    // While the user customises, commands of the frame (menus, keys, buttons) do not run;
    // the kit's own menu items (toolbar toggles) act on the bars and stay.
    // Nor does the frame close under the customise sheet.
    const BOOL command = message == WM_COMMAND && lParam == 0 &&
                         (LOWORD(wParam) < XTP_ID_MENU_ALIAS_FIRST || LOWORD(wParam) > XTP_ID_MENU_ALIAS_LAST);
    // Commands from menus and keys have lParam 0. Notifications from child windows carry the
    // window's handle there and pass through.
    if (m_bCustomizeMode && (command || message == WM_CLOSE))
    {
        *pResult = 0;
        return TRUE;
    }
    if (m_bCustomizeMode && OnCustomizeActivation(message, wParam, pResult))
        return TRUE;
    // The position is read as signed 16-bit values, because screen coordinates are negative on a
    // monitor left of the main one: 65526 stands for -10. A click that hits no control goes on to
    // the menu host.
    if (m_bCustomizeMode && message == WM_NCRBUTTONUP && wParam == HTMENU)
    {
        // An entry of the menu bar has the control menu of a toolbar's button.
        const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (CXTPControl* control = MenuBarControlAt(point))
        {
            CustomizeControlMenu(control, point);
            *pResult = 0;
            return TRUE;
        }
    }
    CXTPMenuHost::Target target;
    target.pCmdTarget = m_pSite;
    target.bAutoMenuEnable = m_pSite->m_bAutoMenuEnable;
    target.pStatusFrame = m_pSite;
    return CXTPMenuHost::OnMessage(message, wParam, lParam, pResult, target);
}

BOOL CXTPCommandBars::OnCustomizeActivation(UINT message, WPARAM wParam, LRESULT* pResult)
{
    // The frame stays enabled for the drags, so nothing but this keeps the customising window
    // in front with the keyboard: activated, the frame would take the keys, run none of them
    // and refuse to close, with the sheet out of reach behind it.
    if (!m_hWndCustomize || !::IsWindow(m_hWndCustomize))
        return FALSE;
    if (message == WM_MOUSEACTIVATE)
    {
        // The click itself still arrives: a toolbar's button can be dragged.
        *pResult = MA_NOACTIVATE;
        return TRUE;
    }
    // Being deactivated is left to the frame's normal handling; the activation alone is
    // redirected.
    if (message != WM_ACTIVATE || LOWORD(wParam) == WA_INACTIVE)
        return FALSE;
    // If the customising window has a dialog of its own open, that dialog gets the activation,
    // provided it is visible and enabled. Otherwise the window itself is tried, and if that cannot
    // take it either, the frame is activated as usual.
    const HWND popup = ::GetLastActivePopup(m_hWndCustomize);
    const HWND target = popup && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup) ? popup : m_hWndCustomize;
    if (!::IsWindowVisible(target) || !::IsWindowEnabled(target))
        return FALSE;
    ::SetActiveWindow(target);
    *pResult = 0;
    return TRUE;
}

BOOL CXTPCommandBars::PreTranslateFrameMessage(MSG*)
{
    // The bars' own keys (a combo box's Enter and Esc) are handled by their windows; the
    // menu bar is the system's.
    return FALSE;
}

void CXTPCommandBars::UpdateCommandBars()
{
    // Idle time is no layout: only bars whose controls changed are laid out again.
    for (CXTPToolBar* bar : m_toolBars)
        if (bar->IsVisible() && bar->IsLayoutPending())
            bar->RecalcLayout();
    ApplyMdiButtonFlags();
}

// The system puts the buttons of a maximised child into the menu bar as plain items, and
// ClearNativeMenu leaves them there. They are therefore looked for on each idle update and removed
// when the bar's flags hide them.
void CXTPCommandBars::ApplyMdiButtonFlags()
{
    CXTPMenuBar* bar = GetActiveMenuBar();
    if (!bar || !m_pSite || !m_pSite->m_hWnd)
        return;
    const DWORD flags = bar->GetFlags();
    if (!(flags & (xtpFlagHideMinimizeBox | xtpFlagHideMaximizeBox)))
        return;
    HMENU menu = ::GetMenu(m_pSite->m_hWnd);
    // If the frame shows some other menu at the moment, its items are not touched.
    if (menu != bar->GetNativeMenu())
        return;
    BOOL changed = FALSE;
    for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i)
    {
        UINT id = ::GetMenuItemID(menu, i);
        if ((id == SC_MINIMIZE && (flags & xtpFlagHideMinimizeBox)) ||
            (id == SC_RESTORE && (flags & xtpFlagHideMaximizeBox)))
        {
            ::RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
            changed = TRUE;
        }
    }
    // Win32 does not repaint a menu bar whose items were changed, so it is redrawn, but not when
    // nothing was removed.
    if (changed)
        ::DrawMenuBar(m_pSite->m_hWnd);
}

void CXTPCommandBars::OnFrameDestroy()
{
    if (m_pSite && m_pSite->m_hWnd)
    {
        HMENU menu = ::GetMenu(m_pSite->m_hWnd);
        // Windows destroys the menu attached to a window along with the window. A kit bar owns its
        // menu, so it is taken off the frame first, and the MDI default handle is cleared for the
        // same reason.
        if (menu && CXTPMenuHost::BarFromMenu(menu))
            ::SetMenu(m_pSite->m_hWnd, nullptr);
        if (auto* mdi = dynamic_cast<CMDIFrameWnd*>(m_pSite))
            if (CXTPMenuHost::BarFromMenu(mdi->m_hMenuDefault))
                mdi->m_hMenuDefault = nullptr;
    }
    for (CXTPToolBar* bar : m_toolBars)
    {
        if (bar->m_hWnd)
            bar->DestroyWindow();
        bar->InternalRelease();
    }
    m_toolBars.clear();
    m_userBarIds.clear();
    for (CXTPMenuBar* bar : m_mdiMenuBars)
        bar->InternalRelease();
    m_mdiMenuBars.clear();
    // A borrowed pointer to one of the menu bars released here, so it must not be left behind.
    m_pActiveMenuBar = nullptr;
    if (m_pMenuBar)
    {
        m_pMenuBar->InternalRelease();
        m_pMenuBar = nullptr;
    }
    // The dock bar goes after the toolbars, whose windows were created inside it.
    if (m_pDockBar && m_pDockBar->m_hWnd)
        m_pDockBar->DestroyWindow();
    m_pDockBar.reset();
}

BOOL CXTPCommandBars::Localize()
{
    if (m_pMenuBar)
        m_pMenuBar->Localize();
    for (CXTPMenuBar* bar : m_mdiMenuBars)
        bar->Localize();
    for (CXTPToolBar* bar : m_toolBars)
    {
        bar->Localize();
        // New texts can change the width of buttons, so toolbars are laid out at once and the
        // frame after them. Menus are rebuilt when they open.
        bar->RecalcLayout();
    }
    RecalcFrameLayout();
    return TRUE;
}

void CXTPCommandBars::OnShortcutsChanged()
{
    // Menus put the shortcuts in when they open; a visible menu bar has no shortcuts of its
    // own, and tooltips ask when they show.
}

BOOL CXTPCommandBars::LoadOptions(LPCTSTR lpszSection)
{
    BOOL loaded = m_options.Load(lpszSection);
    // Options such as bAlwaysShowFullMenus decide which items BuildNativeMenu puts in, so the menu
    // bar's items are dropped and made anew, whether or not loading succeeded.
    if (m_pMenuBar)
        m_pMenuBar->OnControlsChanged();
    return loaded;
}

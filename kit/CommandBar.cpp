/*
 * Fills a bar's control list from a menu or another bar, and writes that list out again as a
 * native Win32 menu. PrepareNativeMenu runs the steps in order: layout, update handlers, submenus,
 * then BuildNativeMenu, so the items are made from settled states. Native items lead back to their
 * controls through a serial in the item data, which also tells the kit's items from the system's.
 * Changes reported by controls set flags for a later layout or rebuild. Child bars hang from popup
 * controls and find their command bars and site by asking up the same chain.
 */
#include "kit/CommandBar.h"

#include "kit/CommandBars.h"
#include "kit/ControlButton.h"
#include "kit/ImageManager.h"
#include "kit/KitMessages.h"
#include "kit/MenuHost.h"
#include "kit/PopupBar.h"
#include "kit/ShortcutManager.h"

#include "core/LocString.h"
#include "framework/base/Resources.h"
#include "framework/win/Menu.h"
#include "framework/win/CmdUI.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"

IMPLEMENT_DYNAMIC(CXTPCommandBar, CWnd)

namespace
{
// Asks twice: the first call has no buffer and returns the length, the second copies the text. For
// "Open" the first call gives 4, which is raised to 5 to make room for the terminator.
CString MenuItemText(HMENU hMenu, int nPos)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(nPos), TRUE, &info) || info.cch == 0)
        return CString();
    CString text;
    info.cch++;
    info.dwTypeData = text.GetBuffer(static_cast<int>(info.cch));
    BOOL ok = ::GetMenuItemInfoW(hMenu, static_cast<UINT>(nPos), TRUE, &info);
    // After a successful copy cch is the length without the terminator. After a failed one it
    // cannot be relied on, so the string is cut to nothing.
    text.ReleaseBuffer(ok ? static_cast<int>(info.cch) : 0);
    return text;
}

// The drop-down of a popup control made for a command: the menu resource of the same id
// (its first popup when it holds one).
void LoadDropDownMenu(CXTPControlPopup* pPopup, UINT nID, CXTPCommandBars* pCommandBars)
{
    CMenu menu;
    if (!::FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID), RT_MENU) ||
        !menu.Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nID))))
        return;
    HMENU source = menu.GetSafeHmenu();
    // A menu is unwrapped when its single item is a popup. With two or more items at the top the
    // menu itself is loaded, and its popups become submenus.
    if (::GetMenuItemCount(source) == 1 && ::GetSubMenu(source, 0))
        source = ::GetSubMenu(source, 0);
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(pCommandBars);
    bar->LoadMenu(source);
    pPopup->SetCommandBar(bar);
    // The popup control holds its own reference by now, so the one from CreatePopupBar is given
    // back.
    bar->InternalRelease();
}
}

CXTPCommandBar::CXTPCommandBar() : m_pControls(new CXTPControls(this))
{
}

CXTPCommandBar::~CXTPCommandBar()
{
    // The native menu goes before the controls: its items may carry submenu handles that belong to
    // the child bars, and those bars can go with the controls.
    DestroyNativeMenu();
    delete m_pControls;
    m_pControls = nullptr;
}

// Callers must not touch the bar after this call unless they hold another reference. The count
// starts at 1 for the creator and is a plain decrement, which relies on the single user-interface
// thread.
void CXTPCommandBar::InternalRelease()
{
    if (--m_nRefCount == 0)
        delete this;
}

void CXTPCommandBar::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : L"";
    if (m_hWnd)
        SetWindowText(m_strTitle);
}

CXTPCommandBars* CXTPCommandBar::GetCommandBars() const
{
    if (m_pCommandBars)
        return m_pCommandBars;
    // A submenu's bar needs no pointer of its own: it asks the bar that holds its popup control,
    // level by level, until one has the pointer or the chain ends in null.
    if (m_pParentControl && m_pParentControl->GetParent())
        return m_pParentControl->GetParent()->GetCommandBars();
    return nullptr;
}

CWnd* CXTPCommandBar::GetSite() const
{
    if (m_pOwner && m_pOwner->m_hWnd)
        return m_pOwner;
    // The holding bar is asked before this bar's own window, so the owner set on a tracked popup
    // also receives the commands of the menus nested in it. An owner without a window was passed
    // over above.
    if (m_pParentControl && m_pParentControl->GetParent())
        return m_pParentControl->GetParent()->GetSite();
    if (m_hWnd)
    {
        if (CFrameWnd* frame = GetParentFrame())
            return frame;
    }
    CXTPCommandBars* bars = GetCommandBars();
    if (bars && bars->GetSite())
        return bars->GetSite();
    return AfxGetMainWnd();
}

// Leaves out the owner and the parent frame that GetSite tries first, so requests to create
// controls go to the command bars' site even when a popup is tracked for some other window.
CWnd* CXTPCommandBar::GetRequestSite() const
{
    CXTPCommandBars* bars = GetCommandBars();
    if (bars && bars->GetSite())
        return bars->GetSite();
    return AfxGetMainWnd();
}

BOOL CXTPCommandBar::IsCustomizeMode() const
{
    CXTPCommandBars* bars = GetCommandBars();
    return bars && bars->IsCustomizeMode();
}

CXTPControl* CXTPCommandBar::CreateControlForId(UINT nID, XTPControlType defaultType, BOOL bToolBar, int nIndex,
                                               LPCTSTR lpszCaption)
{
    XTP_COMMANDBARS_CREATECONTROL cs;
    cs.nID = nID;
    cs.bToolBar = bToolBar;
    cs.pCommandBar = this;
    cs.controlType = defaultType;
    cs.nIndex = nIndex;
    cs.strCaption = lpszCaption;
    CWnd* site = GetRequestSite();
    if (site && site->m_hWnd)
        site->SendMessage(WM_CREATE_BAR_CONTROL, 0, reinterpret_cast<LPARAM>(&cs));
    // The site can answer in two ways: hand over a finished control, or change controlType and let
    // the kit create it. With no answer the default type stands.
    CXTPControl* control = cs.pControl ? cs.pControl : CXTPControls::CreateControl(cs.controlType);
    control->SetID(nID);
    auto* popup = dynamic_cast<CXTPControlPopup*>(control);
    // A bar already supplied by the site is kept, and id 0 names no command whose menu could be
    // looked up.
    if (popup && !popup->GetCommandBar() && nID != 0)
        LoadDropDownMenu(popup, nID, GetCommandBars());
    return control;
}

BOOL CXTPCommandBar::LoadMenu(CMenu* pMenu, BOOL bRemoveControls)
{
    return pMenu && LoadMenu(pMenu->GetSafeHmenu(), bRemoveControls);
}

BOOL CXTPCommandBar::LoadMenu(HMENU hMenu, BOOL bRemoveControls)
{
    if (!hMenu || !::IsMenu(hMenu))
        return FALSE;
    if (bRemoveControls)
        m_pControls->RemoveAll();
    // Separators do not become controls; they are remembered for the control that follows. "Open,
    // separator, separator, Exit" gives two controls, with Exit beginning a group, and a separator
    // at the very end leaves no trace.
    BOOL beginGroup = FALSE;
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU;
        if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info))
            continue;
        if (info.fType & MFT_SEPARATOR)
        {
            beginGroup = TRUE;
            continue;
        }
        CString text = MenuItemText(hMenu, i);
        // "Open\tCtrl+O" yields the caption "Open". The shortcut part is dropped because
        // BuildNativeMenu adds the text again from the control or the shortcut manager.
        int tab = text.Find(L'\t');
        CString caption = tab >= 0 ? text.Left(tab) : text;

        CXTPControl* control = nullptr;
        if (info.hSubMenu)
        {
            auto* popup = new CXTPControlPopup;
            CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
            bar->LoadMenu(info.hSubMenu);
            popup->SetCommandBar(bar);
            bar->InternalRelease();
            control = popup;
        }
        else
        {
            // The index passed on is the position in the source menu, separators included. In
            // "Open, separator, Exit" the site is told 2 for Exit, although it is the second
            // control made.
            control = CreateControlForId(info.wID, xtpControlButton, GetType() == xtpBarTypeNormal, i, caption);
            CString prompt = LoadStringById(info.wID);
            // Command strings hold the status text and the tooltip with a newline between: "Opens
            // a file\nOpen" gives the description "Opens a file" and the tooltip "Open". Without a
            // newline the whole string is the description and no tooltip is set here.
            int newline = prompt.Find(L'\n');
            if (newline >= 0)
            {
                control->SetTooltip(prompt.Mid(newline + 1));
                prompt = prompt.Left(newline);
            }
            control->SetDescription(prompt);
        }
        control->SetCaption(caption);
        control->SetBuiltInCaption(caption);
        control->SetEnabled(!(info.fState & (MFS_GRAYED | MFS_DISABLED)));
        control->SetChecked((info.fState & MFS_CHECKED) ? 1 : 0);
        control->SetItemDefault((info.fState & MFS_DEFAULT) != 0);
        control->SetBeginGroup(beginGroup);
        beginGroup = FALSE;
        m_pControls->Add(control, control->GetID());
    }
    Localize();
    return TRUE;
}

void CXTPCommandBar::RecalcLayout()
{
    if (m_bInLayout)
        return;
    m_bInLayout = TRUE;
    // Cleared before the controls run, so a change they report during the pass sets the flag again
    // and is not lost.
    m_bLayoutPending = FALSE;
    XTPCalcDynamicSize(m_pControls, 0);
    m_bInLayout = FALSE;
}

void CXTPCommandBar::DelayLayout()
{
    m_bLayoutPending = TRUE;
}

void CXTPCommandBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return;
    const int count = m_pControls->GetCount();
    // An update handler may add or remove controls. The loop stops at the old count and also at
    // the current one: if five controls shrink to three, index 3 is not read.
    for (int i = 0; i < count && i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* control = m_pControls->GetAt(i);
        // Popups are left to UpdateSubmenus, which derives their state from their items.
        if (!control->IsVisible() || (control->GetFlags() & xtpFlagManualUpdate) || control->GetID() == 0 ||
            control->GetType() == xtpControlPopup)
            continue;
        CXTPControlCmdUI state(control);
        state.m_nID = control->GetID();
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(count);
        // System commands are the system's: never disabled for want of a handler.
        state.DoUpdate(pTarget, bDisableIfNoHndler && control->GetID() < 0xF000);
    }
}

BOOL CXTPCommandBar::Localize()
{
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* control = m_pControls->GetAt(i);
        if (CXTPCommandBar* bar = control->GetCommandBar())
            bar->Localize();
        control->Localize();
    }
    OnControlsChanged();
    return TRUE;
}

CXTPCommandBar* CXTPCommandBar::Clone(BOOL bRecursive)
{
    // Creation goes through the runtime class, so a class without dynamic creation, such as this
    // base, gives null.
    auto* clone = dynamic_cast<CXTPCommandBar*>(GetRuntimeClass()->CreateObject());
    if (!clone)
        return nullptr;
    clone->Copy(this, bRecursive);
    return clone;
}

void CXTPCommandBar::Copy(CXTPCommandBar* pCommandBar, BOOL bRecursive)
{
    // Copying a bar onto itself would empty its list in RemoveAll before anything could be cloned.
    if (!pCommandBar || pCommandBar == this)
        return;
    m_strTitle = pCommandBar->m_strTitle;
    m_nBarID = pCommandBar->m_nBarID;
    m_dwFlags = pCommandBar->m_dwFlags;
    m_pCommandBars = pCommandBar->m_pCommandBars;
    m_bCustomized = pCommandBar->m_bCustomized;
    m_pControls->RemoveAll();
    for (int i = 0; i < pCommandBar->GetControlCount(); ++i)
        m_pControls->AddClone(pCommandBar->GetControl(i), -1, bRecursive);
}

BOOL CXTPCommandBar::SetTrackingMode(BOOL bMode, BOOL, BOOL)
{
    m_bTracking = bMode;
    if (!bMode)
        m_nSelected = -1;
    return TRUE;
}

void CXTPCommandBar::OnControlChanged(CXTPControl*, BOOL bLayout)
{
    m_bNativeMenuDirty = TRUE;
    if (bLayout)
        DelayLayout();
}

// Unlike OnControlChanged, this drops the native items at once. During a layout pass they stay, as
// PrepareNativeMenu goes on to BuildNativeMenu, which clears them itself.
void CXTPCommandBar::OnControlsChanged()
{
    m_bNativeMenuDirty = TRUE;
    // Items that name removed controls or their bars' menus must not outlive them: the
    // menu is rebuilt when it opens next.
    if (m_nativeMenu.Get() && !m_bInLayout)
        ClearNativeMenu();
    DelayLayout();
}

// --- the native menu

HMENU CXTPCommandBar::GetNativeMenu()
{
    // Rebuilding changes the items inside this menu and keeps the handle, so a frame or parent
    // menu that holds the handle shows the new items.
    return m_nativeMenu.Create(m_barType == xtpBarTypeMenuBar, this);
}

// The position counts native items, separators and the system's own included, so it is no index
// into m_pControls. A position past the end fails the query and gives null.
CXTPControl* CXTPCommandBar::GetNativeItem(int nPos) const
{
    if (!m_nativeMenu.Get() || nPos < 0)
        return nullptr;
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_DATA;
    if (!::GetMenuItemInfoW(m_nativeMenu.Get(), static_cast<UINT>(nPos), TRUE, &info))
        return nullptr;
    return CXTPMenuHost::ControlFromItemData(info.dwItemData);
}

void CXTPCommandBar::ClearNativeMenu()
{
    if (!m_nativeMenu.Get())
        return;
    // The kit's items are marked in their data; anything else (the MDI window list, the
    // buttons of a maximised child) belongs to the system and stays.
    for (int i = ::GetMenuItemCount(m_nativeMenu.Get()) - 1; i >= 0; --i)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA;
        // RemoveMenu detaches a submenu without destroying it, as its handle belongs to the child
        // bar. Going from the last item down keeps the remaining positions valid.
        if (::GetMenuItemInfoW(m_nativeMenu.Get(), static_cast<UINT>(i), TRUE, &info) &&
            CXTPMenuHost::IsKitItemData(info.dwItemData))
            ::RemoveMenu(m_nativeMenu.Get(), static_cast<UINT>(i), MF_BYPOSITION);
    }
    for (UINT alias : m_nativeAliases)
        CXTPMenuHost::FreeItemId(alias);
    m_nativeAliases.clear();
    m_bNativeMenuDirty = TRUE;
}

void CXTPCommandBar::DestroyNativeMenu()
{
    if (!m_nativeMenu.Get())
        return;
    // Destroying a Win32 menu destroys the submenus attached to it, so the items that carry child
    // bars' menus must come out first.
    ClearNativeMenu();
    m_nativeMenu.Reset(); // leaves the submenus that are left to their owners
}

void CXTPCommandBar::BuildNativeMenu()
{
    HMENU menu = GetNativeMenu();
    // New items go where the kit's items were (after the system menu of a maximised child).
    UINT insertAt = 0;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_DATA | MIIM_SUBMENU;
        ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        // The place has to be found before ClearNativeMenu removes the marked items. With the
        // system menu at 0 and kit items from 1 on, the new items start at 1 again.
        if (CXTPMenuHost::IsKitItemData(info.dwItemData))
        {
            insertAt = static_cast<UINT>(i);
            break;
        }
        if (i == 0 && info.hSubMenu && m_barType == xtpBarTypeMenuBar)
            insertAt = 1; // the system menu of a maximised MDI child
    }
    ClearNativeMenu();

    CXTPCommandBars* bars = GetCommandBars();
    CXTPShortcutManager* shortcuts = bars ? bars->GetShortcutManager() : nullptr;
    const BOOL shortMenus = bars && !bars->GetCommandBarsOptions()->bAlwaysShowFullMenus;
    const BOOL icons = m_barType != xtpBarTypeMenuBar;
    BOOL pendingGroup = FALSE;
    UINT pos = insertAt;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* control = m_pControls->GetAt(i);
        if (!control->IsVisible() ||
            (shortMenus && bars->GetCommandBarsOptions()->IsHiddenCommand(control->GetID())))
        {
            // A hidden control passes its group on: if Save begins a group but is hidden, the
            // separator appears before the next visible item.
            pendingGroup = pendingGroup || control->GetBeginGroup();
            continue;
        }
        // No separator is placed ahead of the first kit item.
        if ((control->GetBeginGroup() || pendingGroup) && pos > insertAt)
        {
            MENUITEMINFOW sep{};
            sep.cbSize = sizeof(sep);
            sep.fMask = MIIM_FTYPE | MIIM_DATA;
            sep.fType = MFT_SEPARATOR;
            // Serial 0 names no control but still marks the separator as the kit's, so
            // ClearNativeMenu finds it.
            sep.dwItemData = CXTPMenuHost::MakeItemData(0);
            ::InsertMenuItemW(menu, pos++, TRUE, &sep);
        }
        pendingGroup = FALSE;

        CString text = control->GetCaption();
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_DATA;
        item.fType = MFT_STRING;
        item.dwItemData = CXTPMenuHost::MakeItemData(control->GetSerial());
        CXTPCommandBar* child = control->GetType() != xtpControlComboBox ? control->GetCommandBar() : nullptr;
        if (child && !child->IsNativeSubmenu())
            child = nullptr;
        if (child)
        {
            item.fMask |= MIIM_SUBMENU;
            item.hSubMenu = child->GetNativeMenu();
            // A submenu that has not been built yet is filled now, with those below it. One built
            // earlier is left alone here and rebuilt when it opens.
            if (!child->m_bNativeMenuBuilt)
                child->BuildNativeMenu();
        }
        else
        {
            UINT alias = CXTPMenuHost::AllocItemId(control->GetSerial());
            if (alias)
                m_nativeAliases.push_back(alias);
            // The item id is asked for by the control's serial, not its command. If none is handed
            // out, the command id itself is used.
            item.wID = alias ? alias : control->GetID();
            CString shortcut = control->GetShortcutText();
            if (shortcut.IsEmpty() && shortcuts)
                shortcut = shortcuts->GetShortcutText(control->GetID());
            if (!shortcut.IsEmpty())
                text += L"\t" + shortcut;
        }
        if (!control->GetEnabled())
            item.fState |= MFS_GRAYED;
        if (control->GetChecked() && !child)
            item.fState |= MFS_CHECKED;
        if (control->IsItemDefault())
            item.fState |= MFS_DEFAULT;
        // Every item of a popup takes the picture column, with a picture or without: the
        // system measures an item without one narrower, and its text would then run into
        // the shortcut column.
        if (icons)
        {
            item.fMask |= MIIM_BITMAP;
            item.hbmpItem = HBMMENU_CALLBACK;
        }
        item.dwTypeData = const_cast<LPWSTR>(text.GetString());
        ::InsertMenuItemW(menu, pos++, TRUE, &item);
    }
    m_bNativeMenuDirty = FALSE;
    m_bNativeMenuBuilt = TRUE;
}

void CXTPCommandBar::PrepareNativeMenu(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    // Layout comes first because dynamic sizes may add or remove controls, and those must exist
    // before the update handlers set their states.
    RecalcLayout();
    CCmdTarget* target = pTarget ? pTarget : GetSite();
    OnUpdateCmdUI(target, bDisableIfNoHndler);
    UpdateSubmenus(target, bDisableIfNoHndler);
    BuildNativeMenu();
}

// Works from the deepest submenu upwards. If Cut and Copy are both off the result is Off and their
// popup is greyed; one enabled item makes it On. With a null target no submenu is updated and the
// present states are summed up.
CXTPCommandBar::ItemsState CXTPCommandBar::UpdateSubmenus(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    ItemsState state = ItemsState::None;
    for (int i = 0; i < m_pControls->GetCount(); ++i)
    {
        CXTPControl* control = m_pControls->GetAt(i);
        if (!control->IsVisible() || control->GetType() == xtpControlLabel)
            continue;
        CXTPCommandBar* child = control->GetCommandBar();
        if (pTarget && child && control->GetType() == xtpControlPopup && !(control->GetFlags() & xtpFlagManualUpdate))
        {
            // What the submenu shows when it opens: its lists filled, its items updated.
            child->RecalcLayout();
            child->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
            const ItemsState items = child->UpdateSubmenus(pTarget, bDisableIfNoHndler);
            // A submenu filled only as it opens keeps its state.
            if (items != ItemsState::None)
                control->SetEnabled(items == ItemsState::On);
        }
        // Read after the submenu was handled, so a popup just greyed counts as off for the level
        // above.
        if (control->GetEnabled())
            state = ItemsState::On;
        else if (state == ItemsState::None)
            state = ItemsState::Off;
    }
    return state;
}

// --- CCmdUI of controls

CXTPControlCmdUI::CXTPControlCmdUI(CXTPControl* pControl) : m_pControl(pControl)
{
}

void CXTPControlCmdUI::Enable(BOOL bOn)
{
    // Tells CCmdUI::DoUpdate that a handler has decided the state, so the test for a missing
    // handler does not override it.
    m_bEnableChanged = TRUE;
    m_pControl->SetEnabled(bOn);
}

void CXTPControlCmdUI::SetCheck(int nCheck)
{
    m_pControl->SetChecked(nCheck);
}

void CXTPControlCmdUI::SetRadio(BOOL bOn)
{
    // A radio mark is stored as an ordinary check, so it looks like a tick in the menu.
    m_pControl->SetChecked(bOn ? 1 : 0);
}

void CXTPControlCmdUI::SetText(LPCTSTR lpszText)
{
    m_pControl->SetCaption(lpszText);
}

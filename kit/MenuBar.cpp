/*
 * Loads a menu into the bar's controls, builds the native menu from those controls, and rebuilds
 * it when they change. The change handlers let the base class act first, then rebuild only if a
 * native menu exists already, so the first build is left to LoadMenuBar. Each rebuild is followed
 * by a redraw of the frame's menu bar.
 */
#include "kit/MenuBar.h"

#include "framework/base/Resources.h"
#include "framework/win/Menu.h"

#include <zlib.h>

#include <vector>

IMPLEMENT_DYNCREATE(CXTPMenuBar, CXTPCommandBar)

namespace
{
// The command ids of a menu and its submenus, each submenu between marks of its own.
void CollectMenuIds(HMENU hMenu, std::vector<DWORD>& ids, int depth)
{
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR))
            continue;
        // Recursion stops at depth 8; a submenu below that adds only its own id.
        if (info.hSubMenu && depth < 8)
        {
            // The marks keep nesting in the sequence. A submenu holding 1 and 2 followed by item 3
            // gives FFFFFFFF, 1, 2, FFFFFFFE, 3; without marks, moving 3 into the submenu would
            // look the same.
            ids.push_back(0xFFFFFFFFu);
            CollectMenuIds(info.hSubMenu, ids, depth + 1);
            ids.push_back(0xFFFFFFFEu);
        }
        else
            ids.push_back(info.wID);
    }
}

DWORD LayoutKeyOf(HMENU hMenu)
{
    std::vector<DWORD> ids;
    CollectMenuIds(hMenu, ids, 0);
    uLong crc = crc32(0L, Z_NULL, 0);
    for (DWORD id : ids)
    {
        // The byte order is fixed by hand, lowest byte first: id 0x1234 is hashed as 34 12 00 00.
        const BYTE bytes[4] = {static_cast<BYTE>(id), static_cast<BYTE>(id >> 8), static_cast<BYTE>(id >> 16),
                               static_cast<BYTE>(id >> 24)};
        crc = crc32(crc, bytes, 4);
    }
    return static_cast<DWORD>(crc);
}
}

CXTPMenuBar::CXTPMenuBar()
{
    m_barType = xtpBarTypeMenuBar;
}

BOOL CXTPMenuBar::LoadMenuBar(UINT nIDMenu)
{
    // The resource itself, so that the built-in captions are known apart from a pack's.
    CMenu menu;
    if (!menu.Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDMenu))))
        return FALSE;
    if (!LoadMenuBar(menu.GetSafeHmenu()))
        return FALSE;
    // Stored only after a successful load, so a failed one leaves Reset with the previous
    // resource.
    m_nIDMenu = nIDMenu;
    return TRUE;
}

BOOL CXTPMenuBar::LoadMenuBar(HMENU hMenu)
{
    if (!LoadMenu(hMenu))
        return FALSE;
    // The key comes from the menu passed in, not from the controls, so later changes to the bar do
    // not alter it.
    m_dwLayoutKey = LayoutKeyOf(hMenu);
    SetCustomized(FALSE);
    BuildNativeMenu();
    RefreshFrameMenu();
    return TRUE;
}

void CXTPMenuBar::OnControlChanged(CXTPControl* pControl, BOOL bLayout)
{
    CXTPCommandBar::OnControlChanged(pControl, bLayout);
    if (bLayout && m_nativeMenu.Get() && !m_bInLayout)
    {
        BuildNativeMenu();
        RefreshFrameMenu();
    }
}

void CXTPMenuBar::OnControlsChanged()
{
    CXTPCommandBar::OnControlsChanged();
    // The bar is always on screen: its entries are rebuilt at once.
    if (m_nativeMenu.Get() && !m_bInLayout)
    {
        BuildNativeMenu();
        RefreshFrameMenu();
    }
}

void CXTPMenuBar::RecalcLayout()
{
    CXTPCommandBar::RecalcLayout();
    if (m_bNativeMenuDirty && m_nativeMenu.Get())
    {
        BuildNativeMenu();
        RefreshFrameMenu();
    }
}

void CXTPMenuBar::RefreshFrameMenu()
{
    CWnd* site = GetSite();
    if (site && site->m_hWnd && ::GetMenu(site->m_hWnd) == m_nativeMenu.Get())
        ::DrawMenuBar(site->m_hWnd);
}

void CXTPMenuBar::Reset()
{
    // The source menu is not owned here and may have been destroyed, hence the IsMenu test before
    // the fallback to the resource.
    if (m_hSourceMenu && ::IsMenu(m_hSourceMenu))
        LoadMenuBar(m_hSourceMenu);
    else if (m_nIDMenu)
        LoadMenuBar(m_nIDMenu);
}

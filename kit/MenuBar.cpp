#include "kit/MenuBar.h"

#include "framework/base/Resources.h"
#include "framework/win/Menu.h"

IMPLEMENT_DYNCREATE(CXTPMenuBar, CXTPCommandBar)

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
    return LoadMenuBar(menu.GetSafeHmenu());
}

BOOL CXTPMenuBar::LoadMenuBar(HMENU hMenu)
{
    if (!LoadMenu(hMenu))
        return FALSE;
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

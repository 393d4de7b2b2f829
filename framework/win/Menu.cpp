/*
 * Wraps a menu handle together with a flag saying whether the object must destroy it. Loaded and
 * created menus enter through Attach, which sets the flag; Detach clears it and gives the handle
 * up; temporary wrappers from FromHandle never set it.
 */
#include "framework/win/Menu.h"

#include "framework/base/Resources.h"
#include "framework/base/TempHandleMap.h"
#include "framework/win/Wnd.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    // The load runs before Attach, which refuses null, so a failed load leaves the menu already
    // held untouched.
    if (!Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource))))
        return FALSE;
    if (ILocalizer* localizer = AfxGetLocalizer())
        localizer->LocalizeMenu(m_hMenu, nIDResource);
    return TRUE;
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    // A number passed as a name takes the other overload, because the localiser needs the id; a
    // menu with a real name is not localised.
    if (IS_INTRESOURCE(lpszResourceName))
        return LoadMenu(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszResourceName)));
    return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu)
        return FALSE;
    DestroyMenu();
    m_hMenu = hMenu;
    m_owned = true;
    return TRUE;
}

HMENU CMenu::Detach()
{
    m_owned = false;
    return std::exchange(m_hMenu, nullptr);
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // Read first, because Detach clears the flag.
    bool owned = m_owned;
    HMENU h = Detach();
    return owned ? ::DestroyMenu(h) : TRUE;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    return afx_detail::TempHandleMap<CMenu, HMENU>::Get(
        hMenu, [](CMenu* p, HMENU h) { p->m_hMenu = h; p->m_owned = false; }, [](CMenu* p) { p->Detach(); });
}

CString CMenu::ItemTextOf(LPCTSTR text)
{
    CString item = text ? text : L"";
    item.Replace(L"&", L"&&");
    item.Replace(L'\t', L' ');
    return item;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call only measures: "Open" gives 4, so the buffer takes 5 with the terminator.
    int n = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0)
    {
        rString.Empty();
        return 0;
    }
    n = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer(n);
    return n;
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}

#include "controls/ContextMenu.h"

#include "framework/win/Menu.h"
#include "framework/win/Wnd.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CXTPContextMenu, CXTPPopupBar)

namespace
{
std::vector<CXTPContextMenu*>& LiveMenus()
{
    static std::vector<CXTPContextMenu*> menus;
    return menus;
}

// A context menu asked for while another one was shown: it shows when that one has closed.
struct SPendingMenu
{
    CXTPContextMenu* pBar = nullptr; // one reference
    HWND hWndOwner = nullptr;
    CPoint point;
    CXTPContextMenu::CMenuScope scope;
};
SPendingMenu g_pending;
// How many context menus TrackContextMenu is showing (nested while one is open).
int g_showDepth = 0;
}

CXTPContextMenu::CXTPContextMenu()
{
    SetContextMenu(TRUE);
    LiveMenus().push_back(this);
}

CXTPContextMenu::~CXTPContextMenu()
{
    std::vector<CXTPContextMenu*>& menus = LiveMenus();
    menus.erase(std::remove(menus.begin(), menus.end(), this), menus.end());
    if (menus.empty())
        menus.shrink_to_fit();
}

const std::vector<CXTPContextMenu*>& CXTPContextMenu::GetLiveMenus()
{
    return LiveMenus();
}

CXTPCommandBar* CXTPContextMenu::Clone(BOOL bRecursive)
{
    auto* copy = new CXTPContextMenu;
    copy->Copy(this, bRecursive);
    return copy;
}

UINT CXTPContextMenu::TrackContextMenu(CMenu* pPopup, CWnd* pOwner, CMenuScope scope)
{
    auto* bar = static_cast<CXTPContextMenu*>(RUNTIME_CLASS(CXTPContextMenu)->CreateObject());
    bar->SetCommandBars(nullptr);
    if (!bar->LoadMenu(pPopup, TRUE))
    {
        bar->InternalRelease();
        return 0;
    }
    CPoint point;
    ::GetCursorPos(&point);

    // Close the other context menus. The one that is shown now keeps its menu loop until
    // this call returns, so the new menu waits for it.
    BOOL otherShown = FALSE;
    for (CXTPContextMenu* other : std::vector<CXTPContextMenu*>(LiveMenus()))
    {
        if (other == bar || !other->IsTrackingMode())
            continue;
        other->SetTrackingMode(FALSE, TRUE, FALSE);
        otherShown = TRUE;
    }
    HWND owner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    if (otherShown && g_showDepth > 0)
    {
        if (g_pending.pBar)
            g_pending.pBar->InternalRelease(); // a newer request replaces it
        g_pending = {bar, owner, point, std::move(scope)};
        return 0;
    }

    UINT result = Show(bar, owner, point, scope);
    while (g_pending.pBar)
    {
        SPendingMenu next = std::move(g_pending);
        g_pending = SPendingMenu();
        Show(next.pBar, next.hWndOwner, next.point, next.scope);
    }
    return result;
}

UINT CXTPContextMenu::Show(CXTPContextMenu* pBar, HWND hWndOwner, CPoint point, const CMenuScope& scope)
{
    UINT result = 0;
    if (!hWndOwner || ::IsWindow(hWndOwner))
    {
        struct SDepth
        {
            SDepth() { ++g_showDepth; }
            ~SDepth() { --g_showDepth; }
        } depth;
        if (scope)
            scope(true);
        result = TrackPopupMenu(pBar, 0, point.x, point.y, hWndOwner ? CWnd::FromHandle(hWndOwner) : nullptr);
        // An owner destroyed meanwhile may have taken the object the scope works on with it.
        if (scope && (!hWndOwner || ::IsWindow(hWndOwner)))
            scope(false);
    }
    pBar->InternalRelease();
    return result;
}

#include "core/LocMenu.h"

#include "core/LangManager.h"
#include "framework/base/TempHandleMap.h"

IMPLEMENT_DYNCREATE(CLocMenu, CMenu)

BOOL CLocMenu::LoadMenu(UINT nIDResource)
{
    // Loaded here rather than by CMenu::LoadMenu, which would hand it to the framework's
    // localiser as well: one pass through the pack is enough.
    if (!Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource))))
        return FALSE;
    if (g_pLangManager)
        g_pLangManager->GetCurrentPack().LocalizeMenu(this);
    return TRUE;
}

CLocMenu* CLocMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

CLocMenu* CLocMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    return afx_detail::TempHandleMap<CLocMenu, HMENU>::Get(
        hMenu, [](CLocMenu* p, HMENU h) { p->m_hMenu = h; }, [](CLocMenu* p) { p->Detach(); });
}

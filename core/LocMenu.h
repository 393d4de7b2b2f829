// CLocMenu: a menu loaded from the program's resources and re-texted from the current
// language pack's section "MENU" (see CLangPack::LocalizeMenuTree). Owns the menu it loaded,
// as CMenu does; GetSubMenu and FromHandle give temporary objects that do not own theirs
// and live until the thread's next idle time. User-interface thread only; nothing throws.
#pragma once

#include "framework/win/Menu.h"

class CLocMenu : public CMenu
{
    DECLARE_DYNCREATE(CLocMenu)
public:
    // FALSE when the resource cannot be loaded; otherwise TRUE, in the current language
    // (the built-in texts when no pack is current).
    BOOL LoadMenu(UINT nIDResource);
    CLocMenu* GetSubMenu(int nPos) const;
    static CLocMenu* FromHandle(HMENU hMenu);
};

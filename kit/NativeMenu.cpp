/*
 * Creates a bar's menu once and keeps it registered with the menu host until Reset.
 */
#include "kit/NativeMenu.h"

#include "kit/MenuHost.h"

HMENU CNativeMenu::Create(bool bMenuBar, CXTPCommandBar* pBar)
{
    if (!m_menu)
    {
        m_menu.Reset(bMenuBar ? ::CreateMenu() : ::CreatePopupMenu());
        if (m_menu)
            CXTPMenuHost::RegisterMenu(m_menu.Get(), pBar);
    }
    return m_menu.Get();
}

void CNativeMenu::Reset() noexcept
{
    if (!m_menu)
        return;
    const HMENU menu = m_menu.Get();
    // Counting down keeps the remaining positions valid as items are removed.
    for (int i = ::GetMenuItemCount(menu) - 1; i >= 0; --i)
        if (::GetSubMenu(menu, i))
            ::RemoveMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
    CXTPMenuHost::UnregisterMenu(menu);
    m_menu.Reset();
}

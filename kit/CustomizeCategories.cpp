/*
 * Reads a menu resource into plain lists for the customise sheet: the commands under each
 * top-level menu, or the top-level menus themselves. The menu is loaded afresh for each call and
 * only ids, captions and positions are kept, so the results hold no menu handles. Entries keep the
 * '&' marks of their captions; XTPPlainCaption strips them where plain text is needed.
 */
#include "kit/CustomizeCategories.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/win/WinApp.h"

#include <algorithm>

namespace
{
// Reads by position, since submenu items need not have an id. A caption is cut at 255 characters;
// a failed read gives an empty one.
CString ItemText(HMENU menu, int pos)
{
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = static_cast<UINT>(std::size(text));
    return ::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info) ? CString(text) : CString();
}

// Goes depth first, so a submenu's commands land where the submenu stands. Levels 0 to 7 are read
// and deeper ones ignored.
void CollectCommands(HMENU menu, XTPCustomizeCategory& category, int depth)
{
    const int count = ::GetMenuItemCount(menu);
    for (int pos = 0; pos < count && depth < 8; ++pos)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info) || (info.fType & MFT_SEPARATOR))
            continue;
        if (info.hSubMenu)
        {
            CollectCommands(info.hSubMenu, category, depth + 1);
            continue;
        }
        if (info.wID == 0)
            continue;
        // The first item with an id gives the caption; repeats are dropped within this category
        // only.
        auto same = [&info](const XTPCustomizeCommand& command) { return command.nId == info.wID; };
        if (std::any_of(category.commands.begin(), category.commands.end(), same))
            continue;
        XTPCustomizeCommand command;
        command.nId = info.wID;
        command.strCaption = ItemText(menu, pos);
        int tab = command.strCaption.Find(L'\t');
        if (tab >= 0)
            command.strCaption.Truncate(tab);
        category.commands.push_back(command);
    }
}
}

// A single '&' is dropped and a double one gives one '&': "R&&D &Plan\tF2" becomes "R&D Plan".
CString XTPPlainCaption(const CString& caption)
{
    CString plain;
    for (int i = 0; i < caption.GetLength(); ++i)
    {
        if (caption[i] == L'\t')
            break;
        if (caption[i] == L'&')
        {
            if (i + 1 < caption.GetLength() && caption[i + 1] == L'&')
                plain += L'&';
            ++i;
            if (i < caption.GetLength() && caption[i] != L'&')
                plain += caption[i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

CString XTPCommandDescription(UINT nId)
{
    CString text = nId ? CString(LoadStringById(nId)) : CString();
    int newline = text.Find(L'\n');
    return newline >= 0 ? text.Left(newline) : text;
}

std::vector<XTPCustomizeCategory> XTPCategoriesOfMenu(UINT nIDMenu)
{
    std::vector<XTPCustomizeCategory> categories;
    CMenuHandle menu(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDMenu)));
    if (!menu)
        return categories;
    const int count = ::GetMenuItemCount(menu.Get());
    for (int pos = 0; pos < count; ++pos)
    {
        // A top-level item without a submenu gives no category; a submenu without commands gives
        // an empty one.
        HMENU popup = ::GetSubMenu(menu.Get(), pos);
        if (!popup)
            continue;
        XTPCustomizeCategory category;
        category.strName = XTPPlainCaption(ItemText(menu.Get(), pos));
        CollectCommands(popup, category, 0);
        categories.push_back(category);
    }
    return categories;
}

std::vector<XTPCustomizeCommand> XTPBuiltInMenusOf(UINT nIDMenu)
{
    std::vector<XTPCustomizeCommand> menus;
    CMenuHandle menu(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDMenu)));
    const int count = menu ? ::GetMenuItemCount(menu.Get()) : 0;
    for (int pos = 0; pos < count; ++pos)
    {
        if (!::GetSubMenu(menu.Get(), pos))
            continue;
        XTPCustomizeCommand entry;
        entry.strCaption = ItemText(menu.Get(), pos);
        // The position in the resource, not in the result: with submenus at 0 and 2 the entries
        // hold 0 and 2, which GetSubMenu needs later.
        entry.nBuiltInMenu = pos;
        menus.push_back(entry);
    }
    return menus;
}

// The command categories of the customise sheet, taken from a menu resource: each top-level
// menu is one category holding the commands of its items and of its sub-menus' items, in
// menu order, without separators and without a command twice. A command's name is its menu
// caption without the '&' marks and the shortcut part. User-interface thread only; a
// missing menu gives no categories.
#pragma once

#include "framework/base/String.h"

#include <vector>

struct XTPCustomizeCommand
{
    UINT nId = 0;          // 0 for a menu entry
    CString strCaption;    // as the menu shows it (with its '&')
    int nBuiltInMenu = -1; // a menu entry: the top-level menu's position; -1 otherwise
    BOOL bNewMenu = FALSE; // the empty menu the user fills
};

struct XTPCustomizeCategory
{
    CString strName;
    std::vector<XTPCustomizeCommand> commands;
};

// The categories of the menu resource (see above).
std::vector<XTPCustomizeCategory> XTPCategoriesOfMenu(UINT nIDMenu);
// The top-level menus of the menu resource as menu entries.
std::vector<XTPCustomizeCommand> XTPBuiltInMenusOf(UINT nIDMenu);
// A caption without '&' marks and without the part after a tab.
CString XTPPlainCaption(const CString& caption);
// The description of a command: its string's part before the line break.
CString XTPCommandDescription(UINT nId);

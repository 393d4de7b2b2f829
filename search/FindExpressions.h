// The pieces of regular expressions that the find pane's two menus put into its find and
// replace boxes. Pure functions; any thread.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

class CMenu;

namespace FindExpressions
{
// The whole expression of a "Complex Expressions" item (String, numbers, e-mail, URL);
// empty for another command.
CString ComplexExpression(UINT nCommand);
// The text an ordinary item inserts: what follows the tab of its menu text, up to the first
// comma ("Any Digit (0-9)\t\d, [[:digit:]]" inserts "\d"); empty without a tab.
CString ItemExpression(const CString& itemText);
// Items work only with "Use regular expressions"; the lower and upper case classes also need
// "Match case".
bool IsItemEnabled(UINT nCommand, bool regularExpressions, bool matchCase);
// Enables the items of the menu and of its submenus as IsItemEnabled says; the submenus
// themselves only with regular expressions.
void EnableMenuItems(HMENU hMenu, bool regularExpressions, bool matchCase);
// What the chosen command (an item of pMenu) puts into the find box (findBox) or the replace
// box: a complex expression only into the find box, else the item's own piece.
CString PieceOf(UINT nCommand, bool findBox, CMenu* pMenu);
}

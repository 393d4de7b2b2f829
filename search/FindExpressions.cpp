/*
 * Supplies the regular expression text behind the find panes' expression menus and decides which
 * menu items can be chosen. EnableMenuItems prepares a menu before it is shown, asking
 * IsItemEnabled about each command, and PieceOf turns the chosen command into text. No state is
 * kept between calls.
 */
#include "search/FindExpressions.h"

#include "framework/win/Menu.h"
#include "res/resource.h"

CString FindExpressions::ComplexExpression(UINT nCommand)
{
    switch (nCommand)
    {
    case ID_FIND_EXPR_STRING: return L"\"([^\"\\\\]*(\\\\.[^\"\\\\]*)*)\"";
    case ID_FIND_EXPR_INTEGER: return L"([-+])?(\\d+)\\b";
    case ID_FIND_EXPR_FLOAT: return L"([-+])?(\\d+)\\.((\\d+\\b)?|\\.\\d+)\\b";
    case ID_FIND_EXPR_NUMBER: return L"([-+])?((\\d+)?\\.)?(\\d+)\\b";
    case ID_FIND_EXPR_HEX_NUMBER: return L"([-+])?0[xX]([[:xdigit:]]+)\\b";
    case ID_FIND_EXPR_SCIENTIFIC: return L"([-+])?((\\b\\d+)?\\.)?(\\d+)([eE][-+]?\\d+)?\\b";
    case ID_FIND_EXPR_EMAIL: return L"\\b([[:alnum:]._%-]+)@([[:alnum:]._%-]+)\\.([[:alpha:]]{2,4})\\b";
    case ID_FIND_EXPR_URL: return L"\\b((http|ftp)s?)://([\\w\\.-]+)((/[\\w\\.-]+)*)\\b";
    default: return CString();
    }
}

CString FindExpressions::ItemExpression(const CString& itemText)
{
    const int tab = itemText.Find(L'\t');
    if (tab < 0)
        return CString();
    // For "Tab\t\t, x" the first tab ends the label, so the rest keeps any later tab, and the cut
    // at the comma applies only to that rest.
    CString expression = itemText.Mid(tab + 1);
    const int comma = expression.Find(L',');
    return comma < 0 ? expression : expression.Left(comma);
}

bool FindExpressions::IsItemEnabled(UINT nCommand, bool regularExpressions, bool matchCase)
{
    if (!regularExpressions)
        return false;
    if (nCommand == ID_FIND_EXPR_LOWER || nCommand == ID_FIND_EXPR_UPPER)
        return matchCase;
    return true;
}

void FindExpressions::EnableMenuItems(HMENU hMenu, bool regularExpressions, bool matchCase)
{
    const int count = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < count; ++i)
    {
        // A submenu has no command of its own, so it is switched by position, after the recursion
        // has handled its items.
        if (HMENU sub = ::GetSubMenu(hMenu, i))
        {
            EnableMenuItems(sub, regularExpressions, matchCase);
            ::EnableMenuItem(hMenu, i, MF_BYPOSITION | (regularExpressions ? MF_ENABLED : MF_GRAYED));
            continue;
        }
        const UINT nID = ::GetMenuItemID(hMenu, i);
        // Separators report 0 and items without a usable command report -1; neither may reach the
        // lookup by command.
        if (nID != 0 && nID != static_cast<UINT>(-1))
            ::EnableMenuItem(hMenu, nID,
                             MF_BYCOMMAND | (IsItemEnabled(nID, regularExpressions, matchCase) ? MF_ENABLED : MF_GRAYED));
    }
}

CString FindExpressions::PieceOf(UINT nCommand, bool findBox, CMenu* pMenu)
{
    CString piece = findBox ? ComplexExpression(nCommand) : CString();
    // An empty piece here means an ordinary item or the replace box, so the menu text decides.
    if (piece.IsEmpty() && pMenu)
        piece = ItemExpression(pMenu->GetMenuString(nCommand, MF_BYCOMMAND));
    return piece;
}

// CXTTreeCtrl: the kit's tree control, the base of the program's trees (favorites, recent
// files, projects, code templates). It adds the selection helper the trees share; the
// subclasses chain their mouse and key handling to it.
// User-interface thread only; nothing here throws.
#pragma once

#include "framework/controls/ListTreeCtrl.h"

class CXTTreeCtrl : public CTreeCtrl
{
    DECLARE_DYNAMIC(CXTTreeCtrl)
public:
    // Makes the item the selected one and scrolls it into view; FALSE without an item.
    BOOL SelectItemEx(HTREEITEM hItem);
    // Whether hAncestor is hItem's parent, its parent's parent, and so on.
    BOOL IsAncestor(HTREEITEM hAncestor, HTREEITEM hItem) const;
    // The item whose picture or caption is under the mouse pointer (the rest of its row does
    // not count), nullptr when none is: what a click just now was on.
    HTREEITEM ItemUnderCursor() const;
};

// CXTPControlPlaceholderList: the base of the program's own list controls of the command
// bars (new file of a type, change type, language, favorites, recent files, code templates
// and external tools). The control itself is a placeholder: outside customise mode it is
// hidden and, each time its bar is laid out for display, the items it stands for are
// inserted right after it as temporary controls (never saved with the bar) that keep their
// own state (manual update) unless the list lets the frame update them; in customise mode
// only the placeholder shows, and it may be dropped onto menus only, never onto a toolbar.
//
// A rebuild that would give the items the bar already holds changes nothing, so the bar is
// not laid out again for it. Reference counted like every control; user-interface thread
// only; nothing throws.
#pragma once

#include "kit/ControlButton.h"

#include <vector>

class CXTPControlPlaceholderList : public CXTPControlButton
{
    DECLARE_DYNAMIC(CXTPControlPlaceholderList)
public:
    void OnCalcDynamicSize(DWORD dwMode) override;
    BOOL IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect) override;

protected:
    // The command id of the items this list inserts (an item made with an id of its own
    // keeps it).
    virtual UINT GetItemId() const = 0;
    // Whether a control after the placeholder is one of its items: by default one with the
    // items' id.
    virtual BOOL IsItemId(UINT nId) const { return nId != 0 && nId == GetItemId(); }
    // Items keep the state MakeItems gave them; FALSE lets the frame's update handlers of
    // their commands enable them.
    virtual BOOL ItemsKeepTheirState() const { return TRUE; }
    // The items as they are now, each a new control (one reference) with its id, caption,
    // icon and group set; the rebuild takes them over.
    virtual std::vector<CXTPControl*> MakeItems() = 0;
};

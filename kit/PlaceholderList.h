// CXTPControlPlaceholderList: the base of the program's own list controls of the command
// bars (new file of a type, change type, language, favorites, recent files and code
// templates; the stand-in of the tools list).
// The control itself is a placeholder: outside
// customise mode it is hidden and, each time its bar is laid out for display, the items it
// stands for are inserted right after it as temporary controls (never saved with the bar)
// that keep their own state (manual update); in customise mode only the placeholder shows,
// and it may be dropped onto menus only, never onto a toolbar.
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
    // The command id of the items this list inserts.
    virtual UINT GetItemId() const = 0;
    // The items as they are now, each a new control (one reference) with its id, caption,
    // icon and group set; the rebuild takes them over.
    virtual std::vector<CXTPControl*> MakeItems() = 0;
};

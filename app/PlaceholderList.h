// CXTPControlPlaceholderList: the base of the program's own list controls of the command
// bars (new file of a type, change type, language, favorites and recent files; the
// stand-ins of the tools and code templates lists).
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

// The lists of the subsystems still to come. Each shows its placeholder in customise mode
// and inserts no item until its subsystem provides the items.
class CXTPControlEmptyList : public CXTPControlPlaceholderList
{
    DECLARE_DYNAMIC(CXTPControlEmptyList)
protected:
    UINT GetItemId() const override { return 0; }
    std::vector<CXTPControl*> MakeItems() override { return {}; }
};

// The external tools (34000).
class CXTPControlToolList : public CXTPControlEmptyList
{
    DECLARE_DYNCREATE(CXTPControlToolList)
public:
    // Marks every tools list for rebuilding and rebuilds the visible ones.
    static void InvalidateAll(BOOL bRebuild);
};

// The code templates (34200); told whether it sits on a toolbar.
class CXTPControlTemplateList : public CXTPControlEmptyList
{
    DECLARE_DYNCREATE(CXTPControlTemplateList)
public:
    static void InvalidateAll(BOOL bRebuild);
    BOOL m_bToolBar = FALSE;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
};

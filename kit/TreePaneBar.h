// Command-bar controls made from the items of a tree pane (the favorites, the recent files,
// the code templates), and the toolbar that shows them. A right click on such a control
// shows the tree's own context menu for its item, on a toolbar and in a menu alike.
//   ITreePaneItemControl     what a generated control answers: the tree item it stands for,
//                            found again in the tree (a control names its item by path,
//                            never by handle), and how the tree's menu is shown for it;
//   CXTPControlTreePaneItem  a generated button of that kind, which cannot be placed anywhere
//                            while customising;
//   CXTPControlTreePanePopup a generated popup of that kind (a folder of the tree);
//   CXTPTreePaneToolBar      a toolbar whose right click on such a control shows that menu
//                            instead of the bar's own (anywhere else, the bar's own menu).
// User-interface thread only; nothing throws.
#pragma once

#include "kit/ControlButton.h"
#include "kit/ToolBar.h"

#include <commctrl.h>

class ITreePaneItemControl
{
public:
    // The item the control stands for in the tree now, the one the tree's menu is about;
    // nullptr when it or the tree is gone, or the control stands for no such item.
    virtual HTREEITEM FindMenuItem() const = 0;
    // Shows the tree's context menu for item (as FindMenuItem gave it).
    virtual void ShowTreeMenu(HTREEITEM item) const = 0;

protected:
    ~ITreePaneItemControl() = default;
};

// The right click on control in a menu: the tree's menu for its item, when that is there.
// TRUE: the bar's own menu stays closed.
BOOL ShowTreePaneItemMenu(const ITreePaneItemControl& control);

class CXTPControlTreePaneItem : public CXTPControlButton, public ITreePaneItemControl
{
    DECLARE_DYNAMIC(CXTPControlTreePaneItem)
public:
    BOOL OnRButtonUp(CPoint point) override;
    BOOL IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect) override;
};

class CXTPControlTreePanePopup : public CXTPControlPopup, public ITreePaneItemControl
{
    DECLARE_DYNAMIC(CXTPControlTreePanePopup)
public:
    BOOL OnRButtonUp(CPoint point) override;
};

class CXTPTreePaneToolBar : public CXTPToolBar
{
    DECLARE_DYNAMIC(CXTPTreePaneToolBar)
protected:
    void OnRButtonDown(UINT nFlags, CPoint point) override;
};

// The kit's button controls.
//   CXTPControlButton  a command: a toolbar button or a menu item.
//   CXTPControlPopup   a control with a bar of its own: a submenu (xtpControlPopup), a
//                      button that opens its bar (xtpControlButtonPopup) or a split button
//                      whose arrow opens it (xtpControlSplitButtonPopup).
// A popup holds one reference to its bar; bars are shared by copies unless copied
// recursively. User-interface thread only.
#pragma once

#include "kit/Control.h"

class CMenu;

class CXTPControlButton : public CXTPControl
{
    DECLARE_DYNCREATE(CXTPControlButton)
public:
    CXTPControlButton() = default;
};

class CXTPControlPopup : public CXTPControlButton
{
    DECLARE_DYNCREATE(CXTPControlPopup)
public:
    CXTPControlPopup();
    ~CXTPControlPopup() override;

    CXTPCommandBar* GetCommandBar() const override { return m_pCommandBar; }
    // Takes a reference to pBar (the caller keeps its own).
    void SetCommandBar(CXTPCommandBar* pBar);
    // A new popup bar filled from the menu.
    BOOL SetCommandBar(CMenu* pMenu);

    // The click of a popup opens its bar below the control (a split button's click runs
    // its command; its arrow opens the bar).
    virtual void OnClick();
    // Opens the bar as a drop-down of the control; TRUE when it was shown.
    BOOL ShowPopup();

    void OnExecute() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    BOOL Localize() override;

protected:
    CXTPCommandBar* m_pCommandBar = nullptr;
};

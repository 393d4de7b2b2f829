// The controls of the bar area's context menu: each acts on the bars itself instead of
// sending a command. They are made for one showing of the menu and never saved.
// User-interface thread only.
#pragma once

#include "kit/ControlButton.h"

class CXTPToolBar;

// Shows or hides a toolbar (ticked while it shows).
class CXTPControlToolBarToggle : public CXTPControlButton
{
public:
    explicit CXTPControlToolBarToggle(CXTPToolBar* pBar);
    void OnExecute() override;

private:
    CXTPToolBar* m_pBar;
};

// Shows or hides one button of a toolbar for the user (xtpHideCustomize; ticked while it
// shows).
class CXTPControlButtonToggle : public CXTPControlButton
{
public:
    explicit CXTPControlButtonToggle(CXTPControl* pControl);
    void OnExecute() override;

private:
    UINT m_nTargetSerial;
};

// Gives a toolbar its original buttons back.
class CXTPControlResetToolBar : public CXTPControlButton
{
public:
    explicit CXTPControlResetToolBar(CXTPToolBar* pBar);
    void OnExecute() override;

private:
    CXTPToolBar* m_pBar;
};

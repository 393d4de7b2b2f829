// Kinds, flags and styles of the command bars and their controls, and the control-bar
// styles of the framework's bar windows. Values are the kit's own and are stored in the
// command-bar state file, so they never change.
#pragma once

#include "framework/base/AfxBase.h"

// What a control is.
enum XTPControlType
{
    xtpControlError = 0,
    xtpControlButton = 1,             // a command
    xtpControlPopup = 2,              // a caption that opens its command bar (a submenu)
    xtpControlButtonPopup = 3,        // a button that opens its command bar
    xtpControlSplitButtonPopup = 4,   // a button with a drop-down arrow that opens its bar
    xtpControlComboBox = 5,           // a combo box (editable or a list)
    xtpControlLabel = 6,              // a caption that does nothing
};

// What a button shows.
enum XTPButtonStyle
{
    xtpButtonAutomatic = 0,           // the icon on toolbars when it has one, else the caption
    xtpButtonCaption = 1,
    xtpButtonIcon = 2,
    xtpButtonIconAndCaption = 3,
};

// Control flags (CXTPControl::SetFlags).
enum XTPControlFlags
{
    xtpFlagRightAlign = 0x01,
    xtpFlagSkipFocus = 0x02,
    xtpFlagLeftPopup = 0x04,
    xtpFlagManualUpdate = 0x08,       // command updating leaves the control's state alone
    xtpFlagNoMovable = 0x10,          // the user cannot move it while customising
    xtpFlagUserCaption = 0x20,        // the user named it: a language leaves its caption alone
};

// Why a control is hidden (CXTPControl::SetHideFlags); a control shows when none is set.
enum XTPHideFlags
{
    xtpNoHide = 0x00,
    xtpHideGeneric = 0x01,            // the program hid it (placeholders hide themselves)
    xtpHideWrap = 0x02,
    xtpHideDocTemplate = 0x04,
    xtpHideScroll = 0x08,
    xtpHideCustomize = 0x10,          // the user hid it (Add or Remove Buttons); saved
    xtpHideExpand = 0x20,             // a hidden command of a short menu
};

enum XTPBarType
{
    xtpBarTypeNormal = 0,             // a toolbar
    xtpBarTypeMenuBar = 1,
    xtpBarTypePopup = 2,
};

enum XTPBarPosition
{
    xtpBarTop = 0,
    xtpBarBottom = 1,
    xtpBarLeft = 2,
    xtpBarRight = 3,
    xtpBarFloating = 4,
    xtpBarPopup = 5,
    xtpBarNone = 6,
};

// Bar flags (CXTPCommandBar::SetFlags).
enum XTPToolBarFlags
{
    xtpFlagAlignTop = 0x01,
    xtpFlagAlignBottom = 0x02,
    xtpFlagAlignLeft = 0x04,
    xtpFlagAlignRight = 0x08,
    xtpFlagFloating = 0x10,
    xtpFlagHideWrap = 0x20,
    xtpFlagStretched = 0x40,
    xtpFlagHideMinimizeBox = 0x100,   // menu bar: a maximised MDI child shows no Minimize button
    xtpFlagHideMaximizeBox = 0x200,   // menu bar: ... and no Restore button (Close stays)
};

// Looks of the bars. One look is drawn; the theme is kept for the program to read.
enum XTPPaintTheme
{
    xtpThemeOffice2000 = 0,
    xtpThemeOfficeXP = 1,             // the default
    xtpThemeOffice2003 = 2,
    xtpThemeNativeWinXP = 3,
    xtpThemeWhidbey = 4,
};

// Control-bar styles of bar windows (the low word of their Create style).
#ifndef CBRS_ALIGN_LEFT
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#endif

// The drop effect a control allows while the user drags it in customise mode.
typedef DWORD DROPEFFECT;
#ifndef DROPEFFECT_NONE
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#endif

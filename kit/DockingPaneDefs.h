// Kinds, sides, states, themes and notification codes of the docking panes.
#pragma once

#include "framework/base/AfxBase.h"

// A side of the frame or of a neighbour.
enum XTPDockingPaneDirection
{
    xtpPaneDockLeft = 0,
    xtpPaneDockRight = 1,
    xtpPaneDockTop = 2,
    xtpPaneDockBottom = 3,
};

enum XTPDockingPaneType
{
    xtpPaneTypeDockingPane = 0,      // one pane (a window with a title)
    xtpPaneTypeTabbedContainer = 1,  // a group of panes shown as tabs
    xtpPaneTypeSplitterContainer = 2, // containers side by side or one above the other
    xtpPaneTypeClientPane = 3,       // where the documents go
};

// Where a group is.
enum XTPDockingPaneState
{
    xtpPaneStateDocked = 0,
    xtpPaneStateAutoHide = 1,  // collapsed to a tab at the frame's edge
    xtpPaneStateFloating = 2,  // in a window of its own
};

// Looks the program may choose (kept and read back; one look is drawn).
enum XTPDockingPanePaintTheme
{
    xtpPaneThemeDefault = 0,
    xtpPaneThemeOffice = 1,
    xtpPaneThemeGrippered = 2,
    xtpPaneThemeVisio = 3,
    xtpPaneThemeOffice2002Visio = 4,
    xtpPaneThemeOffice2003 = 5,
    xtpPaneThemeNativeWinXP = 6,
    xtpPaneThemeWhidbey = 7,
    xtpPaneThemeShortcutBar2003 = 8,
    xtpPaneThemeExplorer = 9,
};

// WM_PANE_NOTIFY codes (wParam; lParam: the CXTPDockingPane*).
const int XTP_DPN_SHOWWINDOW = 1; // the pane is about to show and has no window: attach one
const int XTP_DPN_RCLICK = 2;     // a right click on the pane's caption or tab
const int XTP_DPN_CLOSEPANE = 3;  // the pane is about to close: non-zero keeps it open

// Posted to the frame when the panes changed; the frame lays itself out once for all.
const UINT WM_XTP_DOCKING_LAYOUT = WM_APP + 0x3A2;

// The private window messages of the toolkit and the records they carry. The frame, the
// panes and the program's own controls use these definitions; nothing else may number them.
//
//   WM_CREATE_BAR_CONTROL (1327)  the command bars ask their site for a control of its own
//                                 (lParam: XTP_COMMANDBARS_CREATECONTROL*; answer TRUE when
//                                 the record was filled, else 0)
//   WM_CREATE_COMMAND_BAR (1328)  the command bars ask before they make a bar
//                                 (lParam: XTP_COMMANDBARS_CREATEBAR*; 0 = the default bar)
//   WM_TAB_GET_ICON ... WM_TAB_GET_TOOLTIP (1155-1159) the MDI tab client asks a child frame
//   WM_PANE_NOTIFY (35302)        the docking panes tell their site
//   WM_CLOSE_PANE (32869)         a pane's window asks the site to close its pane (posted;
//                                 wParam: the pane id)
//   WM_TRAY_NOTIFY (0x0DD8)       the callback message of tray icons
//
// Execute notifications: when a control is chosen the command bars first send its site a
// WM_NOTIFY with code CBN_XTP_EXECUTE (100) and an NMXTPCONTROL; the frame routes it like a
// command (active view, document, frame, application). A handler that sets *pResult to a
// non-zero value has carried the control out; otherwise the control's id follows as
// WM_COMMAND.
#pragma once

#include "framework/base/CmdTarget.h"
#include "kit/CommandBarsDefs.h"

class CXTPControl;
class CXTPCommandBar;
class CXTPCommandBars;

const UINT WM_CREATE_BAR_CONTROL = 1327;
const UINT WM_CREATE_COMMAND_BAR = 1328;

const UINT WM_TAB_GET_ICON = 1155;
const UINT WM_TAB_CLICK = 1156;
const UINT WM_TAB_GET_TEXT = 1157;
const UINT WM_TAB_GET_TOOLTIP = 1159;

const UINT WM_PANE_NOTIFY = 35302;
const UINT WM_CLOSE_PANE = 32869;
const UINT WM_TRAY_NOTIFY = 0x0DD8;

// Notification codes of controls (WM_NOTIFY, hdr.idFrom = the control's id).
const UINT CBN_XTP_EXECUTE = 100;   // the control was chosen
const UINT CBN_XTP_SELCHANGE = 101; // a combo box's selection moved

struct XTP_COMMANDBARS_CREATECONTROL
{
    UINT nID = 0;                        // in: the command of the control to make
    CXTPControl* pControl = nullptr;     // out: the control to use (the kit takes it over)
    BOOL bToolBar = FALSE;               // in: made for a toolbar (FALSE in menus)
    CXTPCommandBar* pCommandBar = nullptr; // in: the bar that will hold it
    XTPControlType controlType = xtpControlButton; // in/out: 4 = split button with a drop-down
    int nIndex = 0;                      // in: its position in the bar
    LPCWSTR strCaption = nullptr;        // in: the caption the resource gives it
};

struct XTP_COMMANDBARS_CREATEBAR
{
    CXTPCommandBar* pCommandBar = nullptr; // out: the bar to use (the kit takes it over)
    BOOL bPopup = FALSE;                 // in: a popup bar (a menu) rather than a toolbar
    BOOL bCustomBar = FALSE;             // in: a bar the user made
    UINT nID = 0;                        // in: the bar's id (toolbars) or 0
    LPCWSTR lpcstrCaption = nullptr;     // in: its title
    CXTPCommandBars* pCommandBars = nullptr;
};

// The record of CBN_XTP_EXECUTE and CBN_XTP_SELCHANGE.
struct NMXTPCONTROL
{
    NMHDR hdr;
    CXTPControl* pControl;
};

// Message-map entries for the execute and selection notifications of a control id.
#define ON_XTP_EXECUTE(id, fn) ON_NOTIFY(CBN_XTP_EXECUTE, id, fn)
#define ON_XTP_SELCHANGE(id, fn) ON_NOTIFY(CBN_XTP_SELCHANGE, id, fn)

// Resource ids of the toolkit's MDI tabs, docking panes, window placement, window list and
// colour pickers (9000 to 9699; the command bars keep 35000 to 35199).
#pragma once

// Settings names of the window placement (texts of the kit's string table)
#define XTP_IDS_REG_SETTINGS 9021       // "Settings"
#define XTP_IDS_REG_WINDOWPOS 9022      // "Window Position"

// Tab groups of the MDI tab client (commands, offered by the tab client itself)
#define XTP_ID_WORKSPACE_MOVEPREVIOUS 9420
#define XTP_ID_WORKSPACE_MOVENEXT 9421
#define XTP_ID_WORKSPACE_NEWHORIZONTAL 9422
#define XTP_ID_WORKSPACE_NEWVERTICAL 9423
#define XTP_IDR_WORKSPACE_MENU 9424     // the menu of a tab dragged out of its strip
#define XTP_ID_WORKSPACE_CANCEL 9425

// Docking panes: tooltips of the caption buttons
#define XTP_IDS_DOCKING_CLOSE 9430
#define XTP_IDS_DOCKING_AUTOHIDE 9431
#define XTP_IDS_DOCKING_DOCK 9432

// Window list
#define XTP_IDD_WINDOWLIST 9149
#define XTP_IDC_WINDOWLIST_LIST 9150
#define XTP_IDC_WINDOWLIST_CASCADE 9151
#define XTP_IDC_WINDOWLIST_MINIMIZE 9152
#define XTP_IDC_WINDOWLIST_CLOSE 9153
#define XTP_IDC_WINDOWLIST_SAVE 9154
#define XTP_IDC_WINDOWLIST_HTILE 9155
#define XTP_IDC_WINDOWLIST_VTILE 9156
#define XTP_IDC_WINDOWLIST_ACTIVATE 9157
#define XTP_IDC_WINDOWLIST_LABEL 9515

// Colours: the popup's button, the colour dialog and its pages
#define XTP_ID_MORE_COLORS 9499         // "More Colors..."
#define XTP_IDS_COLORS 9500             // the colour dialog's caption
#define XTP_IDD_COLOR_STANDARD 9501
#define XTP_IDD_COLOR_CUSTOM 9502
#define XTP_IDC_COLOR_PALETTE 9540      // standard page: where the palette goes
#define XTP_IDC_COLOR_HEX 9541
#define XTP_IDC_COLOR_SPECTRUM 9542     // custom page: hue and saturation
#define XTP_IDC_COLOR_LUMBAR 9543       // custom page: luminance
#define XTP_IDC_COLOR_RED 9544
#define XTP_IDC_COLOR_GREEN 9545
#define XTP_IDC_COLOR_BLUE 9546
#define XTP_IDC_COLOR_HUE 9547
#define XTP_IDC_COLOR_SAT 9548
#define XTP_IDC_COLOR_LUM 9549
#define XTP_IDC_COLOR_SPIN_FIRST 9550   // one spin button after each of the six boxes
#define XTP_IDC_COLOR_PREVIEW 9560      // new colour over the current one (both pages)
#define XTP_IDS_COLOR_NEW 9561
#define XTP_IDS_COLOR_CURRENT 9562
#define XTP_IDS_COLOR_NAME_FIRST 9600   // the names of the 40 palette colours

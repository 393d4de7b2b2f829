// Resource ids of the program's own command-bar controls and the frame's commands over many
// documents: the items of the New File, Change Type and Language lists, their prompts, the
// drop-down menus of the split buttons (menus 10 to 13, res/CommandControls.rc) and the home
// page's address.
#pragma once

// --- items the list placeholders insert
#define ID_NEW_FILE_ITEM 6401
#define ID_CHANGE_TYPE_ITEM 34501
#define ID_LANGUAGE_ITEM 33349

// --- strings
#define IDS_HOME_PAGE 5158
#define IDS_OTHER_FILE_TYPE 5223
#define IDS_ENTER_FILE_TYPE 5224

// --- the drop-down menus of the split buttons have the ids of their buttons: 10 and 11 (set
// and go to a numbered bookmark), 12 (New) and 13 (Open).
#define IDR_MENU_SET_BOOKMARK 10
#define IDR_MENU_GO_BOOKMARK 11
#define IDR_MENU_NEW_SPLIT 12
#define IDR_MENU_OPEN_SPLIT 13

// The message the balloon of a tray icon sends its frame when a link in it is clicked
// (wParam: the link's name, lParam: 0 from the balloon).
#define WM_BALLOON_LINK 0x8100

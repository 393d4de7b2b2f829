// Resource ids of the program's text view: its context menu, the encoding and line-end menus
// of the status bar, the pictures of the suggestion list and its message.
#pragma once

#define IDR_TEXT_VIEW_CONTEXT 135   // menu: 0 the text view's context menu, 1 tray, 2 document tab
#define IDR_STATUS_FORMAT_MENUS 270 // menu: 0 encodings, 1 line ends (status-bar clicks)
#define IDB_SUGGESTIONS 280         // bitmap: 0 keyword, 1 code template
#define IDS_CANNOT_FIND_STRING 5135

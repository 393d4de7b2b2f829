// Resource ids of the framework itself. The program's own ids live in res/resource.h.
#pragma once

// Control ids of frame parts
#define AFX_IDW_TOOLBAR 0xE800      // a frame's (first) toolbar
#define AFX_IDW_STATUS_BAR 0xE801   // the frame's status bar, which shows WM_SETMESSAGESTRING texts
#define AFX_IDW_DOCKBAR_TOP 0xE81B  // the area at the top of a frame that holds its toolbars
#define AFX_IDW_PANE_FIRST 0xE900   // the first view of a frame (a splitter's panes follow: + 16 * row + column)
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDM_FIRST_MDICHILD 0xFF00 // the window menu's list of MDI children

// Standard commands
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_DIRECT 0xE108   // print at once, without the print dialog
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_SEND_MAIL 0xE10C      // send the document as an e-mail attachment
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_EDIT_REDO 0xE12C
#define ID_WINDOW_NEW 0xE130
#define ID_WINDOW_ARRANGE 0xE131
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141

// Status-bar indicators (their strings give the panes' widths and texts)
#define ID_SEPARATOR 0
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704

// Application strings
#define AFX_IDS_APP_TITLE 57344     // "Quilvern"
#define AFX_IDS_IDLEMESSAGE 57345   // "Ready"
#define AFX_IDS_OPENFILE 61440      // "Open"
#define AFX_IDS_SAVEFILE 61441      // "Save As"
#define AFX_IDS_ALLFILTER 61443     // "All Files (*.*)"

// Prompts
#define AFX_IDP_FAILED_TO_START_PRINT 61702
#define AFX_IDP_COMMAND_FAILURE 61705
#define AFX_IDP_FAILED_MEMORY_ALLOC 61706
#define AFX_IDP_PARSE_INT 61712
#define AFX_IDP_PARSE_REAL 61713
#define AFX_IDP_PARSE_INT_RANGE 61714
#define AFX_IDP_PARSE_REAL_RANGE 61715
#define AFX_IDP_PARSE_STRING_SIZE 61716
#define AFX_IDP_PARSE_BYTE 61718
#define AFX_IDP_PARSE_UINT 61719

// File exception texts (%1 is the file name)
#define AFX_IDP_FILE_NONE 61760
#define AFX_IDP_FILE_GENERIC 61761
#define AFX_IDP_FILE_NOT_FOUND 61762
#define AFX_IDP_FILE_BAD_PATH 61763
#define AFX_IDP_FILE_TOO_MANY_OPEN 61764
#define AFX_IDP_FILE_ACCESS_DENIED 61765
#define AFX_IDP_FILE_INVALID_FILE 61766
#define AFX_IDP_FILE_REMOVE_CURRENT 61767
#define AFX_IDP_FILE_DIR_FULL 61768
#define AFX_IDP_FILE_BAD_SEEK 61769
#define AFX_IDP_FILE_HARD_IO 61770
#define AFX_IDP_FILE_SHARING 61771
#define AFX_IDP_FILE_LOCKING 61772
#define AFX_IDP_FILE_DISKFULL 61773
#define AFX_IDP_FILE_EOF 61774
#define AFX_IDP_INVALID_ARG 61775
#define AFX_IDP_NO_ERROR_AVAILABLE 61776
#define AFX_IDS_UNNAMED_FILE 61777

// Documents
#define AFX_IDS_UNTITLED 57363          // "Untitled"
#define AFX_IDP_ASK_TO_SAVE 61728       // "Save changes to %1?"
#define AFX_IDP_FAILED_TO_OPEN_DOC 61729
#define AFX_IDP_FAILED_TO_SAVE_DOC 61730
#define AFX_IDP_FAILED_TO_CREATE_DOC 61731
#define AFX_IDS_SAVEFILECOPY 61442      // "Save Copy As"

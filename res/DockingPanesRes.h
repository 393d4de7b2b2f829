// Resource ids of the main frame's docking panes. The pane ids themselves (ID_PANE_*, also
// their View commands and the string ids of their titles) are in MainFrameRes.h.
#pragma once

// The panes' 16-pixel pictures, magenta transparent, in the order of their picture indexes.
#define IDB_DOCKING_PANES 152

// Commands of the panes' own toolbars, carried out by the pane windows themselves.
#define ID_FAVORITES_ADD_FILE_HERE 33523
#define ID_PANE_ITEM_OPEN 33524
#define ID_PANE_ITEM_OPEN_HEX 33526
#define ID_PANE_ITEM_NEW_FOLDER 32921
#define ID_PANE_ITEM_DELETE 33531
#define ID_PANE_ITEM_RENAME 32865
#define ID_PROJECT_SAVE 33532
#define ID_PROJECT_CLOSE 33533
#define ID_TEMPLATES_NEW_FILE 33337
#define ID_TEMPLATES_IMPORT_FILES 33335
#define ID_TEMPLATES_NEW_TEMPLATE 32877
#define ID_RESULTS_SHOW 33033
#define ID_RESULTS_PREVIOUS 33489
#define ID_RESULTS_NEXT 33487
#define ID_RESULTS_INCLUDE_LINES 33597
#define ID_RESULTS_MARK_BLOCKS 33600
#define ID_RESULTS_MARK_LINES 33601
#define ID_PROCESS_TERMINATE 33206
#define ID_OUTPUT_NEW_DOCUMENT 33602
#define ID_CONSOLE_CHANGE_FOLDER 33183
#define ID_CONSOLE_COMPLETE_PATH 33494
#define ID_CONSOLE_HISTORY 33496

// Never shown as a bar: lends the commands of the panes' toolbars their pictures.
#define IDR_PANE_TOOLBAR_PICTURES 291

// Resource ids of the input/output and console panes (res/Console.rc). The pane commands
// they share with the panes' toolbars are in DockingPanesRes.h.
#pragma once

#define IDR_OUTPUT_ACCELERATORS 138
#define IDR_OUTPUT_MENU 184
#define IDB_CONSOLE_NAMES 277
#define IDS_OUTPUT_TERMINATED 5267
#define IDS_CONSOLE_NOT_RESTARTED 5268
#define IDS_OUTPUT_NOT_STORED 5269
// External tools.
#define IDS_TOOL_PANE_BUSY 5114
#define IDS_TOOL_ENTER_PARAMETERS 5147
#define IDS_TOOL_EXAMPLE 5234
#define IDS_TOOL_VALUE_REFUSED 5116

#define ID_OUTPUT_OVERWRITE 33506
#define ID_OUTPUT_TEXT_FONT 33038
#define ID_OUTPUT_BACKGROUND_COLOR 33037
#define ID_OUTPUT_INSERT_FOLDER 33180
#define ID_OUTPUT_INSERT_PATHS 33181
#define ID_OUTPUT_INSERT_NAMES 33185
#define ID_OUTPUT_IGNORED 33203
// Sent by a pane to itself when a child whose output was captured ended.
#define ID_OUTPUT_CAPTURE_TO_DOCUMENT 12

// Resource ids of the test shell's documents tabs, panes, tray icon, colours and window list
// (31300 to 31499, beside the command bars' 31100 to 31299).
#pragma once

#define IDR_KS_DOCSTATES 31300   // the documents' state pictures (text, modified, read-only)
#define IDR_KS_PANEICONS 31301   // the panes' pictures, in pane id order
#define IDR_KS_DOCKING_BAR 31303 // toolbar: colours, window list (its third picture: the tray icon)

// Panes (each also the command that shows it, and its "title\nshort title")
#define ID_KS_PANE_FILES 31310
#define ID_KS_PANE_CLASSES 31311
#define ID_KS_PANE_OUTPUT 31312      // framed with a toolbar of its own
#define ID_KS_PANE_RESULTS 31313
#define ID_KS_PANE_PROPERTIES 31314
#define ID_KS_PANE_FIND 31315
#define ID_KS_PANE_FIRST ID_KS_PANE_FILES
#define ID_KS_PANE_LAST ID_KS_PANE_FIND

// Commands
#define ID_KS_COLOR 31320            // the colour drop-down
#define ID_KS_COLOR_SELECTOR 31321   // its palette
#define ID_KS_WINDOW_LIST 31322
#define ID_KS_TRAY_SHOW 31323        // the tray icon's default command
#define ID_KS_OUTPUT_CLEAR 31324     // the Output pane's own toolbar
#define ID_KS_OUTPUT_COPY 31325
#define ID_KS_DUMP_PANES 31326       // writes every pane's state to the log (end-to-end test)
#define ID_KS_AUTOHIDE_ALL 31327
#define IDS_KS_DOCKING_BAR 31330

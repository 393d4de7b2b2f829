// Resource ids of the document windows (res/ChildFrame.rc).
#pragma once

// Nine 16-pixel document-state pictures, magenta transparent (drawn by MakeStatePictures.py).
#define IDB_DOC_STATE_ICONS 153

// Tips of the status bar's line-end and encoding panes while a text document is active.
#define IDS_TIP_LINE_ENDS 33056
#define IDS_TIP_ENCODING 5291

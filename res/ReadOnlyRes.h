// Resource ids of a read-only document's marks (res/EditView.rc): the mark of its caption and
// tab, its status pane, and why a typed key changed nothing.
#pragma once

#define IDS_CAPTION_READ_ONLY 5460   // "%s (read-only)"
#define IDS_INDICATOR_READ_ONLY 5461 // "READ", in the overwrite pane
#define IDS_EDIT_READ_ONLY 5462
#define IDS_EDIT_READ_ONLY_WEB 5463

// Resource ids of the multiple-clipboards and ASCII-table panes (res/ClipboardsPane.rc).
#pragma once

// The records' picture, 16 pixels, magenta transparent: a clipboard.
#define IDB_CLIPBOARDS 158
// The clipboards' context menu (popup 0).
#define IDR_CLIPBOARDS_MENU 181

// The clipboards' caption, followed by the record's number ("Clipboard 3"). The print
// dialog's page list holds 5317, so the caption has an id of its own.
#define IDS_CLIPBOARD_CAPTION 5994
// The ASCII table's column headings.
#define IDS_ASCII_CHAR 5160
#define IDS_ASCII_DEC 5161
#define IDS_ASCII_HEX 5162

// Commands of the clipboards' menu.
#define ID_CLIPBOARD_PASTE 32859
#define ID_CLIPBOARD_DELETE 32860
#define ID_CLIPBOARD_PASTE_AND_DELETE 32861
#define ID_CLIPBOARD_SELECT 33244

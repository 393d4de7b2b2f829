// Resource ids of the test shell of the toolkit (31100 to 31299, apart from the program's).
#pragma once

// Frame, document template, toolbars and their pictures
#define IDR_KITSHELL_MAIN 31100
#define IDR_KITSHELL_TEXT 31101
#define IDR_KITSHELL_STANDARD 31110
#define IDR_KITSHELL_SEARCH 31111
#define IDR_KITSHELL_FORMAT 31112
#define IDR_KITSHELL_EXTRAS 31113
#define IDR_KITSHELL_MENUICONS 31114 // a toolbar never shown: it only lends its pictures

// Commands
#define ID_KS_NEW_SPLIT 31201        // split button; its drop-down is menu 31201
#define ID_KS_BOOKMARKS 31202        // button that drops menu 31202 down
#define ID_KS_CUT 31203
#define ID_KS_COPY 31204
#define ID_KS_PASTE 31205
#define ID_KS_UNDO 31206
#define ID_KS_GO_TOP 31207
#define ID_KS_INSERT_MODE 31208
#define ID_KS_STATUSBAR 31209
#define ID_KS_BOOKMARK_FIRST 31210   // Bookmark 0 to 3
#define ID_KS_BOOKMARK_LAST 31213
#define ID_KS_FIND_COMBO 31220
#define ID_KS_FIND_NEXT 31221
#define ID_KS_BOLD 31230
#define ID_KS_ITALIC 31231
#define ID_KS_WRAP 31232
#define ID_KS_ZOOM 31233
#define ID_KS_EXTRA1 31240
#define ID_KS_EXTRA2 31241
#define ID_KS_DOCLIST 31250          // placeholder: the open documents
#define ID_KS_DOCLIST_ITEM 31251
#define ID_KS_INDICATOR_POS 31260

// Titles of the bars (their ids)
#define IDS_KS_STANDARD_BAR 31280
#define IDS_KS_SEARCH_BAR 31281
#define IDS_KS_FORMAT_BAR 31282
#define IDS_KS_EXTRAS_BAR 31283
#define IDS_KS_MENU_BAR 31284

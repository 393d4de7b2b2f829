// Resource ids of the favorites and recent-files trees (res/FavoritesPane.rc).
#pragma once

// The trees' pictures, 16 pixels, magenta transparent: closed folder, open folder, root
// (and, for the favorites, the start folder).
#define IDB_FAVORITES_TREE 155
#define IDB_RECENT_FILES_TREE 156
// The trees' context menu: popup 0 for the root and folders, popup 1 for files.
#define IDR_FAVORITES_MENU 185
// The pictures of the trees' own commands (a toolbar strip: data and bitmap).
#define IDR_FAVORITES_COMMAND_PICTURES 292

#define IDS_FOLDER_EXISTS 5032
#define IDS_QUICK_VIEW_TITLE 5035
#define IDS_FAVORITES_ROOT 5057
#define IDS_RECENT_FILES_ROOT 5058
#define IDS_NEW_FOLDER_NAME 5149
#define IDS_DELETE_FOLDER_QUESTION 5150
#define IDS_BINARY_FILES_CAPTION 5263
// Registry key names below the settings key; never translated.
#define IDS_FAVORITES_KEY 5264
#define IDS_RECENT_FILES_KEY 5265
#define IDS_BINARY_FILES_KEY 5266
#define IDS_ENTER_NEW_NAME 5284
#define IDS_ENTER_FOLDER_NAME 5285
// Refusals of names that would break the registry mirror or move a file elsewhere.
#define IDS_FOLDER_NAME_INVALID 5976
#define IDS_FILE_NAME_INVALID 5977
#define IDS_FILE_EXISTS 5978
#define IDS_FAVORITE_NOT_STORED 5986
// The captions of the two commands the favorites menus show before a folder's favorites, with
// their access keys (their status texts and tooltips are the commands' own strings).
#define IDS_FAVORITES_ADD_FILE_HERE_ITEM 5979
#define IDS_FAVORITES_OPEN_ALL_ITEM 5980

// Commands of the trees (the pane toolbar's are in DockingPanesRes.h).
#define ID_FAVORITES_ADD_FILES 33034
#define ID_FAVORITES_OPEN_ALL 33106
#define ID_FAVORITES_START_FOLDER 33383
#define ID_PANE_ITEM_DELETE_FROM_DISC 32928
// Every item the favorites and recent-files lists generate.
#define ID_FAVORITES_ITEM 34101

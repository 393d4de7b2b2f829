// Resource ids of the Find and Replace in Files pane (res/FindInFiles.rc). The find, replace,
// expression-menu and option boxes keep the numbers of the Find and Replace pane's.
#pragma once

#define IDR_FIF_FOLDER_MENU 186
#define IDD_FIF_DIALOG 216
#define IDD_FIF_OPTIONS 227
#define IDD_FIF_PROGRESS 244

// Find-in-files dialog.
#define IDC_FIF_FIND 1000
#define IDC_FIF_REPLACE 1017
#define IDC_FIF_FOLDER 1027
#define IDC_FIF_FILE_TYPES 1037
#define IDC_FIF_FOLDER_MENU 1194
#define IDC_FIF_FILE_TYPES_LABEL 1198
#define IDC_FIF_FOLDER_LABEL 1338

// Options dialog.
#define IDC_FIF_RECURSIVE 1105
#define IDC_FIF_BACKUP 1107

// Progress pane.
#define IDC_FIF_ACTION_TEXT 1302
#define IDC_FIF_FILE_TEXT 1303
#define IDC_FIF_PROGRESS 1304
#define IDC_FIF_CANCEL 1305

// The folder menu's commands.
#define ID_FIF_BROWSE_FOLDER 32907
#define ID_FIF_BROWSER_FOLDER 32908
#define ID_FIF_DOCUMENT_FOLDER 32909

// Strings.
#define IDS_FIF_NOT_FOUND 5122
#define IDS_FIF_FINDING 5123
#define IDS_FIF_SELECT_FOLDER 5146
#define IDS_FIF_BACKUP_FAILED 5380
#define IDS_FIF_UNDECODABLE 5381
#define IDS_FIF_RUNAWAY 5382
#define IDS_FIF_OPEN_UNCHANGED 5383

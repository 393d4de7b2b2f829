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
// A file or folder a run left as it is: its note row, the reasons, the group caption's
// remark and the message at the end of a replace.
#define IDS_FIF_NOTE_NOT_SEARCHED 5930
#define IDS_FIF_NOTE_NOT_CHANGED 5931
#define IDS_FIF_REASON_READ_ONLY 5932
#define IDS_FIF_REASON_BACKUP 5933
#define IDS_FIF_REASON_UNDECODABLE 5934
#define IDS_FIF_REASON_RUNAWAY 5935
#define IDS_FIF_REASON_OPEN_UNCHANGEABLE 5936
#define IDS_FIF_REASON_CANNOT_READ 5937
#define IDS_FIF_REASON_CANNOT_WRITE 5938
#define IDS_FIF_REASON_TOO_LARGE 5939
#define IDS_FIF_CANCELLED_FIND 5940
#define IDS_FIF_CANCELLED_REPLACE 5941
#define IDS_FIF_GROUP_ONE_NOT_SEARCHED 5942
#define IDS_FIF_GROUP_NOT_SEARCHED 5943
#define IDS_FIF_GROUP_ONE_NOT_CHANGED 5944
#define IDS_FIF_GROUP_NOT_CHANGED 5945
#define IDS_FIF_GROUP_CANCELLED 5946
#define IDS_FIF_UNCHANGED_MESSAGE 5947
#define IDS_FIF_REASON_CANNOT_OPEN 5948
#define IDS_FIF_REASON_NOT_A_FILE 5949

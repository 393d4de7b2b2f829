// Resource ids of the update check: dialog 238, its pictures and the announcement's texts
// (res/Update.rc).
#pragma once

#define IDD_UPDATE 238
#define IDB_UPDATE_PICTURE 137
#define IDR_UPDATE_ANIMATION 140
#define IDB_BALLOON_CLOSE 249
#define IDB_UPDATE_SMALL 250
#define IDC_UPDATE_WHATS_NEW 1153
#define IDC_UPDATE_UPDATE 1155
#define IDC_UPDATE_PROGRESS 1212
#define IDC_UPDATE_STATUS 1213
#define IDC_UPDATE_ANIMATION 1214
#define IDC_UPDATE_PROGRESS_TEXT 1215

#define IDS_UPDATE_TRAY_TIP 252
#define IDS_UPDATE_CONNECT_FAILED 5023
#define IDS_UPDATE_NEWER 5024
#define IDS_UPDATE_NOT_NEWER 5025
#define IDS_UPDATE_DOWNLOADING 5027
#define IDS_UPDATE_DOWNLOAD_FAILED 5028
#define IDS_UPDATE_CONNECTING 5029
// The balloon's HTML (5250 is the clipboard message of the documents).
#define IDS_UPDATE_BALLOON 5251

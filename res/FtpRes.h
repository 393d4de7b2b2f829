// Resource ids of the FTP browser (res/Ftp.rc).
#pragma once

#define IDB_FTP_TREE 165   // the server tree's pictures (res/MakeFtpPictures.py)
#define IDB_FTP_SERVER 166 // the server's picture of its dialog
#define IDD_FTP_SERVER 221
// The pane's context menus: 0 the root, 1 a server, 2 a folder, 3 selected files, 4 the list.
#define IDR_FTP_MENU 178

#define IDC_FTP_ADDRESS 1051
#define IDC_FTP_PORT 1060
#define IDC_FTP_USER 1066
#define IDC_FTP_PASSWORD 1071
#define IDC_FTP_INIT_FOLDER 1076
#define IDC_FTP_NAME 1079
#define IDC_FTP_ICON 1205
#define IDC_FTP_ANONYMOUS 1206
#define IDC_FTP_PASSIVE 1207
#define IDC_FTP_PROMPT 1209
#define IDC_FTP_NAME_LABEL 1336
#define IDC_FTP_ADDRESS_LABEL 1363
#define IDC_FTP_PORT_LABEL 1364
#define IDC_FTP_USER_LABEL 1365
#define IDC_FTP_PASSWORD_LABEL 1366
#define IDC_FTP_INIT_FOLDER_LABEL 1367

#define IDS_FTP_NAME_EMPTY 5074
#define IDS_FTP_NAME_BACKSLASH 5075
#define IDS_FTP_NAME_TAKEN 5076
#define IDS_FTP_SAVE_FAILED 5077
#define IDS_FTP_OVERWRITE 5080
#define IDS_FTP_ENTER_PASSWORD 5085
#define IDS_FTP_BAD_LOCAL_NAME 5086
#define IDS_FTP_REPLACE_FAILED 5087
#define IDS_FTP_BAD_REMOTE_NAME 5093
#define IDS_FTP_NOT_RESPONDING 5202
#define IDS_FTP_CONTROL_CHARACTER 5391
#define IDS_FTP_SERVERS_ROOT 5062     // the tree's root
#define IDS_FTP_NEW_FILE_PROMPT 5063
#define IDS_FTP_DELETE_SERVER 5079
#define IDS_FTP_DELETE_FILES 5081
#define IDS_FTP_COLUMN_NAME 5167
#define IDS_FTP_COLUMN_SIZE 5169
#define IDS_FTP_COLUMN_TYPE 5170
#define IDS_FTP_COLUMN_MODIFIED 5171
// Also: "New Folder" (IDS_NEW_FOLDER_NAME 5149), "Do you want to delete folder '%s' and all
// its content?" (IDS_DELETE_PROJECT_FOLDER 5078), "Select folder:" (IDS_FIF_SELECT_FOLDER 5146).

// The pane's own commands (the rest are the file browser's and the panes').
#define ID_FTP_ADD_SERVER 33527
#define ID_FTP_DISCONNECT_ALL 32925
#define ID_FTP_CONNECT 32923
#define ID_FTP_DISCONNECT 33529
#define ID_FTP_UPLOAD_HERE 32922
#define ID_FTP_COPY_URL 32930

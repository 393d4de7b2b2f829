// Resource ids of the file browser pane and of the file filter dialog it shares with the FTP
// file list (res/FileBrowser.rc).
#pragma once

#define IDD_FILE_FILTER 212
#define IDC_FILTER_COMBO 1023
#define IDC_FILTER_LABEL 1333
#define IDC_FILTER_NOTE 1335

// The browser's commands.
#define ID_BROWSER_DELETE 32864
#define ID_BROWSER_COPY_TO 32866
#define ID_BROWSER_MOVE_TO 32867
#define ID_BROWSER_REFRESH 32817
#define ID_BROWSER_HIDDEN_FILES 32871
#define ID_BROWSER_SORT_NAME 32821 // 32821 to 32824: by name, size, type, date
#define ID_BROWSER_SORT_DATE 32824
#define ID_BROWSER_FILTER_TEXT 32853
#define ID_BROWSER_FILTER_C 32854
#define ID_BROWSER_FILTER_HTML 32855
#define ID_BROWSER_FILTER_JAVA 32856
#define ID_BROWSER_FILTER_ALL 32857
#define ID_BROWSER_FILTER_OTHER 32858
#define ID_BROWSER_FILTER_VB 32874
#define ID_BROWSER_FILTER_SQL 32875
#define ID_VIEW_SMALLICON 59408 // 59408 to 59411: small icons, large icons, list, details
#define ID_VIEW_LARGEICON 59409
#define ID_VIEW_LIST 59410
#define ID_VIEW_DETAILS 59411
// Cycles the list's view style; also the menu of the styles.
#define ID_BROWSER_VIEWS 285
#define IDR_BROWSER_VIEWS_MENU 285
// The list's own context menu (View, Arrange Icons, Filter, ...).
#define IDR_FILE_LIST_MENU 179

// The list's column headings.
#define IDS_FILE_LIST_NAME 9024
#define IDS_FILE_LIST_SIZE 9025
#define IDS_FILE_LIST_TYPE 9026
#define IDS_FILE_LIST_MODIFIED 9027

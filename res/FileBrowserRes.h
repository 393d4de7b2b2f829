// Resource ids of the file browser pane and of the file filter dialog it shares with the FTP
// file list (res/FileBrowser.rc).
#pragma once

#define IDD_FILE_FILTER 212
#define IDC_FILTER_COMBO 1023
#define IDC_FILTER_LABEL 1333
#define IDC_FILTER_NOTE 1335

// Resource ids of the frame's lifecycle (res/Lifecycle.rc): the "Documents not saved" dialog,
// the About box, the question about a file changed by another program, the message box with
// a check box that silences it, and the external tools' commands.
#pragma once

// The "Documents not saved" dialog and its tree pictures (closed folder, open folder,
// project, modified project).
#define IDD_SAVE_FILES 218
#define IDB_SAVE_FILES_TREE 167
#define IDC_SAVE_FILES_PROMPT 1213
#define IDC_SAVE_FILES_TREE 1187
#define IDC_SAVE_FILES_OK 1611
#define IDC_SAVE_FILES_SAVE_ALL 1008
#define IDC_SAVE_FILES_CLOSE_ALL 1018
#define IDS_MODIFIED_FILES 5090
#define IDS_MODIFIED_PROJECTS 5091

// The About box.
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_TITLE 1455
#define IDC_ABOUT_LEGAL 1631
#define IDC_ABOUT_BAND 1636
#define IDC_ABOUT_ICON 1637
#define IDC_ABOUT_LINK 1638

// "%s\n\nThis file has been modified by other application. ..." and its check box.
#define IDS_FILE_CHANGED_OUTSIDE 5185
#define IDS_DONT_ASK_FOR_THIS_FILE 27
// The maker's name, part of the key of remembered answers.
#define IDS_COMPANY_NAME 5248

// External tool n runs as command ID_EXTERNAL_TOOL_FIRST + n; 34100 is the favorites list.
#define ID_EXTERNAL_TOOL_FIRST 34001
#define ID_EXTERNAL_TOOL_LAST 34099

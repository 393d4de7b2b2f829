// Resource ids of the projects pane and the project properties dialog (res/ProjectsPane.rc).
// The tree's pictures are the save-files dialog's folder and project strip
// (IDB_SAVE_FILES_TREE, LifecycleRes.h); the dialog's picture is the project icon
// (IDI_ASSOC_PROJECT, AssociationsRes.h); "Select folder:" is IDS_FIF_SELECT_FOLDER.
#pragma once

// The "Project Properties" dialog.
#define IDD_PROJECT 222
#define IDC_PROJECT_PICTURE 1205
#define IDC_PROJECT_FILE_LABEL 1375
#define IDC_PROJECT_FILE 1045
#define IDC_PROJECT_NAME_LABEL 1336
#define IDC_PROJECT_NAME 1210
#define IDC_PROJECT_DESCRIPTION_LABEL 1197
#define IDC_PROJECT_DESCRIPTION 1142
#define IDC_PROJECT_ORGANIZATION_LABEL 1376
#define IDC_PROJECT_ORGANIZATION 1211
#define IDC_PROJECT_AUTHOR_LABEL 1377
#define IDC_PROJECT_AUTHOR 1208

// The tree's context menu: popups 0 (the top item), 1 (a project), 2 (a folder), 3 (a file).
#define IDR_PROJECTS_MENU 177

// The top item's caption. 5073 holds the URL rename message, so it has an id of its own.
#define IDS_PROJECTS_ROOT 5987
#define IDS_DELETE_PROJECT_FOLDER 5078
#define IDS_PROJECT_FILTER 5082
#define IDS_DELETE_FILE_QUESTION 5083
#define IDS_PROJECT_MODIFIED 5084
#define IDS_FILE_IN_PROJECT_FOLDER 5088
#define IDS_PROJECT_FILE_EXISTS 5089
#define IDS_INCLUDE_SUBFOLDERS 5203
#define IDS_PROJECT_NOT_SAVED 5988
#define IDS_PROJECT_TOO_DEEP 5971
#define IDS_PROJECT_FOLDERS_TOO_DEEP 5972

// Commands of the tree (New Folder, Delete, Rename, Save and Close Project are the pane
// toolbar's, in DockingPanesRes.h; the File menu's project commands in MainFrameRes.h).
#define ID_PROJECT_SET_ACTIVE 32931
#define ID_PROJECT_ADD_FILES 32932
#define ID_PROJECT_ADD_ACTIVE_FILE 32933
#define ID_PROJECT_INCLUDE_FOLDER 33099

// Resource ids of the file associations: the options page, its texts and the icons the
// registered file types show (res/Associations.rc).
#pragma once

// Icons of registered files. The program file's icon groups run 128 (the program), 129 and
// 187 to 200 first, so that a list index is also the icon's index in the file.
#define IDI_ASSOC_DOCUMENT 129
#define IDI_ASSOC_PROJECT 243
#define IDI_ASSOC_RESULTS 244

#define IDS_ASSOC_BAD_EXTENSION 5154
#define IDS_ASSOC_EXTENSION_EXISTS 5155
#define IDS_ASSOC_MENU_TEXT 5156
#define IDS_ASSOC_CANNOT_CHANGE 5157
#define IDS_ASSOC_DOCUMENT_TYPE 5288
#define IDS_ASSOC_PROJECT_TYPE 5289
#define IDS_ASSOC_RESULTS_TYPE 5290

// --- File Associations (208)
#define IDD_PAGE_ASSOCIATIONS 208
#define IDC_ASSOC_ICON 1024
#define IDC_ASSOC_ASSOCIATE 1145
#define IDC_ASSOC_LIST 1146
#define IDC_ASSOC_EXTENSION 1152
#define IDC_ASSOC_ADD 1004
#define IDC_ASSOC_REMOVE 1034
#define IDC_ASSOC_CONTEXT_MENU 1144
#define IDC_ASSOC_ALL_FILES 1147
#define IDC_ASSOC_LISTED_FILES 1148
#define IDC_ASSOC_MENU_LIST 1149
#define IDC_ASSOC_MENU_EXTENSION 1056
#define IDC_ASSOC_MENU_ADD 1015
#define IDC_ASSOC_MENU_REMOVE 1064
#define IDC_ASSOC_MENU_TEXT 1150
#define IDC_ASSOC_MENU_TEXT_LABEL 1154
#define IDC_ASSOC_PROJECTS 1009
#define IDC_ASSOC_RESULTS 1242
#define IDC_ASSOC_APPLY_NOW 1292

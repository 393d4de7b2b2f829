// Resource ids of the program's page of the customise sheet (res/Customize.rc).
#pragma once

// --- Code Templates (276)
#define IDD_CUSTOMIZE_TEMPLATES 276
#define IDC_CT_BAR_SHOW_PLAIN 1459
#define IDC_CT_BAR_ONLY_DOCUMENT 1424
#define IDC_CT_BAR_AUTO_HIDE 1462
#define IDC_CT_BAR_ONLY_ICON 1461
#define IDC_CT_MENU_SHOW_PLAIN 1010
#define IDC_CT_MENU_ONLY_DOCUMENT 1425

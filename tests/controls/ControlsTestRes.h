// Resource ids of the controls tests (31500 to 31599, apart from the other test programs).
#pragma once

#define IDD_CT_COMBOS 31500
#define IDD_CT_BUTTONS 31501
#define IDD_CT_PANEL_FIND 31502
#define IDD_CT_PANEL_OPTIONS 31503
#define IDD_CT_PANEL_SCOPE 31504
#define IDR_CT_MENUS 31505

#define IDC_CT_DROPDOWN 31510
#define IDC_CT_DROPLIST 31511
#define IDC_CT_EDIT 31512
#define IDC_CT_CHECK 31513
#define IDC_CT_LABEL 31514
#define IDC_CT_FIND 31515
#define IDC_CT_RADIO1 31516
#define IDC_CT_RADIO2 31517
#define IDC_CT_COMBO 31518

#define ID_CT_FIRST 31520
#define ID_CT_SECOND 31521
#define ID_CT_THIRD 31522
#define ID_CT_OTHER 31523

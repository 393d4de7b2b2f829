// Resource ids of the tree property sheet tests (31560 to 31579).
#pragma once

#define IDD_TS_PAGE 31560
#define IDC_TS_EDIT 31561
#define IDB_TS_TWO_ICONS 31562
#define IDB_TS_THIRTEEN_ICONS 31563

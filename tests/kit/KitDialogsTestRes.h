// Resource ids of the kit's dialog tests (31400 to 31499, apart from the test shell's).
#pragma once

#define IDD_KT_BUTTONS 31400
#define IDD_KT_RESIZE 31401

#define IDC_KT_EDIT 31410
#define IDC_KT_EXTRA 31411
#define IDC_KT_CHECK 31412
#define IDC_KT_LABEL 31413
#define IDC_KT_LIST 31414

// Resource ids of the code templates: the variables dialog and the templates' texts.
#pragma once

#define IDD_TEMPLATE_VARS 265
#define IDC_TEMPLATE_VARS_FRAME 1421
#define IDC_TEMPLATE_VARS_GRID 1422
#define IDC_TEMPLATE_VARS_NO_PROMPT 1423

#define IDS_NOT_TEMPLATE_FILE 5127
#define IDS_TEMPLATE_FILE_TOO_LARGE 5128
#define IDS_TEMPLATE_FILE_FILTER 5275

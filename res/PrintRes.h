// Resource ids of printing: the print dialog's template and controls, and their texts.
#pragma once

#define IDD_CRYSTAL_PRINT 232
#define IDC_PRINT_ADVANCED 1407
#define IDC_PRINT_REVERSE 1289
#define IDC_PRINT_SWAP_MARGINS 1268
#define IDC_PRINT_WHICH_LABEL 1341
#define IDC_PRINT_WHICH 1287

// 5228 holds a message of the syntax dialog.
#define IDS_PRINT_ALL_PAGES 5317
#define IDS_PRINT_ODD_PAGES 5229
#define IDS_PRINT_EVEN_PAGES 5230
#define IDS_PRINTER_NOT_SET 5313
#define IDS_PORT_NOT_SET 5314
#define IDS_DRIVER_NOT_SET 5315
#define IDS_NO_PRINTER 5316

// The print preview's toolbar and its own commands (the others are the framework's).
#define IDR_PREVIEW_TOOLBAR 228
#define ID_PREVIEW_LAST 33114
#define ID_PREVIEW_FIRST 33115
#define ID_PREVIEW_TWO 33116
#define ID_PREVIEW_PAGE_LIST 33226

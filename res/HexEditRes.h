// Resource ids of the hexadecimal view's editing: status panes, the insert-mode question,
// the clipboard message and the Go To Offset dialog (res/HexEdit.rc).
#pragma once

#define IDS_HEX_POSITION 5236
#define IDS_HEX_SELECTION 5237
#define IDS_HEX_DECIMAL 5240
#define IDS_HEX_INSERT_MODE_PROMPT 5241
#define IDS_HEX_COPY_TOO_LARGE 5802
// Why a key changed nothing, in the status bar.
#define IDS_HEX_END_NEEDS_INSERT 5824
#define IDS_HEX_NOT_A_DIGIT 5825
#define IDS_HEX_DELETE_NEEDS_INSERT 5826
#define IDS_HEX_READ_ONLY 5827
#define IDS_HEX_NOTHING_TO_DELETE 5828
#define IDS_HEX_ADDRESS_COLUMN 5829

#define IDD_GOTO_OFFSET 241
#define IDC_GOTOPOS_LABEL 1213
#define IDC_GOTOPOS_DECIMAL 1293
#define IDC_GOTOPOS_HEX 1294
#define IDC_GOTOPOS_CURRENT 1295
#define IDC_GOTOPOS_TOTAL 1296
#define IDC_GOTOPOS_DEC_VALUE 1297
#define IDC_GOTOPOS_BEGINNING 1298 // to 1301, one per origin
#define IDC_GOTOPOS_CURRENT_FWD 1299
#define IDC_GOTOPOS_CURRENT_BACK 1300
#define IDC_GOTOPOS_END_BACK 1301
#define IDC_GOTOPOS_HEX_VALUE 1302
#define IDC_GOTOPOS_GROUP 1368
#define IDC_GOTOPOS_CURRENT_LABEL 1369
#define IDC_GOTOPOS_TOTAL_LABEL 1370

// Resource ids of the text view's editing and column commands: the tab replacement's report,
// the column prompts, the colour dialog's buttons and the colour selector of Insert HTML Color.
#pragma once

#define ID_HTML_COLOR_SELECTOR 236 // control: the colour selector of the Insert HTML Color popup
#define IDS_TOTAL_REPLACES 5095
#define IDS_COLUMN_COPY_PROMPT 5256
#define IDS_COLUMN_CUT_PROMPT 5257
#define IDS_COLUMN_DELETE_PROMPT 5258
#define IDS_COLUMN_FILL_PROMPT 5259
#define IDS_COLOR_DIALOG_OK 5260
#define IDS_COLOR_DIALOG_CANCEL 5261

// Resource ids of the dialog building blocks (controls/). The program's own ids are in
// res/resource.h; these stay apart from them (bitmap 159, cursor 601, strings 5920 to 5939 and
// 8012 to 8020).
#pragma once

// The strip of button pictures shared by every dialog (31 pictures of 16 x 16 pixels,
// magenta transparent; see MakeButtonImages.py for what each shows).
#define IDB_BUTTON_IMAGES 159

#define IDS_FILE_SELECTION_TOO_LONG 5920

// The option tree's column cursor (drawn by MakeColumnCursor.py).
#define IDC_OPTION_TREE_COLUMN 601

// The file edit control: the file dialog's default filter, the button's tip (read by the
// tooltip from the program's own strings), the name separator and the validation prompts.
#define IDS_FEC_DEFAULT_FILTER 8012
#define IDS_FEC_BROWSE 8013
#define IDS_FEC_SEPARATOR 8015
#define IDS_FEC_NO_FILE 8016
#define IDS_FEC_MISSING 8017
#define IDS_FEC_NO_FOLDER 8018
#define IDS_FEC_NOT_FILE 8019
#define IDS_FEC_NOT_FOLDER 8020

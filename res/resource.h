// Resource ids of the program (dialogs, menus, strings, icons). The framework's own ids are
// in framework/res/FrameworkRes.h.
#pragma once

#include "framework/res/FrameworkRes.h"

#define IDR_MAINFRAME 128
#define IDS_APP_REG_KEY 5172

// Text buffer: names of undo steps in the Undo and Redo menu items (res/TextBuffer.rc).
#define IDS_EDIT_OP_UNKNOWN 5005
#define IDS_EDIT_OP_PASTE 5006
#define IDS_EDIT_OP_DELSEL 5007
#define IDS_EDIT_OP_CUT 5008
#define IDS_EDIT_OP_DELETE 5009
#define IDS_EDIT_OP_TYPING 5010
#define IDS_EDIT_OP_BACKSPACE 5011
#define IDS_EDIT_OP_INDENT 5012
#define IDS_EDIT_OP_DRAGDROP 5013
#define IDS_EDIT_OP_REPLACE 5014
#define IDS_EDIT_OP_AUTOINDENT 5015
#define IDS_EDIT_OP_UPPERCASE 5016
#define IDS_EDIT_OP_LOWERCASE 5017
#define IDS_EDIT_OP_INSERTDATE 5018
#define IDS_EDIT_OP_INSERTTIME 5019
#define IDS_EDIT_OP_CASE 5020
#define IDS_EDIT_OP_WRAPTEXT 5191

// Byte buffer: opening and saving binary files (res/HexEdit.rc). 24, 5034 and 5094 are
// shared with the text buffer's load and save.
#define IDS_SAVE_AS_ADMIN_PROMPT 24
#define IDS_CANNOT_OPEN_FILE 5034
#define IDS_CANNOT_SAVE_FILE 5094
#define IDS_HEX_FILE_TOO_LARGE 5800
#define IDS_HEX_CANNOT_SAVE_HTTP 5801

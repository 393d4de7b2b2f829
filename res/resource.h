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

// Editor documents: naming, questions on open, save and close (res/Document.rc).
#define IDS_DOC_UNTITLED 5033
#define IDS_DOC_READ_ONLY_OPEN 5092
#define IDS_DOC_SAVE_CHANGES 5107
#define IDS_DOC_RELOAD_LOSES_CHANGES 5137
#define IDS_DOC_FILE_FILTERS 5194
#define IDS_DOC_READ_ONLY_SAVE 5235

// Commands of the editor documents.
#define ID_FILE_RELOAD 32820
#define ID_FILE_PROPERTIES 32863
#define ID_FILE_SAVE_FTP 33080
#define ID_FILE_COPY_PATH 33097
#define ID_FILE_OPEN_IN_BROWSER 33449
#define ID_FILE_COPY_NAME 33538
#define ID_FILE_SWITCH_TO_HEX 33281
#define ID_FILE_SEND_MAIL_TEXT 33443

// Sending a text by simple mail.
#define IDS_MAIL_CANNOT_LOAD 61840
#define IDS_MAIL_DLL_INVALID 61841
#define IDS_MAIL_SEND_FAILED 61842

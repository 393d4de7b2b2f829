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

// Language download (res/LangDownload.rc).
#define IDD_DOWNLOAD_LANGUAGES 240
#define IDC_LANGUAGE_LIST 1187
#define IDC_DOWNLOAD_LANGUAGES_PROMPT 1615
#define IDS_DATE 18
#define IDS_LANGDL_LIST_OBJECT 19
#define IDS_LANGDL_NEWER_VERSION 20
#define IDS_LANGDL_LIST_FAILED 22
#define IDS_LANGDL_ACCESS_DENIED 23
#define IDS_LANGDL_SERVER 5021
#define IDS_LANGUAGE 5270
#define IDS_VERSION 5272
#define IDS_AUTHOR 5274
#define IDS_LANGDL_CONNECTION_FAILED 5810
#define IDS_LANGDL_SERVER_REFUSED 5811
#define IDS_LANGDL_BAD_URL 5812
#define IDS_LANGDL_BAD_NAME 5813
#define IDS_LANGDL_TOO_LARGE 5814
#define IDS_LANGDL_ZIP_DAMAGED 5815
#define IDS_LANGDL_ZIP_UNSUPPORTED 5816
#define IDS_LANGDL_ZIP_UNSAFE 5817
#define IDS_LANGDL_BAD_DATE 5818

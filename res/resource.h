// Resource ids of the program (dialogs, menus, strings, icons). The framework's own ids are
// in framework/res/FrameworkRes.h.
#pragma once

#include "framework/res/FrameworkRes.h"

#define IDR_MAINFRAME 128
#define IDS_APP_REG_KEY 5172

// Byte buffer: opening and saving binary files (res/HexEdit.rc). 24, 5034 and 5094 are
// shared with the text buffer's load and save.
#define IDS_SAVE_AS_ADMIN_PROMPT 24
#define IDS_CANNOT_OPEN_FILE 5034
#define IDS_CANNOT_SAVE_FILE 5094
#define IDS_HEX_FILE_TOO_LARGE 5800
#define IDS_HEX_CANNOT_SAVE_HTTP 5801

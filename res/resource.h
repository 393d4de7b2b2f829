// Resource ids of the program (dialogs, menus, strings, icons). The framework's own ids are
// in framework/res/FrameworkRes.h, those of the core services in core/res/CoreRes.h.
#pragma once

#include "core/res/CoreRes.h"
#include "AppRes.h"
#include "TextViewRes.h"
#include "TextViewInputRes.h"
#include "MainFrameRes.h"
#include "LifecycleRes.h"
#include "TextEditViewRes.h"
#include "EditViewRes.h"
#include "ChildFrameRes.h"
#include "SessionRes.h"
#include "DockingPanesRes.h"
#include "EditCommandsRes.h"
#include "SearchResultsRes.h"
#include "WindowListRes.h"
#include "CommandControlsRes.h"
#include "FindPaneRes.h"
#include "CompareRes.h"
#include "FindInFilesRes.h"
#include "SyntaxDialogRes.h"

#define IDR_MAINFRAME 128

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
// Hexadecimal documents: the size question of New Binary File.
#define IDS_HEX_SIZE_INVALID 5238
#define IDS_HEX_NEW_FILE_SIZE 5239

// Editing dialogs (res/EditDialogs.rc).
#define IDD_INPUT_DIALOG 209
#define IDD_GOTO_LINE 211
#define IDD_WRAP_TEXT 219
#define IDD_STATISTICS 239
#define IDD_INSERT_SEQUENCE 254
#define IDD_INSERT_DATE 275
#define IDR_CODE_MENUS 233

#define IDC_SEQ_INITIAL 1039
#define IDC_GOTO_LINE 1040
#define IDC_SEQ_INCREMENT IDC_GOTO_LINE // the same control number in both dialogs
#define IDC_SEQ_FINAL 1041
#define IDC_SEQ_LEADING_ZEROS 1009
#define IDC_DATE_FORMAT 1021
#define IDC_WRAP_WIDTH 1050
#define IDC_GOTO_CURRENT_LINE 1104
#define IDC_GOTO_LINE_COUNT 1106
#define IDC_INPUT_BROWSE 1151
#define IDC_INPUT_PROMPT 1158
#define IDC_INPUT_ICON 1168
#define IDC_STATISTICS_LIST IDC_LANGUAGE_LIST // the same control number in both dialogs
#define IDC_WRAP_SET_WIDTH 1203
#define IDC_WRAP_EDITOR_WIDTH 1204
#define IDC_INPUT_VALUE 1234
#define IDC_DATE_CODES 1455
#define IDC_DATE_SAMPLE 1457
#define IDC_SEQ_FORMAT 1601

#define ID_DATECODE_LOCALE_DATE 33146
#define ID_DATECODE_DAY 33147
#define ID_DATECODE_MONTH 33148
#define ID_DATECODE_MONTH_SHORT 33149
#define ID_DATECODE_MONTH_LONG 33150
#define ID_DATECODE_YEAR_SHORT 33151
#define ID_DATECODE_YEAR 33152
#define ID_DATECODE_WEEKDAY_SHORT 33153
#define ID_DATECODE_WEEKDAY_LONG 33154
#define ID_DATECODE_WEEKDAY_NUMBER 33155
#define ID_DATECODE_WEEK_OF_YEAR 33156
#define ID_DATECODE_DAY_OF_YEAR 33157
#define ID_DATECODE_PERCENT 33160
#define ID_DATECODE_LOCALE_LONG_DATE 33438

#define IDS_GOTO_LINE_INVALID 5151
#define IDS_STAT_LINES 5213
#define IDS_STAT_WORDS 5214
#define IDS_STAT_CHARACTERS 5215
#define IDS_STAT_CHARACTERS_NO_BLANKS 5216
#define IDS_STAT_BLANK_CHARACTERS 5217
#define IDS_STAT_LARGER_LINE 5218
#define IDS_STAT_EMPTY_LINES 5219
#define IDS_STAT_CREATION_TIME 5220
#define IDS_STAT_LAST_WRITE_TIME 5221
#define IDS_STAT_LAST_ACCESS_TIME 5222
#define IDS_SEQ_FORMAT_DECIMAL 5900
#define IDS_SEQ_FORMAT_HEXADECIMAL 5901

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

// Guards of the user's text (res/TextIntegrity.rc).
#include "res/TextIntegrityRes.h"

// Resource ids of the edit view: its editing commands and the texts of the Undo and Redo
// menu items (res/EditView.rc). Cut, Paste, Undo and Redo are the framework's ids.
#pragma once

// Typing, deleting and the clipboard.
#define ID_EDIT_OVERWRITE 32957   // the Insert key: overwrite mode on and off
#define ID_EDIT_DELETE 32952
#define ID_EDIT_DELETE_BACK 32953
#define ID_EDIT_CUT_APPEND 32851

// Case.
#define ID_EDIT_UPPERCASE 32841
#define ID_EDIT_LOWERCASE 32840
#define ID_EDIT_INVERT_CASE 32848
#define ID_EDIT_TITLE_CASE 32905
#define ID_EDIT_PHRASE_CASE 32906

// Indentation: the menu items and the Tab and Shift+Tab keys.
#define ID_EDIT_INCREASE_INDENT 32955
#define ID_EDIT_DECREASE_INDENT 32956
#define ID_EDIT_TAB 32916
#define ID_EDIT_UNTAB 32915

// Adjust Lines of the selection, the caret line, the whole document.
#define ID_EDIT_ADJUST_SELECTION 32917
#define ID_EDIT_ADJUST_LINE 32918
#define ID_EDIT_ADJUST_ALL 32919

// Dates and times.
#define ID_EDIT_INSERT_DATE_LONG 32849
#define ID_EDIT_INSERT_DATE_SHORT 32850
#define ID_EDIT_INSERT_TIME_12 32845
#define ID_EDIT_INSERT_TIME_24 32846
#define ID_EDIT_INSERT_DATE_CUSTOM 33436

#define ID_EDIT_GOTO_LAST_CHANGE 33194

// The Undo and Redo menu items, with and without the name of the step.
#define IDS_EDIT_UNDO_ACTION 5001 // "&Undo %s\tCtrl+Z"
#define IDS_EDIT_REDO_ACTION 5002 // "&Redo %s\tCtrl+Y"
#define IDS_EDIT_UNDO_PLAIN 5003
#define IDS_EDIT_REDO_PLAIN 5004

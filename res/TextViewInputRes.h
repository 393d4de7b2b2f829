// Resource ids of the text view's input side: the clipboard commands, bookmarks and edit
// marks, the status-bar panes it answers and the margin cursor (res/TextViewInput.rc).
#pragma once

// Clipboard (Copy itself is the framework's ID_EDIT_COPY).
#define ID_EDIT_COPY_APPEND 32852

// Bookmarks: the plain bookmark, and the numbered bookmarks 0 to 9 (toggle, go to).
#define ID_EDIT_TOGGLE_BOOKMARK 10
#define ID_EDIT_GOTO_NEXT_BOOKMARK 11
#define ID_EDIT_GOTO_PREV_BOOKMARK 33010
#define ID_EDIT_CLEAR_BOOKMARKS 33011
#define ID_EDIT_TOGGLE_BOOKMARK0 32985 // to 32994 for bookmark 9
#define ID_EDIT_TOGGLE_BOOKMARK9 32994
#define ID_EDIT_GO_BOOKMARK0 32995 // to 33004 for bookmark 9
#define ID_EDIT_GO_BOOKMARK9 33004
#define ID_EDIT_CLEAR_ALL_BOOKMARKS 33005 // the ten numbered bookmarks

// Edit marks: the edit view routes these to the text view's handlers.
#define ID_EDIT_TOGGLE_EDITMARK 33190
#define ID_EDIT_NEXT_EDITMARK 33191
#define ID_EDIT_PREV_EDITMARK 33192
#define ID_EDIT_CLEAR_EDITMARKS 33193

// Status-bar panes (the overwrite pane is the framework's ID_INDICATOR_OVR).
#define ID_INDICATOR_LINEEND 33016
#define ID_INDICATOR_POSITION 33017
#define IDS_INDICATOR_POSITION 5198 // "Ln %d / %d, Col %d / %d, Ch %d / %d"

// The cursor over the margin.
#define IDC_MARGIN_CURSOR 142

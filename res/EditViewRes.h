// Resource ids of the edit view beside those of the main menus (res/MainFrameRes.h, which
// names the view's editing commands): the keys Tab and Shift+Tab, which have no menu item,
// and the texts of the Undo and Redo menu items (res/EditView.rc).
#pragma once

// Indentation by the Tab and Shift+Tab keys (the menu items are Increase and Decrease Indent).
#define ID_EDIT_TAB 32916
#define ID_EDIT_UNTAB 32915

// The Undo and Redo menu items, with and without the name of the step.
#define IDS_EDIT_UNDO_ACTION 5001 // "&Undo %s\tCtrl+Z"
#define IDS_EDIT_REDO_ACTION 5002 // "&Redo %s\tCtrl+Y"
#define IDS_EDIT_UNDO_PLAIN 5003
#define IDS_EDIT_REDO_PLAIN 5004

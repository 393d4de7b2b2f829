// Resource ids of the toolkit: its commands and the texts of its menus and key names.
// The toolkit keeps them apart from the program's ids (35000 to 35199).
#pragma once

// Commands
#define XTP_ID_CUSTOMIZE 35001          // "Customize..." in the bar area's context menu
#define XTP_ID_CUSTOMIZE_ADDORREMOVE 35002
#define XTP_ID_CUSTOMIZE_RESET 35003
#define XTP_ID_TOOLBARLIST 35004        // the toolbar entries of the bar area's context menu

// First and last id that the menus built by the toolkit give their items (never a command
// of the program: the toolkit turns a choice back into the item's own command).
#define XTP_ID_MENU_ALIAS_FIRST 0xD000
#define XTP_ID_MENU_ALIAS_LAST 0xDFFF

// Names of keys in shortcut texts
#define XTP_IDS_KEY_CTRL 35100
#define XTP_IDS_KEY_SHIFT 35101
#define XTP_IDS_KEY_ALT 35102
#define XTP_IDS_KEY_BACK 35103
#define XTP_IDS_KEY_TAB 35104
#define XTP_IDS_KEY_ENTER 35105
#define XTP_IDS_KEY_ESC 35106
#define XTP_IDS_KEY_SPACE 35107
#define XTP_IDS_KEY_PAGEUP 35108
#define XTP_IDS_KEY_PAGEDOWN 35109
#define XTP_IDS_KEY_END 35110
#define XTP_IDS_KEY_HOME 35111
#define XTP_IDS_KEY_LEFT 35112
#define XTP_IDS_KEY_UP 35113
#define XTP_IDS_KEY_RIGHT 35114
#define XTP_IDS_KEY_DOWN 35115
#define XTP_IDS_KEY_INSERT 35116
#define XTP_IDS_KEY_DELETE 35117
#define XTP_IDS_KEY_PAUSE 35118
#define XTP_IDS_KEY_NUMPAD 35119        // "Num %s": the keys of the numeric keypad
#define XTP_IDS_KEY_MULTIPLY 35120
#define XTP_IDS_KEY_ADD 35121
#define XTP_IDS_KEY_SUBTRACT 35122
#define XTP_IDS_KEY_DIVIDE 35123
#define XTP_IDS_KEY_DECIMAL 35124
#define XTP_IDS_KEY_BREAK 35125
#define XTP_IDS_KEY_APPS 35126
#define XTP_IDS_MORE_COLORS 35127     // the colour picker's way to the colour dialog

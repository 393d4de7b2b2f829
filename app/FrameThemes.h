// The looks the main frame chooses from its settings: the command bars' paint theme
// ("Theme"), the docking panes' theme ("PaneTheme"), the document tabs' theme ("TabTheme",
// with "DisableLunaColors") and the tray icon ("TrayIcon"). Each is a pure mapping from the
// stored number to what the toolkit or the resources take; values written by others (a
// settings package, an older version) that name nothing give the defaults below.
#pragma once

#include "framework/base/AfxBase.h"

// The command bars' paint theme of a "Theme" value: 0 Office 2000, 1 Office XP (the
// toolkit's default), 2 Office 2003, 3 native Windows XP, 4 Whidbey; any other value gives
// the toolkit's default.
int CommandBarThemeFromSetting(int nSetting);

// The toolkit's docking-pane theme of a "PaneTheme" value: 0 Office, 1 Grippered, 2 Visio,
// 3 Office 2003, 4 native XP, 5 Whidbey, 6 Shortcut Bar 2003, 7 Explorer give the toolkit's
// themes 1, 2, 3, 5, 6, 7, 8, 9; 8 or more, or below 0, count as 3 (Office 2003).
int PaneThemeFromSetting(int nSetting);

// The icon resource of the tray icon for a "TrayIcon" value: 0 gives the program icon (128),
// 1 to 14 give icons 187 to 200. A value that names no icon gives the program icon.
UINT TrayIconFromSetting(int nSetting);

// The appearance of the document tabs for a kind ("TabTheme", 0 to 5) and the
// "DisableLunaColors" value: the tab kit's appearance set and colour set by number, and five
// display options. Kind 1 and every unknown kind give the property-page look.
struct STabTheme
{
    int nAppearance = 0;     // CAppearanceSetPropertyPage
    int nColorSet = 1;       // CColorSetDefault
    BOOL bOptionsAB = FALSE; // options A and B go together
    BOOL bDisableLuna = TRUE;
    BOOL bOptionC = FALSE;
    BOOL bOptionD = FALSE;

    bool operator==(const STabTheme& other) const
    {
        return nAppearance == other.nAppearance && nColorSet == other.nColorSet &&
               !bOptionsAB == !other.bOptionsAB && !bDisableLuna == !other.bDisableLuna &&
               !bOptionC == !other.bOptionC && !bOptionD == !other.bOptionD;
    }
};
STabTheme TabThemeFromSetting(int nKind, int nDisableLunaColors);

// The 26 commands that short menus leave out (only once the user turns off "always show
// full menus").
const UINT* HiddenMenuCommands(int* pCount);

/*
 * Turns numbers stored in the settings into theme numbers, icon resources and tab options, and
 * supplies the fixed list of commands that short menus drop. The functions share no state and do
 * not call each other. Numbers outside a known range fall back to a default instead of failing, so
 * callers need not check a setting first.
 */
#include "app/FrameThemes.h"

#include "kit/PaintManager.h"
#include "res/resource.h"

int CommandBarThemeFromSetting(int nSetting)
{
    return CXTPPaintManager::NormalizeTheme(nSetting);
}

int PaneThemeFromSetting(int nSetting)
{
    static const int kPaneThemes[] = {1, 2, 3, 5, 6, 7, 8, 9};
    const int kOffice2003 = 3;
    // The fallback is an index into the table, not a toolkit theme number: a setting of 8 becomes
    // index 3 and returns 5, while a setting of 4 returns 6.
    if (nSetting < 0 || nSetting >= static_cast<int>(_countof(kPaneThemes)))
        nSetting = kOffice2003;
    return kPaneThemes[nSetting];
}

UINT TrayIconFromSetting(int nSetting)
{
    const int icon = nSetting + 186;
    // Setting 1 gives 187. Zero and negative settings are refused by the first test, whatever the
    // resource range is.
    if (nSetting <= 0 || icon < IDI_TRAY_FIRST || icon > IDI_TRAY_LAST)
        return IDR_MAINFRAME;
    return static_cast<UINT>(icon);
}

STabTheme TabThemeFromSetting(int nKind, int nDisableLunaColors)
{
    // The tab kit's numbers of its appearance and colour sets.
    enum { PropertyPage = 0, PropertyPage2003 = 3, VisualStudio = 5 };
    enum { ColorDefault = 1, ColorOffice2003 = 4, ColorWinXP = 8, ColorWhidbey = 16 };
    // Only kinds 2 and 3 use this value; the other kinds fix the Luna option at TRUE.
    const BOOL luna = nDisableLunaColors ? TRUE : FALSE;
    STabTheme theme;
    switch (nKind)
    {
    case 0:
        theme = {VisualStudio, ColorDefault, TRUE, TRUE, FALSE, FALSE};
        break;
    case 2:
        theme = {PropertyPage2003, ColorOffice2003, FALSE, luna, FALSE, TRUE};
        break;
    case 3:
        theme = {PropertyPage2003, ColorOffice2003, FALSE, luna, TRUE, TRUE};
        break;
    case 4:
        theme = {PropertyPage, ColorWinXP, FALSE, TRUE, FALSE, TRUE};
        break;
    case 5:
        theme = {PropertyPage2003, ColorWhidbey, TRUE, TRUE, FALSE, FALSE};
        break;
    // Kind 1 has no case of its own and lands here with the unknown kinds.
    default:
        theme = {PropertyPage, ColorDefault, FALSE, TRUE, FALSE, FALSE};
        break;
    }
    return theme;
}

// The returned table is static: the caller must not free it, and the pointer stays valid. pCount
// may be null when the length is not needed.
const UINT* HiddenMenuCommands(int* pCount)
{
    static const UINT kHidden[] = {
        ID_FILE_PRINT,          ID_FILE_OPEN_URL,         ID_FILE_CLOSE_OTHERS,      ID_FILE_SAVE_FTP,
        ID_PROJECT_CLOSE_ALL,   ID_PROJECT_SAVE_ALL,      ID_FILE_PROPERTIES,        ID_EDIT_CUT_APPEND,
        ID_EDIT_COPY_APPEND,    ID_FILE_COPY_PATH,        ID_EDIT_COMMENT,           ID_EDIT_UNCOMMENT,
        ID_VIEW_QUICK_VIEW,     ID_VIEW_ALWAYS_ON_TOP,    ID_PANE_ASCII_TABLE,       ID_PANE_CODE_TEMPLATES,
        ID_PANE_CLIPBOARDS,     ID_EDIT_STATISTICS,       ID_EDIT_STATISTICS_SELECTION, ID_EDIT_INSERT_HTML_COLOR,
        ID_FILE_NEW_BINARY,     ID_FILE_OPEN_HEX,         ID_FILE_SWITCH_TO_HEX,     ID_FILE_SWITCH_TO_TEXT,
        ID_EDIT_PASTE_LINE_ENDS, ID_EDIT_PASTE_NEXT_CLIPBOARD,
    };
    static_assert(_countof(kHidden) == 26, "the short menus leave out 26 commands");
    if (pCount)
        *pCount = _countof(kHidden);
    return kHidden;
}

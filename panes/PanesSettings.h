// The file panes' settings table (see core/SettingsCatalogue.h for how values are checked).
#pragma once

#include "core/SettingsCatalogue.h"

namespace PanesSettings
{
// In a top-level favorites folder's key: its files open when the program starts.
inline constexpr SSetting StartFolder = BoolSetting(L"", L"StartFolder", false);
// In the settings key: the files each recent-files folder keeps, read as an unsigned number
// (a value with the top bit set keeps every file, 0 none).
inline constexpr SSetting MaxRecentFiles = IntSetting(L"", L"MaxRecentFiles", 10);
// In the settings key: the most texts the multiple-clipboards pane keeps (read at every new
// text; 0 or less keeps none).
inline constexpr SSetting MaxClipboards = IntSetting(L"", L"MaxClipboards", 10);

// --- the projects pane (the first two are the options' own values)
// Non-zero: the projects listed under "Projects" open again when the pane is made.
inline constexpr SSetting OpenProjectsOnInit = BoolSetting(L"", L"OpenProjectsOnInit", false);
// Closing a modified project: 0 asks, 1 saves without asking, 2 closes without saving.
inline constexpr SSetting OnCloseProject = IntSetting(L"", L"OnCloseProject", 0, 0, 2);
// The open projects' files, "File00" first in the tree's order (the name is made per entry),
// and the active project's file as the key's default value. Written when the pane goes.
inline constexpr SSetting ProjectListEntry = StringSetting(L"Projects", L"File", L"");
inline constexpr SSetting ActiveProject = StringSetting(L"Projects", L"", L"");

// --- the file browser (the first two are the General options' own values)
// 1: the folder tree starts at ShellTreeFolder and writes its folder back there at the end.
inline constexpr SSetting OpenFolder = IntSetting(L"", L"OpenFolder", 0, 0, 2);
inline constexpr SSetting ShellTreeFolder = StringSetting(L"", L"ShellTreeFolder", L"");
inline constexpr SSetting ShowHidden = BoolSetting(L"FileBrowser", L"ShowHidden", false);
// 0 small icons, 1 large icons, 2 list, 3 details.
inline constexpr SSetting ViewStyle = IntSetting(L"FileBrowser", L"ViewStyle", 3, 0, 3);
inline constexpr SSetting SortedCol = IntSetting(L"FileBrowser", L"SortedCol", 0, 0, 3);
inline constexpr SSetting SortAscending = BoolSetting(L"FileBrowser", L"SortAscending", true);
// Each column width and a comma: "140,70,100,125,".
inline constexpr SSetting ShellListColumns = StringSetting(L"FileBrowser", L"ShellListColumns", L"", 200);
// The pane's toolbar shows (the main frame toggles it).
inline constexpr SSetting FileBrowserToolBar = BoolSetting(L"CommandBars", L"FileBrowser", true);
}

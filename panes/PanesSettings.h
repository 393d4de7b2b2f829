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
}

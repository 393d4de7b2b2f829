// The search area's settings table (see core/SettingsCatalogue.h for how they are checked).
#pragma once

#include "core/SettingsCatalogue.h"

namespace SearchSettings
{
// The Find pane's groups, open or folded.
inline constexpr SSetting FindOptionsExpanded = BoolSetting(L"Find", L"OptionsExpanded", true);
inline constexpr SSetting FindScopeExpanded = BoolSetting(L"Find", L"ContextExpanded", true);
// The Find and Replace in Files pane: its options group, open or folded, and its options.
inline constexpr SSetting FindInFilesOptionsExpanded = BoolSetting(L"FindInFiles", L"OptionsExpanded", true);
inline constexpr SSetting FindInFilesMatchCase = BoolSetting(L"FindInFiles", L"MatchCase", false);
inline constexpr SSetting FindInFilesRecursive = BoolSetting(L"FindInFiles", L"Recursive", true);
inline constexpr SSetting FindInFilesBackup = BoolSetting(L"FindInFiles", L"Backup", false);
// The text colour of a results list, one value per list: "<list>_FontColor"; the default
// is the list's current colour, given at the call.
// The font of a results list, one LOGFONTW per list: "<list>_Font".
inline constexpr SSetting ResultFont = BinarySetting(L"SearchResult", L"_Font", 92);
inline constexpr SSetting ResultFontColor = IntSetting(L"SearchResult", L"_FontColor", 0);
}

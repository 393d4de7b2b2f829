// The dialog building blocks' settings table (see core/SettingsCatalogue.h).
#pragma once

#include "core/SettingsCatalogue.h"

namespace ControlsSettings
{
// The look of the program's buttons (CXButton::SetTheme).
inline constexpr SSetting ButtonTheme = IntSetting(L"", L"ButtonTheme", 1);
// Where the progress window was last shown (its top left corner on the screen; -1 none yet).
inline constexpr SSetting ProgressWindowX = IntSetting(L"Settings", L"X", -1);
inline constexpr SSetting ProgressWindowY = IntSetting(L"Settings", L"Y", -1);
}

// The dialog building blocks' settings table (see core/SettingsCatalogue.h).
#pragma once

#include "core/SettingsCatalogue.h"

namespace ControlsSettings
{
// The look of the program's buttons (CXButton::SetTheme).
inline constexpr SSetting ButtonTheme = IntSetting(L"", L"ButtonTheme", 1);
}

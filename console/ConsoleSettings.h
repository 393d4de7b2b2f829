// The input/output and console panes' settings table (see core/SettingsCatalogue.h for how
// values are checked). Each pane's values are named by its key prefix ("Output1" ...
// "Console2") followed by the name here.
#pragma once

#include "core/SettingsCatalogue.h"

namespace ConsoleSettings
{
// A CHARFORMATW record: the pane's font, effects and text colour.
inline constexpr SSetting Font = BinarySetting(L"Output", L"_Font", 92);
// A COLORREF: the pane's background.
inline constexpr SSetting BkColor = BinarySetting(L"Output", L"_BkColor", 4);
}

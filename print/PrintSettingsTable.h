// The print settings' table: the values of the section "PrintSettings" (see
// core/SettingsCatalogue.h for how they are checked).
#pragma once

#include "core/SettingsCatalogue.h"

namespace PrintSettings
{
inline constexpr LPCWSTR kSection = L"PrintSettings";
inline constexpr SSetting Options = IntSetting(kSection, L"Options", 4);
inline constexpr SSetting MarginLeft = StringSetting(kSection, L"MarginLeft", L"1cm", 127);
inline constexpr SSetting MarginRight = StringSetting(kSection, L"MarginRight", L"1cm", 127);
inline constexpr SSetting MarginTop = StringSetting(kSection, L"MarginTop", L"1cm", 127);
inline constexpr SSetting MarginBottom = StringSetting(kSection, L"MarginBottom", L"1cm", 127);
inline constexpr SSetting GutterSize = StringSetting(kSection, L"GutterSize", L"0.5cm", 127);
inline constexpr SSetting HeaderHeight = StringSetting(kSection, L"HeaderHeight", L"1cm", 127);
inline constexpr SSetting FooterHeight = StringSetting(kSection, L"FooterHeight", L"1cm", 127);
inline constexpr SSetting BodyLeft = StringSetting(kSection, L"BodyLeft", L"0", 127);
inline constexpr SSetting BodyRight = StringSetting(kSection, L"BodyRight", L"0", 127);
// Longer lines are read whole and cut to 255 characters.
inline constexpr SSetting HeaderLine1 =
    StringSetting(kSection, L"HeaderLine1", L"&\"MS Sans Serif\"&11&B&L&F&R&D  &T");
inline constexpr SSetting HeaderLine2 = StringSetting(kSection, L"HeaderLine2", L"");
inline constexpr SSetting FooterLine1 = StringSetting(kSection, L"FooterLine1", L"");
inline constexpr SSetting FooterLine2 = StringSetting(kSection, L"FooterLine2", L"&\"MS Sans Serif\"&11&B&C- &P -");
// A LOGFONTW, whole; any other size counts as absent.
inline constexpr SSetting PortraitFont = BinarySetting(kSection, L"PortraitFont", 92);
inline constexpr SSetting LandscapeFont = BinarySetting(kSection, L"LandscapeFont", 92);
}

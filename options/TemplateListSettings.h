// The settings of the code-template lists of menus and of the Code Templates Bar (below the
// "CodeTemplates" section of the settings key): what the lists show, set on the customise
// sheet's "Code Templates" page and read by the lists themselves (templates/TemplateLists).
#pragma once

#include "core/SettingsCatalogue.h"

namespace TemplateSettings
{
inline constexpr LPCWSTR kSection = L"CodeTemplates";

inline constexpr SSetting BarShowPlain = BoolSetting(kSection, L"CodeTemplatesBar_ShowPlain", true);
inline constexpr SSetting MenuShowPlain = BoolSetting(kSection, L"CodeTemplatesMenu_ShowPlain", false);
inline constexpr SSetting BarOnlyDocument = BoolSetting(kSection, L"CodeTemplatesBar_OnlyShowTemplatesOfDocument", true);
inline constexpr SSetting MenuOnlyDocument = BoolSetting(kSection, L"CodeTemplatesMenu_OnlyShowTemplatesOfDocument", false);
inline constexpr SSetting BarAutoHide = BoolSetting(kSection, L"CodeTemplatesBar_AutoHide", true);
// Spelt so: the stored name of "only show the icon".
inline constexpr SSetting BarOnlyIcon = BoolSetting(kSection, L"CodeTemplatesBar_OnlySnowIcon", true);
}

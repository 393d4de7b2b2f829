// The code templates' settings table: below "CodeTemplates" the list of template files that
// lie outside the template folders, and below "CodeTemplates\Variables" the stored values of
// input variables (see core/SettingsCatalogue.h for how they are checked).
#pragma once

#include "core/SettingsCatalogue.h"
// The six settings of the templates lists of menus and of the bar.
#include "options/TemplateListSettings.h"

namespace TemplateSettings
{
inline constexpr LPCWSTR kFilesKey = L"Files";
inline constexpr LPCWSTR kVariablesSection = L"CodeTemplates\\Variables";
// Below it, one DWORD 1 per expanded tree item, named by the item's path with its file's
// Name (the root's is the default value).
inline constexpr LPCWSTR kExpandFoldersKey = L"CodeTemplates\\ExpandFolders";
// "Template0", "Template1", ...: full paths, numbered from 0 without gaps.
inline constexpr SSetting FileListEntry = StringSetting(L"CodeTemplates\\Files", L"Template%d", L"");
// Per template, below its own key: non-zero when the variables dialog is not shown.
inline constexpr SSetting NoPromptValues = BoolSetting(kVariablesSection, L"NoPromptValues", false);
// A stored value of an input variable, named by its declaration; any length.
inline constexpr SSetting VariableDefault = StringSetting(kVariablesSection, L"", L"", 1 << 20);

}

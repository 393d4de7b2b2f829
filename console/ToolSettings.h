// The external tools' settings table (see core/SettingsCatalogue.h for how values are
// checked): the values of one tool's key "Tools\<n>" below the settings key.
#pragma once

#include "core/SettingsCatalogue.h"

#include "framework/base/String.h"

// The key below the settings key that holds one subkey per tool or separator, named by its
// place in the list ("0", "1", ... without gaps).
inline constexpr wchar_t kToolsKeyName[] = L"Tools";

inline CString ToolKeyName(UINT tool)
{
    CString name;
    name.Format(L"%u", tool);
    return name;
}

// One external tool, below its own key of "Tools" (the tool's description is the key's
// default value).
namespace ToolSettings
{
inline constexpr SSetting Description = StringSetting(L"", L"", L"");
inline constexpr SSetting Enabled = BoolSetting(L"", L"Enabled", true);
inline constexpr SSetting FileTypes = StringSetting(L"", L"FileTypes", L"");
inline constexpr SSetting Command = StringSetting(L"", L"Command", L"");
inline constexpr SSetting Arguments = StringSetting(L"", L"Arguments", L"");
inline constexpr SSetting InitialFolder = StringSetting(L"", L"InitialFolder", L"");
inline constexpr SSetting PromptArguments = BoolSetting(L"", L"PromptArguments", false);
inline constexpr SSetting CloseWindowOnExit = BoolSetting(L"", L"CloseWindowOnExit", false);
inline constexpr SSetting UseOutputWindow = BoolSetting(L"", L"UseOutputWindow", false);
inline constexpr SSetting OutputPane = IntSetting(L"", L"OutputPane", 0);
inline constexpr SSetting SaveFile = BoolSetting(L"", L"SaveFile", true);
inline constexpr SSetting LoadFileAfterRunning = BoolSetting(L"", L"LoadFileAfterRunning", true);
inline constexpr SSetting IconFile = StringSetting(L"", L"IconFile", L"");
inline constexpr SSetting IconIndex = IntSetting(L"", L"IconIndex", 0);
inline constexpr SSetting HotKey = IntSetting(L"", L"HotKey", 0); // low word the key, bits 16-23 FSHIFT, FCONTROL, FALT
inline constexpr SSetting WarningOnTerminate = BoolSetting(L"", L"WarningOnTerminate", false);
inline constexpr SSetting OneInstanceOnly = BoolSetting(L"", L"OneInstanceOnly", false);
inline constexpr SSetting OutputToNewDocument = BoolSetting(L"", L"OutputToNewDocument", false);
}

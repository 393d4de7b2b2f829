// The FTP browser's settings tables (see core/SettingsCatalogue.h for how values are
// checked): one server's values in its key "FTP\<name>" below the settings key, and the
// per-user key of the passwords older versions stored.
#pragma once

#include "core/SettingsCatalogue.h"

// The key below the settings key that holds one subkey per server, named after it.
inline constexpr wchar_t kFtpServersKeyName[] = L"FTP";

namespace FtpServerSettings
{
inline constexpr SSetting Address = StringSetting(L"", L"Address", L"", 1024);
inline constexpr SSetting Port = IntSetting(L"", L"Port", 21, 1, 65535);
inline constexpr SSetting Anonymous = BoolSetting(L"", L"Anonymous", false);
inline constexpr SSetting PromptPassword = BoolSetting(L"", L"PromptPassword", false);
inline constexpr SSetting Passive = BoolSetting(L"", L"Passive", false);
inline constexpr SSetting InitFolder = StringSetting(L"", L"InitFolder", L"");
inline constexpr SSetting UserName = StringSetting(L"", L"UserName", L"", 1024);
// The password protected for the current Windows user (CryptProtectData).
inline constexpr int kMaxProtectedPassword = 16384;
inline constexpr SSetting ProtectedPassword = BinarySetting(L"", L"ProtectedPassword", kMaxProtectedPassword, true);
// What older versions stored: the password enciphered with the legacy key (upper-case
// hexadecimal). Read once, then replaced by ProtectedPassword and deleted.
inline constexpr SSetting LegacyPassword = StringSetting(L"", L"Password", L"", 4096);
}

// The key and initial chaining block older versions enciphered passwords with, kept per user
// in the section "FtpBrowser". They are only read to take an old "Password" over; without
// them an old password counts as unknown and is asked for at connection.
namespace FtpLegacyKeySettings
{
inline constexpr int kChainBytes = 8;
inline constexpr SSetting Key = StringSetting(L"FtpBrowser", L"PasswordKey", L"", 56);
inline constexpr SSetting ChainingBlock = BinarySetting(L"FtpBrowser", L"PasswordChainingBlock", kChainBytes);
}

// The pane's values in the section "FtpBrowser" (the filter history is CFilterDlg's).
namespace FtpBrowserSettings
{
inline constexpr SSetting ViewStyle = IntSetting(L"FtpBrowser", L"ViewStyle", 3, 0, 3);
inline constexpr SSetting SortedCol = IntSetting(L"FtpBrowser", L"SortedCol", 0, 0, 3);
inline constexpr SSetting SortAscending = BoolSetting(L"FtpBrowser", L"SortAscending", true);
// The list's column widths in details view, "140,70,100,125,".
inline constexpr SSetting Columns = StringSetting(L"FtpBrowser", L"Columns", L"", 200);
// Whether the pane shows its toolbar (command 33542 flips it).
inline constexpr SSetting ToolBar = BoolSetting(L"CommandBars", L"FtpBrowser", true);
}

// The settings of the hexadecimal views, values of the key "HexEdit" below the settings root:
// bytes per row, the address display, fourteen colours and the font. Each value's name and
// default stand in one table here; the views read them (CHexEditView::LoadSettings) and the
// options page that edits them uses the same table.
// Any thread; reading never fails: a missing or malformed value gives its default.
#pragma once

#include "core/SettingsCatalogue.h"
#include "framework/base/String.h"

#include <windows.h>

struct SHexColors
{
    COLORREF bk, text;
    COLORREF addressBk, addressText;
    COLORREF disabledBk, disabledText;
    COLORREF highlightBk, highlightText;
    COLORREF bookmarkBk, bookmarkText;
    COLORREF modifiedBk, modifiedText;
    COLORREF findmarkBk, findmarkText;
};

// One stored colour: its value name, its member, and its default (a system colour index, or
// -1 and a fixed colour).
struct SHexColorSetting
{
    LPCWSTR name;
    COLORREF SHexColors::*member;
    int systemColor;
    COLORREF fixed;
};
constexpr int kHexColorCount = 14;
extern const SHexColorSetting kHexColorSettings[kHexColorCount];

struct SHexViewSettings
{
    int bytesPerRow = 16;
    BOOL showAddress = TRUE;
    BOOL hexAddresses = FALSE;
    SHexColors colors{};
    LOGFONTW font{};
};

constexpr wchar_t kHexSettingsSection[] = L"HexEdit";
// Rows wider than this are no setting anyone makes: such a value reads as the default.
constexpr int kHexMaxBytesPerRow = 4096;

// The values besides the colours, read from the open "HexEdit" key.
namespace HexEditSettings
{
inline constexpr SSetting BytePerRow = IntSetting(kHexSettingsSection, L"BytePerRow", 16, 1, kHexMaxBytesPerRow);
inline constexpr SSetting ShowAddress = BoolSetting(kHexSettingsSection, L"ShowAddress", true);
inline constexpr SSetting ShowHexAddress = BoolSetting(kHexSettingsSection, L"ShowHexAddress", false);
inline constexpr SSetting Font = BinarySetting(kHexSettingsSection, L"Font", sizeof(LOGFONTW));
// The base the Go To Offset dialog was last used in: 1 hexadecimal, 0 decimal.
inline constexpr SSetting GoToHexadecimal = BoolSetting(kHexSettingsSection, L"GoToHexadecimal", false);
}

SHexColors DefaultHexColors();
// Courier New, 13 pixels, normal weight, ANSI characters; fixed pitch and the modern family
// are asked for, so that a substituted face is monospaced too.
LOGFONTW DefaultHexFont();
// The settings below settingsRoot\HexEdit under HKEY_CURRENT_USER. "BytePerRow" outside 1 to
// kHexMaxBytesPerRow gives 16; a "Font" value that is not a 92-byte LOGFONTW gives the default font.
SHexViewSettings ReadHexViewSettings(const CString& settingsRoot);

/*
 * Builds the settings of a hexadecimal view by filling in defaults and then replacing them with
 * what the user's registry key holds. One table drives the colours in both passes: its member
 * pointers tell each loop which field of SHexColors to write. The defaults have to come first,
 * since the registry pass uses the colours already in place as its fallbacks.
 */
#include "hexedit/HexViewSettings.h"

#include "core/RegKeyEx.h"

const SHexColorSetting kHexColorSettings[kHexColorCount] = {
    {L"BkColor", &SHexColors::bk, COLOR_WINDOW, 0},
    {L"TextColor", &SHexColors::text, COLOR_WINDOWTEXT, 0},
    {L"AddressBkColor", &SHexColors::addressBk, COLOR_WINDOW, 0},
    {L"AddressTextColor", &SHexColors::addressText, -1, RGB(0, 0, 0xFF)},
    {L"DisabledBkColor", &SHexColors::disabledBk, COLOR_BTNFACE, 0},
    {L"DisabledTextColor", &SHexColors::disabledText, COLOR_GRAYTEXT, 0},
    {L"HighlightBkColor", &SHexColors::highlightBk, COLOR_HIGHLIGHT, 0},
    {L"HighlightTextColor", &SHexColors::highlightText, COLOR_HIGHLIGHTTEXT, 0},
    {L"BookmarkBkColor", &SHexColors::bookmarkBk, -1, RGB(0, 0xFF, 0xFF)},
    {L"BookmarkTextColor", &SHexColors::bookmarkText, COLOR_WINDOWTEXT, 0},
    {L"ModifiedBkColor", &SHexColors::modifiedBk, COLOR_WINDOW, 0},
    {L"ModifiedTextColor", &SHexColors::modifiedText, -1, RGB(0xFF, 0, 0)},
    {L"FindmarkBkColor", &SHexColors::findmarkBk, -1, RGB(0xCC, 0xFF, 0xCC)},
    {L"FindmarkTextColor", &SHexColors::findmarkText, COLOR_WINDOWTEXT, 0},
};

SHexColors DefaultHexColors()
{
    SHexColors colors{};
    // Index 0 is a valid system colour, so only a negative index selects the fixed colour.
    for (const SHexColorSetting& setting : kHexColorSettings)
        colors.*setting.member = setting.systemColor >= 0 ? ::GetSysColor(setting.systemColor) : setting.fixed;
    return colors;
}

LOGFONTW DefaultHexFont()
{
    LOGFONTW font{};
    // Negative asks GDI for a character height of 13; a positive value would mean the cell height,
    // internal leading included.
    font.lfHeight = -13;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(font.lfFaceName, L"Courier New");
    return font;
}

SHexViewSettings ReadHexViewSettings(const CString& settingsRoot)
{
    SHexViewSettings settings;
    settings.colors = DefaultHexColors();
    settings.font = DefaultHexFont();
    CRegKeyEx key;
    // If the key cannot be opened, the defaults set so far are the result.
    if (key.Open(HKEY_CURRENT_USER, settingsRoot + L"\\" + kHexSettingsSection, KEY_READ) != ERROR_SUCCESS)
        return settings;
    settings.bytesPerRow = ReadSetting(HexEditSettings::BytePerRow, key);
    settings.showAddress = ReadSetting(HexEditSettings::ShowAddress, key);
    settings.hexAddresses = ReadSetting(HexEditSettings::ShowHexAddress, key);
    // The current value is passed as the fallback, so a colour that is not stored keeps its
    // default.
    for (const SHexColorSetting& setting : kHexColorSettings)
        settings.colors.*setting.member = key.GetDword(setting.name, settings.colors.*setting.member);
    LOGFONTW font{};
    // Read into a local and taken over only at the exact size, so a short value cannot leave a
    // half-filled font in the settings.
    if (ReadSettingBytes(HexEditSettings::Font, key, &font) == sizeof(font))
    {
        font.lfFaceName[LF_FACESIZE - 1] = L'\0'; // a full face field has no terminator
        settings.font = font;
    }
    return settings;
}

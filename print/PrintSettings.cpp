/*
 * Moves the print settings between an SPrintSettings and its profile section. Two tables pair each
 * length and each header or footer line with its member, and both LoadFrom and Save walk them, so
 * an entry added to a table is read and written alike. The path-taking overloads of Load and Save
 * open the section and pass it on; a section that does not open is loaded as a null one, which
 * gives the tables' default texts and the default fonts.
 */
#include "print/PrintSettings.h"

#include "core/RegKeyEx.h"
#include "print/PrintSettingsTable.h"

#include <cwchar>

static_assert(sizeof(LOGFONTW) == 92, "the stored print fonts are LOGFONTW records");

LOGFONTW DefaultPrintFont(int points)
{
    LOGFONTW font{};
    // A point is 20 twips, so 10 points give -200; the negative sign asks for character height
    // without internal leading.
    font.lfHeight = -20 * points;
    font.lfWeight = FW_NORMAL;
    font.lfPitchAndFamily = FIXED_PITCH;
    wcscpy(font.lfFaceName, L"Courier New");
    return font;
}

namespace
{
struct SLengthField
{
    const SSetting& setting;
    Measurement SPrintSettings::*field;
};

const SLengthField kLengths[] = {
    {PrintSettings::MarginLeft, &SPrintSettings::MarginLeft},
    {PrintSettings::MarginRight, &SPrintSettings::MarginRight},
    {PrintSettings::MarginTop, &SPrintSettings::MarginTop},
    {PrintSettings::MarginBottom, &SPrintSettings::MarginBottom},
    {PrintSettings::GutterSize, &SPrintSettings::GutterSize},
    {PrintSettings::HeaderHeight, &SPrintSettings::HeaderHeight},
    {PrintSettings::FooterHeight, &SPrintSettings::FooterHeight},
    {PrintSettings::BodyLeft, &SPrintSettings::BodyLeft},
    {PrintSettings::BodyRight, &SPrintSettings::BodyRight},
};

struct SLineField
{
    const SSetting& setting;
    wchar_t (SPrintSettings::*field)[kHeaderFooterChars];
};

const SLineField kLines[] = {
    {PrintSettings::HeaderLine1, &SPrintSettings::HeaderLine1},
    {PrintSettings::HeaderLine2, &SPrintSettings::HeaderLine2},
    {PrintSettings::FooterLine1, &SPrintSettings::FooterLine1},
    {PrintSettings::FooterLine2, &SPrintSettings::FooterLine2},
};

void ReadFont(const SSetting& setting, const CRegKeyEx* section, int defaultPoints, LOGFONTW& font)
{
    // Only a value of exactly the record's size is taken; a shorter or longer one gives the
    // default font, never a half-filled one.
    LOGFONTW stored{};
    if (section && ReadSettingBytes(setting, *section, &stored) == sizeof(LOGFONTW))
    {
        // Stored bytes need not hold a terminator, so one is forced before the name is used as a
        // string.
        stored.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font = stored;
    }
    else
        font = DefaultPrintFont(defaultPoints);
}

// Reads every value; section null means the section is missing (the defaults).
void LoadFrom(SPrintSettings& settings, const CRegKeyEx* section)
{
    // Without a section Options keeps what the object holds; a new object holds PrintSystemTime,
    // which is 4 like the table's default.
    if (section)
        settings.Options = static_cast<DWORD>(ReadSetting(PrintSettings::Options, *section));
    for (const SLengthField& length : kLengths)
    {
        const CString text = section ? ReadSettingText(length.setting, *section)
                                     : CString(length.setting.strDefault);
        Measurement value = 0;
        // Parsing goes through a local, so a refused text such as "-1cm" leaves the member as it
        // was.
        if (ParseMeasurement(text, &value))
            settings.*length.field = value;
    }
    for (const SLineField& line : kLines)
    {
        const CString text = section ? ReadSettingText(line.setting, *section) : CString(line.setting.strDefault);
        // wcsncpy writes no terminator when the text fills the count, hence the next statement: a
        // line of 300 characters keeps its first 255.
        wcsncpy(settings.*line.field, text, kHeaderFooterChars - 1);
        (settings.*line.field)[kHeaderFooterChars - 1] = L'\0';
    }
    ReadFont(PrintSettings::PortraitFont, section, 10, settings.PortraitFont);
    ReadFont(PrintSettings::LandscapeFont, section, 7, settings.LandscapeFont);
}
}

void SPrintSettings::Load(LPCWSTR settingsRoot)
{
    CRegKeyEx section;
    const bool open = settingsRoot && *settingsRoot &&
                      section.Open(HKEY_CURRENT_USER, CString(settingsRoot) + L"\\" + PrintSettings::kSection,
                                   KEY_READ) == ERROR_SUCCESS;
    LoadFrom(*this, open ? &section : nullptr);
}

void SPrintSettings::Load(const CRegKeyEx& section)
{
    LoadFrom(*this, &section);
}

BOOL SPrintSettings::Save(LPCWSTR settingsRoot) const
{
    CRegKeyEx section;
    if (!settingsRoot || !*settingsRoot ||
        section.Create(HKEY_CURRENT_USER, CString(settingsRoot) + L"\\" + PrintSettings::kSection) != ERROR_SUCCESS)
        return FALSE;
    return Save(section);
}

BOOL SPrintSettings::Save(CRegKeyEx& section) const
{
    // Every value is written even after one failed, so that as much as possible is kept.
    bool written = WriteSetting(PrintSettings::Options, static_cast<int>(Options), section) == ERROR_SUCCESS;
    // Unlike &&, &= evaluates its right side even when written is already false, so no later write
    // is skipped.
    for (const SLengthField& length : kLengths)
        written &= WriteSettingText(length.setting, FormatMeasurement(this->*length.field), section) == ERROR_SUCCESS;
    for (const SLineField& line : kLines)
        written &= WriteSettingText(line.setting, this->*line.field, section) == ERROR_SUCCESS;
    // The fonts go out as raw 92-byte records, the one size ReadFont accepts.
    written &= section.SetBinaryValue(PrintSettings::PortraitFont.name, &PortraitFont, sizeof(LOGFONTW)) == ERROR_SUCCESS;
    written &= section.SetBinaryValue(PrintSettings::LandscapeFont.name, &LandscapeFont, sizeof(LOGFONTW)) == ERROR_SUCCESS;
    return written ? TRUE : FALSE;
}

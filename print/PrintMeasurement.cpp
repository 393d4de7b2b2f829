/*
 * Converts measurements between their packed form, the text a user types and the units of a DC. A
 * packed value holds twips in its low 24 bits and the display unit above them, so the unit affects
 * only how the number is shown. Formatting and parsing share one unit table, and the window
 * helpers pass control text through them.
 */
#include "print/PrintMeasurement.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace
{
struct SUnitForm
{
    MeasureUnit unit;
    LPCWSTR suffix;
    double twipsPerUnit;
};

// Twips have no entry, so FindUnit returns null for them and callers then use the number unscaled
// and without a suffix.
constexpr SUnitForm kUnits[] = {
    {MeasureUnit::Inch, L"in", 1440.0},
    {MeasureUnit::Millimetre, L"mm", 1440.0 / 25.4},
    {MeasureUnit::Centimetre, L"cm", 14400.0 / 25.4},
    {MeasureUnit::Point, L"pt", 20.0},
};

const SUnitForm* FindUnit(MeasureUnit unit)
{
    for (const SUnitForm& form : kUnits)
        if (form.unit == unit)
            return &form;
    return nullptr;
}

// The unit a whole suffix names; Twips for an empty one; false for anything else.
bool UnitOfSuffix(LPCWSTR suffix, MeasureUnit& unit)
{
    if (!*suffix)
    {
        unit = MeasureUnit::Twips;
        return true;
    }
    if (wcscmp(suffix, L"\"") == 0)
    {
        unit = MeasureUnit::Inch;
        return true;
    }
    for (const SUnitForm& form : kUnits)
        if (_wcsicmp(suffix, form.suffix) == 0)
        {
            unit = form.unit;
            return true;
        }
    return false;
}
}

int FormatMeasurement(Measurement value, LPWSTR buffer, int capacity)
{
    if (capacity <= 0)
        return 0;
    // Cleared first, so that a value out of range or a buffer too small leaves an empty string and
    // not part of a number.
    buffer[0] = L'\0';
    if (value > kMaxMeasurement)
        return 0;
    const int twips = static_cast<int>(value & 0xFFFFFF);
    const SUnitForm* form = FindUnit(static_cast<MeasureUnit>(value >> 24));
    const double number = form ? twips / form->twipsPerUnit : twips;
    wchar_t text[64];
    swprintf(text, 64, L"%.2f", number);
    // Trailing zeros of the decimals go, then a bare point.
    size_t length = wcslen(text);
    // There are always two decimals, so the loop stops at the point at the latest: 10.00 becomes
    // 10. and then 10, while 0.50 becomes 0.5.
    while (length > 0 && text[length - 1] == L'0')
        text[--length] = L'\0';
    if (length > 0 && text[length - 1] == L'.')
        text[--length] = L'\0';
    if (form)
        wcscat(text, form->suffix);
    const int written = static_cast<int>(wcslen(text));
    // The length must stay below the capacity to leave room for the terminator.
    if (written >= capacity)
        return 0;
    wcscpy(buffer, text);
    return written;
}

CString FormatMeasurement(Measurement value)
{
    wchar_t text[64];
    FormatMeasurement(value, text, 64);
    return text;
}

int ParseMeasurement(LPCWSTR text, Measurement* value)
{
    const size_t length = wcsnlen(text, 128);
    if (length == 0 || length >= 128)
        return 0;
    LPCWSTR p = text;
    while (iswspace(*p))
        ++p;
    LPCWSTR numberStart = p;
    int points = 0;
    // Only digits and points are taken. A minus sign stays behind as part of the suffix and makes
    // the parse fail, so no negative amount gets through.
    while ((*p >= L'0' && *p <= L'9') || *p == L'.')
        points += *p++ == L'.';
    if (points > 1)
        return 0;
    const CString number(numberStart, static_cast<int>(p - numberStart));
    while (iswspace(*p))
        ++p;
    MeasureUnit unit{};
    if (!UnitOfSuffix(p, unit))
        return 0;
    double amount = 0;
    // A missing number or a lone point counts as 0, so a bare unit such as cm parses as zero
    // centimetres.
    if (!number.IsEmpty() && number != L".")
    {
        wchar_t* end = nullptr;
        amount = wcstod(number, &end);
        if (!end || *end)
            return 0;
    }
    const SUnitForm* form = FindUnit(unit);
    // Rounded to whole twips: 2.54cm gives 1440, and 12pt gives 240.
    const double twips = std::round(form ? amount * form->twipsPerUnit : amount);
    // Beyond this the page geometry would wrap round and print off the paper.
    if (twips > kMaxMeasurementTwips)
        return 0;
    *value = MakeMeasurement(static_cast<int>(twips), unit);
    // The length of the whole text is returned, which is never 0 here, so callers can test it as
    // success.
    return static_cast<int>(length);
}

int FormatDecimal(LPWSTR buffer, UINT n)
{
    // The remainder keeps the text to five digits and a terminator, the six characters the buffer
    // must hold: 123456 is written as 23456.
    return swprintf(buffer, 6, L"%u", n % 100000);
}

void SetWindowMeasurement(HWND window, Measurement value)
{
    ::SetWindowTextW(window, FormatMeasurement(value));
}

BOOL GetWindowMeasurement(HWND window, Measurement* value)
{
    *value = 0;
    // Larger than the 127 characters accepted, so a longer text shows up as too long and is not
    // cut to one that would parse.
    wchar_t text[130];
    const int length = ::GetWindowTextW(window, text, 130);
    if (length <= 0 || length > 127)
        return FALSE;
    return ParseMeasurement(text, value) != 0;
}

BOOL GetDlgItemMeasurement(HWND dialog, int id, Measurement* value)
{
    *value = 0;
    HWND control = ::GetDlgItem(dialog, id);
    return control && GetWindowMeasurement(control, value);
}

namespace
{
// Logical units per inch along y.
int LogicalUnitsPerInch(HDC dc)
{
    POINT points[2] = {{0, 0}, {0, ::GetDeviceCaps(dc, LOGPIXELSY)}};
    ::DPtoLP(dc, points, 2);
    // Taking the difference of two converted points cancels the origin, and the absolute value
    // covers mappings where y grows upwards.
    const int units = std::abs(points[1].y - points[0].y);
    // Never 0, because DeviceToTwips divides by it.
    return units > 0 ? units : 1;
}
}

int TwipsToDevice(HDC dc, int twips)
{
    // The product is formed in 64 bits to avoid overflow, and the division drops any fraction. At
    // 600 units an inch, 720 twips give 300.
    return static_cast<int>(static_cast<long long>(twips) * LogicalUnitsPerInch(dc) / 1440);
}

int DeviceToTwips(HDC dc, int units)
{
    return static_cast<int>(static_cast<long long>(units) * 1440 / LogicalUnitsPerInch(dc));
}

// Lengths of the printed page (Measurement): a 32-bit value whose high byte is the unit the
// user typed it in (MeasureUnit) and whose low 24 bits are the length in twips (1440 per
// inch). Their text form ("1cm", "0.5cm", "12pt", "1.5in", "1440") is what the page setup
// edits and the profile stores. Pure functions; any thread. Parsing reports failure by its
// result and leaves the value unchanged.
#pragma once

#include "framework/base/String.h"

using Measurement = DWORD;

enum class MeasureUnit : int
{
    Twips = 1,
    Inch = 2,
    Millimetre = 3,
    Centimetre = 4,
    Point = 5,
};

constexpr Measurement kMaxMeasurement = 0x5FFFFFF;
// Page geometry works in 16-bit signed twips: longer lengths (about 57.8 cm) are refused.
constexpr int kMaxMeasurementTwips = 32767;

constexpr Measurement MakeMeasurement(int twips, MeasureUnit unit)
{
    return (static_cast<DWORD>(twips) & 0xFFFFFF) | (static_cast<DWORD>(unit) << 24);
}

// The length in twips as page geometry uses it.
constexpr int MeasurementTwips(Measurement value)
{
    return static_cast<short>(value & 0xFFFF);
}

// Writes the text form into buffer (capacity characters with the terminator); returns the
// characters written (0 for a value above kMaxMeasurement).
int FormatMeasurement(Measurement value, LPWSTR buffer, int capacity);
CString FormatMeasurement(Measurement value);
// Non-zero (the text's length) when text is a length: digits and ".", then an optional unit
// "in", "\"", "cm", "mm" or "pt" (any case, blanks only before it). Refuses a minus, a
// second ".", a text of 128 characters or more, and lengths of 32,768 twips or more.
int ParseMeasurement(LPCWSTR text, Measurement* value);

// Decimal digits of n (0 <= n < 100000) into buffer (6 characters); returns their count.
int FormatDecimal(LPWSTR buffer, UINT n);

// Window text <-> Measurement for the page setup's fields; Get fails on an empty text or one
// longer than 127 characters, with the value 0.
void SetWindowMeasurement(HWND window, Measurement value);
BOOL GetWindowMeasurement(HWND window, Measurement* value);
BOOL GetDlgItemMeasurement(HWND dialog, int id, Measurement* value);

// Twips <-> units of the DC along y (its logical units per inch).
int TwipsToDevice(HDC dc, int twips);
int DeviceToTwips(HDC dc, int units);

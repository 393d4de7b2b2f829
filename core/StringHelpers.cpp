/*
 * Converts between bytes, numbers and text, and changes the case of single letters without relying
 * on the locale. The case functions search one table of accented pairs in opposite directions,
 * then fall back to plain A to Z.
 */
#include "core/StringHelpers.h"

#include <cwchar>

namespace
{
const struct
{
    wchar_t upper;
    wchar_t lower;
} kAccented[] = {
    {0x00C0, 0x00E0}, {0x00C1, 0x00E1}, {0x00C4, 0x00E4}, {0x00C8, 0x00E8},
    {0x00C9, 0x00E9}, {0x00CB, 0x00EB}, {0x00CC, 0x00EC}, {0x00CD, 0x00ED},
    {0x00CF, 0x00EF}, {0x00D1, 0x00F1}, {0x00D2, 0x00F2}, {0x00D3, 0x00F3},
    {0x00D6, 0x00F6}, {0x00D9, 0x00F9}, {0x00DA, 0x00FA}, {0x00DC, 0x00FC},
};
}

int HexDigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Appends to bytes without clearing it and returns the number of characters read, not bytes. "4F7"
// appends 0x4F and 0x07 and returns 3. A character that is no hex digit ends its pair early, so
// "G1" appends 0.
int HexToBytes(LPCWSTR text, std::vector<BYTE>& bytes)
{
    if (!text)
        return 0;
    const int length = static_cast<int>(wcslen(text));
    for (int i = 0; i < length; i += 2)
    {
        int value = 0;
        for (int j = i; j < i + 2 && j < length && HexDigitValue(text[j]) >= 0; ++j)
            value = value * 16 + HexDigitValue(text[j]);
        bytes.push_back(static_cast<BYTE>(value));
    }
    return length;
}

// Two digits per byte, so 0x0A gives "0A" and HexToBytes can read the text back.
CLocString BytesToHex(const BYTE* bytes, UINT count)
{
    CLocString text;
    for (UINT i = 0; i < count; ++i)
        text.AppendFormat(L"%02X", bytes[i]);
    return text;
}

CLocString IntToString(int value)
{
    CLocString text;
    text.Format(L"%d", value);
    return text;
}

// A character in neither the table nor A to Z comes back unchanged.
wchar_t ToLowerAccented(wchar_t c)
{
    for (const auto& pair : kAccented)
        if (pair.upper == c)
            return pair.lower;
    // The run time's default locale changes only A to Z; do the same whatever it is here.
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

wchar_t ToUpperAccented(wchar_t c)
{
    for (const auto& pair : kAccented)
        if (pair.lower == c)
            return pair.upper;
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

/*
 * Reads a find or replace text as bytes and writes bytes back as text. SearchBytesOfText tries the
 * strict ParseByteValues first and falls back to BytesOfText, so a refusal there is an ordinary
 * outcome and not an error.
 */
#include "hexedit/ByteValues.h"

#include "hexedit/HexCopyText.h"

namespace
{
int DigitValue(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    return -1;
}

bool IsBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t';
}
}

bool ParseByteValues(const CString& text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    const int length = text.GetLength();
    int i = 0;
    while (i < length)
    {
        if (IsBlank(text[i]))
        {
            ++i;
            continue;
        }
        // A value: exactly two digits, then a blank or the end.
        const int high = DigitValue(text[i]);
        const int low = i + 1 < length ? DigitValue(text[i + 1]) : -1;
        // "DEAD" stops here at i = 0, because the third character is no blank. The pairs already
        // stored are dropped, so a refused text leaves nothing behind.
        if (high < 0 || low < 0 || (i + 2 < length && !IsBlank(text[i + 2])))
        {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<BYTE>(high << 4 | low));
        i += 2;
    }
    // A lone "FF" parses but is refused, so SearchBytesOfText yields its two characters, 0x46
    // 0x46.
    if (bytes.size() < 2)
    {
        bytes.clear();
        return false;
    }
    return true;
}

std::vector<BYTE> SearchBytesOfText(const CString& text)
{
    std::vector<BYTE> bytes;
    if (ParseByteValues(text, bytes))
        return bytes;
    return BytesOfText(text);
}

CString FormatByteValues(const std::vector<BYTE>& bytes)
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    CString text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0)
            text += L' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

// Each byte widens to the character with the same code, 0x80 to U+0080, with no code page
// involved.
CString TextOfBytes(const std::vector<BYTE>& bytes)
{
    CString text;
    for (BYTE b : bytes)
        text += static_cast<wchar_t>(b);
    return text;
}

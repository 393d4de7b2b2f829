/*
 * Converts a header or footer line between its coded string and three aligned parts, each with a
 * text and a font. StoreLine writes a part's font codes, then its align mark, then its text, and
 * LoadLine relies on that order to tell which part a run of codes belongs to. ParsePartCodes and
 * WritePartCodes handle the codes of a single part.
 */
#include "print/HeaderFooterLine.h"

#include <cwchar>
#include <cwctype>

namespace
{
int HexDigit(wchar_t c)
{
    // -1 marks a character that is no hexadecimal digit; letters count in either case.
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    c = static_cast<wchar_t>(towupper(c));
    return c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
}

bool HeaderFooterPart::operator==(const HeaderFooterPart& other) const
{
    return wcscmp(face, other.face) == 0 && size == other.size && bold == other.bold && italic == other.italic &&
           strikeOut == other.strikeOut && underline == other.underline && colour == other.colour;
}

// Returns the first character it did not take, so the caller can read on from there. The codes are
// expected in the order face, size, then styles and colour in any order; part is reset first, so
// codes that are absent mean defaults.
LPCWSTR ParsePartCodes(LPCWSTR p, HeaderFooterPart& part)
{
    part = HeaderFooterPart{};
    if (p[0] == L'&' && p[1] == L'"')
    {
        p += 2;
        int length = 0;
        while (*p && *p != L'"')
        {
            // Characters past the 31st are skipped, not stored, but the reading still runs to the
            // closing quote. Without one it ends at the end of the line.
            if (length < 31)
                part.face[length++] = *p;
            ++p;
        }
        if (*p == L'"')
            ++p;
    }
    if (p[0] == L'&' && IsDigit(p[1]))
    {
        int points = p[1] - L'0';
        p += 2;
        if (IsDigit(*p))
            points = points * 10 + (*p++ - L'0');
        // Sizes are in tenths of a point: "&10.5" gives 100, then 105. No more than two digits of
        // points and one decimal are read.
        part.size = points * 10;
        if (p[0] == L'.' && IsDigit(p[1]))
        {
            part.size += p[1] - L'0';
            p += 2;
        }
    }
    for (;;)
    {
        if (p[0] != L'&')
            break;
        const wchar_t code = static_cast<wchar_t>(towupper(p[1]));
        if (code == L'#')
        {
            int rgb[3] = {};
            bool valid = true;
            for (int k = 0; valid && k < 3; ++k)
            {
                // Each digit is read only when the one before it was valid, so a line that ends
                // inside the colour is not read past its terminator. "&#FF8000" gives RGB(255,
                // 128, 0).
                const int hi = p[2 + 2 * k] ? HexDigit(p[2 + 2 * k]) : -1;
                const int lo = hi >= 0 && p[3 + 2 * k] ? HexDigit(p[3 + 2 * k]) : -1;
                valid = hi >= 0 && lo >= 0;
                rgb[k] = hi * 16 + lo;
            }
            // Leaves the loop with p still at the "&", so a malformed colour is not consumed.
            if (!valid)
                break;
            part.colour = RGB(rgb[0], rgb[1], rgb[2]);
            p += 8;
            continue;
        }
        if (code == L'B')
            part.bold = 1;
        else if (code == L'I')
            part.italic = 1;
        else if (code == L'S')
            part.strikeOut = 1;
        else if (code == L'U')
            part.underline = 1;
        else
            break;
        p += 2;
    }
    return p;
}

CString WritePartCodes(const HeaderFooterPart& part)
{
    CString codes;
    if (part.face[0])
    {
        codes += L"&\"";
        codes += part.face;
        codes += L"\"";
    }
    if (part.size > 0)
    {
        // Two digits of points: what reading takes back.
        const int size = part.size > 999 ? 999 : part.size;
        CString text;
        // 105 is written as "&10.5" and 80 as "&08"; anything above 999 becomes "&99.9".
        if (size % 10)
            text.Format(L"&%02d.%d", size / 10, size % 10);
        else
            text.Format(L"&%02d", size / 10);
        codes += text;
    }
    if (part.bold)
        codes += L"&B";
    if (part.italic)
        codes += L"&I";
    if (part.strikeOut)
        codes += L"&S";
    if (part.underline)
        codes += L"&U";
    // Black is 0, the value reading starts from, so it needs no code.
    if (part.colour)
    {
        CString colour;
        colour.Format(L"&#%02X%02X%02X", GetRValue(part.colour), GetGValue(part.colour), GetBValue(part.colour));
        codes += colour;
    }
    return codes;
}

SHeaderFooterParts LoadLine(LPCWSTR line)
{
    SHeaderFooterParts parts;
    // Codes stand before their align mark, so they belong to the part that comes next: 0 at the
    // start, 1 after "&L", 2 after "&C".
    int codesOf = 0; // the part that codes belong to
    int field = 0;   // the field text goes to
    CString collected;
    for (LPCWSTR p = line ? line : L""; *p;)
    {
        if (p[0] == L'&' && p[1] == L'"')
        {
            p = ParsePartCodes(p, parts.part[codesOf]);
            continue;
        }
        const wchar_t code = p[0] == L'&' ? static_cast<wchar_t>(towupper(p[1])) : 0;
        if (code == L'L' || code == L'C' || code == L'R')
        {
            // Text is added, not assigned, so a mark that occurs twice keeps both pieces of text.
            parts.text[field] += collected;
            collected.Empty();
            field = code == L'L' ? 0 : code == L'C' ? 1 : 2;
            codesOf = field < 2 ? field + 1 : 2;
            p += 2;
            continue;
        }
        // Any other code is text of the part, taken whole.
        collected += *p++;
        // Taking both characters together keeps "&&L" from being read as an align mark: "&&" goes
        // in as a pair and the "L" is plain text.
        if (code && *p)
            collected += *p++;
    }
    parts.text[field] += collected;
    return parts;
}

CString StoreLine(const SHeaderFooterParts& parts)
{
    static const LPCWSTR kAlign[3] = {L"&L", L"&C", L"&R"};
    CString line;
    for (int i = 0; i < 3; ++i)
    {
        line += WritePartCodes(parts.part[i]);
        line += kAlign[i];
        line += parts.text[i];
    }
    // An overlong line loses its end, so the right part's text is cut first.
    return line.Left(kMaxHeaderFooterLine);
}

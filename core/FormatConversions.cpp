#include "core/FormatConversions.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace
{
bool IsConversionType(wchar_t c)
{
    return c != L'\0' && wcschr(L"cCdiouxXeEfgGaAnpsSZ", c) != nullptr;
}

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The printf conversions as the C run time reads them: flags, width, precision, size and
// type, ASCII characters only. One entry per conversion with its width, precision, size and
// type, e.g. "I64d", "*s", "10.3f"; a '%' followed by an ASCII character that ends no
// conversion gives "?" with the '*' and precision it read ("?", "?.*"; the run time prints
// the rest as text, and a FormatMessage insert such as "%1 " looks like that; a translation
// must not add or drop one). FALSE when a conversion
// holds any other character: the run time may read a character outside ASCII by its low byte,
// so that "%\u096Ed" would be read as "%n".
bool ParsePrintfConversions(LPCWSTR text, std::vector<std::wstring>& result)
{
    static const wchar_t* const kSizes[] = {L"I64", L"I32", L"ll", L"hh", L"I", L"l", L"h", L"L", L"w", L"j", L"z", L"t"};
    result.clear();
    if (!text)
        return true;
    for (const wchar_t* p = text; *p; ++p)
    {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        std::wstring width, precision, size;
        while (*p && wcschr(L"-+ #0", *p))
            ++p;
        if (*p == L'*')
            width += *p++;
        else
            while (IsAsciiDigit(*p))
                width += *p++;
        if (*p == L'.')
        {
            precision += *p++;
            if (*p == L'*')
                precision += *p++;
            else
                while (IsAsciiDigit(*p))
                    precision += *p++;
        }
        for (const wchar_t* prefix : kSizes)
        {
            size_t n = wcslen(prefix);
            if (wcsncmp(p, prefix, n) == 0)
            {
                size = prefix;
                p += n;
                break;
            }
        }
        if (IsConversionType(*p))
        {
            result.push_back(width + precision + size + *p);
            continue;
        }
        if (*p >= 0x80)
            return false;
        // An incomplete conversion still reads the argument of a '*' width or precision: it
        // keeps them, and its precision, so that "%.*" never stands for a plain "%". A width of
        // digits and a lone "." are left out: "%1 " and "%2." may be FormatMessage inserts,
        // which a translation may move.
        std::wstring incomplete = L"?";
        if (width == L"*")
            incomplete += width;
        if (precision.size() > 1)
            incomplete += precision;
        result.push_back(incomplete);
        if (!*p)
            break;
    }
    return true;
}

// The distinct FormatMessage inserts, "1", "2!d!"..., sorted. FALSE for an insert whose
// format is not closed ("%1!n" without its second "!"), which FormatMessage would read on
// into the text.
bool ParseMessageInserts(LPCWSTR text, std::vector<std::wstring>& result)
{
    result.clear();
    if (!text)
        return true;
    for (const wchar_t* p = text; *p; ++p)
    {
        if (*p != L'%')
            continue;
        ++p;
        if (*p < L'1' || *p > L'9')
        {
            if (!*p)
                break;
            continue; // %%, %n, %t, %0 and the other escapes
        }
        std::wstring insert(1, *p);
        if (IsAsciiDigit(p[1]))
            insert += *++p;
        if (p[1] == L'!')
        {
            const wchar_t* end = wcschr(p + 2, L'!');
            if (!end)
                return false;
            insert.append(p + 1, end + 1);
            p = end;
        }
        result.push_back(insert);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return true;
}
}

bool HasCountConversion(LPCWSTR text)
{
    std::vector<std::wstring> conversions;
    if (!ParsePrintfConversions(text, conversions))
        return true; // a character that may be read as a conversion letter
    for (const std::wstring& spec : conversions)
        if (spec.back() == L'n')
            return true;
    return false;
}

bool FormatConversionsMatch(LPCWSTR builtIn, LPCWSTR candidate)
{
    std::vector<std::wstring> builtInConversions, candidateConversions, builtInInserts, candidateInserts;
    if (!ParsePrintfConversions(candidate, candidateConversions) || !ParseMessageInserts(candidate, candidateInserts) ||
        !ParsePrintfConversions(builtIn, builtInConversions) || !ParseMessageInserts(builtIn, builtInInserts))
        return false;
    for (const std::wstring& spec : candidateConversions)
        if (spec.back() == L'n')
            return false;
    return builtInConversions == candidateConversions && builtInInserts == candidateInserts;
}

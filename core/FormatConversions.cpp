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

// One entry per printf conversion, e.g. "I64d", "*s"; a '%' that starts no valid conversion
// gives "?" (the run time prints it as text, but a translation must not add or drop one).
std::vector<std::wstring> PrintfConversions(LPCWSTR text)
{
    static const wchar_t* const kSizes[] = {L"I64", L"I32", L"ll", L"hh", L"I", L"l", L"h", L"L", L"w", L"j", L"z", L"t"};
    std::vector<std::wstring> result;
    if (!text)
        return result;
    for (const wchar_t* p = text; *p; ++p)
    {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        std::wstring spec;
        while (*p && wcschr(L"-+ #0", *p))
            ++p;
        if (*p == L'*')
            spec += *p++;
        while (iswdigit(*p))
            ++p;
        if (*p == L'.')
        {
            ++p;
            if (*p == L'*')
                spec += *p++;
            while (iswdigit(*p))
                ++p;
        }
        for (const wchar_t* size : kSizes)
        {
            size_t n = wcslen(size);
            if (wcsncmp(p, size, n) == 0)
            {
                spec += size;
                p += n;
                break;
            }
        }
        if (IsConversionType(*p))
            spec += *p;
        else
            spec += L'?';
        result.push_back(spec);
        if (!*p)
            break;
    }
    return result;
}

// The distinct FormatMessage inserts, "1", "2!d!"..., sorted.
std::vector<std::wstring> MessageInserts(LPCWSTR text)
{
    std::vector<std::wstring> result;
    if (!text)
        return result;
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
        if (iswdigit(p[1]))
            insert += *++p;
        if (p[1] == L'!')
        {
            const wchar_t* end = wcschr(p + 2, L'!');
            if (end)
            {
                insert.append(p + 1, end + 1);
                p = end;
            }
        }
        result.push_back(insert);
    }
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}
}

bool HasCountConversion(LPCWSTR text)
{
    for (const std::wstring& spec : PrintfConversions(text))
        if (spec.back() == L'n')
            return true;
    return false;
}

bool FormatConversionsMatch(LPCWSTR builtIn, LPCWSTR candidate)
{
    if (HasCountConversion(candidate))
        return false;
    return PrintfConversions(builtIn) == PrintfConversions(candidate) &&
           MessageInserts(builtIn) == MessageInserts(candidate);
}

/*
 * Each percent code is turned into text on its own, by the C runtime or by the Windows locale
 * functions, and FormatTimeCodes joins the results with the plain characters between them. The
 * overloads without a locale pass on the user's default one.
 */
#include "core/TimeCodes.h"

#include <cwchar>

namespace
{
// Counted in characters with the closing NUL; a longer result makes the Windows call fail, which
// gives an empty text.
constexpr int kWindowsBufferLength = 512;
constexpr int kRuntimeMaxLength = 128;

// The first character of a name in upper case, by the system's own case table so that
// Greek and Cyrillic letters map as well as Latin ones.
CString CapitaliseFirst(CString name)
{
    if (!name.IsEmpty())
    {
        wchar_t first = name[0];
        ::CharUpperBuffW(&first, 1);
        name.SetAt(0, first);
    }
    return name;
}

// Windows takes either flags or a picture: with a picture the flags must be 0, and with flags the
// picture is null.
CString WindowsDate(const SYSTEMTIME& local, LCID locale, DWORD flags, LPCWSTR picture)
{
    wchar_t buffer[kWindowsBufferLength] = {};
    if (!::GetDateFormatW(locale, flags, &local, picture, buffer, kWindowsBufferLength))
        return CString();
    return buffer;
}
}

CString FormatTimeCode(const CTime& time, wchar_t code, LCID locale)
{
    static const wchar_t kRuntimeCodes[] = L"cdHIjmMpSUwWyYzZ%";
    // wcschr also finds the terminating NUL, so a NUL code has to be ruled out first.
    if (code != L'\0' && wcschr(kRuntimeCodes, code))
    {
        const wchar_t format[] = {L'%', code, L'\0'};
        CString text = time.Format(format);
        return text.GetLength() < kRuntimeMaxLength ? text : CString();
    }

    LPCWSTR picture = nullptr;
    DWORD dateFlags = 0;
    // Only names are capitalised, as some locales write them small ("lundi" becomes "Lundi");
    // whole dates stay as the locale forms them.
    bool isName = true;
    switch (code)
    {
    case L'A': picture = L"dddd"; break;
    case L'a': picture = L"ddd"; break;
    case L'B': picture = L"MMMM"; break;
    case L'b': picture = L"MMM"; break;
    case L'D': dateFlags = DATE_LONGDATE; isName = false; break;
    case L'x': dateFlags = DATE_SHORTDATE; isName = false; break;
    case L'X': isName = false; break;
    default:
    {
        CString unknown(L'%');
        unknown += code;
        return unknown;
    }
    }

    SYSTEMTIME local;
    if (!time.GetAsSystemTime(local))
        return CString();
    if (code == L'X')
    {
        wchar_t buffer[kWindowsBufferLength] = {};
        if (!::GetTimeFormatW(locale, TIME_NOSECONDS, &local, nullptr, buffer, kWindowsBufferLength))
            return CString();
        return buffer;
    }
    const CString text = WindowsDate(local, locale, dateFlags, picture);
    return isName ? CapitaliseFirst(text) : text;
}

CString FormatTimeCodes(const CTime& time, LPCWSTR format, LCID locale)
{
    CString result;
    if (!format)
        return result;
    for (const wchar_t* p = format; *p; ++p)
    {
        // A '%' at the very end has only the NUL after it and is copied as plain text.
        if (*p == L'%' && p[1] != L'\0')
        {
            result += FormatTimeCode(time, p[1], locale);
            // Steps over the code character, so "%%d" gives "%d" and not a day number.
            ++p;
        }
        else
            result += *p;
    }
    return result;
}

CString FormatTimeCode(const CTime& time, wchar_t code)
{
    return FormatTimeCode(time, code, LOCALE_USER_DEFAULT);
}

CString FormatTimeCodes(const CTime& time, LPCWSTR format)
{
    return FormatTimeCodes(time, format, LOCALE_USER_DEFAULT);
}

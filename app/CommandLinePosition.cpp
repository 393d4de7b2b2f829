/*
 * Turns a command-line argument into a path and a position in two stages: SplitPositionSuffix only
 * cuts the text, and the parse functions give the position a meaning once the caller knows the
 * kind of document. Both parse functions rest on ReadDecimal, so bad digits give 0, not an error.
 */
#include "app/CommandLinePosition.h"

#include "app/UrlService.h"
#include "core/PathString.h"
#include "core/UrlKind.h"
#include "framework/base/File.h"

#include <shlwapi.h>

#include <climits>
#include <cwctype>

BOOL SplitPositionSuffix(const CString& argument, CString& path, CString& position)
{
    int start = 0;
    int end = argument.GetLength();
    while (start < end && std::iswspace(argument[start]))
        ++start;
    while (end > start && std::iswspace(argument[end - 1]))
        --end;
    // This copy is taken before the outputs are written, so either output may be the same object
    // as argument.
    const CString text = argument.Mid(start, end - start);
    position.Empty();
    const int colon = text.ReverseFind(L':');
    // In a URL a colon before the path belongs to the login or the port.
    int authorityStart = 0, authorityEnd = 0;
    const BOOL inAuthority = FindUrlAuthority(text, authorityStart, authorityEnd) && colon < authorityEnd;
    // "C:\a.txt:12,5" splits at index 8 into "C:\a.txt" and "12,5"; in "C:\a.txt" the last colon
    // is at index 1 and stays. The suffix is not checked for digits, and a trailing colon gives
    // TRUE with an empty position.
    if (colon >= 2 && !inAuthority)
    {
        const CString suffix = text.Mid(colon + 1);
        if (suffix.FindOneOf(L"\\/") < 0)
        {
            path = text.Left(colon);
            position = suffix;
            return TRUE;
        }
    }
    path = text;
    return FALSE;
}

int ReadDecimal(LPCWSTR text)
{
    if (!text)
        return 0;
    while (*text && std::iswspace(*text))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-')
        negative = *text++ == L'-';
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text)
    {
        value = value * 10 + (*text - L'0');
        // The cap is one above INT_MAX so that "-2147483648" still comes out exactly, while
        // "2147483648" becomes 2147483647.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1; // keep counting digits without overflow
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

void ParseTextPosition(const CString& position, int& line, int& column)
{
    const int comma = position.Find(L',');
    const int lineNumber = ReadDecimal(comma < 0 ? position.GetString() : position.Left(comma).GetString());
    const int columnNumber = comma < 0 ? 0 : ReadDecimal(position.Mid(comma + 1));
    line = lineNumber > 0 ? lineNumber - 1 : 0;
    column = columnNumber > 0 ? columnNumber - 1 : 0;
}

UINT ParseByteOffset(const CString& position)
{
    const int offset = ReadDecimal(position);
    return offset > 0 ? static_cast<UINT>(offset) : 0;
}

CString MakeAbsolutePath(const CString& path, const CString& folder)
{
    // PathIsRelative counts "\x" and "C:x" as rooted: those stay as they are.
    if (path.IsEmpty() || GetUrlServiceType(path) != UrlKind::Local || !::PathIsRelativeW(path))
        return path;
    CPathString joined(folder, 0);
    joined.Append(path);
    return GetFullFilePath(joined.GetString());
}

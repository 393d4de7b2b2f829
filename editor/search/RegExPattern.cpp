/*
 * Scans a search pattern once from left to right, copying it and swapping its start-of-text
 * anchors for the given string. Each step consumes one whole unit (a class, a quote, an escape
 * pair or a single character), so the spelling of an anchor inside a class or quote is not taken
 * for one. SkipClass tells the main loop where a class ends.
 */
#include "editor/search/RegExPattern.h"

namespace
{
// The index just past a character class that opens at `open` ("[...]", where a "]" first in
// the class, or after "^", is a member, and "[:name:]", "[.x.]" and "[=x=]" nest).
size_t SkipClass(const std::wstring& pattern, size_t open)
{
    const size_t n = pattern.size();
    size_t i = open + 1;
    if (i < n && pattern[i] == L'^')
        ++i;
    if (i < n && pattern[i] == L']')
        ++i;
    while (i < n)
    {
        const wchar_t c = pattern[i];
        if (c == L'\\')
        {
            // An escaped "]" does not close the class. A backslash that ends the pattern takes i
            // past n, which ends the loop and returns n.
            i += 2;
            continue;
        }
        if (c == L'[' && i + 1 < n && (pattern[i + 1] == L':' || pattern[i + 1] == L'.' || pattern[i + 1] == L'='))
        {
            const wchar_t close[] = {pattern[i + 1], L']', 0};
            const size_t end = pattern.find(close, i + 2);
            i = end == std::wstring::npos ? n : end + 2;
            continue;
        }
        if (c == L']')
            return i + 1;
        ++i;
    }
    return n;
}
}

std::wstring ReplaceRangeStartAnchors(const std::wstring& pattern, const wchar_t* replacement, bool& found)
{
    found = false;
    std::wstring result;
    result.reserve(pattern.size() + 8);
    const size_t n = pattern.size();
    for (size_t i = 0; i < n;)
    {
        const wchar_t c = pattern[i];
        if (c == L'[')
        {
            const size_t end = SkipClass(pattern, i);
            result.append(pattern, i, end - i);
            i = end;
            continue;
        }
        if (c != L'\\' || i + 1 >= n)
        {
            result += c;
            ++i;
            continue;
        }
        const wchar_t next = pattern[i + 1];
        if (next == L'A' || next == L'`')
        {
            result += replacement;
            found = true;
            i += 2;
            continue;
        }
        if (next == L'Q')
        {
            // Everything up to \E (or the end) is literal text.
            size_t end = pattern.find(L"\\E", i + 2);
            end = end == std::wstring::npos ? n : end + 2;
            result.append(pattern, i, end - i);
            i = end;
            continue;
        }
        // Copying both characters keeps the scan in step: in "\\A" the two backslashes go together
        // and the A that follows is plain text.
        result.append(pattern, i, 2);
        i += 2;
    }
    return result;
}

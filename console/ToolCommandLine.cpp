#include "console/ToolCommandLine.h"

#include <vector>

namespace
{
BOOL IsLineBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

// cmd.exe's characters that, outside its quotes, join, redirect, group or escape.
BOOL IsShellOperator(wchar_t c)
{
    return wcschr(L"&|<>^()!", c) != nullptr && c != L'\0';
}

// Builds the expanded line: the user's text as it stands, values escaped for the route.
class CLineWriter
{
public:
    explicit CLineWriter(ToolLineRoute route) : m_route(route) {}

    // The user's own text: kept, its quotes followed. A backslash run before one of their
    // quotes belongs to them too.
    void AddUserText(wchar_t c)
    {
        if (c == L'"')
        {
            // Backslashes a value left before this quote would escape it: doubled.
            FlushBackslashes(TRUE);
            if (m_userBackslashes % 2 == 0)
                m_bInQuotes = !m_bInQuotes;
        }
        else
            FlushBackslashes(FALSE);
        m_userBackslashes = c == L'\\' ? m_userBackslashes + 1 : 0;
        m_out += c;
    }

    // One character of a value; FALSE when the route cannot carry it.
    BOOL AddValueChar(wchar_t c)
    {
        m_userBackslashes = 0;
        if (c == L'\\')
        {
            ++m_valueBackslashes;
            return TRUE;
        }
        if (m_route == ToolLineRoute::Direct)
        {
            if (c == L'"')
            {
                // Escaped for the program: 2n + 1 backslashes and the quote.
                FlushBackslashes(TRUE);
                m_out += L"\\\"";
                return TRUE;
            }
            FlushBackslashes(FALSE);
            m_out += c;
            return TRUE;
        }
        // Through cmd.exe: a quote of a value would turn cmd.exe's quoting over, and a line
        // break ends its command; neither can be escaped for it.
        if (c == L'"' || IsLineBreak(c))
            return FALSE;
        if (c == L'%')
        {
            // Wine's cmd.exe will not take % from behind a caret. A quote right after it
            // makes a name no variable has, on Windows and under Wine; the program reads the
            // closed and reopened quotes as nothing. A batch file's %* is read again by
            // Wine (not by Windows): no one form holds there.
            if (m_route == ToolLineRoute::ShellBatch)
                return FALSE;
            FlushBackslashes(TRUE);
            m_out += L"\"%\"";
            return TRUE;
        }
        FlushBackslashes(FALSE);
        if (!m_bInQuotes && IsShellOperator(c))
            m_out += m_route == ToolLineRoute::ShellBatch ? L"^^^" : L"^";
        m_out += c;
        return TRUE;
    }

    CString Finish()
    {
        FlushBackslashes(FALSE);
        return m_out;
    }

private:
    void FlushBackslashes(BOOL bBeforeQuote)
    {
        for (int i = 0; i < (bBeforeQuote ? 2 : 1) * m_valueBackslashes; ++i)
            m_out += L'\\';
        m_valueBackslashes = 0;
    }

    ToolLineRoute m_route;
    CString m_out;
    BOOL m_bInQuotes = FALSE;
    int m_valueBackslashes = 0; // of a value, not written yet
    int m_userBackslashes = 0;
};

// Calls onText for each character of the user's text and onValue for each reference whose
// variable is set; FALSE as soon as onValue answers FALSE.
template <typename OnText, typename OnValue>
BOOL WalkReferences(const CString& text, const ToolVariableLookup& lookup, OnText onText, OnValue onValue)
{
    const int length = text.GetLength();
    int i = 0;
    while (i < length)
    {
        if (text[i] == L'%')
        {
            int end = i + 1;
            while (end < length && text[end] != L'%' && !IsLineBreak(text[end]))
                ++end;
            CString value;
            if (end < length && text[end] == L'%' && end > i + 1)
            {
                const CString name = text.Mid(i + 1, end - i - 1);
                if (lookup(name, value))
                {
                    if (!onValue(name, value))
                        return FALSE;
                    i = end + 1;
                    continue;
                }
            }
            // Not a set variable: the % stays, and the closing one may open the next.
        }
        onText(text[i]);
        ++i;
    }
    return TRUE;
}
} // namespace

BOOL LookUpEnvironmentVariable(const CString& name, CString& value)
{
    const DWORD needed = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0)
        return FALSE;
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD got = ::GetEnvironmentVariableW(name, buffer.data(), needed + 1);
    if (got == 0 || got > needed)
        return FALSE;
    value = CString(buffer.data(), static_cast<int>(got));
    return TRUE;
}

BOOL ExpandToolCommandLine(const CString& text, ToolLineRoute route, const ToolVariableLookup& lookup,
                           CString& expanded, CString& badVariable)
{
    CLineWriter writer(route);
    const BOOL ok = WalkReferences(
        text, lookup, [&writer](wchar_t c) { writer.AddUserText(c); },
        [&](const CString& name, const CString& value) {
            for (int i = 0; i < value.GetLength(); ++i)
            {
                if (!writer.AddValueChar(value[i]))
                {
                    badVariable = name;
                    return FALSE;
                }
            }
            return TRUE;
        });
    if (!ok)
        return FALSE;
    expanded = writer.Finish();
    return TRUE;
}

CString ExpandToolText(const CString& text, const ToolVariableLookup& lookup)
{
    CString out;
    WalkReferences(
        text, lookup, [&out](wchar_t c) { out += c; },
        [&out](const CString&, const CString& value) {
            out += value;
            return TRUE;
        });
    return out;
}

CString MakeShellCommandLine(const CString& shell, const CString& line)
{
    return L"\"" + shell + L"\" /d /v:off /s /c \"" + line + L"\"";
}

BOOL IsBatchFile(LPCWSTR path)
{
    const wchar_t* dot = path ? wcsrchr(path, L'.') : nullptr;
    if (!dot || wcschr(dot, L'\\'))
        return FALSE;
    return _wcsicmp(dot, L".bat") == 0 || _wcsicmp(dot, L".cmd") == 0;
}

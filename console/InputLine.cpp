/*
 * Edits one line of text at a cursor and keeps the lines sent before it. Keys, typed characters
 * and inserted names change the line directly, while Up and Down replace it with a history entry
 * or with nothing. Sending stores the line, arms the echo filter and empties the line. The cursor
 * stays between 0 and the line's length throughout, which the string calls rely on.
 */
#include "console/InputLine.h"

#include <windows.h>

#include <algorithm>

bool CInputLine::OnKey(unsigned virtualKey)
{
    const int newest = static_cast<int>(m_history.size()) - 1;
    switch (virtualKey)
    {
    case VK_ESCAPE:
        Clear();
        return true;
    case VK_HOME:
        m_cursor = 0;
        return true;
    case VK_END:
        m_cursor = m_line.size();
        return true;
    case VK_LEFT:
        if (m_cursor > 0)
            --m_cursor;
        return true;
    case VK_RIGHT:
        if (m_cursor < m_line.size())
            ++m_cursor;
        return true;
    case VK_UP:
        // With three entries, repeated Up goes to 2, 1, 0 and then stays at 0; an empty history
        // leaves the line alone.
        if (newest >= 0)
            Recall(m_historyPos < 0 ? newest : std::max(0, m_historyPos - 1));
        return true;
    case VK_DOWN:
        // Down past the newest entry, or with none chosen, passes -1, which empties the line.
        Recall(m_historyPos < 0 || m_historyPos >= newest ? -1 : m_historyPos + 1);
        return true;
    case VK_DELETE:
        if (m_cursor < m_line.size())
            m_line.erase(m_cursor, 1);
        return true;
    default:
        return false;
    }
}

void CInputLine::Recall(int position)
{
    m_historyPos = position;
    m_line = position < 0 ? std::wstring() : m_history[static_cast<size_t>(position)];
    m_cursor = m_line.size();
}

void CInputLine::OnChar(wchar_t ch)
{
    if (ch == L'\b')
    {
        if (m_cursor > 0)
            m_line.erase(--m_cursor, 1);
        return;
    }
    if (ch == 0x1B || ch == L'\r' || ch == L'\n')
        return;
    // Typing starts again from the newest entry: Up then recalls the one before it.
    if (!m_history.empty())
        m_historyPos = static_cast<int>(m_history.size()) - 1;
    if (m_bOverwrite && m_cursor < m_line.size())
        m_line[m_cursor] = ch;
    else
        m_line.insert(m_cursor, 1, ch);
    ++m_cursor;
}

std::wstring CInputLine::Send()
{
    if (!m_line.empty())
    {
        auto same = std::find(m_history.begin(), m_history.end(), m_line);
        // Removing the equal entry first moves a repeated line to the newest place and keeps
        // entries unique.
        if (same != m_history.end())
            m_history.erase(same);
        m_history.push_back(m_line);
        if (m_history.size() > kMaxHistory)
            m_history.pop_front();
    }
    std::wstring sent = m_line + L"\r\n";
    // The echo is expected with a bare LF, since decoded output has its line ends normalized.
    m_echo.Expect(m_line + L"\n");
    // The history's indexes may have shifted, so the next Up starts at the newest entry.
    m_historyPos = -1;
    Clear();
    return sent;
}

void CInputLine::Insert(const std::wstring& text)
{
    // Overwrite mode is ignored here: the text after the cursor moves right.
    m_line.insert(m_cursor, text);
    m_cursor += text.size();
}

void CInputLine::InsertName(const std::wstring& name)
{
    // Unquoted, a blank or a separator would split the name for the command interpreter, and
    // an & or a caret would change the command when the line is sent.
    const bool bQuote = name.find_first_of(L" &()^=;,") != std::wstring::npos;
    std::wstring text = bQuote ? L"\"" + name + L"\"" : name;
    if (!m_line.empty() && m_cursor > 0 && !iswspace(m_line[m_cursor - 1]))
        text.insert(text.begin(), L' ');
    Insert(text);
}

void CInputLine::Clear()
{
    m_line.clear();
    m_cursor = 0;
}

void CInputLine::SetLine(const std::wstring& line, size_t cursor)
{
    m_line = line;
    m_cursor = std::min(cursor, m_line.size());
}

void CInputLine::EraseBeforeCursor(size_t from)
{
    // This also keeps the unsigned subtraction below from wrapping.
    if (from >= m_cursor)
        return;
    m_line.erase(from, m_cursor - from);
    m_cursor = from;
}

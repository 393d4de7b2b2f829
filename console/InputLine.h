// CInputLine: what the user types at the end of an input/output pane, without the window:
// the line and its cursor, the history of sent lines (256 at most, the newest last, no two
// equal), the overwrite mode, and the echo the child is expected to repeat. The pane shows
// the line as the last characters of its text and mirrors every change here.
// User-interface thread only.
#pragma once

#include "console/ConsoleText.h"

#include <deque>
#include <string>

class CInputLine
{
public:
    static constexpr size_t kMaxHistory = 256;

    // Keys of the line: Esc, Home, End, Left, Right, Up, Down, Delete. FALSE for any other.
    bool OnKey(unsigned virtualKey);
    // A typed character other than Enter: Backspace deletes before the cursor, Esc does
    // nothing, any other character is inserted (or replaces, in overwrite mode).
    void OnChar(wchar_t ch);
    // Enter: the line goes to the history (when not empty) and comes back with CR LF, to be
    // written to the child; the line empties and the child's repetition of it is expected.
    std::wstring Send();
    // Text put in at the cursor as it stands (a pasted piece of a line, a name).
    void Insert(const std::wstring& text);
    // A path or name put in by the insert commands: quoted when it holds a blank or a
    // character the command interpreter reads specially, and parted by a blank from a word
    // that ends right before the cursor.
    void InsertName(const std::wstring& name);
    void Clear();
    // The whole line at once (a choice from a list), the cursor within it.
    void SetLine(const std::wstring& line, size_t cursor);
    // Deletes the characters [from, cursor) and puts the cursor at from.
    void EraseBeforeCursor(size_t from);

    const std::wstring& GetLine() const { return m_line; }
    size_t GetCursor() const { return m_cursor; }
    const std::deque<std::wstring>& GetHistory() const { return m_history; }
    bool IsOverwrite() const { return m_bOverwrite; }
    void SetOverwrite(bool bOverwrite) { m_bOverwrite = bOverwrite; }

    // The child's output with its repetition of the last sent line taken out.
    std::wstring FilterOutput(std::wstring text) { return m_echo.Filter(std::move(text)); }
    std::wstring ReleaseHeldOutput() { return m_echo.Release(); }

private:
    void Recall(int position);

    std::wstring m_line;
    size_t m_cursor = 0;
    std::deque<std::wstring> m_history;
    int m_historyPos = -1; // -1: no entry chosen
    bool m_bOverwrite = false;
    CEchoFilter m_echo;
};

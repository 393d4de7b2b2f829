// Case changes of a range of the buffer.
#include "editor/buffer/CrystalTextBuffer.h"

#include "core/StringHelpers.h"
#include "core/WordCharacters.h"
#include "framework/base/Exception.h"

namespace
{
// Case changes run character by character; the phrase state carries across lines.
class CCaseChanger
{
public:
    explicit CCaseChanger(int kind) : m_kind(kind) {}

    wchar_t Change(const wchar_t* line, int x)
    {
        const wchar_t c = line[x];
        switch (m_kind)
        {
        case CaseUpper:
            return ToUpperAccented(c);
        case CaseLower:
            return ToLowerAccented(c);
        case CaseInvert:
        {
            // A character that uppercasing leaves alone is already upper case or has no case, so
            // it goes to the lowering call: "aB1" becomes "Ab1".
            const wchar_t upper = ToUpperAccented(c);
            return upper != c ? upper : ToLowerAccented(c);
        }
        case CaseTitle:
            // The character before is read even when it lies outside the range, so a range
            // starting inside a word lowers its first letter.
            return (x == 0 || !IsLetterOrDigit(line[x - 1])) ? ToUpperAccented(c) : ToLowerAccented(c);
        case CasePhrase:
            return ChangePhrase(c);
        default:
            return c;
        }
    }

private:
    // A letter or digit uses up the pending capital, while spaces leave it waiting: "HELLO. bye"
    // becomes "Hello. Bye".
    wchar_t ChangePhrase(wchar_t c)
    {
        wchar_t result = ToLowerAccented(c);
        if (m_phraseStarting)
        {
            if (IsLetterOrDigit(c))
            {
                result = ToUpperAccented(c);
                m_phraseStarting = false;
            }
            else if (c == L',' || c == L';')
            {
                // A comma or semicolon ends the wait too: in "?, Yes" the "Y" is lowered.
                m_phraseStarting = false;
            }
        }
        if (c == L'.' || c == L'!' || c == L'?')
            m_phraseStarting = true;
        return result;
    }

    int m_kind;
    bool m_phraseStarting = true;
};
}

void CCrystalTextBuffer::TransformSelection(ITextBufferView* source, int kind, POINT start, POINT end)
{
    if (!MayEdit())
        return;
    const std::wstring oldText = GetTextExact(start, end);
    CCaseChanger changer(kind);
    bool changedAny = false;
    for (int line = start.y; line <= end.y; ++line)
    {
        SLineInfo& info = m_lines.GetLine(line);
        const int from = line == start.y ? start.x : 0;
        const int to = line == end.y ? end.x : info.m_nLength;
        bool changedLine = false;
        for (int x = from; x < to; ++x)
        {
            // Changing in place is safe for title case, which looks at the character
            // before: a case change never turns a letter or digit into something else.
            const wchar_t changed = changer.Change(info.m_pcLine, x);
            if (changed != info.m_pcLine[x])
            {
                info.m_pcLine[x] = changed;
                changedLine = true;
            }
        }
        if (changedLine)
        {
            changedAny = true;
            NotifyViews(source, nullptr, UpdateSingleLine, line);
            ChangeLineFlags(line, LineFlagModified, TRUE);
        }
    }
    if (!changedAny)
        return;
    const bool openedHere = !m_undo.IsGroupOpen();
    if (openedHere)
        OpenUndoGroup(FALSE);
    // Characters change one for one, so both records share the same start and end. Undo runs
    // backward: it deletes the new text, then inserts the old.
    m_undo.Push(false, true, start, end, oldText.data(), oldText.size(), EditActionCase);
    const std::wstring newText = GetTextExact(start, end);
    m_undo.Push(true, true, start, end, newText.data(), newText.size(), EditActionCase);
    if (openedHere)
        CloseUndoGroup(source);
    // This follows the pushes because SetModified can clear the changed-line marks while the undo
    // position is 0.
    if (!m_modified)
        SetModified(TRUE);
}

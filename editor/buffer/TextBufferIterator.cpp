/*
 * Moves through the buffer's lines as one run of characters, with line ends counted as characters
 * of their line. MoveToLine caches one line's text, length and line end, which the stepping and
 * reading methods then use until the position leaves that line. The distance operator instead adds
 * up line lengths, so its cost grows with the lines between.
 */
#include "editor/buffer/TextBufferIterator.h"

#include "core/TextEncoding.h"
#include "editor/buffer/CrystalTextBuffer.h"

namespace
{
// Lives at namespace scope because CharBeyondText returns a reference to it.
const wchar_t kZero = 0;

const wchar_t* LineEndOf(int mode, int& length)
{
    switch (mode)
    {
    case LineEndLf:
        length = 1;
        return L"\n";
    case LineEndCr:
        length = 1;
        return L"\r";
    default:
        length = 2;
        return L"\r\n";
    }
}
}

CTextBufferIterator::CTextBufferIterator(const CCrystalTextBuffer* buffer, POINT pos) : m_buffer(buffer)
{
    // Without a buffer m_lastLine stays -1, and every line counts as outside the text.
    if (m_buffer)
        m_lastLine = m_buffer->GetLineCount() - 1;
    MoveToLine(pos.y, pos.x);
}

void CTextBufferIterator::MoveToLine(int line, int x)
{
    m_y = line;
    m_x = x;
    if (!m_buffer || line < 0 || line > m_lastLine)
    {
        // Zero lengths send each read outside the text to CharBeyondText, which then gives the
        // zero character.
        m_text = nullptr;
        m_length = 0;
        m_eolLength = 0;
        return;
    }
    m_text = m_buffer->GetLineText(line);
    m_length = m_buffer->GetLineLength(line);
    // The last line has no line end.
    int eolLength = 0;
    m_eol = LineEndOf(m_buffer->GetLineEndMode(), eolLength);
    m_eolLength = line < m_lastLine ? eolLength : 0;
}

void CTextBufferIterator::StepBackOverLineStart()
{
    if (m_y > 0 && m_y - 1 <= m_lastLine)
    {
        MoveToLine(m_y - 1, 0);
        // Lands on the last line-end character: for "abc" with CR LF, x is 3 + 2 - 1 = 4, the LF.
        m_x = m_length + m_eolLength - 1;
    }
    else
    {
        // Stepping back from the start of the text stays at (0, 0).
        MoveToLine(0, 0);
    }
}

const wchar_t& CTextBufferIterator::CharBeyondText() const
{
    if (m_text && m_x >= m_length && m_x < m_length + m_eolLength)
        return m_eol[m_x - m_length];
    return kZero;
}

POINT CTextBufferIterator::GetPosition() const
{
    if (!m_buffer)
        return POINT{0, 0};
    return POINT{m_x, m_y};
}

CTextBufferIterator CTextBufferIterator::GetEnd() const
{
    if (!m_buffer || m_lastLine < 0)
        return CTextBufferIterator();
    return CTextBufferIterator(m_buffer, POINT{m_buffer->GetLineLength(m_lastLine), m_lastLine});
}

CTextBufferIterator::difference_type operator-(const CTextBufferIterator& a, const CTextBufferIterator& b)
{
    // On one line the difference of x is enough, with no walk over lines.
    if (a.m_y == b.m_y)
        return static_cast<CTextBufferIterator::difference_type>(a.m_x) - b.m_x;
    const bool aLater = a.m_y > b.m_y;
    const CTextBufferIterator& earlier = aLater ? b : a;
    const CTextBufferIterator& later = aLater ? a : b;
    int eolLength = 0;
    LineEndOf(earlier.m_buffer ? earlier.m_buffer->GetLineEndMode() : LineEndCrLf, eolLength);
    // First the rest of the earlier line, then whole lines, then x in the later one. With "abc",
    // "de", "f" and CR LF, (1, 0) to (1, 2) gives 3 + 2 - 1 = 4, then 4 more, then 1: 9.
    CTextBufferIterator::difference_type distance = earlier.m_length + earlier.m_eolLength - earlier.m_x;
    for (int line = earlier.m_y + 1; line < later.m_y; ++line)
        distance += earlier.m_buffer->GetLineLength(line) + eolLength;
    distance += later.m_x;
    return aLater ? distance : -distance;
}

long long RegExTextLength(const CTextBufferIterator& position)
{
    return position.m_buffer ? position.m_buffer->GetTextLength() : 0;
}

int CTextBufferLines::GetLineCount() const
{
    return m_buffer ? m_buffer->GetLineCount() : 0;
}

int CTextBufferLines::GetLines(int first, int count, SLine* out) const
{
    return m_buffer ? m_buffer->GetLineTexts(first, count, out, m_block) : 0;
}

const wchar_t* CTextBufferLines::GetLineEnd(int& length) const
{
    return LineEndOf(m_buffer ? m_buffer->GetLineEndMode() : LineEndCrLf, length);
}

CTextBufferIterator CTextBufferLines::At(POINT pos) const
{
    return CTextBufferIterator(m_buffer, pos);
}

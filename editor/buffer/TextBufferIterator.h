// CTextBufferIterator walks a CCrystalTextBuffer character by character as one sequence in
// which every line but the last is followed by the line-end characters of the buffer's mode
// (CR LF, LF or CR). The regular-expression engine runs on it in place, without copying the
// text out. A position past a line's characters stands for one of its line-end characters;
// anything outside the text reads as the zero character.
//
// A value type; it keeps a pointer to the buffer (not owned) and to the current line's
// characters, so it is valid only while the buffer is not edited. Buffer thread only.
// The engine is told it is bidirectional: that keeps it from sizing its work limit and its
// jumps by distance, which here costs a walk over the lines.
#pragma once

#include "editor/buffer/TextBufferTypes.h"

#include <windows.h>

#include <cstddef>
#include <iterator>

class CCrystalTextBuffer;
class CTextBufferIterator;

// The lines of a buffer as a regular-expression search reads them in place (see RegExHelper.h):
// their texts, the line end that joins them (by the buffer's line-end mode), and iterators at
// positions. A value type; valid while the buffer is not edited. GetLines reads the lines
// through a block index of the object's own, so that copies on several threads may read at
// once (At and the iterators it makes may not: they go through the buffer's line cache).
class CTextBufferLines
{
public:
    using SLine = SLineText;

    explicit CTextBufferLines(const CCrystalTextBuffer* buffer) : m_buffer(buffer) {}
    int GetLineCount() const;
    int GetLines(int first, int count, SLine* out) const;
    const wchar_t* GetLineEnd(int& length) const;
    CTextBufferIterator At(POINT pos) const;

private:
    const CCrystalTextBuffer* m_buffer;
    mutable size_t m_block = 0; // where the last GetLines found its first line
};

class CTextBufferIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    CTextBufferIterator() = default;
    CTextBufferIterator(const CCrystalTextBuffer* buffer, POINT pos);

    // (x, y); x beyond the line's length stands for a line-end character. (0, 0) without a
    // buffer.
    POINT GetPosition() const;
    // The start and the end of the same buffer's text: (0, 0) and (length of the last line,
    // last line).
    CTextBufferIterator GetBegin() const { return m_buffer ? CTextBufferIterator(m_buffer, POINT{0, 0}) : *this; }
    CTextBufferIterator GetEnd() const;
    const CCrystalTextBuffer* GetBuffer() const { return m_buffer; }

    reference operator*() const
    {
        if (static_cast<unsigned>(m_x) < static_cast<unsigned>(m_length))
            return m_text[m_x];
        return CharBeyondText();
    }

    CTextBufferIterator& operator++()
    {
        ++m_x;
        if (m_x >= m_length + m_eolLength && m_y < m_lastLine)
            MoveToLine(m_y + 1, 0);
        return *this;
    }

    CTextBufferIterator operator++(int)
    {
        CTextBufferIterator before(*this);
        ++*this;
        return before;
    }

    CTextBufferIterator& operator--()
    {
        --m_x;
        if (m_x < 0)
            StepBackOverLineStart();
        return *this;
    }

    CTextBufferIterator operator--(int)
    {
        CTextBufferIterator before(*this);
        --*this;
        return before;
    }

    bool operator==(const CTextBufferIterator& other) const
    {
        return m_buffer == other.m_buffer && m_x == other.m_x && m_y == other.m_y;
    }
    bool operator!=(const CTextBufferIterator& other) const { return !(*this == other); }

    // Characters from b to a, as for any iterator: positive when a lies after b. Each whole
    // line between counts its length plus its line end.
    friend difference_type operator-(const CTextBufferIterator& a, const CTextBufferIterator& b);

    // TRUE when a lies before b in the text; cheaper than the distance.
    friend bool IsPositionBefore(const CTextBufferIterator& a, const CTextBufferIterator& b)
    {
        return a.m_y < b.m_y || (a.m_y == b.m_y && a.m_x < b.m_x);
    }

    // Characters of the whole text of the iterator's buffer.
    friend long long RegExTextLength(const CTextBufferIterator& position);
    // The lines of the iterator's buffer, for searches that run line by line.
    friend CTextBufferLines RegExLines(const CTextBufferIterator& position) { return CTextBufferLines(position.m_buffer); }

private:
    void MoveToLine(int line, int x);
    void StepBackOverLineStart();
    const wchar_t& CharBeyondText() const;

    const CCrystalTextBuffer* m_buffer = nullptr;
    int m_x = 0;
    int m_y = 0;
    // The current line, cached: its characters, length and line end.
    const wchar_t* m_text = nullptr;
    int m_length = 0;
    int m_eolLength = 0;
    const wchar_t* m_eol = L"";
    int m_lastLine = -1;
};

// CBinaryBufferIterator: a bidirectional iterator over the bytes of a CBinaryBuffer, each
// byte presented as the 16-bit character of the same code, so that the wide-character
// regular-expression engine can search the buffer in place (reads go through the buffer's
// window; nothing is copied). Dereferencing yields a value, not a reference into the data.
// At the end it yields 0; ++ stops at the length and -- at 0; an offset past the end is taken
// as the end.
// Does not own the buffer; valid while the buffer lives. User-interface thread only.
#pragma once

#include "hexedit/BinaryBuffer.h"

#include <cstddef>
#include <iterator>

class CBinaryBufferIterator
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = wchar_t;

    CBinaryBufferIterator() = default;
    CBinaryBufferIterator(CBinaryBuffer* buffer, UINT offset)
        : m_pBuffer(buffer), m_offset(buffer && offset > buffer->GetLength() ? buffer->GetLength() : offset)
    {
    }

    UINT GetOffset() const { return m_pBuffer ? m_offset : 0; }
    CBinaryBuffer* GetBuffer() const { return m_pBuffer; }
    CBinaryBufferIterator GetBegin() const { return CBinaryBufferIterator(m_pBuffer, 0); }
    CBinaryBufferIterator GetEnd() const
    {
        return CBinaryBufferIterator(m_pBuffer, m_pBuffer ? m_pBuffer->GetLength() : 0);
    }

    wchar_t operator*() const { return m_pBuffer ? static_cast<wchar_t>(m_pBuffer->GetByte(m_offset)) : 0; }

    CBinaryBufferIterator& operator++()
    {
        if (m_pBuffer && m_offset < m_pBuffer->GetLength())
            ++m_offset;
        return *this;
    }
    CBinaryBufferIterator operator++(int)
    {
        CBinaryBufferIterator old = *this;
        ++*this;
        return old;
    }
    CBinaryBufferIterator& operator--()
    {
        if (m_offset > 0)
            --m_offset;
        return *this;
    }
    CBinaryBufferIterator operator--(int)
    {
        CBinaryBufferIterator old = *this;
        --*this;
        return old;
    }

    bool operator==(const CBinaryBufferIterator& other) const
    {
        return m_pBuffer == other.m_pBuffer && m_offset == other.m_offset;
    }
    bool operator!=(const CBinaryBufferIterator& other) const { return !(*this == other); }
    difference_type operator-(const CBinaryBufferIterator& other) const
    {
        return static_cast<difference_type>(m_offset) - static_cast<difference_type>(other.m_offset);
    }

private:
    CBinaryBuffer* m_pBuffer = nullptr;
    UINT m_offset = 0;
};

/*
 * Packs lines into one growing byte block, or keeps pointers to them once the store refers to
 * texts elsewhere; m_references decides which way Append and Reserve go. A packed line is
 * measured, room is made, its characters are written from m_used on, and the new end is pushed as
 * the start of the next line. The start list in use thus holds one entry more than there are
 * packed lines.
 */
#include "compare/LineTextStore.h"

#include <algorithm>
#include <cstring>

namespace
{
bool FitsInBytes(const wchar_t* chars, int length)
{
    // The OR of the code units stays below 0x100 exactly when each of them does; an empty line
    // counts as narrow.
    unsigned bits = 0;
    for (int i = 0; i < length; ++i)
        bits |= static_cast<uint16_t>(chars[i]);
    return bits < 0x100;
}
}

size_t CLineTextStore::BytesFor(const wchar_t* chars, int length)
{
    if (!chars || length <= 0)
        return 0;
    // A wide line may need one byte to start at an even offset.
    return FitsInBytes(chars, length) ? static_cast<size_t>(length) : 2 * static_cast<size_t>(length) + 1;
}

void CLineTextStore::UseLongStarts()
{
    if (!m_longStarts.empty())
        return;
    m_longStarts.reserve(m_starts.capacity());
    // The wide mark moves from bit 31 to bit 63, so 0x80000005 becomes offset 5 with the new top
    // bit set. As m_starts holds at least its first 0 here, m_longStarts ends up non-empty, which
    // is how the other methods know to use it.
    for (uint32_t start : m_starts)
        m_longStarts.push_back((start & ~kWide32) | ((start & kWide32) ? kWide64 : 0));
    std::vector<uint32_t>().swap(m_starts);
}

void CLineTextStore::StartReferences(int count)
{
    m_bytes.reset();
    m_used = m_capacity = 0;
    m_starts.assign(1, 0);
    m_longStarts.clear();
    m_copies.clear();
    m_referenceCapacity = static_cast<size_t>(count > 0 ? count : 0);
    m_referenceCount = 0;
    // Left uninitialised: the caller writes every entry before any is read.
    m_references.reset(new Reference[m_referenceCapacity ? m_referenceCapacity : 1]);
}

int CLineTextStore::AppendReference(const wchar_t* chars, int length)
{
    if (!chars || length <= 0)
    {
        chars = L"";
        length = 0;
    }
    else
    {
        // Each copy has an allocation of its own, so the pointers kept in the references stay
        // valid when m_copies grows.
        std::unique_ptr<wchar_t[]> copy(new wchar_t[static_cast<size_t>(length)]);
        std::memcpy(copy.get(), chars, sizeof(wchar_t) * static_cast<size_t>(length));
        m_copies.push_back(std::move(copy));
        chars = m_copies.back().get();
    }
    if (m_referenceCount == m_referenceCapacity)
    {
        // The added 16 lets growth start from a capacity of 0, where half as many again would
        // still be 0.
        const size_t capacity = m_referenceCapacity + m_referenceCapacity / 2 + 16;
        std::unique_ptr<Reference[]> grown(new Reference[capacity]);
        std::copy(m_references.get(), m_references.get() + m_referenceCount, grown.get());
        m_references = std::move(grown);
        m_referenceCapacity = capacity;
    }
    m_references[m_referenceCount++] = Reference{chars, length};
    return static_cast<int>(m_referenceCount) - 1;
}

void CLineTextStore::Reserve(size_t lines, size_t bytes)
{
    if (m_references)
        return; // grown as lines come: appending to a store that refers is rare
    if (m_used + bytes >= m_longOffsetsFrom)
        UseLongStarts();
    if (m_longStarts.empty())
        m_starts.reserve(m_starts.size() + lines);
    else
        m_longStarts.reserve(m_longStarts.size() + lines);
    if (m_capacity - m_used < bytes)
        Grow(bytes);
}

void CLineTextStore::MarkLastWide()
{
    if (m_longStarts.empty())
        m_starts.back() |= kWide32;
    else
        m_longStarts.back() |= kWide64;
}

void CLineTextStore::PushStart(size_t offset)
{
    if (m_longStarts.empty())
        m_starts.push_back(static_cast<uint32_t>(offset));
    else
        m_longStarts.push_back(offset);
}

void CLineTextStore::Grow(size_t bytes)
{
    // Left without zero-filling: only the appended part is ever read.
    size_t capacity = m_capacity + m_capacity / 2;
    // A long line can need more than growth by half gives: with 256 bytes of which 250 are used,
    // 200 more need 450, not 384.
    if (capacity < m_used + bytes)
        capacity = m_used + bytes;
    if (capacity < 256)
        capacity = 256;
    std::unique_ptr<unsigned char[]> grown(new unsigned char[capacity]);
    if (m_used)
        std::memcpy(grown.get(), m_bytes.get(), m_used);
    m_bytes = std::move(grown);
    m_capacity = capacity;
}

int CLineTextStore::Append(const wchar_t* chars, int length)
{
    if (m_references)
        return AppendReference(chars, length);
    // A null or negative input still becomes a line, an empty one, so indexes keep step with the
    // calls.
    if (!chars || length < 0)
        length = 0;
    const size_t count = static_cast<size_t>(length);
    const bool wide = !FitsInBytes(chars, length);
    const size_t bytes = wide ? 2 * count + 1 : count;
    // Tested before anything is pushed, so an offset that goes into the 32-bit list leaves bit 31
    // free for the mark.
    if (m_used + bytes >= m_longOffsetsFrom)
        UseLongStarts();
    if (m_capacity - m_used < bytes)
        Grow(bytes);
    size_t start = m_used;
    if (wide)
    {
        // The mark goes on the entry already pushed for this line, so this must come before
        // PushStart. With m_used at 5 and two wide characters, the text begins at 6 and ends at
        // 10; the recorded start stays 5, and MakeText rounds it up again.
        MarkLastWide();
        start = (start + 1) & ~size_t{1};
        std::memcpy(m_bytes.get() + start, chars, 2 * count);
        m_used = start + 2 * count;
    }
    else
    {
        unsigned char* const out = m_bytes.get() + start;
        for (size_t i = 0; i < count; ++i)
            out[i] = static_cast<unsigned char>(chars[i]);
        m_used = start + count;
    }
    PushStart(m_used);
    return GetCount() - 1;
}

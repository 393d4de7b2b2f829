// CLineTextStore: the characters of a partition's lines, one line after another in one block.
// A line whose characters all lie below U+0100 takes one byte per character, any other line
// two (UTF-16); most source texts thus take half the memory of their UTF-16 form, and a few
// lines of other scripts cost only themselves. Beside the text, a line costs a four-byte
// offset (eight once the text passes 2 GB). Lines are only appended: a line's text never
// changes once stored, so result partitions share the stores of their source partitions
// instead of copying texts.
// A line is reached by its index; a view of its characters stays valid until the next Append
// (the block may move as it grows). Filled by one partition on one thread; shared stores are
// only read. Throws only on memory exhaustion.
// A store may instead refer to lines kept elsewhere (a text buffer's, see Refer): each line
// is then a pointer and a length, sixteen bytes at any length, and nothing is copied. The
// owner of those texts keeps them unchanged and in place as long as the store lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CLineTextStore
{
public:
    static constexpr size_t kShortOffsetLimit = size_t{1} << 31;

    // Offsets take four bytes until the text reaches longOffsetsFrom bytes (at most
    // kShortOffsetLimit, what 31 bits reach), eight from then on; tests pass a small value.
    explicit CLineTextStore(size_t longOffsetsFrom = kShortOffsetLimit)
        : m_longOffsetsFrom(longOffsetsFrom < kShortOffsetLimit ? longOffsetsFrom : kShortOffsetLimit)
    {
    }

    // The characters of one line: bytes (each one UTF-16 code unit below 0x100) or UTF-16.
    struct Text
    {
        const void* chars;
        int length;
        bool wide;

        wchar_t At(int i) const
        {
            return wide ? static_cast<const wchar_t*>(chars)[i]
                        : static_cast<wchar_t>(static_cast<const unsigned char*>(chars)[i]);
        }
    };

    // The bytes a line takes in a store; summed over the lines to come, it sizes Reserve so
    // that the block is made once.
    static size_t BytesFor(const wchar_t* chars, int length);
    // Room for this many more lines and bytes.
    void Reserve(size_t lines, size_t bytes);
    // Stores a copy of the characters as the next line and answers its index.
    int Append(const wchar_t* chars, int length);

    // The characters of a line referred to, not copied.
    struct Reference
    {
        const wchar_t* chars;
        int length;
    };
    // An empty store becomes one that refers to lines: room for count of them, which `fill`
    // writes (it is handed the first of count uninitialised entries) before anything reads
    // them. Appended texts are copied as usual and referred to after the others.
    template <typename Fill>
    void Refer(int count, Fill fill)
    {
        StartReferences(count);
        fill(m_references.get());
        m_referenceCount = static_cast<size_t>(count > 0 ? count : 0);
        // An empty line may come without characters to point at.
        for (size_t i = 0; i < m_referenceCount; ++i)
            if (!m_references[i].chars)
                m_references[i] = Reference{L"", 0};
    }
    bool Refers() const { return m_references != nullptr; }

    int GetCount() const
    {
        if (m_references)
            return static_cast<int>(m_referenceCount);
        return static_cast<int>(m_longStarts.empty() ? m_starts.size() : m_longStarts.size()) - 1;
    }
    // line must lie in 0..GetCount()-1.
    Text Get(int line) const
    {
        const size_t at = static_cast<size_t>(line);
        if (m_references)
            return Text{m_references[at].chars, m_references[at].length, true};
        if (m_longStarts.empty())
            return MakeText(m_starts[at] & ~kWide32, (m_starts[at] & kWide32) != 0, m_starts[at + 1] & ~kWide32);
        return MakeText(m_longStarts[at] & ~kWide64, (m_longStarts[at] & kWide64) != 0, m_longStarts[at + 1] & ~kWide64);
    }

private:
    static constexpr uint32_t kWide32 = uint32_t{1} << 31;
    static constexpr uint64_t kWide64 = uint64_t{1} << 63;

    Text MakeText(uint64_t start, bool wide, uint64_t end) const
    {
        // A wide line starts at the even offset at or after its recorded start.
        const uint64_t first = wide ? (start + 1) & ~uint64_t{1} : start;
        return Text{m_bytes.get() + first, static_cast<int>(wide ? (end - first) / 2 : end - first), wide};
    }
    void Grow(size_t bytes);
    // Marks the last line begun as wide, and records where the next one starts.
    void MarkLastWide();
    void PushStart(size_t offset);
    // From 32-bit to 64-bit offsets, once the text would pass what 31 bits reach.
    void UseLongStarts();
    void StartReferences(int count);
    int AppendReference(const wchar_t* chars, int length);

    size_t m_longOffsetsFrom;
    std::unique_ptr<unsigned char[]> m_bytes;
    size_t m_used = 0;
    size_t m_capacity = 0;
    // The byte offset where each line starts, the top bit set for a wide line; one more entry
    // than there are lines, the last one the end of the text. Four bytes a line while the
    // text stays below 2 GB (m_longStarts empty), eight beyond.
    std::vector<uint32_t> m_starts{0};
    std::vector<uint64_t> m_longStarts;

    // Set for a store that refers to lines: m_referenceCount of m_referenceCapacity entries
    // are lines. Texts appended to such a store are copied into m_copies and referred to.
    std::unique_ptr<Reference[]> m_references;
    size_t m_referenceCount = 0;
    size_t m_referenceCapacity = 0;
    std::vector<std::unique_ptr<wchar_t[]>> m_copies;
};

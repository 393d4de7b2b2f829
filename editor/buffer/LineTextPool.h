// Memory for the characters of one text buffer's lines. A buffer of a million short lines
// cannot afford a heap block (header and rounding) per line, so short texts come from slabs
// cut into equal slots, one size class per 16 characters, with freed slots kept for reuse.
// Long texts get a heap block of their own. Clear() gives everything back at once, which is
// how a buffer releases its text.
//
// Owned by CLineStore; used on the buffer's thread only. Allocation failure raises the
// framework's memory exception.
#pragma once

#include <cstddef>
#include <vector>

class CLineTextPool
{
public:
    CLineTextPool() = default;
    ~CLineTextPool();
    CLineTextPool(const CLineTextPool&) = delete;
    CLineTextPool& operator=(const CLineTextPool&) = delete;

    // Capacity for a text of length characters: the next step of 16 above it, so that a
    // line always has room for at least one more character.
    static int CapacityFor(int length);

    // Room for capacity characters; capacity must come from CapacityFor.
    wchar_t* Allocate(int capacity);
    void Free(wchar_t* text, int capacity);
    // Frees every text at once; pointers handed out before become invalid.
    void Clear();

    // Bytes taken from the heap, slack and free slots included.
    size_t GetReservedBytes() const { return m_reservedBytes; }

private:
    static constexpr int kStep = 16;
    static constexpr int kPooledClasses = 64; // texts up to 1024 characters live in slabs
    static constexpr size_t kMaxSlabBytes = 64 * 1024;

    struct FreeSlot
    {
        FreeSlot* next;
    };
    // A long text's heap block starts with this link, so that Clear finds every block.
    struct LargeBlock
    {
        LargeBlock* prev;
        LargeBlock* next;
    };
    struct SizeClass
    {
        FreeSlot* freeList = nullptr;
        char* next = nullptr;  // unused part of the newest slab
        char* end = nullptr;
        size_t slabSlots = 8;  // slabs start small and grow, so small buffers stay small
    };

    void NewSlab(SizeClass& sizeClass, size_t slotBytes);

    SizeClass m_classes[kPooledClasses];
    std::vector<void*> m_slabs;
    LargeBlock* m_largeBlocks = nullptr;
    size_t m_reservedBytes = 0;
};

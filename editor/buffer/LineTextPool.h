// Memory for the characters of one text buffer's lines. A buffer of a million short lines
// cannot afford a heap block (header and rounding) per line, so short texts come from slabs
// cut into equal slots, one size class per 16 characters, with freed slots kept for reuse.
// Long texts get a heap block of their own. Texts that arrive in bulk (a loaded file, a large
// paste) are packed one after another into large slabs without room to grow (AllocatePacked):
// the line moves to a slot of its own at its first growth. A packed slab counts the texts it
// holds and goes back to the heap with its last one, so that deleting (or undoing) what was
// loaded or pasted gives its memory back. Clear() gives everything back at once, which is how
// a buffer releases its text.
//
// Owned by CLineStore; used on the buffer's thread only. Allocation failure raises the
// framework's memory exception.
#pragma once

#include <cstddef>
#include <map>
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
    // Room for exactly length characters packed after the text packed before; capacity
    // receives the room given (length, or CapacityFor(length) for a long text, which gets a
    // block of its own). An empty text gets no room (capacity 0).
    wchar_t* AllocatePacked(int length, int& capacity);
    // The unused room of the packed slab being filled, at least atLeast characters (a new
    // slab when less is left; atLeast at most kMaxPacked), for a caller that writes the next
    // packed text in place; room receives its size. Nothing is handed out until TakePacked.
    wchar_t* PackedRoom(size_t atLeast, size_t& room);
    // Hands out the first length characters of that room as a packed text, as AllocatePacked
    // would (capacity length; an empty text gets no room). length at most the room's size.
    wchar_t* TakePacked(int length, int& capacity);
    // Moves a long text's room from Allocate (a capacity above kMaxPacked) to room for
    // capacity characters (also above kMaxPacked, from CapacityFor), keeping what fits; the
    // old pointer is invalid afterwards. On failure the old room stays as it was.
    wchar_t* ResizeLong(wchar_t* text, int oldCapacity, int capacity);
    // Gives back room from Allocate or AllocatePacked with the capacity it gave. A packed slab
    // is freed with the last text it holds (the one being filled is used again from its start).
    void Free(wchar_t* text, int capacity);
    // Frees every text at once; pointers handed out before become invalid.
    void Clear();
    // Takes over every text other holds (they stay where they are; other is left empty), so
    // that lines made apart, for instance on another thread, join this pool's lines.
    void Adopt(CLineTextPool& other);

    // Bytes taken from the heap, slack and free slots included.
    size_t GetReservedBytes() const { return m_reservedBytes; }

    static constexpr int kStep = 16;
    static constexpr int kPooledClasses = 64; // texts up to 1024 characters live in slabs
    // Packed texts up to this length share the packed slabs; a longer one gets a block of its own.
    static constexpr int kMaxPacked = kPooledClasses * kStep;

private:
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
    void* NewSlabBlock(size_t bytes);

    static constexpr size_t kFirstPackedSlab = 64 * 1024;
    static constexpr size_t kMaxPackedSlab = 4 * 1024 * 1024;
    // Packed slabs this large have their pages brought in a step at a time, a step ahead of
    // the texts written into them: a page fault each costs more, and pages beyond the last
    // text (a slab is rarely filled to its end) are never brought in.
    static constexpr size_t kPrefaultedSlab = 1024 * 1024;
    static constexpr size_t kPrefaultStep = 1024 * 1024;
    void PrefaultPackedRoom();

    struct PackedSlab
    {
        size_t characters = 0;
        size_t texts = 0; // packed texts not yet given back
    };
    // The packed slab that holds text, else m_packedSlabs.end().
    std::map<wchar_t*, PackedSlab>::iterator FindPackedSlab(const wchar_t* text);
    void StartPackedSlab();

    SizeClass m_classes[kPooledClasses];
    std::vector<void*> m_slabs;
    LargeBlock* m_largeBlocks = nullptr;
    size_t m_reservedBytes = 0;
    std::map<wchar_t*, PackedSlab> m_packedSlabs; // by their first character
    wchar_t* m_packedSlab = nullptr; // the packed slab being filled
    PackedSlab* m_packedCounts = nullptr; // its entry
    wchar_t* m_packedNext = nullptr; // its unused part
    wchar_t* m_packedEnd = nullptr;
    wchar_t* m_packedFaulted = nullptr; // its pages are brought in up to here
    size_t m_packedSlabBytes = kFirstPackedSlab;
};

/*
 * Serves room for line texts from three sources: fixed-size slots cut from slabs, a heap block for
 * each long text, and packed slabs where texts lie end to end. Capacity is what ties allocation to
 * release: it picks the size class on the way out and, together with the address, the source on
 * the way back, so callers must return the exact capacity they were given. Packed room is found
 * first and then taken, and the count of live texts in a packed slab decides when it is freed.
 * Slot slabs stay until everything is cleared. One running total follows each heap block taken or
 * released.
 */
#include "editor/buffer/LineTextPool.h"

#include "framework/base/Exception.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

CLineTextPool::~CLineTextPool()
{
    Clear();
}

int CLineTextPool::CapacityFor(int length)
{
    // The upper bound keeps the rounding below from overflowing an int. Lengths 0 to 15 give 16,
    // and 16 already gives 32.
    if (length < 0 || length > INT_MAX - kStep)
        AfxThrowMemoryException();
    return (length / kStep + 1) * kStep;
}

wchar_t* CLineTextPool::Allocate(int capacity)
{
    const size_t slotBytes = static_cast<size_t>(capacity) * sizeof(wchar_t);
    // A capacity of 1024 gives index 63, the last pooled class; the next one, 1040, gives 64 and
    // goes to the heap.
    const int classIndex = capacity / kStep - 1;
    if (classIndex >= kPooledClasses)
    {
        auto* block = static_cast<LargeBlock*>(std::malloc(sizeof(LargeBlock) + slotBytes));
        if (!block)
            AfxThrowMemoryException();
        block->prev = nullptr;
        block->next = m_largeBlocks;
        if (m_largeBlocks)
            m_largeBlocks->prev = block;
        m_largeBlocks = block;
        m_reservedBytes += sizeof(LargeBlock) + slotBytes;
        return reinterpret_cast<wchar_t*>(block + 1);
    }
    SizeClass& sizeClass = m_classes[classIndex];
    // Freed slots are used before untouched slab room, so a class grows only when it has no slot
    // to reuse.
    if (FreeSlot* slot = sizeClass.freeList)
    {
        sizeClass.freeList = slot->next;
        return reinterpret_cast<wchar_t*>(slot);
    }
    if (sizeClass.next == sizeClass.end)
        NewSlab(sizeClass, slotBytes);
    char* slot = sizeClass.next;
    sizeClass.next += slotBytes;
    return reinterpret_cast<wchar_t*>(slot);
}

wchar_t* CLineTextPool::ResizeLong(wchar_t* text, int oldCapacity, int capacity)
{
    // The link header sits directly before the characters, so one step back reaches the start of
    // the heap block.
    LargeBlock* block = reinterpret_cast<LargeBlock*>(text) - 1;
    auto* moved = static_cast<LargeBlock*>(
        std::realloc(block, sizeof(LargeBlock) + static_cast<size_t>(capacity) * sizeof(wchar_t)));
    if (!moved)
        AfxThrowMemoryException();
    // The block may have a new address. Its own links were copied with it, but the neighbours, or
    // the list head, still hold the old one.
    if (moved->prev)
        moved->prev->next = moved;
    else
        m_largeBlocks = moved;
    if (moved->next)
        moved->next->prev = moved;
    // The header was counted when the block was allocated and does not change, so only the
    // characters are exchanged.
    m_reservedBytes = m_reservedBytes - static_cast<size_t>(oldCapacity) * sizeof(wchar_t) +
                      static_cast<size_t>(capacity) * sizeof(wchar_t);
    return reinterpret_cast<wchar_t*>(moved + 1);
}

void* CLineTextPool::NewSlabBlock(size_t bytes)
{
    void* slab = std::malloc(bytes);
    if (!slab)
        AfxThrowMemoryException();
    // Until the list holds the slab nothing else would free it, so a failed insertion releases it
    // here.
    try
    {
        m_slabs.push_back(slab);
    }
    catch (...)
    {
        std::free(slab);
        AfxThrowMemoryException();
    }
    m_reservedBytes += bytes;
    return slab;
}

wchar_t* CLineTextPool::AllocatePacked(int length, int& capacity)
{
    if (length < 0 || length > kMaxPacked)
    {
        capacity = CapacityFor(length);
        return Allocate(capacity);
    }
    size_t room = 0;
    // An empty text skips this, so that it never starts a slab.
    if (length > 0)
        PackedRoom(static_cast<size_t>(length), room);
    return TakePacked(length, capacity);
}

wchar_t* CLineTextPool::PackedRoom(size_t atLeast, size_t& room)
{
    if (!m_packedNext || static_cast<size_t>(m_packedEnd - m_packedNext) < atLeast)
        StartPackedSlab();
    // Half a step before the pages brought in run out, the next step is brought in.
    if (m_packedFaulted < m_packedEnd &&
        (m_packedFaulted <= m_packedNext ||
         static_cast<size_t>(m_packedFaulted - m_packedNext) < kPrefaultStep / sizeof(wchar_t) / 2))
        PrefaultPackedRoom();
    room = static_cast<size_t>(m_packedEnd - m_packedNext);
    return m_packedNext;
}

wchar_t* CLineTextPool::TakePacked(int length, int& capacity)
{
    capacity = length;
    if (length == 0)
    {
        // Nothing is ever read from or written to an empty text without room.
        static wchar_t none[1];
        return none;
    }
    wchar_t* text = m_packedNext;
    m_packedNext += length;
    // Counted through the kept pointer, which spares a map lookup per text. Map entries keep their
    // address while others come and go.
    ++m_packedCounts->texts;
    return text;
}

void CLineTextPool::StartPackedSlab()
{
    const size_t characters = m_packedSlabBytes / sizeof(wchar_t);
    auto* slab = static_cast<wchar_t*>(std::malloc(characters * sizeof(wchar_t)));
    if (!slab)
        AfxThrowMemoryException();
    PackedSlab* counts = nullptr;
    try
    {
        counts = &m_packedSlabs.emplace(slab, PackedSlab{characters, 0}).first->second;
    }
    catch (...)
    {
        std::free(slab);
        AfxThrowMemoryException();
    }
    m_reservedBytes += characters * sizeof(wchar_t);
    // The slab filled before goes when its last text does; one that holds none goes now.
    if (m_packedSlab)
    {
        auto previous = m_packedSlabs.find(m_packedSlab);
        if (previous->second.texts == 0)
        {
            std::free(previous->first);
            m_reservedBytes -= previous->second.characters * sizeof(wchar_t);
            m_packedSlabs.erase(previous);
        }
    }
    m_packedSlab = m_packedNext = slab;
    m_packedCounts = counts;
    m_packedEnd = slab + characters;
    // Setting this to the end switches page preparation off for smaller slabs. Sizes double from
    // 64 KB, so the fifth slab, at 1 MB, is the first to use it. The size is read here before the
    // next line doubles it.
    m_packedFaulted = m_packedSlabBytes >= kPrefaultedSlab ? slab : m_packedEnd;
    m_packedSlabBytes = std::min(m_packedSlabBytes * 2, kMaxPackedSlab);
}

void CLineTextPool::PrefaultPackedRoom()
{
    // The next step's pages are brought in with one call instead of one page fault each,
    // where the system lets them be locked for a moment (a refusal only leaves the faults to
    // come).
    if (m_packedFaulted < m_packedNext)
        m_packedFaulted = m_packedNext; // the texts written have brought in what they cover
    const size_t bytes =
        std::min(kPrefaultStep, static_cast<size_t>(m_packedEnd - m_packedFaulted) * sizeof(wchar_t));
    if (::VirtualLock(m_packedFaulted, bytes))
        ::VirtualUnlock(m_packedFaulted, bytes);
    m_packedFaulted += bytes / sizeof(wchar_t);
}

std::map<wchar_t*, CLineTextPool::PackedSlab>::iterator CLineTextPool::FindPackedSlab(const wchar_t* text)
{
    // This finds the first slab starting beyond the text, so the one before it is the only
    // candidate. A text at a slab's very first character also lands on that slab.
    auto slab = m_packedSlabs.upper_bound(const_cast<wchar_t*>(text));
    if (slab == m_packedSlabs.begin())
        return m_packedSlabs.end();
    --slab;
    return text < slab->first + slab->second.characters ? slab : m_packedSlabs.end();
}

void CLineTextPool::NewSlab(SizeClass& sizeClass, size_t slotBytes)
{
    const size_t slots = sizeClass.slabSlots;
    void* slab = NewSlabBlock(slots * slotBytes);
    sizeClass.next = static_cast<char*>(slab);
    sizeClass.end = sizeClass.next + slots * slotBytes;
    // The slot count doubles while the next slab stays within 64 KB: 16-character slots (32 bytes)
    // go from 8 up to 2048 per slab, 1024-character slots from 8 to 32.
    if ((slots * 2) * slotBytes <= kMaxSlabBytes)
        sizeClass.slabSlots = slots * 2;
}

void CLineTextPool::Free(wchar_t* text, int capacity)
{
    if (!text || capacity <= 0)
        return;
    // The address must be checked before the capacity is interpreted: a packed text of 32
    // characters has the same capacity as a pooled slot. Above kMaxPacked the room is a block of
    // its own, so the search is skipped.
    if (!m_packedSlabs.empty() && capacity <= kMaxPacked)
    {
        const auto slab = FindPackedSlab(text);
        if (slab != m_packedSlabs.end())
        {
            if (--slab->second.texts == 0)
            {
                if (slab->first == m_packedSlab)
                {
                    m_packedNext = m_packedSlab; // empty again: filled anew from its start
                }
                else
                {
                    std::free(slab->first);
                    m_reservedBytes -= slab->second.characters * sizeof(wchar_t);
                    m_packedSlabs.erase(slab);
                }
            }
            return;
        }
    }
    if (capacity % kStep != 0)
        return; // not room this pool handed out
    const int classIndex = capacity / kStep - 1;
    if (classIndex >= kPooledClasses)
    {
        LargeBlock* block = reinterpret_cast<LargeBlock*>(text) - 1;
        if (block->prev)
            block->prev->next = block->next;
        else
            m_largeBlocks = block->next;
        if (block->next)
            block->next->prev = block->prev;
        std::free(block);
        m_reservedBytes -= sizeof(LargeBlock) + static_cast<size_t>(capacity) * sizeof(wchar_t);
        return;
    }
    SizeClass& sizeClass = m_classes[classIndex];
    // The link overwrites the text's first characters; even the smallest slot, 32 bytes, has room
    // for it.
    FreeSlot* slot = reinterpret_cast<FreeSlot*>(text);
    slot->next = sizeClass.freeList;
    sizeClass.freeList = slot;
}

void CLineTextPool::Clear()
{
    for (void* slab : m_slabs)
        std::free(slab);
    m_slabs.clear();
    m_slabs.shrink_to_fit();
    for (const auto& slab : m_packedSlabs)
        std::free(slab.first);
    m_packedSlabs.clear();
    m_packedSlab = nullptr;
    m_packedCounts = nullptr;
    while (m_largeBlocks)
    {
        LargeBlock* next = m_largeBlocks->next;
        std::free(m_largeBlocks);
        m_largeBlocks = next;
    }
    // The free lists and unused ranges point into slabs just freed, so they must be dropped before
    // the pool is used again.
    for (SizeClass& sizeClass : m_classes)
        sizeClass = SizeClass();
    m_reservedBytes = 0;
    m_packedNext = m_packedEnd = m_packedFaulted = nullptr;
    m_packedSlabBytes = kFirstPackedSlab;
}

void CLineTextPool::Adopt(CLineTextPool& other)
{
    if (&other == this)
        return;
    try
    {
        // Reserving first means the later insertion cannot fail for lack of memory once packed
        // slabs have already changed owner.
        m_slabs.reserve(m_slabs.size() + other.m_slabs.size());
    }
    catch (...)
    {
        AfxThrowMemoryException();
    }
    // A packed slab that holds no text (only empty lines were read into it) goes now.
    for (auto slab = other.m_packedSlabs.begin(); slab != other.m_packedSlabs.end();)
    {
        // A slab is otherwise freed when its last text is returned, which never happens for one
        // without texts.
        if (slab->second.texts != 0)
        {
            ++slab;
            continue;
        }
        std::free(slab->first);
        other.m_reservedBytes -= slab->second.characters * sizeof(wchar_t);
        slab = other.m_packedSlabs.erase(slab);
    }
    // Merging relinks the map's nodes without copying them, so this pool's pointer to its current
    // slab's counts stays valid and it goes on filling that slab.
    m_packedSlabs.merge(other.m_packedSlabs);
    m_slabs.insert(m_slabs.end(), other.m_slabs.begin(), other.m_slabs.end());
    other.m_slabs.clear();
    if (other.m_largeBlocks)
    {
        // The other list is put in front of this one, so only its own blocks are walked to find
        // the end.
        LargeBlock* last = other.m_largeBlocks;
        while (last->next)
            last = last->next;
        last->next = m_largeBlocks;
        if (m_largeBlocks)
            m_largeBlocks->prev = last;
        m_largeBlocks = other.m_largeBlocks;
        other.m_largeBlocks = nullptr;
    }
    m_reservedBytes += other.m_reservedBytes;
    // Other starts afresh; the unused room of what it handed over is not used again (Clear
    // frees it with the rest).
    other.m_reservedBytes = 0;
    // The slab's entry now belongs to this pool's map; left set, the next slab started in other
    // would look it up in a map that no longer has it.
    other.m_packedSlab = nullptr;
    other.m_packedCounts = nullptr;
    other.m_packedNext = other.m_packedEnd = other.m_packedFaulted = nullptr;
    other.m_packedSlabBytes = kFirstPackedSlab;
    for (SizeClass& sizeClass : other.m_classes)
        sizeClass = SizeClass();
}

// Bookmarks (kept in the registry per file), find marks and the edit-mark walks.
#include "hexedit/BinaryBuffer.h"
#include "core/RegKeyEx.h"

#include <algorithm>

void CBinaryBuffer::ToggleBookmark(UINT offset)
{
    bool set = m_bookmarks.erase(offset) == 0;
    if (set)
        m_bookmarks.emplace(offset, 1);
    if (m_windowValid && offset >= m_windowStart && offset - m_windowStart < m_windowSize)
    {
        BYTE& attribute = m_attributes[offset - m_windowStart];
        attribute = set ? (attribute | ByteBookmarked) : (attribute & ~ByteBookmarked);
    }
    // A view may show the byte while the window holds another part of the file.
    NotifyViews(offset, 0);
}

UINT CBinaryBuffer::GetNextBookmark(UINT offset) const
{
    if (m_bookmarks.empty())
        return kNone;
    auto it = m_bookmarks.upper_bound(offset);
    return it != m_bookmarks.end() ? it->first : m_bookmarks.begin()->first;
}

UINT CBinaryBuffer::GetPrevBookmark(UINT offset) const
{
    if (m_bookmarks.empty())
        return kNone;
    auto it = m_bookmarks.lower_bound(offset);
    return it != m_bookmarks.begin() ? std::prev(it)->first : m_bookmarks.rbegin()->first;
}

void CBinaryBuffer::ClearBookmarks()
{
    m_bookmarks.clear();
    for (BYTE& attribute : m_attributes)
        attribute &= ~ByteBookmarked;
    NotifyViews(0, 0); // the bookmarks views show may lie outside the window
}

BOOL CBinaryBuffer::SaveBookmarks(HKEY root, LPCWSTR keyPath, LPCWSTR valueName) const
{
    CRegKeyEx key;
    if (key.Create(root, keyPath) != ERROR_SUCCESS)
        return FALSE;
    std::vector<BYTE> data;
    for (const auto& mark : m_bookmarks)
    {
        if (!mark.second)
            continue;
        UINT offset = mark.first;
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<BYTE>(offset >> (8 * i)));
    }
    if (data.empty())
        return key.DeleteValue(valueName) == ERROR_SUCCESS;
    return key.SetBinaryValue(valueName, data.data(), static_cast<ULONG>(data.size())) == ERROR_SUCCESS;
}

BOOL CBinaryBuffer::LoadBookmarks(HKEY root, LPCWSTR keyPath, LPCWSTR valueName)
{
    m_bookmarks.clear();
    for (BYTE& attribute : m_attributes)
        attribute &= ~ByteBookmarked;
    CRegKeyEx key;
    ULONG size = 0;
    std::vector<BYTE> data;
    bool read = key.Open(root, keyPath, KEY_READ) == ERROR_SUCCESS &&
                key.QueryValue(valueName, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (read)
    {
        data.resize(size);
        read = key.QueryValue(valueName, nullptr, data.data(), &size) == ERROR_SUCCESS;
        data.resize(size);
    }
    if (!read)
    {
        NotifyViews(0, 0);
        return FALSE;
    }
    // Any value is read as little-endian 32-bit offsets; a trailing partial entry is ignored,
    // and so are offsets past the data (the text editor keeps line numbers under the same
    // name, and the file may have shrunk since).
    for (size_t i = 0; i + 4 <= data.size(); i += 4)
    {
        const UINT offset = static_cast<UINT>(data[i]) | static_cast<UINT>(data[i + 1]) << 8 |
                            static_cast<UINT>(data[i + 2]) << 16 | static_cast<UINT>(data[i + 3]) << 24;
        if (offset < m_length)
            ToggleBookmark(offset);
    }
    NotifyViews(0, 0);
    return TRUE;
}

void CBinaryBuffer::AddFindMark(UINT offset, int length)
{
    auto it = std::upper_bound(m_findMarks.begin(), m_findMarks.end(), offset,
                               [](UINT value, const SFindMark& mark) { return value < mark.offset; });
    m_findMarks.insert(it, SFindMark{offset, length});
}

const CBinaryBuffer::SFindMark* CBinaryBuffer::FindFindMark(UINT offset) const
{
    for (const SFindMark& mark : m_findMarks)
    {
        if (mark.offset > offset)
            break;
        if (mark.length > 0 && offset - mark.offset < static_cast<UINT>(mark.length))
            return &mark;
    }
    return nullptr;
}

void CBinaryBuffer::ClearFindMarks()
{
    m_findMarks.clear();
    NotifyViews(0, 0);
}

// The edited runs come from the edit map: the same bits the window's attributes show, without
// reading the data byte by byte.
UINT CBinaryBuffer::GetNextEditMark(UINT offset)
{
    ULONGLONG pos = static_cast<ULONGLONG>(offset) + 1;
    for (const auto& range : m_map.GetAttributeRanges(ByteEdited))
    {
        if (range.second <= pos)
            continue;
        if (range.first > pos)
            return range.first;
        pos = range.second; // pos is inside this run: skip the rest of it
    }
    return kNone;
}

UINT CBinaryBuffer::GetPrevEditMark(UINT offset)
{
    if (!m_length || !offset)
        return kNone;
    UINT pos = std::min(offset - 1, m_length - 1);
    auto ranges = m_map.GetAttributeRanges(ByteEdited);
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it)
    {
        if (it->first > pos)
            continue;
        if (it->second > pos) // pos is inside this run: skip back over it
        {
            if (it->first == 0)
                return kNone;
            pos = it->first - 1;
            continue;
        }
        return it->first;
    }
    return kNone;
}

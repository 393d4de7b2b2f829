// The bookmarks of a file kept in the registry between runs: one REG_BINARY value per file,
// named by its path, holding (line index, bookmark bits) pairs of 32-bit little-endian
// integers in line order.
#include "editor/buffer/CrystalTextBuffer.h"

#include "core/RegKeyEx.h"
#include "core/UrlParts.h"
#include "editor/buffer/PieceLoad.h"

#include <climits>
#include <vector>

namespace
{
constexpr int kMaxStoredBookmarks = 512;
constexpr ULONG kMaxValueBytes = kMaxStoredBookmarks * 8;

void PutDword(std::vector<BYTE>& data, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<BYTE>(value >> (8 * i)));
}

DWORD GetDword(const BYTE* bytes)
{
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
}
}

BOOL CCrystalTextBuffer::SaveBookmarks(HKEY root, LPCWSTR keyPath) const
{
    CRegKeyEx key;
    if (key.Create(root, keyPath) != ERROR_SUCCESS)
        return FALSE;
    std::vector<BYTE> data;
    for (int line = 0; line < GetLineCount() && data.size() < kMaxValueBytes; ++line)
    {
        const DWORD flags = GetLineFlags(line) & LineFlagBookmarkMask;
        if (flags == 0)
            continue;
        PutDword(data, static_cast<DWORD>(line));
        PutDword(data, flags);
    }
    // Those of lines a loading file has not delivered yet are kept as they were stored.
    if (m_load)
    {
        for (const auto& [line, flags] : m_load->pendingBookmarks)
        {
            if (data.size() >= kMaxValueBytes)
                break;
            PutDword(data, static_cast<DWORD>(line));
            PutDword(data, flags);
        }
    }
    if (data.empty())
    {
        const LONG result = key.DeleteValue(RemoveUrlPassword(m_path));
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    return key.SetBinaryValue(RemoveUrlPassword(m_path), data.data(), static_cast<ULONG>(data.size())) == ERROR_SUCCESS;
}

BOOL CCrystalTextBuffer::LoadBookmarks(HKEY root, LPCWSTR keyPath)
{
    CRegKeyEx key;
    if (key.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS)
        return FALSE;
    BYTE data[kMaxValueBytes];
    ULONG size = sizeof(data);
    if (key.QueryValue(RemoveUrlPassword(m_path), nullptr, data, &size) != ERROR_SUCCESS)
        return FALSE;
    for (ULONG offset = 0; offset + 8 <= size; offset += 8)
    {
        // The value may have been written by others: an index is never taken as negative,
        // and only bookmark bits are set.
        const DWORD line = GetDword(data + offset);
        if (line >= static_cast<DWORD>(GetLineCount()))
        {
            // Lines of a loading file that have not arrived take theirs when they do.
            if (!m_load || line > static_cast<DWORD>(INT_MAX))
                break;
            m_load->pendingBookmarks.emplace_back(static_cast<int>(line), GetDword(data + offset + 4) & LineFlagBookmarkMask);
            continue;
        }
        ChangeLineFlags(static_cast<int>(line), GetDword(data + offset + 4) & LineFlagBookmarkMask, TRUE, FALSE);
    }
    return TRUE;
}

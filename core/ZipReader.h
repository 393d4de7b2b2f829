// CZipReader: the members of a ZIP archive held in memory, read through its central
// directory. Stored and deflated members only; each extraction checks the sizes and the
// CRC-32 the directory gives and stops at a caller's limit, so a member that inflates
// beyond what it declares (or beyond the limit) is an error, never a runaway allocation.
// Encrypted, multi-disk and 64-bit-size archives are refused as unsupported.
//
// Entry names come back as the archive stores them (UTF-8 when flagged, else code page
// 437) and are not checked here: they are outside input for the caller to judge.
// Owns a copy of the archive's bytes. One thread at a time. Nothing throws except
// std::bad_alloc; failures are ZipResult values.
#pragma once

#include "framework/base/String.h"

#include <string>
#include <vector>

enum class ZipResult
{
    Ok,
    Malformed,   // not an archive, truncated, or its parts disagree
    Unsupported, // encryption, another compression method, several disks, 64-bit sizes
    BadCrc,
    TooLarge,    // the member inflates beyond the caller's limit
};

class CZipReader
{
public:
    struct SEntry
    {
        CString strName;
        DWORD dwCrc = 0;
        DWORD dwCompressedSize = 0;
        DWORD dwSize = 0;
        DWORD dwLocalOffset = 0;
        WORD wMethod = 0;
        WORD wFlags = 0;
    };

    // Reads the central directory; anything but Ok leaves no entries.
    ZipResult Open(std::string bytes);
    size_t GetEntryCount() const { return m_entries.size(); }
    const SEntry& GetEntry(size_t index) const { return m_entries.at(index); }
    // The member's bytes into out (replaced); maxBytes caps the inflated size.
    ZipResult Extract(size_t index, std::string& out, size_t maxBytes) const;

private:
    std::string m_bytes;
    std::vector<SEntry> m_entries;
};

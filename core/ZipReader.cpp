/*
 * Reads a ZIP archive from memory in two stages. Open finds the end record, follows it to the
 * central directory and turns each directory record into an entry; Extract later uses an entry to
 * locate, unpack and check one member in the same bytes. Sizes, method and CRC are taken from the
 * directory, and the local header serves to confirm the method and find the data.
 */
#include "core/ZipReader.h"

#include <zlib.h>

namespace
{
const DWORD kEndSignature = 0x06054b50;
const DWORD kCentralSignature = 0x02014b50;
const DWORD kLocalSignature = 0x04034b50;
// These are the fixed parts of the records; names, extra fields and comments follow them.
const size_t kEndSize = 22;
const size_t kCentralSize = 46;
const size_t kLocalSize = 30;
const WORD kFlagEncrypted = 0x0001;
const WORD kFlagUtf8 = 0x0800;

// Little-endian: bytes 0x50 0x4B give 0x4B50. The BYTE casts stop a char above 127 from being
// sign-extended. The position is not checked here, so a caller must first know that the record
// fits.
WORD Word(const std::string& b, size_t at)
{
    return static_cast<WORD>(static_cast<BYTE>(b[at]) | static_cast<BYTE>(b[at + 1]) << 8);
}

DWORD DWord(const std::string& b, size_t at)
{
    return static_cast<DWORD>(Word(b, at)) | static_cast<DWORD>(Word(b, at + 2)) << 16;
}

CString DecodeName(const std::string& raw, bool utf8)
{
    if (raw.empty())
        return CString();
    UINT codePage = utf8 ? CP_UTF8 : 437;
    int length = ::MultiByteToWideChar(codePage, 0, raw.data(), static_cast<int>(raw.size()), nullptr, 0);
    if (length <= 0)
    {
        // With flags 0, invalid UTF-8 does not fail the conversion; the fallback is for a code
        // page the system cannot convert.
        codePage = CP_ACP;
        length = ::MultiByteToWideChar(codePage, 0, raw.data(), static_cast<int>(raw.size()), nullptr, 0);
    }
    CString name;
    if (length > 0)
    {
        LPWSTR buffer = name.GetBuffer(length);
        ::MultiByteToWideChar(codePage, 0, raw.data(), static_cast<int>(raw.size()), buffer, length);
        name.ReleaseBuffer(length);
    }
    return name;
}

// The end record: searched backwards, since a comment of up to 64 KB may follow it.
bool FindEnd(const std::string& b, size_t& at)
{
    if (b.size() < kEndSize)
        return false;
    size_t last = b.size() - kEndSize;
    size_t first = last > 0xFFFF ? last - 0xFFFF : 0;
    // The test comes before the decrement, so the unsigned index reaches 0 without wrapping; a
    // bare 22-byte end record is found at 0.
    for (size_t i = last + 1; i-- > first;)
    {
        // The comment length must lead exactly to the end of the data, so a chance signature
        // inside the comment is normally passed over. With a 10-byte comment in 100 bytes, the
        // record is at 68: 68 + 22 + 10 = 100.
        if (DWord(b, i) == kEndSignature && i + kEndSize + Word(b, i + 20) == b.size())
        {
            at = i;
            return true;
        }
    }
    return false;
}
}

ZipResult CZipReader::Open(std::string bytes)
{
    m_entries.clear();
    m_bytes = std::move(bytes);
    const std::string& b = m_bytes;
    size_t end = 0;
    if (!FindEnd(b, end))
        return ZipResult::Malformed;
    WORD disk = Word(b, end + 4);
    WORD cdDisk = Word(b, end + 6);
    WORD count = Word(b, end + 10);
    DWORD cdSize = DWord(b, end + 12);
    DWORD cdOffset = DWord(b, end + 16);
    // All bits set means that the real value is in a 64-bit record.
    if (count == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF)
        return ZipResult::Unsupported;
    if (disk != 0 || cdDisk != 0 || Word(b, end + 8) != count)
        return ZipResult::Unsupported;
    // Added in 64 bits, as two large 32-bit values could wrap and pass.
    if (static_cast<ULONGLONG>(cdOffset) + cdSize > end)
        return ZipResult::Malformed;

    // Collected aside and moved to m_entries only after the last record, so a failure halfway
    // leaves the reader empty.
    std::vector<SEntry> entries;
    size_t at = cdOffset;
    size_t cdEnd = static_cast<size_t>(cdOffset) + cdSize;
    for (WORD i = 0; i < count; ++i)
    {
        if (at + kCentralSize > cdEnd || DWord(b, at) != kCentralSignature)
            return ZipResult::Malformed;
        SEntry entry;
        entry.wFlags = Word(b, at + 8);
        entry.wMethod = Word(b, at + 10);
        entry.dwCrc = DWord(b, at + 16);
        entry.dwCompressedSize = DWord(b, at + 20);
        entry.dwSize = DWord(b, at + 24);
        size_t nameLength = Word(b, at + 28);
        size_t extraLength = Word(b, at + 30);
        size_t commentLength = Word(b, at + 32);
        entry.dwLocalOffset = DWord(b, at + 42);
        size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
        // Must precede the reading of the name, which relies on the whole record lying inside the
        // directory.
        if (next > cdEnd)
            return ZipResult::Malformed;
        if (entry.dwCompressedSize == 0xFFFFFFFF || entry.dwSize == 0xFFFFFFFF ||
            entry.dwLocalOffset == 0xFFFFFFFF || Word(b, at + 34) != 0)
            return ZipResult::Unsupported;
        entry.strName = DecodeName(b.substr(at + kCentralSize, nameLength), (entry.wFlags & kFlagUtf8) != 0);
        entries.push_back(std::move(entry));
        at = next;
    }
    m_entries = std::move(entries);
    return ZipResult::Ok;
}

ZipResult CZipReader::Extract(size_t index, std::string& out, size_t maxBytes) const
{
    out.clear();
    const SEntry& entry = m_entries.at(index);
    const std::string& b = m_bytes;
    if (entry.wFlags & kFlagEncrypted)
        return ZipResult::Unsupported;
    if (entry.wMethod != 0 && entry.wMethod != Z_DEFLATED)
        return ZipResult::Unsupported;
    // Judged by the declared size, before anything is allocated.
    if (entry.dwSize > maxBytes)
        return ZipResult::TooLarge;

    size_t local = entry.dwLocalOffset;
    if (local + kLocalSize > b.size() || DWord(b, local) != kLocalSignature)
        return ZipResult::Malformed;
    if (Word(b, local + 8) != entry.wMethod)
        return ZipResult::Malformed;
    // The local header has its own name and extra lengths, which may differ from the directory's.
    // A header at 100 with a 5-byte name and no extra field puts the data at 135.
    size_t data = local + kLocalSize + Word(b, local + 26) + Word(b, local + 28);
    if (data > b.size() || b.size() - data < entry.dwCompressedSize)
        return ZipResult::Malformed;

    if (entry.wMethod == 0)
    {
        // Only the compressed size was checked against the archive; equality makes that check
        // cover the copy below.
        if (entry.dwCompressedSize != entry.dwSize)
            return ZipResult::Malformed;
        out.assign(b, data, entry.dwSize);
    }
    else
    {
        // One byte of room beyond the declared size shows a member that inflates further.
        out.resize(static_cast<size_t>(entry.dwSize) + 1);
        z_stream stream = {};
        // Negative window bits select raw deflate, as ZIP members carry no zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return ZipResult::Malformed;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + data));
        stream.avail_in = entry.dwCompressedSize;
        stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
        // Open refuses a size of 0xFFFFFFFF, so the size plus one still fits in 32 bits.
        stream.avail_out = static_cast<uInt>(out.size());
        int status = inflate(&stream, Z_FINISH);
        uLong produced = stream.total_out;
        inflateEnd(&stream);
        if (status != Z_STREAM_END || produced != entry.dwSize)
        {
            out.clear();
            return ZipResult::Malformed;
        }
        // Drops the spare byte, which would otherwise enter the CRC.
        out.resize(entry.dwSize);
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
    if (crc != entry.dwCrc)
    {
        out.clear();
        return ZipResult::BadCrc;
    }
    return ZipResult::Ok;
}

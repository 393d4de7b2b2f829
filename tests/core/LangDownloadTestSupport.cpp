/*
 * Builds ZIP archives byte by byte and serves downloads from memory, so a test can choose exactly
 * what is wrong with either. MakeZip grows two strings side by side, the members and their
 * directory, and appends the directory only after the last member, because the end record has to
 * say where it starts. The faults go into header fields alone; the data stays as given.
 * MemoryFetcher notes the request, then either writes the stored body to the target or throws, as
 * a real transfer would.
 */
#include "LangDownloadTestSupport.h"

#include "framework/base/File.h"
#include "res/resource.h"

#include <zlib.h>

namespace dltest
{
namespace
{
void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned long value)
{
    // Low half first, so 0x04034b50 comes out as the bytes 50 4B 03 04, which begin with "PK".
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

std::string RawDeflate(const std::string& data)
{
    z_stream stream = {};
    // Negative window bits give a bare deflate stream, without the zlib header and checksum, which
    // have no place in a ZIP member.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}
}

std::string MakeZip(const std::vector<ZipMember>& members)
{
    std::string archive;
    std::string directory;
    for (const ZipMember& m : members)
    {
        std::string packed = m.deflate ? RawDeflate(m.data) : m.data;
        unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(m.data.data()), static_cast<uInt>(m.data.size()));
        if (m.badCrc)
            crc ^= 0x1234;
        unsigned long size = static_cast<unsigned long>(static_cast<long long>(m.data.size()) + m.sizeDelta);
        // A stored member has one length, so a false size shows in both fields. A deflated one
        // keeps its true packed size and only the unpacked size lies.
        unsigned long packedSize = m.deflate ? packed.size() : size;
        unsigned flags = (m.encrypted ? 1 : 0) | 0x800;
        unsigned method = m.deflate ? 8 : 0;
        // Taken before the local header is added, since the directory entry must point at that
        // header's first byte.
        unsigned long offset = static_cast<unsigned long>(archive.size());

        Put32(archive, 0x04034b50);
        Put16(archive, 20);
        Put16(archive, flags);
        Put16(archive, method);
        Put32(archive, 0); // time and date
        Put32(archive, crc);
        Put32(archive, packedSize);
        Put32(archive, size);
        Put16(archive, static_cast<unsigned>(m.name.size()));
        Put16(archive, 0);
        archive += m.name;
        archive += packed;

        Put32(directory, 0x02014b50);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, flags);
        Put16(directory, method);
        Put32(directory, 0);
        Put32(directory, crc);
        Put32(directory, packedSize);
        Put32(directory, size);
        Put16(directory, static_cast<unsigned>(m.name.size()));
        Put16(directory, 0); // extra
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += m.name;
    }
    unsigned long directoryOffset = static_cast<unsigned long>(archive.size());
    archive += directory;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<unsigned>(members.size()));
    Put16(archive, static_cast<unsigned>(members.size()));
    Put32(archive, static_cast<unsigned long>(directory.size()));
    Put32(archive, directoryOffset);
    Put16(archive, 0);
    return archive;
}

void MemoryFetcher::Fetch(LPCWSTR url, LPCWSTR extraHeaders, CFile& target, ULONGLONG maxBytes)
{
    // Noted before anything can fail, so a refused fetch counts as a request too and both lists
    // share one index.
    requested.push_back(url);
    headers.push_back(extraHeaders ? extraHeaders : L"");
    if (accessDenied == url)
        AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, target.GetFilePath());
    auto found = bodies.find(url);
    if (found == bodies.end())
        throw CDownloadException(IDS_LANGDL_CONNECTION_FAILED, url, 12029); // cannot connect
    const std::string& body = found->second;
    // Checked before the first write, so a body over the limit leaves the target untouched.
    if (body.size() > maxBytes)
        throw CDownloadException(IDS_LANGDL_TOO_LARGE, url);
    if (failHalfway == url)
    {
        target.Write(body.data(), static_cast<UINT>(body.size() / 2));
        throw CDownloadException(IDS_LANGDL_CONNECTION_FAILED, url, 12030); // connection aborted
    }
    if (!body.empty())
        target.Write(body.data(), static_cast<UINT>(body.size()));
}
}

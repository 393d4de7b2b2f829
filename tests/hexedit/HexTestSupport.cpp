#include "HexTestSupport.h"

namespace hextest
{
std::string PatternBytes(size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>((i * 7 + (i >> 8) * 13 + seed) & 0xFF);
    return bytes;
}

std::string ReadRange(CBinaryBuffer& buffer, UINT offset, UINT count)
{
    std::string out;
    while (count)
    {
        UINT n = count;
        const BYTE* p = buffer.GetData(offset, n);
        if (!p || !n)
            break;
        out.append(reinterpret_cast<const char*>(p), n);
        offset += n;
        count -= n;
    }
    return out;
}

CString FormatWithPath(UINT id, const CString& path)
{
    CString text;
    text.Format(id, path.GetString());
    return text;
}
}

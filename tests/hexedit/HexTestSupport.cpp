/*
 * Fills scratch files with predictable bytes, loads them into a buffer and reads ranges back, so
 * tests can compare contents and report a mismatch briefly.
 */
#include "HexTestSupport.h"

namespace hextest
{
void BufferOverFileTest::Open(size_t size)
{
    original = PatternBytes(size);
    path = dir / L"data.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, original));
    // The host is set first so that it is already in place during the load.
    buffer.SetHost(&host);
    ASSERT_TRUE(buffer.LoadFromFile(path, TRUE));
}

std::string PatternBytes(size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    // The second term keeps 256-byte blocks from repeating: with seed 0, offset 0 gives 0 but
    // offset 256 gives 13.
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
        // n goes in as the bytes still wanted and comes back as the bytes at p, so a range may
        // take several reads; a failed read leaves the result short.
        const BYTE* p = buffer.GetData(offset, n);
        if (!p || !n)
            break;
        out.append(reinterpret_cast<const char*>(p), n);
        offset += n;
        count -= n;
    }
    return out;
}

testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return testing::AssertionSuccess();
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    // When one string is a prefix of the other, i stops at its length and "end" is shown: "ab"
    // against "abc" gives end and 99.
    auto at = [i](const std::string& s) { return i < s.size() ? std::to_string(static_cast<BYTE>(s[i])) : "end"; };
    return testing::AssertionFailure() << "lengths " << expected.size() << " and " << actual.size()
                                       << ", first difference at " << i << ": expected " << at(expected)
                                       << ", got " << at(actual);
}

CString FormatWithPath(UINT id, const CString& path)
{
    CString text;
    text.Format(id, path.GetString());
    return text;
}
}

// The plain byte search against a plain reference over random data from a few bytes (so that
// candidates abound), with edits laid over the file, long enough to cross the search's blocks
// (its first block through the window, then blocks of its own growing to 1 MB): forward and
// backward, with and without case and whole words, with and without wrap-around.
#include "HexTestSupport.h"
#include "core/WordCharacters.h"
#include "hexedit/ByteSearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace hextest;

namespace
{
bool Same(BYTE a, BYTE b, bool fold)
{
    return fold ? FoldByteCase(a) == FoldByteCase(b) : a == b;
}

// The first match in [from, end) by the rules of the plain search: a whole word must have no
// word byte before it (the byte before `from` is not looked at) nor after it (the data byte
// that follows, wherever the range ends).
long long Forward(const std::string& data, const std::string& pattern, size_t from, size_t end, unsigned flags)
{
    const size_t count = pattern.size();
    const bool fold = !(flags & SearchMatchCase);
    for (size_t p = from; p + count <= end; ++p)
    {
        bool equal = true;
        for (size_t i = 0; i < count && equal; ++i)
            equal = Same(static_cast<BYTE>(data[p + i]), static_cast<BYTE>(pattern[i]), fold);
        if (!equal)
            continue;
        if (flags & SearchWholeWord)
        {
            if (p > from && IsWordByte(static_cast<BYTE>(data[p - 1])))
                continue;
            if (p + count < data.size() && IsWordByte(static_cast<BYTE>(data[p + count])))
                continue;
        }
        return static_cast<long long>(p);
    }
    return -1;
}

// The last of the non-overlapping forward matches in [start, end).
long long Last(const std::string& data, const std::string& pattern, size_t start, size_t end, unsigned flags)
{
    long long last = -1;
    for (long long hit; (hit = Forward(data, pattern, start, end, flags)) >= 0;)
    {
        last = hit;
        start = static_cast<size_t>(hit) + pattern.size();
    }
    return last;
}

long long Expected(const std::string& data, const std::string& pattern, size_t from, size_t rangeStart,
                   size_t rangeEnd, unsigned flags, bool wrap)
{
    if (!(flags & SearchBackward))
    {
        const long long hit = Forward(data, pattern, from, rangeEnd, flags);
        if (hit >= 0 || !wrap || from == 0)
            return hit;
        return Forward(data, pattern, rangeStart, rangeEnd, flags);
    }
    flags &= ~SearchBackward;
    const long long hit = Last(data, pattern, rangeStart, from, flags);
    if (hit >= 0 || !wrap)
        return hit;
    return Last(data, pattern, from, rangeEnd, flags);
}
}

TEST(ByteSearchRandom, FindsWhatAPlainReferenceFinds)
{
    const unsigned seed = 20261218;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const auto pick = [&random](size_t n) { return n ? static_cast<size_t>(random() % n) : size_t(0); };
    const BYTE alphabet[] = {'a', 'b', 'A', 'B', ' ', '_', 0xE9, 0xC9, '.', 0x00};
    const unsigned flagChoices[] = {0, SearchMatchCase, SearchWholeWord, SearchMatchCase | SearchWholeWord};
    qvtest::ScratchDir dir;
    for (size_t size : {size_t(30000), size_t(70000), size_t(400000)})
    {
        std::string data(size, '\0');
        for (char& b : data)
            b = static_cast<char>(alphabet[pick(sizeof(alphabet))]);
        const CString path = dir / L"random.bin";
        ASSERT_TRUE(qvtest::WriteBytes(path, data));
        CBinaryBuffer buffer;
        ASSERT_TRUE(buffer.LoadFromFile(path, FALSE));
        // Edits laid over the file: the search reads them through the same map.
        for (int edit = 0; edit < 20; ++edit)
        {
            const UINT at = static_cast<UINT>(pick(data.size()));
            const std::string bytes(1 + pick(40), static_cast<char>(alphabet[pick(sizeof(alphabet))]));
            if (edit % 2)
            {
                ASSERT_TRUE(buffer.InsertData(at, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
                data.insert(at, bytes);
            }
            else
            {
                const size_t n = std::min(bytes.size(), data.size() - at);
                ASSERT_TRUE(buffer.OverwriteData(at, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(n)));
                data.replace(at, n, bytes.substr(0, n));
            }
        }
        for (int search = 0; search < 300; ++search)
        {
            // Patterns taken from the data (found somewhere) or made up (often nowhere).
            const size_t count = 1 + pick(search % 3 ? 4 : 12);
            std::string pattern;
            if (search % 2)
                pattern = data.substr(pick(data.size() - count), count);
            else
                for (size_t i = 0; i < count; ++i)
                    pattern += static_cast<char>(alphabet[pick(sizeof(alphabet))]);
            const unsigned flags = flagChoices[pick(4)] | (search % 5 == 0 ? unsigned(SearchBackward) : 0u);
            const bool wrap = search % 7 == 0;
            size_t rangeStart = pick(data.size() / 4);
            size_t rangeEnd = data.size() - pick(data.size() / 4);
            if (search % 3 == 0)
                rangeStart = 0, rangeEnd = data.size();
            const size_t from = rangeStart + pick(rangeEnd - rangeStart + 1);
            UINT start = 0, length = 0;
            const BOOL found = FindInRange(&buffer, pattern.data(), static_cast<UINT>(count), static_cast<UINT>(from),
                                           static_cast<UINT>(rangeStart), static_cast<UINT>(rangeEnd), flags, wrap,
                                           start, length);
            const long long expected = Expected(data, pattern, from, rangeStart, rangeEnd, flags, wrap);
            ASSERT_EQ(expected, found ? static_cast<long long>(start) : -1)
                << "size " << size << " search " << search << " flags " << flags << " wrap " << wrap << " from "
                << from << " range " << rangeStart << "-" << rangeEnd << " pattern length " << count;
        }
    }
}

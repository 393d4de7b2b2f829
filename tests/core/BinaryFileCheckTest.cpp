// Which files open in the hexadecimal editor.
#include "TestSupport.h"
#include "core/BinaryFileCheck.h"
#include "framework/base/Handle.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct BinaryCase
{
    const char* name;
    // A std::string keeps its length, so bytes after a zero are not lost; rows with zeros inside
    // give the count explicitly.
    std::string bytes;
    BOOL binary;
};

TEST(IsBinaryFile, JudgesFilesByTheirFirstAndLastBytes)
{
    const std::string text = "int main()\r\n{\treturn 0;\n}\n";
    // The rows fix the borders: two form feeds are text and three are binary, a zero as the last
    // byte decides alone, and a leading FF FE, FE FF or EF BB BF outranks any zeros that follow.
    const BinaryCase cases[] = {
        {"empty", "", FALSE},
        {"one zero byte", std::string(1, '\0'), TRUE},
        {"FF FE then zeros", std::string("\xFF\xFE", 2) + std::string(64, '\0'), FALSE},
        {"FE FF then zeros", std::string("\xFE\xFF", 2) + std::string(64, '\0'), FALSE},
        {"UTF-8 mark and a zero at the end", std::string("\xEF\xBB\xBF") + "abc" + std::string(1, '\0'), FALSE},
        {"plain text", text, FALSE},
        {"two form feeds", "page\fpage\fend", FALSE},
        {"three form feeds", "page\fpage\fpage\fend", TRUE},
        {"last byte 0", text + std::string(1, '\0'), TRUE},
        {"a 0 byte inside counts once", std::string("ab\0cd\x01", 6) + "ef", FALSE},
        {"control bytes past 4096 do not count", std::string(4096, 'a') + "\x01\x02\x03" + "z", FALSE},
    };
    qvtest::ScratchDir dir;
    for (const BinaryCase& c : cases)
    {
        const CString path = dir / L"sample";
        ASSERT_TRUE(qvtest::WriteBytes(path, c.bytes));
        EXPECT_EQ(c.binary, IsBinaryFile(path)) << c.name;
    }
}

TEST(IsBinaryFile, JudgesAFileThatAnotherProgramHoldsOpen)
{
    // A program writing the file shares reading and writing, not more: the test must still see it.
    qvtest::ScratchDir dir;
    const CString path = dir / L"held.bin";
    // The explicit length 6 keeps both zeros, so the last byte makes the file binary. A file that
    // could not be opened would answer FALSE, so TRUE proves that it was read.
    ASSERT_TRUE(qvtest::WriteBytes(path, std::string("data\0\0", 6)));
    CFileHandle writer(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.IsValid());
    EXPECT_TRUE(IsBinaryFile(path));
}

TEST(IsBinaryFile, AnswersFalseForWhatCannotBeRead)
{
    qvtest::ScratchDir dir;
    // FALSE therefore means "not known to be binary": a missing file, a folder, a web address and
    // a null path all give the same answer as text.
    EXPECT_FALSE(IsBinaryFile(dir / L"missing.bin"));
    EXPECT_FALSE(IsBinaryFile(dir.Path()));
    EXPECT_FALSE(IsBinaryFile(L"http://example.com/a.bin"));
    EXPECT_FALSE(IsBinaryFile(nullptr));
}
}

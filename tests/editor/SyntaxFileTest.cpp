/*
 * Checks how a syntax definition is stored: a header of 1344 bytes with fields at fixed offsets,
 * then a block of zero-terminated keywords in two groups. Each test first makes a scratch folder,
 * in which definitions are then saved and loaded by bare file name. Writer tests fill a
 * definition, save it and compare the bytes or a second object loaded from the file. Reader tests
 * build the bytes by hand and load them. The last tests cover failed saves, which must leave the
 * old file whole, and removal by hiding or deleting.
 */
#include "SyntaxTestSupport.h"
#include "editor/syntax/SyntaxFileHeader.h"
#include "framework/base/File.h"

#include <gtest/gtest.h>

using qvtest::ExpectSameDefinition;
using qvtest::FilesIn;
using qvtest::ReadBytes;
using qvtest::ScratchSyntaxFolder;
using qvtest::WriteBytes;

namespace
{
// Overwrites as many bytes as `text` has, so the length stays 1344 as long as offset plus text
// fits. A plain literal ends at its first zero byte; text that contains zeros has to come as a
// std::string with an explicit length.
void Put(std::string& bytes, size_t offset, const std::string& text)
{
    bytes.replace(offset, text.size(), text);
}
}

TEST(SyntaxFile, WritesTheExactByteLayoutAndReadsItBack)
{
    ScratchSyntaxFolder folder;
    CSyntaxColoring definition;
    definition.m_strFileName = L"layout.syn";
    definition.m_strDescription = CString(L'D', 130); // longer than its field: cut, no terminator
    definition.m_strExtensions = L"c,h";
    definition.m_strBlockCommentStart = L"/*";
    definition.m_strBlockCommentEnd = L"*/";
    definition.m_strAltBlockCommentStart = L"(*";
    definition.m_strAltBlockCommentEnd = L"*)";
    definition.m_strLineComment = L"12345678";       // fills its field exactly
    definition.m_strAltLineComment = L"abcdefghij";  // cut to 8 bytes
    definition.m_strPreprocessor = L"#";
    definition.m_bMatchCase = TRUE;
    definition.m_bRegExp = FALSE;
    definition.m_nCommentColumn = 3;
    definition.m_aKeywords[0] = {L"int", L"for"};
    definition.m_aKeywords[1] = {L"NULL"};
    CFileException error;
    ASSERT_TRUE(definition.WriteToFile(&error)) << CStringA(error.GetErrorMessage()).GetString();

    // Unset bytes must be zero in the file. The fields follow one another without gaps:
    // description 8 to 135, extensions 136 to 263, then six delimiters of 8 bytes each from 264 to
    // 311, and the preprocessor text at 312.
    std::string expected(1344, '\0');
    Put(expected, 0, "\x1A\x8A\xFA\x83");
    Put(expected, 4, std::string("\x01\0\0\0", 4));
    Put(expected, 8, std::string(128, 'D'));
    Put(expected, 136, "c,h");
    Put(expected, 264, "/*");
    Put(expected, 272, "*/");
    Put(expected, 280, "(*");
    Put(expected, 288, "*)");
    Put(expected, 296, "12345678");
    Put(expected, 304, "abcdefgh");
    Put(expected, 312, "#");
    // The comment column, 3, with its low byte first; the zero bytes after it come from the fill.
    Put(expected, 572, "\x03");
    // Each keyword ends in a zero, and one more zero closes the first group: 4 + 4 + 1 + 5 = 14
    // bytes. The length is given because the literal contains zeros.
    expected += std::string("int\0for\0\0NULL\0", 14);
    EXPECT_EQ(expected, ReadBytes(definition.GetFilePath()));

    CSyntaxColoring read;
    ASSERT_TRUE(read.LoadFromFile(L"layout.syn"));
    // Saving cut these two texts, from 130 to 128 and from 10 to 8 characters, so the expected
    // object is cut likewise before the comparison.
    definition.m_strDescription = CString(L'D', 128);
    definition.m_strAltLineComment = L"abcdefgh";
    ExpectSameDefinition(definition, read);
}

// The zero that closes group 1 is written even when a group is empty. Two empty groups give that
// single byte, and an empty first group puts it at the very start, so "b" is still read back into
// group 2.
TEST(SyntaxFile, KeywordBlockSeparatorsAndGroups)
{
    ScratchSyntaxFolder folder;
    struct Case
    {
        std::vector<CString> group1, group2;
        std::string block;
    };
    const Case cases[] = {
        {{}, {}, std::string("\0", 1)},
        {{}, {L"b"}, std::string("\0b\0", 3)},
        {{L"a"}, {}, std::string("a\0\0", 3)},
        {{L"a", L"a"}, {L"b"}, std::string("a\0a\0\0b\0", 7)}, // duplicates are kept
    };
    for (const Case& c : cases)
    {
        CSyntaxColoring definition;
        definition.m_strFileName = L"groups.syn";
        definition.m_aKeywords[0] = c.group1;
        definition.m_aKeywords[1] = c.group2;
        ASSERT_TRUE(definition.WriteToFile());
        EXPECT_EQ(c.block, ReadBytes(definition.GetFilePath()).substr(1344));
        CSyntaxColoring read;
        ASSERT_TRUE(read.LoadFromFile(L"groups.syn"));
        EXPECT_EQ(c.group1, read.m_aKeywords[0]);
        EXPECT_EQ(c.group2, read.m_aKeywords[1]);
    }
}

TEST(SyntaxFile, ReaderCutsTheBlockAtZeroBytesAndKeepsAnUnterminatedLastKeyword)
{
    ScratchSyntaxFolder folder;
    std::string header(1344, '\0');
    Put(header, 0, "\x1A\x8A\xFA\x83");
    Put(header, 600, "reserved bytes are ignored");
    // The first empty string, right after "a", ends group 1. The further empty strings between "b"
    // and "c" are skipped and start no new group.
    ASSERT_TRUE(WriteBytes(folder / L"cut.syn", header + std::string("a\0\0b\0\0\0c\0tail", 14)));
    CSyntaxColoring read;
    ASSERT_TRUE(read.LoadFromFile(L"cut.syn"));
    EXPECT_EQ(std::vector<CString>{L"a"}, read.m_aKeywords[0]);
    EXPECT_EQ((std::vector<CString>{L"b", L"c", L"tail"}), read.m_aKeywords[1]);
}

TEST(SyntaxFile, RefusesShortFilesAndWrongMagic)
{
    ScratchSyntaxFolder folder;
    // A header without a keyword block is still a valid file and gives two empty groups. The bad
    // rows differ from it as little as possible: 1343 bytes instead of 1344, or only the fourth
    // byte changed.
    std::string valid(1344, '\0');
    Put(valid, 0, "\x1A\x8A\xFA\x83");
    Put(valid, 8, "Header only");
    std::string wrongMagic = valid;
    wrongMagic[3] = '\x84';
    struct Case
    {
        const char* what;
        std::string bytes;
        BOOL loads;
    };
    const Case cases[] = {
        {"exactly the header", valid, TRUE},
        {"one byte short", valid.substr(0, 1343), FALSE},
        {"empty", std::string(), FALSE},
        {"wrong magic", wrongMagic, FALSE},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteBytes(folder / L"case.syn", c.bytes));
        CSyntaxColoring read;
        EXPECT_EQ(c.loads, read.LoadFromFile(L"case.syn")) << c.what;
        if (c.loads)
        {
            EXPECT_EQ(CString(L"Header only"), read.m_strDescription);
            EXPECT_TRUE(read.m_aKeywords[0].empty() && read.m_aKeywords[1].empty());
            EXPECT_EQ(CString(L"case.syn"), read.m_strFileName);
        }
        else
        {
            // The file name is set only by a successful load, so a refused file leaves the new
            // object unnamed.
            EXPECT_TRUE(read.m_strFileName.IsEmpty()) << c.what;
        }
    }
    CSyntaxColoring missing;
    EXPECT_FALSE(missing.LoadFromFile(L"missing.syn"));
}

TEST(SyntaxFile, KeywordBlockOverFortyThousandBytesRoundTrips)
{
    ScratchSyntaxFolder folder;
    CSyntaxColoring definition;
    definition.m_strFileName = L"big.syn";
    // Each keyword has 12 characters and a zero, so 3200 of them take 41600 bytes, above the 40000
    // asked for below. Even numbers go to the first group and odd ones to the second, which makes
    // both large.
    for (int n = 0; n < 3200; ++n)
    {
        CString keyword;
        keyword.Format(L"keyword%05d", n);
        definition.m_aKeywords[n % 2].push_back(keyword);
    }
    ASSERT_TRUE(definition.WriteToFile());
    ASSERT_GT(ReadBytes(definition.GetFilePath()).size(), 1344u + 40000u);

    CSyntaxColoring read;
    ASSERT_TRUE(read.LoadFromFile(L"big.syn"));
    ExpectSameDefinition(definition, read);
}

TEST(SyntaxFile, CharactersOutsideTheCodePageComeBackAsItsDefaultCharacter)
{
    ScratchSyntaxFolder folder;
    CSyntaxColoring definition;
    definition.m_strFileName = L"cp.syn";
    // e-acute is in code page 1252; the ideograph is not, and has no look-alike there that
    // the system's conversion could pick instead.
    definition.m_strDescription = L"Caf\x00E9 \x4E2D";
    definition.m_aKeywords[0] = {L"\x4E2D" L"x"};
    // The save succeeds although a character is lost. Refusing such text is left to the dialog,
    // which checks it before accepting OK.
    ASSERT_TRUE(definition.WriteToFile());
    CSyntaxColoring read;
    ASSERT_TRUE(read.LoadFromFile(L"cp.syn"));
    EXPECT_EQ(CString(L"Caf\x00E9 ?"), read.m_strDescription);
    EXPECT_EQ(std::vector<CString>{L"?x"}, read.m_aKeywords[0]);
}

TEST(SyntaxFile, SaveReplacesTheFileOnlyAfterACompleteWrite)
{
    ScratchSyntaxFolder folder;
    CSyntaxColoring definition;
    qvtest::MakeCLike(definition);
    definition.m_strFileName = L"keep.syn";
    ASSERT_TRUE(definition.WriteToFile());

    // A second save replaces the contents.
    definition.m_strDescription = L"Second";
    ASSERT_TRUE(definition.WriteToFile());
    CSyntaxColoring read;
    ASSERT_TRUE(read.LoadFromFile(L"keep.syn"));
    EXPECT_EQ(CString(L"Second"), read.m_strDescription);
    const std::string second = ReadBytes(definition.GetFilePath());

    // A read-only file is refused, like a file that is open elsewhere: the failure is reported
    // and the old file stays whole, without a temporary file beside it.
    ASSERT_TRUE(::SetFileAttributesW(definition.GetFilePath(), FILE_ATTRIBUTE_READONLY));
    // Makes the object differ from the file, so an unwanted write would show up in the bytes.
    definition.m_strDescription = L"Third";
    CFileException error;
    EXPECT_FALSE(definition.WriteToFile(&error));
    EXPECT_EQ(CFileException::accessDenied, error.m_cause);
    EXPECT_EQ(definition.GetFilePath(), error.m_strFileName);
    EXPECT_EQ(second, ReadBytes(definition.GetFilePath()));
    EXPECT_EQ(std::vector<CString>{L"keep.syn"}, FilesIn(folder.Path()));
    EXPECT_EQ(CString(L"Third"), definition.m_strDescription); // memory is left as it was
    ASSERT_TRUE(::SetFileAttributesW(definition.GetFilePath(), FILE_ATTRIBUTE_NORMAL));
    {
        // While this reader is open, others may not write to the file, so the save must fail
        // again. The inner block closes it before the final checks.
        CFile reader(definition.GetFilePath(), CFile::modeRead | CFile::shareDenyWrite);
        EXPECT_FALSE(definition.WriteToFile(&error));
        EXPECT_NE(CFileException::none, error.m_cause);
    }
    EXPECT_EQ(second, ReadBytes(definition.GetFilePath()));
    EXPECT_EQ(std::vector<CString>{L"keep.syn"}, FilesIn(folder.Path()));
}

TEST(SyntaxFile, SaveWithoutFileNameOrFolderFails)
{
    ScratchSyntaxFolder folder;
    // Without a file name there is no path to write to, which is reported as badPath.
    CSyntaxColoring unnamed;
    CFileException error;
    EXPECT_FALSE(unnamed.WriteToFile(&error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);

    CSyntaxColoring nowhere;
    nowhere.m_strFileName = L"no\\such\\folder.syn";
    EXPECT_FALSE(nowhere.WriteToFile(&error));
    EXPECT_NE(CFileException::none, error.m_cause);
    // The missing folder is not created, and neither failed save leaves a file behind.
    EXPECT_TRUE(FilesIn(folder.Path()).empty());
}

TEST(SyntaxFile, RemoveFileDeletesOrHides)
{
    ScratchSyntaxFolder folder;
    CSyntaxColoring definition;
    definition.m_strFileName = L"gone.syn";
    ASSERT_TRUE(definition.WriteToFile());

    // FALSE keeps the file and only hides it, so its contents and its name remain taken. TRUE,
    // further down, deletes it even though it is hidden by then.
    definition.RemoveFile(FALSE);
    DWORD attributes = ::GetFileAttributesW(definition.GetFilePath());
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);

    definition.RemoveFile(TRUE);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(definition.GetFilePath()));
    definition.RemoveFile(TRUE); // a missing file is no error
    definition.RemoveFile(FALSE);
}

// Name completion in a scratch folder: one match in place, several as a choice, a quoted
// word, a word with its own drive, and the cases that complete nothing; and the commands of
// Change Current Folder.
#include "TestSupport.h"

#include "console/NameCompletion.h"

#include <gtest/gtest.h>

namespace
{
using Kind = SNameCompletion::Kind;

std::wstring W(const CString& text)
{
    return text.GetString();
}
} // namespace

TEST(NameCompletionTest, CompletesFromThePromptsFolderOrTheWordsOwn)
{
    qvtest::ScratchDir dir;
    ::CreateDirectoryW(dir / L"src", nullptr);
    ::CreateDirectoryW(dir / L"docs", nullptr);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"srx.txt", "x"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"other.txt", "x"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"docs\\guide.txt", "x"));
    const std::wstring folder = W(dir.Path());
    const std::wstring prompt = folder + L">";

    const struct
    {
        std::wstring line;
        std::wstring promptLine;
        Kind kind;
        size_t replaceFrom;
        std::wstring text; // Single: the completion; Choice: the base line
        size_t insertAt;
    } cases[] = {
        {L"type ot", prompt + L"type ot", Kind::Single, 5, L"other.txt", 0},
        {L"cd do", prompt + L"cd do", Kind::Single, 3, L"docs", 0},
        // A word with a folder keeps it and completes the name after it.
        {L"type docs\\gu", prompt + L"type docs\\gu", Kind::Single, 10, L"guide.txt", 0},
        // A quoted word gets its closing quote.
        {L"type \"ot", prompt + L"type \"ot", Kind::Single, 6, L"other.txt\"", 0},
        // Several matches: the typed part goes, the choice goes in its place.
        {L"dir sr /b", prompt + L"dir sr /b", Kind::Choice, 4, L"dir  /b", 4},
        {L"dir \"sr", prompt + L"dir \"sr", Kind::Choice, 5, L"dir \"\"", 5},
        // A word with a drive is looked up in its own folder, whatever the prompt says.
        {L"type " + folder + L"\\ot", L"Z:\\nowhere>", Kind::Single, 5, folder + L"\\other.txt", 0},
        {L"dir " + folder + L"\\sr", L"no prompt", Kind::Choice, 4, L"dir " + folder + L"\\", 5 + folder.size()},
        // Nothing to complete.
        {L"type zz", prompt + L"type zz", Kind::None, 0, L"", 0},
        {L"type ot", L"no prompt here", Kind::None, 0, L"", 0},
        {L"type ot", L">type ot", Kind::None, 0, L"", 0},
        {L"type Q:\\data\\re", prompt, Kind::None, 0, L"", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.line.c_str()).GetString());
        const SNameCompletion result = CompleteName(c.line, c.line.size() - (c.line == L"dir sr /b" ? 3 : 0), c.promptLine);
        ASSERT_EQ(result.kind, c.kind);
        if (c.kind == Kind::None)
            continue;
        EXPECT_EQ(result.replaceFrom, c.replaceFrom);
        if (c.kind == Kind::Single)
        {
            EXPECT_EQ(result.text, c.text);
            continue;
        }
        EXPECT_EQ(result.baseLine, c.text);
        EXPECT_EQ(result.insertAt, c.insertAt);
        EXPECT_EQ(result.prefix, L"sr");
        ASSERT_EQ(result.files.size(), 1u);
        ASSERT_EQ(result.folders.size(), 1u);
        EXPECT_EQ(W(result.files[0]), L"srx.txt");
        EXPECT_EQ(W(result.folders[0]), L"src");
    }
}

TEST(NameCompletionTest, ChangeFolderChangesTheDriveThenTheFolder)
{
    EXPECT_EQ(ChangeFolderCommands(L"D:\\Work\\new"), L"D:\r\ncd \"\\Work\\new\"\r\n");
    EXPECT_EQ(ChangeFolderCommands(L"C:\\"), L"C:\r\ncd \"\\\"\r\n");
    EXPECT_EQ(ChangeFolderCommands(L"\\\\server\\share"), L"cd \"\\\\server\\share\"\r\n");
    EXPECT_EQ(ChangeFolderCommands(L"C"), L"");
}

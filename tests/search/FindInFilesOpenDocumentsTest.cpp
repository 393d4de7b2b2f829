// Replace in files over files open in the editor: each such file is replaced in its document
// (typed text kept, one undo step, rows listed) exactly as a closed file is on disk, and is
// never written under the document; documents that cannot take the change leave their files
// alone and are named at the end.
#include "FindInFilesTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "editor/search/SearchFlag.h"

#include <string>
#include <vector>

using fiftest::FindInFilesTest;

namespace
{
void TypeAtStart(CTextEditDoc* doc, const wchar_t* text)
{
    int line = 0;
    int character = 0;
    CCrystalTextBuffer& buffer = *doc->GetTextBuffer();
    buffer.OpenUndoGroup();
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, text, line, character, EditActionTyping));
    buffer.CloseUndoGroup(nullptr);
}

class OpenDocumentsTest : public FindInFilesTest
{
protected:
    // The document's text as its save would write it, read back from a copy outside the tree.
    std::string Saved(CTextEditDoc* doc)
    {
        const CString copy = folder + L"\\copy.txt";
        if (!doc->WriteCopy(copy, FALSE))
            return "(not written)";
        std::string bytes = resulttest::ReadBytes(copy);
        ::DeleteFileW(copy);
        return bytes;
    }
};

TEST_F(OpenDocumentsTest, AnOpenFileIsReplacedInItsDocumentAsOneUndoStepAndNotOnDisk)
{
    const std::string bytes = "#define beta 1\r\nint beta;\r\n";
    CTextEditDoc* typed = Open(Put(L"pthread.h", bytes));
    ASSERT_NE(nullptr, typed);
    TypeAtStart(typed, L"/*UNSAVED*/");
    CTextEditDoc* untouched = Open(Put(L"sched.h", "beta\r\n"));
    ASSERT_NE(nullptr, untouched);
    Put(L"semaphore.h", "beta\r\n");

    Run(Request(L"beta", L"gamma"), FindInFilesMode::Replace);
    EXPECT_EQ(bytes, Bytes(L"pthread.h"));
    EXPECT_EQ("beta\r\n", Bytes(L"sched.h"));
    EXPECT_EQ("gamma\r\n", Bytes(L"semaphore.h"));
    EXPECT_EQ("/*UNSAVED*/#define gamma 1\r\nint gamma;\r\n", Saved(typed));
    EXPECT_EQ("gamma\r\n", Saved(untouched));
    EXPECT_TRUE(typed->IsModified());
    EXPECT_TRUE(untouched->IsModified());
    EXPECT_TRUE(host.messages.empty()) << host.LastMessage().GetString();

    std::vector<fiftest::SRowText> rows;
    for (const fiftest::SRowText& row : Rows())
        if (row.path == tree + L"\\pthread.h")
            rows.push_back(row);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(CString(L"/*UNSAVED*/#define beta 1"), rows[0].line);
    EXPECT_EQ(CString(L"/*UNSAVED*/#define gamma 1"), rows[0].replaced);
    EXPECT_EQ(19, rows[0].start.x);
    EXPECT_EQ(24, rows[0].end.x);
    EXPECT_EQ(1, rows[1].start.y);
    EXPECT_EQ(CString(L"int gamma;"), rows[1].replaced);
    EXPECT_EQ(4u, Rows().size()) << "the rows of all three files";

    POINT cursor;
    ASSERT_TRUE(typed->GetTextBuffer()->Undo(cursor));
    EXPECT_EQ("/*UNSAVED*/" + bytes, Saved(typed)) << "one undo takes back the replacements only";
    EXPECT_TRUE(typed->GetTextBuffer()->CanUndo()) << "the typing is a step of its own";
}

// The document takes exactly what the file would have been given on disk: the same file
// closed beside it is the reference.
TEST_F(OpenDocumentsTest, AnOpenFileGetsTheTextItsClosedTwinGetsOnDisk)
{
    struct SCase
    {
        const wchar_t* find;
        const wchar_t* replace;
        DWORD flags;
        std::string text;
    };
    const SCase cases[] = {
        {L"a", L"", 0, "aaa\r\nbab\r\n"},
        {L"a", L"aa", 0, "a a\r\na\r\n"},
        {L"BETA", L"g", 0, "beta Beta\r\nbeta"},
        {L"x", L"1\r\n2", 0, "x x\r\nx\r\n"},
        {L"^a", L"", SearchRegExp, "aaa\r\nbab\r\n"},
        {L"(\\w+)=", L"[$1]", SearchRegExp, "me=1\r\nyou=2\r\n"},
        {L"b\\r?\\nc", L"-", SearchRegExp, "ab\r\ncd\r\nb\r\nc\r\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const SCase& c = cases[i];
        const CString sub = L"case" + CString(std::to_wstring(i).c_str());
        CTextEditDoc* doc = Open(Put(sub + L"\\open.txt", c.text));
        ASSERT_NE(nullptr, doc);
        Put(sub + L"\\closed.txt", c.text);
        SFindInFilesRequest request = Request(c.find, c.replace);
        request.flags = c.flags;
        request.folder = tree + L"\\" + sub;
        pane->OnClearAll();
        Run(request, FindInFilesMode::Replace);
        EXPECT_EQ(c.text, Bytes(sub + L"\\open.txt")) << i;
        EXPECT_EQ(Bytes(sub + L"\\closed.txt"), Saved(doc)) << i;
        int open = 0;
        int closed = 0;
        for (const fiftest::SRowText& row : Rows())
            ++(row.path.Right(8) == L"open.txt" ? open : closed);
        EXPECT_EQ(closed, open) << i;
        EXPECT_GT(open, 0) << i;
        POINT cursor;
        ASSERT_TRUE(doc->GetTextBuffer()->Undo(cursor)) << i;
        EXPECT_EQ(c.text, Saved(doc)) << i;
        EXPECT_FALSE(doc->IsModified()) << i;
    }
}

TEST_F(OpenDocumentsTest, OpenFilesNoDocumentCanChangeAreLeftAloneAndNamed)
{
    CTextEditDoc* readOnly = Open(Put(L"locked.txt", "needle\n"));
    ASSERT_NE(nullptr, readOnly);
    readOnly->SetReadOnly(TRUE);
    const CString bytesShown = Put(L"shown.bin.txt", "needle\n");
    host.otherDocuments.push_back({bytesShown, nullptr});
    Put(L"plain.txt", "needle\n");

    Run(Request(L"needle", L"pin"), FindInFilesMode::Replace);
    EXPECT_EQ("needle\n", Bytes(L"locked.txt"));
    EXPECT_EQ("needle\n", Bytes(L"shown.bin.txt"));
    EXPECT_EQ("pin\n", Bytes(L"plain.txt"));
    EXPECT_EQ("needle\n", Saved(readOnly));
    EXPECT_FALSE(readOnly->IsModified());
    EXPECT_EQ((std::multiset<std::wstring>{L"plain.txt"}), RowFiles()) << "rows only for what changed";
    const CString last = host.LastMessage();
    for (const wchar_t* name : {L"\\locked.txt", L"\\shown.bin.txt"})
    {
        const int at = last.Find(tree + name);
        EXPECT_GE(at, 0) << name;
        EXPECT_LT(last.Find(tree + name, at + 1), 0) << "named once";
    }
    EXPECT_LT(last.Find(tree + L"\\plain.txt"), 0);
}

// A document open through another name of the file (here a hard link outside the tree) is
// the file's document all the same.
TEST_F(OpenDocumentsTest, ADocumentOpenThroughAnotherNameOfTheFileTakesItsChange)
{
    const CString target = Put(L"linked.txt", "needle\n");
    const CString link = folder + L"\\link.txt";
    ::DeleteFileW(link);
    if (!::CreateHardLinkW(link, target, nullptr))
        GTEST_SKIP() << "no hard links here";
    CTextEditDoc* doc = Open(link);
    ASSERT_NE(nullptr, doc);
    Run(Request(L"needle", L"pin"), FindInFilesMode::Replace);
    EXPECT_EQ("needle\n", Bytes(L"linked.txt"));
    EXPECT_EQ("pin\n", Saved(doc));
    ASSERT_EQ(1u, Rows().size());
    EXPECT_EQ(target, Rows()[0].path);
}
}

// Results files: round trips, names, encodings, and malformed files that must change nothing.
#include "ResultTestSupport.h"

#include "search/SearchResultFile.h"

using resulttest::ReadBytes;
using resulttest::ResultPaneTest;
using resulttest::WriteBytes;

namespace
{
const char kHeader[] = "[QUILVERN SEARCH RESULT]\r\n";
}

TEST_F(ResultPaneTest, TextAndBinaryRowsRoundTripThroughAFileUnderItsPath)
{
    const CString other = L"C:\\\x0416\x4E2D\\f\x00E9.txt"; // not in any one ANSI code page
    pane->BeginGroup(L"find");
    // The end has a smaller x than the start, which is valid because it lies on a later line.
    pane->AddTextResult(L"find", other, POINT{3, 7}, POINT{2, 8}, L"line \x4E2D", L"replaced");
    // The end offset is the largest unsigned 32-bit number. It would come back changed if it were
    // written or read as a signed value.
    pane->AddBinaryResult(L"find", L"C:\\b.bin", 16, 4294967295u, L"");
    pane->EndGroup(L"find");
    const CString path = File(L"saved.qvr");
    ASSERT_TRUE(pane->SaveResultListTo(path));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(0, bytes.compare(0, 3, "\xEF\xBB\xBF")) << "UTF-8 with byte-order mark";

    // The pane is emptied first, so whatever is checked below came from the file.
    pane->OnClearAll();
    ASSERT_TRUE(pane->LoadResultList(path));
    ASSERT_EQ(1u, pane->GetModel().GetGroups().size());
    const auto& group = *pane->GetModel().GetGroups().front();
    // The loaded group goes under the path of the file; the key "find" it was saved from is not
    // restored.
    EXPECT_EQ(path, group.key);
    EXPECT_EQ(CString(L"Search of \"") + path + L"\" (2)", group.caption);
    ASSERT_EQ(2u, group.rows.size());
    EXPECT_EQ(other, group.PathOf(group.rows[0]));
    EXPECT_EQ(3, group.rows[0].item.start.x);
    EXPECT_EQ(7, group.rows[0].item.start.y);
    EXPECT_EQ(2, group.rows[0].item.end.x);
    EXPECT_EQ(8, group.rows[0].item.end.y);
    EXPECT_EQ(L"line \x4E2D", group.rows[0].line);
    EXPECT_EQ(L"replaced", group.rows[0].replaced);
    EXPECT_EQ(SearchResultKind::Binary, group.rows[1].item.kind);
    EXPECT_EQ(16u, group.rows[1].item.startOffset);
    EXPECT_EQ(4294967295u, group.rows[1].item.endOffset);

    // Loading again leaves one group for the file.
    ASSERT_TRUE(pane->LoadResultList(path));
    EXPECT_EQ(1u, pane->GetModel().GetGroups().size());
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(ResultPaneTest, SaveCommandAppendsTheExtensionUnlessItIsExactlyLowerCase)
{
    pane->BeginGroup(L"k");
    AddText(L"k", L"C:\\k.txt", 0, 0, 1, L"k");
    pane->EndGroup(L"k");
    // askedPath takes the place of the name a user would choose. The extension is compared with
    // case, so ".QVR" does not count and the file becomes "upper.QVR.qvr".
    pane->askedPath = File(L"upper.QVR");
    pane->OnSaveList();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(File(L"upper.QVR.qvr")));
    pane->askedPath = File(L"lower.qvr");
    pane->OnSaveList();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(File(L"lower.qvr")));
    // A second extension on the lower-case name would show up as this file.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(File(L"lower.qvr.qvr")));
}

TEST_F(ResultPaneTest, ABarInALineCutsItAndAnsiAndUtf16FilesLoad)
{
    // A row has the path, the kind, the start, the end, the line and its replaced text between
    // bars. The texts are split at bars like the rest, so the seventh field "c" is dropped. The
    // wide file is built with an explicit byte length, because its zero bytes would end an
    // ordinary C string.
    const struct
    {
        const wchar_t* name;
        std::string bytes;
    } files[] = {
        {L"ansi.qvr", std::string(kHeader) + "C:\\a.txt|0|0,1|3,1|a|b|c\r\n"},
        {L"wide.qvr", std::string("\xFF\xFE") +
                          std::string(reinterpret_cast<const char*>(L"[QUILVERN SEARCH RESULT]\r\nC:\\a.txt|0|0,1|3,1|a|b|c\r\n"),
                                      2 * wcslen(L"[QUILVERN SEARCH RESULT]\r\nC:\\a.txt|0|0,1|3,1|a|b|c\r\n"))},
    };
    for (const auto& file : files)
    {
        SCOPED_TRACE(CStringA(file.name).GetString());
        WriteBytes(File(file.name), file.bytes);
        ASSERT_TRUE(pane->LoadResultList(File(file.name)));
        // The newest group stands first, so this is the file just loaded in either round.
        const auto& group = *pane->GetModel().GetGroups().front();
        ASSERT_EQ(1u, group.rows.size());
        EXPECT_EQ(L"C:\\a.txt", group.PathOf(group.rows[0]));
        EXPECT_EQ(L"a", group.rows[0].line);
        EXPECT_EQ(L"b", group.rows[0].replaced);
    }
}

TEST_F(ResultPaneTest, MalformedFilesGiveTheMessageAndChangeNothing)
{
    // This group is there before each load, and finding it alone afterwards shows that nothing was
    // added or removed.
    pane->BeginGroup(L"kept");
    AddText(L"kept", L"C:\\k.txt", 0, 0, 1, L"k");
    pane->EndGroup(L"kept");
    // Several cases put a valid row before the bad one, so a reader that adds rows as it goes
    // would leave a partial group. The offset 4294967296 is one more than 32 bits can hold.
    const struct
    {
        const char* what;
        std::string bytes;
        const wchar_t* line; // text the message names, or nullptr
    } cases[] = {
        {"empty", "", nullptr},
        {"wrong header", "[SEARCH RESULT]\r\nC:\\a|0|0,0|1,0|a|\r\n", nullptr},
        {"negative", std::string(kHeader) + "C:\\a|0|0,0|1,0|a|\r\nC:\\a|0|-1,3|1,4|a|\r\n", L"Line 3"},
        {"junk after digits", std::string(kHeader) + "C:\\a|0|12x,3|1,4|a|\r\n", L"Line 2"},
        {"end before start", std::string(kHeader) + "C:\\a|0|5,3|1,3|a|\r\n", L"Line 2"},
        {"offset beyond 32 bits", std::string(kHeader) + "C:\\a|1|4294967296|4294967297||\r\n", L"Line 2"},
        {"empty number", std::string(kHeader) + "C:\\a|0||1,3|a|\r\n", L"Line 2"},
        // Lines that lack a number field, after full ones whose fields must not fill them in.
        {"kind only", std::string(kHeader) + "C:\\a|0|0,0|1,0|a|b\r\nC:\\b|0\r\n", L"Line 3"},
        {"path only", std::string(kHeader) + "C:\\a|0|0,0|1,0|a|b\r\nC:\\b\r\n", L"Line 3"},
        {"empty line", std::string(kHeader) + "C:\\a|0|0,0|1,0|a|\r\n\r\nC:\\a|0|0,0|1,0|a|\r\n", L"Line 3"},
        {"binary row without its end", std::string(kHeader) + "C:\\a|1|4|8|t|\r\nC:\\a|1|4\r\n", L"Line 3"},
        // A long line, then a longer one of one field: the reader's line buffer moves.
        {"longer line after a long one",
         std::string(kHeader) + "C:\\a|0|0,0|1,0|" + std::string(1000000, 'x') + "|y\r\n" +
             std::string(2000000, 'z') + "\r\n",
         L"Line 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each file must give exactly one prompt, so those of the round before are cleared.
        app.prompts.clear();
        WriteBytes(File(L"bad.qvr"), c.bytes);
        EXPECT_FALSE(pane->LoadResultList(File(L"bad.qvr")));
        ASSERT_EQ(1u, app.prompts.size());
        // Position 0 means that the message begins with this text. The line number may follow
        // anywhere.
        EXPECT_EQ(0, app.prompts[0].Find(L"The file format is not valid."));
        if (c.line)
        {
            EXPECT_NE(-1, app.prompts[0].Find(c.line));
        }
        ASSERT_EQ(1u, pane->GetModel().GetGroups().size());
        EXPECT_EQ(L"kept", pane->GetModel().GetGroups().front()->key);
    }
    // A missing file: the file-error message, nothing added.
    app.prompts.clear();
    EXPECT_FALSE(pane->LoadResultList(File(L"missing.qvr")));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ(1u, pane->GetModel().GetGroups().size());
}

TEST_F(ResultPaneTest, RowsWithoutTextFieldsTakeNothingFromTheRowBefore)
{
    // Full rows alternate with rows that end after their positions: those have empty texts.
    std::string bytes = kHeader;
    // Even rows are full and odd rows are short, so each short row is read directly after a full
    // one whose texts could be left over.
    const int kRows = 200;
    for (int i = 0; i < kRows; ++i)
        bytes += i % 2 ? "C:\\short|0|0," + std::to_string(i) + "|1," + std::to_string(i) + "\r\n"
                       : "C:\\full|0|0," + std::to_string(i) + "|5," + std::to_string(i) + "|text " +
                             std::to_string(i) + "|replaced " + std::to_string(i) + "\r\n";
    WriteBytes(File(L"alternate.qvr"), bytes);
    ASSERT_TRUE(pane->LoadResultList(File(L"alternate.qvr")));
    const auto& group = *pane->GetModel().GetGroups().back();
    ASSERT_EQ(static_cast<size_t>(kRows), group.rows.size());
    for (int i = 0; i < kRows; ++i)
    {
        SCOPED_TRACE(i);
        const auto& row = group.rows[static_cast<size_t>(i)];
        const std::wstring line = row.line.Str().GetString();
        const std::wstring replaced = group.ReplacedOf(row).GetString();
        // The row number is also the line number in the file, so this checks the order of the rows
        // as well.
        EXPECT_EQ(i, row.item.start.y);
        if (i % 2)
        {
            EXPECT_EQ(L"C:\\short", group.PathOf(row));
            EXPECT_EQ(L"", line);
            EXPECT_EQ(L"", replaced);
        }
        else
        {
            EXPECT_EQ(L"text " + std::to_wstring(i), line);
            EXPECT_EQ(L"replaced " + std::to_wstring(i), replaced);
        }
    }
}

TEST(ResultFileLine, UnknownKindsAreSkippedAndMissingTextFieldsAreEmpty)
{
    SSearchResultFileRow row;
    // The return value tells whether the line is well formed. skip is set for a well-formed line
    // that gives no row.
    bool skip = false;
    // For the unknown kind 7 the fields "x" and "y" are not checked as positions, otherwise the
    // line would fail.
    EXPECT_TRUE(ParseSearchResultLine(L"C:\\a|7|x|y", row, skip));
    EXPECT_TRUE(skip);
    // The same row and flag are passed again, so the parser has to reset the flag itself.
    EXPECT_TRUE(ParseSearchResultLine(L"C:\\a|0|1,2|3,2", row, skip));
    EXPECT_FALSE(skip);
    EXPECT_EQ(L"", row.line);
    EXPECT_EQ(L"", row.replaced);
    // Text that is no number counts as kind 0.
    EXPECT_TRUE(ParseSearchResultLine(L"C:\\a|abc|1,2|3,2|t|", row, skip));
    EXPECT_EQ(SearchResultKind::Text, row.item.kind);
    // 2147483648 is one above the largest signed 32-bit number, so the position is refused and not
    // wrapped to a negative one.
    EXPECT_FALSE(ParseSearchResultLine(L"C:\\a|0|2147483648,0|1,1||", row, skip));
}

TEST_F(ResultPaneTest, SaveOntoAFileHeldOpenFailsAndLeavesItIntact)
{
    pane->BeginGroup(L"k");
    AddText(L"k", L"C:\\k.txt", 0, 0, 1, L"k");
    pane->EndGroup(L"k");
    const CString path = File(L"held.qvr");
    WriteBytes(path, "old content");
    // A share mode of 0 keeps others from opening the file while this handle is open, so the save
    // cannot put its result in place.
    HANDLE held = ::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(pane->SaveResultListTo(path));
    ::CloseHandle(held);
    // The content is read after the handle is closed, since the handle would keep this read out
    // too.
    EXPECT_EQ("old content", ReadBytes(path));
    EXPECT_EQ(1u, app.prompts.size());
    // No temporary file is left beside it.
    WIN32_FIND_DATAW data;
    // The first call already delivers an entry, which is why the loop counts before it asks for
    // the next. The entries "." and ".." are directories and are not counted, so 1 stands for
    // "held.qvr" alone.
    HANDLE find = ::FindFirstFileW(folder + L"\\*", &data);
    int files = 0;
    do
        files += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (::FindNextFileW(find, &data));
    ::FindClose(find);
    EXPECT_EQ(1, files);
}

// Find and replace in files on scratch trees: which files the walk takes, what a replace
// writes (encodings, line ends, backups), link loops, the run meeting its own writes, failed
// backups, cancels part-way, and an invalid expression.
#include "FindInFilesTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/search/SearchFlag.h"
#include "framework/base/Handle.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <tuple>
#include <set>

using fiftest::FindInFilesTest;

namespace
{
using Files = std::multiset<std::wstring>;

std::string Utf16(const std::wstring& text)
{
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The Unix path of a folder under Wine; empty elsewhere.
std::wstring UnixFolder(const CString& path)
{
    using ToUnix = char*(__cdecl*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = toUnix ? toUnix(path) : nullptr;
    if (!unixPath)
        return std::wstring();
    const std::string narrow(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return std::wstring(narrow.begin(), narrow.end());
}

// Starts the shell on the command under Wine; it runs apart from this process.
void RunShell(const std::wstring& script)
{
    std::wstring command = L"/bin/sh -c \"" + script + L"\"";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &process))
    {
        CObjectHandle thread(process.hThread);
        CObjectHandle program(process.hProcess);
    }
}

FILETIME WriteTimeOf(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW(path, GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

struct SWalkCase
{
    const char* name;
    FindInFilesMode mode;
    bool recursive;
    const wchar_t* fileTypes;
    Files expected;
};

TEST_F(FindInFilesTest, WalkTakesTheSuitableFilesBelowTheFolder)
{
    Put(L"a.txt", "needle\r\n");
    Put(L"c.c", "needle\r\n");
    Put(L"h.h", "needle\r\n");
    Put(L"sub\\b.txt", "needle\r\n");
    Put(L"sub\\deep\\d.c", "needle\r\n");
    Put(L"Quilvern_bak\\a.txt", "needle\r\n");
    Put(L"mypagefile.sys", "needle\r\n");
    Put(L"hiberfil.sys", "needle\r\n");
    Put(L"data.bin", std::string("needle\0\0\0 x", 12));
    // An executable named as text: the system knows it by its content.
    Put(L"x.txt", resulttest::ReadBytes(GetSystemFolder() + L"notepad.exe") + "needle");
    ASSERT_GT(Bytes(L"x.txt").size(), 1000u);

    const SWalkCase cases[] = {
        {"find, subfolders, every type", FindInFilesMode::Find, true, L"",
         {L"a.txt", L"c.c", L"h.h", L"sub\\b.txt", L"sub\\deep\\d.c", L"Quilvern_bak\\a.txt"}},
        {"find, start folder only", FindInFilesMode::Find, false, L"*.*", {L"a.txt", L"c.c", L"h.h"}},
        {"find, C files", FindInFilesMode::Find, true, L"*.c;*.h", {L"c.c", L"h.h", L"sub\\deep\\d.c"}},
        {"replace passes over backups", FindInFilesMode::Replace, true, L"*.*",
         {L"a.txt", L"c.c", L"h.h", L"sub\\b.txt", L"sub\\deep\\d.c"}},
    };
    for (const SWalkCase& c : cases)
    {
        pane->OnClearAll();
        SFindInFilesRequest request = Request(L"needle", L"needle");
        request.recursive = c.recursive;
        request.fileTypes = c.fileTypes;
        ASSERT_TRUE(Run(request, c.mode)) << c.name;
        EXPECT_EQ(c.expected, RowFiles()) << c.name;
    }
    EXPECT_TRUE(bufferHost.messages.empty());
}

// Files whose bytes cannot hold the find text are passed over without loading them: the
// answer must be the same as loading every one (UTF-16, letters beyond ASCII, a text that
// begins like a program, a match across a line end that is none).
TEST_F(FindInFilesTest, FilesAreFoundAsIfEachWereLoadedWhateverTheirBytes)
{
    Put(L"lower.txt", "a namespace b\r\n");
    Put(L"upper.txt", "NameSpace\r\n");
    Put(L"utf16.txt", "\xFF\xFE" + Utf16(L"x NAMESPACE\n"));
    Put(L"utf8.txt", "\xC3\xA9t\xC3\xA9 namespace\n");
    Put(L"mz.txt", "MZ namespace\r\n");
    Put(L"none.txt", "nothing here\r\n");
    Put(L"split.txt", "name\r\nspace\r\n");
    const Files all = {L"lower.txt", L"upper.txt", L"utf16.txt", L"utf8.txt", L"mz.txt"};
    const struct
    {
        const wchar_t* find;
        DWORD flags;
        Files expected;
    } cases[] = {
        {L"namespace", 0, all},
        {L"NAMESPACE", 0, all},
        {L"NameSpace", SearchMatchCase, {L"upper.txt"}},
        {L"NAMESPACE", SearchMatchCase, {L"utf16.txt"}},
        {L"namespace", SearchWholeWord, all},
        {L"name.pace", SearchRegExp, all},
        // Expressions that match case are looked for by the characters every match holds.
        {L"name.pace", SearchRegExp | SearchMatchCase, {L"lower.txt", L"utf8.txt", L"mz.txt"}},
        {L"NAME[S]PACE", SearchRegExp | SearchMatchCase, {L"utf16.txt"}},
        {L"Name\\x53pace", SearchRegExp | SearchMatchCase, {L"upper.txt"}},
        {L"x?names+pace", SearchRegExp | SearchMatchCase, {L"lower.txt", L"utf8.txt", L"mz.txt"}},
        {L"absent|NameSpace", SearchRegExp | SearchMatchCase, {L"upper.txt"}},
        {L"(n|a)*mespace", SearchRegExp | SearchMatchCase, {L"lower.txt", L"utf8.txt", L"mz.txt"}},
        {L"\\x{E9}t\\x{E9} n", SearchRegExp | SearchMatchCase, {L"utf8.txt"}},
        {L"NAMESPACE", SearchRegExp, all},
        {L"\u00E9t\u00E9", 0, {L"utf8.txt"}},
        {L"absent", 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.find).GetString() << " " << c.flags);
        pane->OnClearAll();
        SFindInFilesRequest request = Request(c.find);
        request.flags = c.flags;
        Run(request, FindInFilesMode::Find);
        EXPECT_EQ(c.expected, RowFiles());
    }
}

// Plain texts are found straight in the bytes of ASCII files: the rows must be those the
// buffer's own search gives on the loaded file, whatever the line ends, cases and places
// (seeded random files beside fixed ones; files beyond ASCII are loaded as before).
TEST_F(FindInFilesTest, TextsFoundInTheBytesAreThoseTheBufferFinds)
{
    const unsigned seed = 4711;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::vector<std::pair<std::wstring, std::string>> files = {
        {L"crlf.txt", "aaaaa\r\nxAAx\r\n\r\naa"},
        {L"cr.txt", "a\ra\r\raaa\r"},
        {L"lf.txt", "\naa\n a a\n"},
        {L"mixed.txt", "AaA\r\n\raA\n\r\r\na"},
        {L"signs.txt", "\taa\t\\~aa~\\ [a]`A`@a{a}"},
        {L"utf8.txt", "\xC3\xA9 aa\n\xC3\xA9 aA\n"},
        {L"long.txt", std::string(5000, 'b') + "aAa" + std::string(3000, 'a') + "\r\nab"},
        {L"empty.txt", ""},
    };
    const char alphabet[] = "aAab \r\n~\\[";
    for (int i = 0; i < 24; ++i)
    {
        std::string bytes(random() % 300, ' ');
        for (char& c : bytes)
            c = alphabet[random() % (sizeof(alphabet) - 1)];
        files.push_back({L"random" + std::to_wstring(i) + L".txt", bytes});
    }
    for (const auto& [name, bytes] : files)
        Put(name.c_str(), bytes);

    using Row = std::tuple<std::wstring, LONG, LONG, LONG, LONG, std::wstring>;
    const struct
    {
        const wchar_t* find;
        DWORD flags;
    } cases[] = {
        {L"a", SearchMatchCase}, {L"aa", SearchMatchCase}, {L"aa", 0},       {L"A", 0},
        {L"aA", SearchMatchCase}, {L"a a", 0},             {L"\\~", 0},      {L"[a", SearchMatchCase},
        {L"ab a", 0},             {L"aaaaaaaaaaaaaaaaaa", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.find).GetString() << " " << c.flags);
        std::multiset<Row> expected;
        for (const auto& [name, bytes] : files)
        {
            CCrystalTextBuffer buffer;
            ASSERT_TRUE(buffer.LoadFromBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), L"x", FALSE));
            const int last = buffer.GetLineCount() - 1;
            buffer.FindAllText(c.find, POINT{0, 0}, POINT{buffer.GetLineLength(last), last}, c.flags,
                               [&](POINT begin, POINT end) {
                                   const std::wstring line(buffer.GetLineText(begin.y), buffer.GetLineLength(begin.y));
                                   expected.insert({name, begin.y, begin.x, end.y, end.x, line});
                                   return true;
                               });
        }
        ASSERT_FALSE(expected.empty());
        pane->OnClearAll();
        SFindInFilesRequest request = Request(c.find);
        request.flags = c.flags;
        Run(request, FindInFilesMode::Find);
        std::multiset<Row> found;
        for (const fiftest::SRowText& row : Rows())
            found.insert({std::wstring(row.path.Mid(tree.GetLength() + 1).GetString()), row.start.y, row.start.x,
                          row.end.y, row.end.x, std::wstring(row.line.GetString(), row.line.GetLength())});
        EXPECT_EQ(expected, found);
    }
}

// Which find texts let files be passed over by their bytes, and what those bytes must hold.
TEST(BytePrefilter, LooksForTheBytesEveryMatchMustHold)
{
    const struct
    {
        const wchar_t* find;
        DWORD flags;
        bool active;
        const char* holds;   // bytes that may match
        const char* without; // bytes that cannot (when active)
    } cases[] = {
        {L"namespace", SearchMatchCase, true, "x namespace", "x NAMESPACE"},
        {L"namespace", 0, true, "x NameSpace", "x name space"},
        {L"std::[a-z_]+_ptr", SearchRegExp | SearchMatchCase, true, "std::unique_ptr", "unique_ptr"},
        {L"a\\.b(c|d)", SearchRegExp | SearchMatchCase, true, "a.bd", "a+bd"},
        // Nothing is certain: folded case, no plain character, a possible runaway, a
        // backslash (another sign in some code pages), a line end.
        {L"std::[a-z_]+_ptr", SearchRegExp, false, "", ""},
        {L"\\w+", SearchRegExp | SearchMatchCase, false, "", ""},
        {L"(a|b)*ccc", SearchRegExp | SearchMatchCase, false, "", ""},
        {L"\\\\", SearchRegExp | SearchMatchCase, false, "", ""},
        {L"a\\\\b", SearchMatchCase, false, "", ""},
        {L"ab\\ncd", SearchRegExp | SearchMatchCase, false, "", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.find).GetString() << " " << c.flags);
        const CBytePrefilter prefilter(c.find, c.flags);
        EXPECT_EQ(c.active, prefilter.IsActive());
        const auto bytes = [](const char* text) { return reinterpret_cast<const BYTE*>(text); };
        EXPECT_TRUE(prefilter.MayMatch(bytes(c.holds), strlen(c.holds)));
        if (c.active)
        {
            EXPECT_FALSE(prefilter.MayMatch(bytes(c.without), strlen(c.without)));
        }
    }
}

TEST_F(FindInFilesTest, ARelativeFolderGivesFullPathsAndAnEmptyRunSaysSo)
{
    Put(L"a.txt", "one needle\r\n");
    const CString before = GetCurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(folder));
    SFindInFilesRequest request = Request(L"needle");
    request.folder = L"tree";
    Run(request, FindInFilesMode::Find);
    SetCurrentFolder(before);
    ASSERT_EQ(1u, Rows().size());
    EXPECT_EQ(tree + L"\\a.txt", Rows()[0].path);
    EXPECT_EQ(1, host.shownLists);

    pane->OnClearAll();
    Run(Request(L"absent"), FindInFilesMode::Find);
    EXPECT_EQ(CString(L"Cannot find the file."), host.LastMessage());
}

TEST_F(FindInFilesTest, Utf16FileIsWrittenBackInUtf16WithItsMarkAndLineEnds)
{
    Put(L"u.txt", "\xFF\xFE" + Utf16(L"x needle\ny needle\n"));
    Run(Request(L"needle", L"pin"), FindInFilesMode::Replace);
    EXPECT_EQ("\xFF\xFE" + Utf16(L"x pin\ny pin\n"), Bytes(L"u.txt"));
    const std::vector<fiftest::SRowText> rows = Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(CString(L"x needle"), rows[0].line);
    EXPECT_EQ(CString(L"x pin"), rows[0].replaced);
}

TEST_F(FindInFilesTest, ReplacingByNothingLeavesAnEmptyLineAndOneRowPerMatch)
{
    Put(L"a.txt", "aaa\r\n");
    Run(Request(L"a", L""), FindInFilesMode::Replace);
    EXPECT_EQ("\r\n", Bytes(L"a.txt"));
    const std::vector<fiftest::SRowText> rows = Rows();
    ASSERT_EQ(3u, rows.size());
    const wchar_t* before[] = {L"aaa", L"aa", L"a"};
    const wchar_t* after[] = {L"aa", L"a", L""};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0, rows[i].start.x);
        EXPECT_EQ(0, rows[i].end.x) << "an empty replacement ends where it starts";
        EXPECT_EQ(CString(before[i]), rows[i].line);
        EXPECT_EQ(CString(after[i]), rows[i].replaced);
    }
}

TEST_F(FindInFilesTest, AFileWithoutAMatchKeepsItsBytesAndTimeAndGetsNoBackup)
{
    const CString path = Put(L"a.txt", "nothing here\n");
    const FILETIME before = WriteTimeOf(path);
    SFindInFilesRequest request = Request(L"needle", L"pin");
    request.backup = true;
    Run(request, FindInFilesMode::Replace);
    EXPECT_EQ("nothing here\n", Bytes(L"a.txt"));
    const FILETIME after = WriteTimeOf(path);
    EXPECT_EQ(0, ::CompareFileTime(&before, &after));
    EXPECT_EQ(0, PathExists(tree + L"\\Quilvern_bak"));
}

// A listed name that a full path changes (here a trailing dot) must be read through the path
// a save writes to: the file that path names never takes another file's replaced text. (Opening
// entries by name in their open folder would read the listed file and write the other one.)
TEST_F(FindInFilesTest, ANameAFullPathChangesIsReadWhereItsSaveWrites)
{
    Put(L"a.txt", "keep\n");
    Put(L"sub\\b.txt", "needle\n");
    // Made and removed through the path form that keeps names as they are.
    struct SVerbatimFile
    {
        CString path;
        ~SVerbatimFile() { ::DeleteFileW(path); }
    } verbatim{L"\\\\?\\" + tree + L"\\a.txt."};
    CFileHandle dotted(::CreateFileW(verbatim.path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(dotted);
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(dotted.Get(), "needle\n", 7, &written, nullptr));
    dotted.Reset();
    Run(Request(L"needle", L"pin"), FindInFilesMode::Replace);
    EXPECT_EQ("keep\n", Bytes(L"a.txt"));
    EXPECT_EQ("pin\n", Bytes(L"sub\\b.txt"));
}

// The file's attributes come from the folder listing, not from a second look at the file.
TEST_F(FindInFilesTest, AReadOnlyFileIsFoundButNotReplaced)
{
    const CString locked = Put(L"locked.txt", "needle\n");
    Put(L"open.txt", "needle\n");
    ASSERT_TRUE(::SetFileAttributesW(locked, FILE_ATTRIBUTE_READONLY));
    Run(Request(L"needle"), FindInFilesMode::Find);
    EXPECT_EQ((Files{L"locked.txt", L"open.txt"}), RowFiles());
    pane->OnClearAll();
    Run(Request(L"needle", L"pin"), FindInFilesMode::Replace);
    ::SetFileAttributesW(locked, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("needle\n", Bytes(L"locked.txt"));
    EXPECT_EQ("pin\n", Bytes(L"open.txt"));
    EXPECT_EQ((Files{L"open.txt"}), RowFiles());
}

TEST_F(FindInFilesTest, TwoBackupRunsLeaveOneBackupOfTheFileBeforeTheSecond)
{
    Put(L"a.txt", "a1\n");
    SFindInFilesRequest first = Request(L"a", L"b");
    first.backup = true;
    Run(first, FindInFilesMode::Replace);
    EXPECT_EQ("b1\n", Bytes(L"a.txt"));
    EXPECT_EQ("a1\n", Bytes(L"Quilvern_bak\\a.txt"));
    SFindInFilesRequest second = Request(L"b", L"c");
    second.backup = true;
    Run(second, FindInFilesMode::Replace);
    EXPECT_EQ("c1\n", Bytes(L"a.txt"));
    EXPECT_EQ("b1\n", Bytes(L"Quilvern_bak\\a.txt"));
    std::vector<CString> left;
    ListFiles(tree + L"\\Quilvern_bak\\*", left, FALSE);
    EXPECT_EQ(1u, left.size()) << "no temporary copy stays behind";
}

TEST_F(FindInFilesTest, ALoopOfLinksEndsWithEveryFileFoundOnce)
{
    Put(L"a.txt", "needle\n");
    Put(L"sub\\b.txt", "needle\n");
    const CString link = tree + L"\\sub\\up";
    ::CreateSymbolicLinkW(link, tree, SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2 /* unprivileged */);
    if (PathExists(link + L"\\sub") != -1)
    {
        // Under Wine a link the system follows is the Unix one: made by "ln", which runs apart.
        ::RemoveDirectoryW(link);
        ::DeleteFileW(link);
        RunShell(L"cd '" + UnixFolder(tree + L"\\sub") + L"' && ln -s .. up");
        for (int waited = 0; waited < static_cast<int>(qvtest::Patient(5000)) && PathExists(link + L"\\sub") != -1; waited += 50)
            ::Sleep(50);
    }
    if (PathExists(link + L"\\sub") != -1)
        GTEST_SKIP() << "no links here";
    Run(Request(L"needle"), FindInFilesMode::Find);
    EXPECT_EQ((Files{L"a.txt", L"sub\\b.txt"}), RowFiles());
    // The link goes before the tree is removed, which must not walk through it.
    if (!::RemoveDirectoryW(link) && !::DeleteFileW(link))
        RunShell(L"rm '" + UnixFolder(link) + L"'");
    for (int waited = 0; waited < static_cast<int>(qvtest::Patient(5000)) && PathExists(link) != 0; waited += 50)
        ::Sleep(50);
    ASSERT_EQ(0, PathExists(link));
}

// Grows a file of the tree once its folder is listed: the run must read the file to its end.
class GrowingMonitor : public fiftest::TripMonitor
{
public:
    CString grow;
    std::string tail;
    void ShowFolder(const CString& path) override
    {
        TripMonitor::ShowFolder(path);
        if (grow.IsEmpty() || GetPathFolder(grow).CompareNoCase(path + L"\\") != 0)
            return;
        std::ofstream(grow.GetString(), std::ios::binary | std::ios::app) << tail;
        grow.Empty();
    }
};

// The walk over an awkward tree: a link back up (passed over) and a link to a file (read),
// hidden and system files, names with blanks and beyond ASCII, empty folders, a folder whose
// listing takes several blocks and a file that grows after it was listed. Find and Replace
// take the same files, each once.
TEST_F(FindInFilesTest, AnAwkwardTreeIsWalkedWholeAndEachFileOnce)
{
    Put(L"a.txt", "needle\n");
    Put(L"with blank\\b c.txt", "needle needle\n");
    Put(L"\u00FCn\u00EFc\u00F8d\u00E9\\\u65E5\u672C \u00E9.txt", "needle\n");
    ::SetFileAttributesW(Put(L"hidden.txt", "needle\n"), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(Put(L"system.txt", "needle\n"), FILE_ATTRIBUTE_SYSTEM);
    Put(L".dotted", "needle\n");
    ASSERT_TRUE(CreateFolderTree(tree + L"\\empty\\inner"));
    ASSERT_TRUE(CreateFolderTree(tree + L"\\sub\\empty"));
    Put(L"sub\\grows.txt", "needle\n");
    // Long names: the folder's listing is larger than any one block of it.
    const int many = 400;
    for (int i = 0; i < many; ++i)
        Put(CString(L"many\\a rather long file name, so that the listing runs over several blocks ") +
                CString(std::to_wstring(i).c_str()) + L".txt",
            "needle\n");
    RunShell(L"cd '" + UnixFolder(tree + L"\\sub") + L"' && ln -s .. up && ln -s ../a.txt link.txt");
    for (int waited = 0; waited < static_cast<int>(qvtest::Patient(5000)) && (PathExists(tree + L"\\sub\\up\\sub") != -1 ||
                                           PathExists(tree + L"\\sub\\link.txt") != 1);
         waited += 50)
        ::Sleep(50);
    const bool links = PathExists(tree + L"\\sub\\link.txt") == 1;

    std::map<std::wstring, int> expected = {
        {L"a.txt", 1}, {L"with blank\\b c.txt", 2}, {L"\u00FCn\u00EFc\u00F8d\u00E9\\\u65E5\u672C \u00E9.txt", 1},
        {L"hidden.txt", 1}, {L"system.txt", 1}, {L".dotted", 1}, {L"sub\\grows.txt", 2},
    };
    if (links)
        expected[L"sub\\link.txt"] = 1;
    for (int i = 0; i < many; ++i)
        expected[L"many\\a rather long file name, so that the listing runs over several blocks " +
                 std::to_wstring(i) + L".txt"] = 1;
    for (const FindInFilesMode mode : {FindInFilesMode::Find, FindInFilesMode::Replace})
    {
        SCOPED_TRACE(mode == FindInFilesMode::Find ? "find" : "replace");
        pane->OnClearAll();
        GrowingMonitor growing;
        growing.grow = tree + L"\\sub\\grows.txt";
        growing.tail = std::string(100000, 'x') + "\nneedle\n";
        CFindInFilesRun run(Request(L"needle", L"needle"), pane.get(), growing, host, &bufferHost);
        ASSERT_TRUE(run.Run(mode));
        std::map<std::wstring, int> found;
        for (const std::wstring& file : RowFiles())
            ++found[file];
        EXPECT_EQ(expected, found);
        EXPECT_TRUE(growing.grow.IsEmpty()) << "the folder was listed";
        Put(L"sub\\grows.txt", "needle\n");
    }
    ::SetFileAttributesW(tree + L"\\hidden.txt", FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(tree + L"\\system.txt", FILE_ATTRIBUTE_NORMAL);
    if (links)
        RunShell(L"rm '" + UnixFolder(tree + L"\\sub\\up") + L"' '" + UnixFolder(tree + L"\\sub\\link.txt") + L"'");
    for (int waited = 0; waited < static_cast<int>(qvtest::Patient(5000)) && PathExists(tree + L"\\sub\\up") != 0; waited += 50)
        ::Sleep(50);
    ASSERT_EQ(0, PathExists(tree + L"\\sub\\up"));
}

TEST_F(FindInFilesTest, ReplacingAByAaDoublesEveryAOnceAcrossManyFiles)
{
    for (int i = 0; i < 200; ++i)
        Put(CString(L"f") + CString(std::to_wstring(i).c_str()) + L".txt", "a a\n");
    Run(Request(L"a", L"aa"), FindInFilesMode::Replace);
    std::vector<CString> files;
    ListFiles(tree + L"\\*", files, FALSE);
    EXPECT_EQ(200u, files.size()) << "no temporary files";
    for (const CString& name : files)
        ASSERT_EQ("aa aa\n", resulttest::ReadBytes(tree + L"\\" + name)) << name.GetString();
    EXPECT_EQ(400u, Rows().size());
}

TEST_F(FindInFilesTest, ABlockedBackupLeavesTheFilesUnchangedAndNamesThemOnce)
{
    Put(L"a.txt", "needle\n");
    Put(L"b.txt", "needle\n");
    Put(L"Quilvern_bak", "a file where the backup folder goes");
    SFindInFilesRequest request = Request(L"needle", L"pin");
    request.backup = true;
    Run(request, FindInFilesMode::Replace);
    EXPECT_EQ("needle\n", Bytes(L"a.txt"));
    EXPECT_EQ("needle\n", Bytes(L"b.txt"));
    EXPECT_TRUE(Rows().empty()) << "no rows for changes that never reached the disk";
    const CString last = host.LastMessage();
    EXPECT_EQ(1, std::count_if(host.messages.begin(), host.messages.end(),
                               [](const CString& m) { return m.Find(L"backup") >= 0; }));
    for (const wchar_t* name : {L"\\a.txt", L"\\b.txt"})
    {
        const int at = last.Find(tree + name);
        EXPECT_GE(at, 0) << name;
        EXPECT_LT(last.Find(tree + name, at + 1), 0) << "named once";
    }
}

TEST_F(FindInFilesTest, CancelInsideAFileLeavesItUnchangedAndKeepsEarlierFiles)
{
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"})
        Put(name, "a\na\na\n");
    // Checks: the start folder, then per file its walk, its load, after loading and one per
    // match. The eleventh check follows the first match of the second file.
    monitor.tripAt = 1 + 6 + 4;
    Run(Request(L"a", L"b"), FindInFilesMode::Replace);
    int changed = 0;
    for (const wchar_t* name : {L"1.txt", L"2.txt", L"3.txt"})
        if (Bytes(name) == "b\nb\nb\n")
            ++changed;
        else
            EXPECT_EQ("a\na\na\n", Bytes(name)) << name;
    EXPECT_EQ(1, changed);
    EXPECT_EQ(3u, Rows().size()) << "only the written file's rows";
    const Files files = RowFiles();
    EXPECT_EQ(1u, std::set<std::wstring>(files.begin(), files.end()).size());
    const CSearchResultModel::SGroup* group = pane->GetModel().FindGroup(L"a");
    ASSERT_NE(nullptr, group);
    EXPECT_NE(-1, group->caption.Find(L"(3)")) << group->caption.GetString();
}

TEST_F(FindInFilesTest, AnInvalidExpressionIsToldOnceAndNothingIsWalked)
{
    Put(L"a.txt", "(ab\n");
    SFindInFilesRequest request = Request(L"(ab");
    request.flags = SearchRegExp;
    monitor.tripAt = 1000;
    EXPECT_FALSE(Run(request, FindInFilesMode::Find));
    EXPECT_EQ(0, monitor.checks);
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_NE(-1, host.messages[0].Find(L"regular expression"));
    EXPECT_EQ(nullptr, pane->GetModel().FindGroup(L"(ab"));
}

TEST_F(FindInFilesTest, ExpressionReplacementsUseTheMatchGroups)
{
    Put(L"a.c", "int x = 12;\r\nint y = 345;\r\n");
    SFindInFilesRequest request = Request(L"(\\w) = (\\d+)", L"$1 := [$2]");
    request.flags = SearchRegExp;
    Run(request, FindInFilesMode::Replace);
    EXPECT_EQ("int x := [12];\r\nint y := [345];\r\n", Bytes(L"a.c"));
}
}

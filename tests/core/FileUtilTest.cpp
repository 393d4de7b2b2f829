/*
 * Checks path splitting, disk queries, file lists, wildcard matching and known folders against the
 * real Windows file system. Most disk tests build their files in a ScratchDir, whose / operator
 * yields full paths, then compare results with what they put there. Pure string functions are
 * driven by tables of cases, and WildcardMatch is also compared with a slow matcher written here.
 * The current folder and PATH belong to the whole process, so a test that changes them puts them
 * back for the tests that follow.
 */
#include "core/FileUtil.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <shlobj.h>
#include <string>

using qvtest::ScratchDir;
using qvtest::WriteBytes;

namespace
{
bool Contains(const std::vector<CString>& list, LPCWSTR text)
{
    // The comparison is exact, case included, so a name expected in a list must be spelled as it
    // was created on disk.
    return std::find(list.begin(), list.end(), CString(text)) != list.end();
}

// A plain dynamic-programming matcher to compare WildcardMatch with.
bool ReferenceMatch(const std::wstring& name, const std::wstring& pattern)
{
    // ok[n][p] says whether the name from position n on matches the pattern from position p on.
    // The extra row and column stand for the empty rest, and two empty rests match.
    std::vector<std::vector<bool>> ok(name.size() + 1, std::vector<bool>(pattern.size() + 1, false));
    ok[name.size()][pattern.size()] = true;
    // Both loops run backwards because each cell needs later ones: a star reads ok[n][p + 1] (it
    // takes nothing) and ok[n + 1][p] (it takes one more character). For "ab" and "a*", the star
    // column is true throughout, so 'a' at position 0 finds ok[1][1] true and the match succeeds.
    for (size_t p = pattern.size(); p-- > 0;)
        for (size_t n = name.size() + 1; n-- > 0;)
        {
            if (pattern[p] == L'*')
                ok[n][p] = ok[n][p + 1] || (n < name.size() && ok[n + 1][p]);
            else if (n < name.size())
                ok[n][p] = (pattern[p] == L'?' || towlower(pattern[p]) == towlower(name[n])) && ok[n + 1][p + 1];
        }
    return ok[0][0];
}
}

TEST(PathParts, SplitsLikeTheRuntime)
{
    // The folder keeps its final backslash and the extension loses its dot. Only the last dot
    // splits a name, so "archive.tar.gz" gives "archive.tar" and "gz". A share path has no drive,
    // but its folder still holds server and share.
    const struct
    {
        LPCWSTR path, drive, folder, name, title, extension;
    } cases[] = {
        {L"C:\\dir\\f.txt", L"C:", L"C:\\dir\\", L"f.txt", L"f", L"txt"},
        {L"archive.tar.gz", L"", L"", L"archive.tar.gz", L"archive.tar", L"gz"},
        {L"C:\\dir\\Makefile", L"C:", L"C:\\dir\\", L"Makefile", L"Makefile", L""},
        {L"C:\\dir\\", L"C:", L"C:\\dir\\", L"", L"", L""},
        {L"\\\\srv\\share\\f.c", L"", L"\\\\srv\\share\\", L"f.c", L"f", L"c"},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.drive, GetPathDrive(c.path)) << c.path;
        EXPECT_STREQ(c.folder, GetPathFolder(c.path)) << c.path;
        EXPECT_STREQ(c.name, GetPathFileName(c.path)) << c.path;
        EXPECT_STREQ(c.title, GetPathFileTitle(c.path)) << c.path;
        EXPECT_STREQ(c.extension, GetPathExtension(c.path)) << c.path;
    }
    // At 7 + 300 + 4 = 311 characters this exceeds MAX_PATH (260). Such a path yields empty parts,
    // even the folder that would fit by itself, instead of cut ones.
    const CString tooLong = L"C:\\dir\\" + CString(L'n', 300) + L".txt";
    EXPECT_STREQ(L"", GetPathFolder(tooLong));
    EXPECT_STREQ(L"", GetPathExtension(tooLong));
}

TEST(PathParts, AddsAndRemovesOneBackslashAndKnowsDriveRoots)
{
    // Adding does nothing when a backslash is already last, while removing takes off just one, so
    // a doubled backslash leaves one behind. An empty text becomes a lone backslash.
    const struct
    {
        LPCWSTR text, added, removed;
    } cases[] = {
        {L"", L"\\", L""},
        {L"C:\\dir", L"C:\\dir\\", L"C:\\dir"},
        {L"C:\\dir\\", L"C:\\dir\\", L"C:\\dir"},
        {L"C:\\dir\\\\", L"C:\\dir\\\\", L"C:\\dir\\"},
    };
    for (const auto& c : cases)
    {
        CString added(c.text), removed(c.text);
        AddBackslash(added);
        RemoveBackslash(removed);
        EXPECT_STREQ(c.added, added) << c.text;
        EXPECT_STREQ(c.removed, removed) << c.text;
    }
    // The character before the colon need not be a letter, as "?:" passes, but a forward slash
    // after it is refused.
    for (LPCWSTR root : {L"C:", L"c:\\", L"?:"})
        EXPECT_TRUE(IsDriveRoot(root)) << root;
    for (LPCWSTR other : {L"C", L"C:\\x", L"C:/", L"\\\\srv", L""})
        EXPECT_FALSE(IsDriveRoot(other)) << other;
}

TEST(FilesOnDisk, TellFilesFromFoldersAndNothing)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir / L"f.txt", std::string(1234, 'x')));
    ::CreateDirectoryW(dir / L"sub", nullptr);
    // Compared again after each group of probes, so a probe that enters a folder to test it and
    // does not return would show up.
    const CString before = GetCurrentFolder();

    // The result has three values: -1 for a folder, 1 for a file, 0 for nothing. A plain truth
    // test therefore accepts folders too; callers that want a file must compare with 1.
    EXPECT_EQ(-1, PathExists(L"C:\\"));
    EXPECT_EQ(1, PathExists(dir / L"f.txt"));
    EXPECT_EQ(1, PathExists(dir / L"*.txt"));
    EXPECT_EQ(-1, PathExists(dir / L"sub"));
    EXPECT_EQ(-1, PathExists(dir / L"sub\\"));
    EXPECT_EQ(0, PathExists(dir / L"missing"));
    EXPECT_EQ(0, PathExists(dir / L"*.log"));
    EXPECT_STREQ(before, GetCurrentFolder());

    EXPECT_TRUE(IsFolder(dir / L"sub"));
    EXPECT_FALSE(IsFolder(dir / L"f.txt"));
    EXPECT_FALSE(IsFolder(dir / L"missing"));
    EXPECT_TRUE(IsAccessibleFolder(dir / L"sub"));
    EXPECT_FALSE(IsAccessibleFolder(dir / L"f.txt"));
    EXPECT_STREQ(before, GetCurrentFolder());

    EXPECT_EQ(1234u, GetPathFileSize(dir / L"f.txt"));
    EXPECT_EQ(1234u, GetPathFileSize(dir / L"*.txt"));
    // A missing file and an empty one both give 0, so the size alone cannot prove that a file
    // exists.
    EXPECT_EQ(0u, GetPathFileSize(dir / L"missing"));

    EXPECT_TRUE(SetPathAttributes(dir / L"f.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetPathAttributes(dir / L"f.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(SetPathAttributes(dir / L"f.txt", FILE_ATTRIBUTE_NORMAL));
    // INVALID_FILE_ATTRIBUTES has every bit set, so a bit test like the one for read-only above
    // would succeed for a missing file. Compare with this value first.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetPathAttributes(dir / L"missing"));
    EXPECT_FALSE(SetPathAttributes(dir / L"missing", FILE_ATTRIBUTE_NORMAL));
}

TEST(FilesOnDisk, TellExecutablesApart)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir / L"plain.txt", "text"));
    // Holds only for a 64-bit build of the tests. Failure is -1 because 0 is already taken by
    // SCS_32BIT_BINARY.
    EXPECT_EQ(SCS_64BIT_BINARY, GetExeBinaryType(GetModulePath()));
    EXPECT_EQ(-1, GetExeBinaryType(dir / L"plain.txt"));
    EXPECT_EQ(2, GetExeType(GetModulePath())); // the test program is a console program
    EXPECT_EQ(1, GetExeType(GetWindowsFolder() + L"notepad.exe"));
    EXPECT_EQ(0, GetExeType(dir / L"plain.txt"));
}

TEST(FilesOnDisk, FindsAProgramWhereTheSystemWouldStartIt)
{
    // dir becomes the current folder, while onPath is reachable only through PATH, so each result
    // shows which search step found it.
    ScratchDir dir;
    ScratchDir onPath;
    ASSERT_TRUE(::CreateDirectoryW(dir / L"sub", nullptr));
    // Two bytes are enough here, since the search goes by name and does not need a program that
    // could run.
    ASSERT_TRUE(WriteBytes(dir / L"sub\\tool.exe", "MZ"));
    ASSERT_TRUE(WriteBytes(dir / L"here.exe", "MZ"));
    ASSERT_TRUE(WriteBytes(onPath / L"pathtool.exe", "MZ"));
    ASSERT_TRUE(WriteBytes(onPath / L"run.bat", "@echo"));
    ASSERT_TRUE(::CreateDirectoryW(onPath / L"folder.exe", nullptr));
    // 32767 characters is the system's limit for an environment variable. A length of 0 later
    // means PATH was not set, and passing nullptr then removes it again.
    wchar_t oldPath[32767] = {};
    const DWORD oldLength = ::GetEnvironmentVariableW(L"PATH", oldPath, 32767);
    // The search must get past a folder that is not there and strip the quotes around the next
    // entry. The old PATH stays at the end.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"PATH", L"X:\\nowhere;\"" + onPath.Path() + L"\";" + CString(oldPath)));
    const CString before = GetCurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(dir.Path()));
    const CString system = GetSystemFolder();
    const struct
    {
        const wchar_t* command;
        CString found;
    } cases[] = {
        {L"cmd.exe", system + L"cmd.exe"},
        {L"CMD", system + L"CMD.exe"},
        {L" \"cmd.exe\" ", system + L"cmd.exe"},
        {L"test_core.exe", GetModulePath()},   // the program's own folder first
        {L"here", dir / L"here.exe"},          // then the current folder
        {L"pathtool.exe", onPath / L"pathtool.exe"},
        {L"run.bat", onPath / L"run.bat"},     // an extension of its own stays
        {L"run", CString()},                   // only .exe is added
        {L"folder.exe", CString()},            // a folder is no program
        {L"sub\\tool.exe", dir / L"sub\\tool.exe"}, // a folder part: from the current folder only
        {L"sub\\here.exe", CString()},
        {L"missing-program.exe", CString()},
        {L"", CString()},
    };
    // Case is ignored because the found path may keep the spelling of the command, as in
    // "CMD.exe". The second search, in the message, runs only when the check fails.
    for (const auto& c : cases)
        EXPECT_EQ(0, c.found.CompareNoCase(FindProgramFile(c.command))) << CStringA(c.command).GetString() << " -> "
                                                                       << CStringA(FindProgramFile(c.command)).GetString();
    // EXPECT rather than ASSERT, because a failed ASSERT would leave the test before PATH is
    // restored.
    EXPECT_TRUE(SetCurrentFolder(before));
    ::SetEnvironmentVariableW(L"PATH", oldLength ? oldPath : nullptr);
}

TEST(FilesOnDisk, CreatesFolderTreesOnce)
{
    ScratchDir dir;
    EXPECT_TRUE(CreateFolderTree(dir / L"a\\b\\c\\"));
    EXPECT_TRUE(IsFolder(dir / L"a\\b\\c"));
    EXPECT_TRUE(CreateFolderTree(dir / L"a\\b\\c\\"));
    // A bare drive has nothing to create and counts as success.
    EXPECT_TRUE(CreateFolderTree(L"C:"));
    ASSERT_TRUE(WriteBytes(dir / L"file", "x"));
    // A file in the way is a failure, whether it stands for a parent or for the last folder
    // itself, although an existing folder is accepted.
    EXPECT_FALSE(CreateFolderTree(dir / L"file\\sub"));
    EXPECT_FALSE(CreateFolderTree(dir / L"file"));
}

TEST(FilesOnDisk, MakesUniqueEmptyTempFiles)
{
    ScratchDir dir;
    const CString first = CreateTempFile(L"qvtmp", dir.Path());
    const CString second = CreateTempFile(L"qvtmp", dir.Path());
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_NE(first, second);
    EXPECT_STREQ((dir.Path() + L"\\").GetString(), GetPathFolder(first));
    // Only three letters of "qvtmp" are expected, as GetTempFileNameW uses no more of a prefix.
    EXPECT_EQ(0, GetPathFileName(first).Find(L"qvt"));
    EXPECT_EQ(1, PathExists(first));
    EXPECT_EQ(0u, GetPathFileSize(first));
    EXPECT_TRUE(CreateTempFile(L"qv", dir / L"missing").IsEmpty());
    // Without a folder the file lands in the user's temp folder, outside the scratch folder, so
    // the test deletes it by hand.
    const CString inTemp = CreateTempFile(L"qv");
    ASSERT_FALSE(inTemp.IsEmpty());
    EXPECT_STREQ(GetTempFolder().MakeLower(), GetPathFolder(inTemp).MakeLower());
    ::DeleteFileW(inTemp);
}

TEST(FilesOnDisk, DeletesAndRenamesThroughTheShell)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir / L"a.txt", "a"));
    ASSERT_TRUE(WriteBytes(dir / L"b.txt", "b"));
    ASSERT_TRUE(WriteBytes(dir / L"c.txt", "c"));
    EXPECT_TRUE(ShellRenameFiles(dir / L"c.txt", dir / L"renamed.txt", ShellFileFlags::None));
    EXPECT_EQ(0, PathExists(dir / L"c.txt"));
    EXPECT_EQ(1, PathExists(dir / L"renamed.txt"));
    // The bar separates paths because it cannot occur in a file name. The / binds tighter than the
    // +, giving the full path of a.txt, a bar, then the full path of b.txt.
    EXPECT_TRUE(ShellDeleteFiles(dir / L"a.txt|" + dir / L"b.txt", ShellFileFlags::None));
    EXPECT_EQ(0, PathExists(dir / L"a.txt"));
    EXPECT_EQ(0, PathExists(dir / L"b.txt"));
    EXPECT_FALSE(ShellDeleteFiles(dir / L"missing.txt", ShellFileFlags::None));
}

TEST(FileLists, ListFilesAndFoldersSeparately)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir / L"one.txt", "1"));
    ASSERT_TRUE(WriteBytes(dir / L"two.log", "2"));
    ::CreateDirectoryW(dir / L"sub", nullptr);
    ::CreateDirectoryW(dir / L"sub.txt", nullptr);

    // ListFiles appends and returns only the number added: 2 found plus the 1 already there makes
    // 3. The last argument chooses full paths (TRUE) or bare names (FALSE).
    std::vector<CString> list(1, L"kept");
    EXPECT_EQ(2, ListFiles(dir / L"*", list, FALSE));
    EXPECT_EQ(3u, list.size());
    EXPECT_TRUE(Contains(list, L"kept") && Contains(list, L"one.txt") && Contains(list, L"two.log"));

    list.clear();
    // The folder "sub.txt" fits the pattern too, but only the file is counted.
    EXPECT_EQ(1, ListFiles(dir / L"*.txt", list, TRUE));
    EXPECT_TRUE(Contains(list, dir / L"one.txt"));

    list.clear();
    EXPECT_EQ(2, ListFolders(dir / L"*", list, FALSE));
    EXPECT_TRUE(Contains(list, L"sub") && Contains(list, L"sub.txt"));
    EXPECT_FALSE(Contains(list, L".") || Contains(list, L".."));
    list.clear();
    EXPECT_EQ(0, ListFolders(dir / L"missing\\*", list, TRUE));
}

TEST(FileLists, ListsDriveRoots)
{
    // Unlike the file lists, this one replaces what the vector held.
    std::vector<CString> drives(1, L"old");
    ASSERT_TRUE(GetDriveList(drives));
    EXPECT_TRUE(Contains(drives, L"C:\\"));
    EXPECT_FALSE(Contains(drives, L"old"));
    for (const CString& drive : drives)
        EXPECT_TRUE(drive.GetLength() == 3 && drive.Right(2) == L":\\") << drive.GetString();
}

TEST(NameMatching, WildcardMatchCases)
{
    const struct
    {
        LPCWSTR name, pattern;
        bool expected;
    } cases[] = {
        {L"Readme.TXT", L"*.txt", true},  {L"a.txt", L"?.txt", true},     {L"ab.txt", L"?.txt", false},
        {L"abc", L"a*c***", true},        {L"", L"*", true},              {L"", L"", true},
        {L"a", L"", false},               {L"", L"?", false},             {L"abc", L"a*", true},
        {L"ab", L"a*b*c", false},         {L"ab", L"*b*", true},          {L"x.c", L"*.c*", true},
        {L"\u00C4.txt", L"\u00E4.txt", false}, {L"Makefile", L"makefile", true}, {L"a.txt", L"*.tx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, WildcardMatch(c.name, c.pattern) != FALSE) << c.name << L" ~ " << c.pattern;

    // Many stars against a long name that does not match must still answer at once.
    EXPECT_FALSE(WildcardMatch(CString(L'a', 250), L"*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(NameMatching, WildcardMatchAgreesWithReferenceOnRandomCases)
{
    // A fixed seed gives the same cases on every run. All draws come from one stream, so changing
    // their number or order changes every later round.
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    // Few distinct characters make matches frequent. The reference folds case with towlower, so
    // letters beyond ASCII could make the two matchers disagree. The remainders 5 and 7 below must
    // follow the lengths of these arrays, without their final null.
    const wchar_t nameChars[] = L"abAB.";
    const wchar_t patternChars[] = L"abAB.*?";
    for (int round = 0; round < 3000; ++round)
    {
        std::wstring name, pattern;
        for (int i = static_cast<int>(random() % 8); i > 0; --i)
            name += nameChars[random() % 5];
        for (int i = static_cast<int>(random() % 7); i > 0; --i)
            pattern += patternChars[random() % 7];
        ASSERT_EQ(ReferenceMatch(name, pattern), WildcardMatch(name.c_str(), pattern.c_str()) != FALSE)
            << "seed " << seed << " round " << round << ": " << name << L" ~ " << pattern;
    }
}

TEST(NameMatching, MatchFileSpecListCases)
{
    // An empty or null list accepts every name. Blanks inside the list are dropped, so "my file.c"
    // becomes "myfile.c" and no longer matches the name with the blank. Without its ".*", "make.*"
    // is just "make", which does not cover "makefile".
    const struct
    {
        LPCWSTR name, list;
        bool expected;
    } cases[] = {
        {L"x.h", L"*.c; *.h", true}, {L"x.h", L"*.c;;*.h", true}, {L"x.h", L"", true},
        {L"x.h", nullptr, true},     {L"x.cpp", L"*.c;*.h", false}, {L"", L"*.c;", true},
        {L"x.c", L"*.c;", true},     {L"my file.c", L"my file.c", false}, {L"myfile.c", L"my file.c", true},
        // A final ".*" also takes names without a dot, as the system's patterns do.
        {L"future", L"*.*", true},   {L"makefile", L"makefile.*", true}, {L"makefile", L"make.*", false},
        {L"a.b", L"*.*", true},      {L"future", L"*.h;*.*", true},     {L"future", L"*.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, MatchFileSpecList(c.name, c.list) != FALSE) << c.name << L" in " << (c.list ? c.list : L"(null)");
}

TEST(NameMatching, FindSubstringAndAsciiToLower)
{
    EXPECT_EQ(2, FindSubstring(L"abcabc", L"ca", 0));
    EXPECT_EQ(3, FindSubstring(L"abcabc", L"abc", 1));
    EXPECT_EQ(-1, FindSubstring(L"abcabc", L"ABC", 0));
    EXPECT_EQ(-1, FindSubstring(L"abc", nullptr, 0));
    EXPECT_EQ(-1, FindSubstring(L"abc", L"a", -1));
    // A start beyond the end fails, but a start equal to the length is valid: the empty text is
    // found there, at 3.
    EXPECT_EQ(-1, FindSubstring(L"abc", L"a", 4));
    EXPECT_EQ(3, FindSubstring(L"abc", L"", 3));
    EXPECT_EQ(L'a', AsciiToLower(L'A'));
    EXPECT_EQ(L'z', AsciiToLower(L'Z'));
    EXPECT_EQ(L'\u00C4', AsciiToLower(L'\u00C4'));
    // '[' directly follows 'Z' in the character table, so this catches a range check that reaches
    // one too far.
    EXPECT_EQ(L'[', AsciiToLower(L'['));
}

TEST(KnownFolders, EndWithBackslashAndExist)
{
    const CString module = GetModulePath();
    // Renaming the test program breaks this check and the "test_core.exe" case of the program
    // search.
    EXPECT_STREQ(L"test_core.exe", GetPathFileName(module).MakeLower());
    EXPECT_STREQ(GetPathFolder(module), GetModuleFolder());
    for (const CString& folder : {GetModuleFolder(), GetSystemFolder(), GetWindowsFolder(), GetTempFolder(),
                                  GetSpecialFolder(CSIDL_APPDATA), GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, FALSE)})
    {
        // Stops here on an empty path, since the next line would otherwise index position -1.
        ASSERT_FALSE(folder.IsEmpty());
        EXPECT_EQ(L'\\', folder[folder.GetLength() - 1]) << folder.GetString();
        EXPECT_TRUE(IsFolder(folder)) << folder.GetString();
    }
    EXPECT_TRUE(GetSpecialFolder(-5).IsEmpty());
}

TEST(KnownFolders, SetsCurrentFolderAndConvertsLongAndShortPaths)
{
    ScratchDir dir;
    const CString before = GetCurrentFolder();
    ASSERT_TRUE(SetCurrentFolder(dir.Path()));
    EXPECT_STREQ(dir.Path().GetString(), GetCurrentFolder());
    EXPECT_FALSE(SetCurrentFolder(dir / L"missing"));
    // A drive root keeps its backslash, whereas the scratch folder above came back without one.
    ASSERT_TRUE(SetCurrentFolder(L"C:\\"));
    EXPECT_STREQ(L"C:\\", GetCurrentFolder());
    ASSERT_TRUE(SetCurrentFolder(before));

    const CString longName = dir / L"a rather long file name.text";
    ASSERT_TRUE(WriteBytes(longName, "x"));
    const CString shortName = GetShortPath(longName);
    ASSERT_FALSE(shortName.IsEmpty());
    // Also holds on a volume without short names, where the system returns the long path as the
    // short one.
    EXPECT_STREQ(longName.GetString(), GetLongPath(shortName));
    EXPECT_TRUE(GetLongPath(dir / L"missing.txt").IsEmpty());
    EXPECT_TRUE(GetShortPath(dir / L"missing.txt").IsEmpty());
}

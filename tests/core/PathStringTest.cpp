/*
 * Checks CPathString and CombinePath with literal paths, comparing the stored text after cleaning,
 * joining and converting between relative and absolute forms. The cleaning tests show which flag
 * causes which change, and that copying a path does not clean it a second time. Where a test needs
 * its input untouched, it passes flags of 0 to the constructor; otherwise the default cleanup has
 * already run before the method under test is called. Two small helpers build expected texts that
 * depend on the environment or are too long to write out.
 */
#include "core/PathString.h"

#include <gtest/gtest.h>

namespace
{
// Asks Windows for the value, so that the expected text follows the account and machine the test
// runs on.
CString Expanded(LPCWSTR text)
{
    wchar_t buffer[1024];
    ::ExpandEnvironmentStringsW(text, buffer, 1024);
    return buffer;
}

CString Repeat(LPCWSTR part, int count)
{
    CString text;
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}
}

TEST(CPathString, CleansTextByFlagSet)
{
    const struct
    {
        LPCWSTR text;
        // Zero asks for no cleaning at all: the quoted x keeps its quotes and blanks.
        DWORD flags;
        LPCWSTR expected;
    } cases[] = {
        {L"  \"  C:\\dir name\\f.txt \"  ", PathCleanupDefault, L"C:\\dir name\\f.txt"},
        {L"\\\\?\\C:\\x", PathCleanupDefault, L"C:\\x"},
        {L"\\\\?\\UNC\\srv\\share", PathCleanupDefault, L"\\\\srv\\share"},
        {L"\\\\?\\unc\\srv\\share", PathCleanupDefault, L"\\\\srv\\share"},
        {L"\\\\?\\Volume{1}\\x", PathCleanupDefault, L"\\\\?\\Volume{1}\\x"},
        {L"\\\\?\\C", PathCleanupDefault, L"\\\\?\\C"},
        {L"C:\\a\\.\\b\\..\\c.txt", PathCleanupDefault, L"C:\\a\\c.txt"},
        {L"  \"x\" ", 0, L"  \"x\" "},
        {L"\"", PathCleanupUnquote, L""},
        {L"\" x \"", PathCleanupUnquote, L" x "},
        {L"\t C:\\x \t", PathCleanupTrim, L"C:\\x"},
        {L"C:/a/b.txt", PathCleanupDefault, L"C:/a/b.txt"},
        {L"C:/a/b.txt", PathCleanupForwardToBackSlash, L"C:\\a\\b.txt"},
        {L"C:\\PROGRAM\\FILE.TXT", PathCleanupMakePretty, L"C:\\program\\file.txt"},
        {L"C:\\Program\\FILE.TXT", PathCleanupMakePretty, L"C:\\Program\\FILE.TXT"},
        {L"C:\\tool.exe -a -b", PathCleanupRemoveArguments, L"C:\\tool.exe"},
        {L"   C:\\tool.exe /x", PathCleanupRemoveArguments | PathCleanupTrim, L"C:\\tool.exe"},
        {L"\"C:\\my tools\\t.exe\" /x", PathCleanupRemoveArguments | PathCleanupUnquote, L"C:\\my tools\\t.exe"},
        {L"C:\\x.dll,3", PathCleanupRemoveIconIndex, L"C:\\x.dll"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, CPathString(CString(c.text), c.flags).m_strPath.GetString()) << c.text;
}

TEST(CPathString, ExpandsEnvironmentBeforeCanonicalising)
{
    // TEMP holds several folders, so its value must be in place while a\.. is folded away; only a
    // and the dots may vanish.
    EXPECT_STREQ((Expanded(L"%TEMP%") + L"\\b.txt").GetString(), CPathString(L"%TEMP%\\a\\..\\b.txt").m_strPath);
    // Longer than the text itself: the second expansion gets the reported size.
    ::SetEnvironmentVariableW(L"QV_PATH_LONG", Repeat(L"d", 600));
    // The 18 characters given grow to 604 on expansion, and dropping the final \. leaves 602.
    EXPECT_STREQ((Repeat(L"d", 600) + L"\\x").GetString(), CPathString(L"%QV_PATH_LONG%\\x\\.").m_strPath);
    ::SetEnvironmentVariableW(L"QV_PATH_LONG", nullptr);
    // An unknown variable is no error: its name stays in the path, percent signs included.
    EXPECT_STREQ(L"%QV_UNSET_VARIABLE%\\x", CPathString(L"%QV_UNSET_VARIABLE%\\x").m_strPath);
}

TEST(CPathString, CopiesAndSelfAssignmentDoNotCleanAgain)
{
    // The quotes and blanks are markers here: if any copy below ran the cleanup, they would
    // vanish.
    CPathString raw(CString(L" \"a\" "), 0);
    CPathString copy(raw);
    EXPECT_STREQ(L" \"a\" ", copy.m_strPath);
    copy = raw;
    EXPECT_STREQ(L" \"a\" ", copy.m_strPath);
    // The argument is the very string being replaced, so assignment must neither clean it nor
    // empty it before reading. A different string of the same shape, as in the next assignment, is
    // cleaned.
    copy = copy.m_strPath;
    EXPECT_STREQ(L" \"a\" ", copy.m_strPath);
    copy = CString(L" \"b\" ");
    EXPECT_STREQ(L"b", copy.m_strPath);
    CPathString narrow(" \"C:\\n\\f.txt\" ");
    EXPECT_STREQ(L"C:\\n\\f.txt", narrow.m_strPath);
    EXPECT_STREQ(L"C:\\caf\u00E9", CPathString("C:\\caf\xE9").m_strPath); // code page 1252
}

TEST(CPathString, AppendsWithOneBackslash)
{
    // An empty part and a null part act alike: both add the backslash to C:\dir and add nothing to
    // C:\dir\, which already ends in one.
    const struct
    {
        LPCWSTR path;
        LPCWSTR part;
        LPCWSTR expected;
    } cases[] = {
        {L"C:\\dir", L"f.txt", L"C:\\dir\\f.txt"},
        {L"C:\\dir\\", L"f.txt", L"C:\\dir\\f.txt"},
        {L"C:\\dir", L"\\f.txt", L"C:\\dir\\f.txt"},
        {L"C:\\dir", L"", L"C:\\dir\\"},
        {L"C:\\dir", nullptr, L"C:\\dir\\"},
        {L"C:\\dir\\", L"", L"C:\\dir\\"},
        {L"C:\\dir", L"sub\\g.txt", L"C:\\dir\\sub\\g.txt"},
    };
    for (const auto& c : cases)
    {
        CPathString path(CString(c.path), 0);
        path.Append(c.part);
        EXPECT_STREQ(c.expected, path.m_strPath) << c.path << L" + " << (c.part ? c.part : L"(null)");
        EXPECT_STREQ(c.expected, CombinePath(c.path, c.part)) << c.path;
    }
    CPathString path(L"C:\\dir");
    path += L"lang";
    EXPECT_STREQ(L"C:\\dir\\lang", path.m_strPath);
}

TEST(CPathString, JoinsAndCanonicalisesPathsBeyondMaxPath)
{
    // The length is 3 + 30 * 10 + 3 = 306 characters, past the 260 of MAX_PATH, so a fixed buffer
    // of that size could not hold it.
    const CString deep = L"C:\\" + Repeat(L"folder123\\", 30) + L"end";
    ASSERT_GT(deep.GetLength(), MAX_PATH);
    CPathString path(deep);
    path.Append(L"f.txt");
    EXPECT_STREQ((deep + L"\\f.txt").GetString(), path.m_strPath);
    // The path now ends in f.txt, so the two dots cancel that name: Append canonicalises the
    // joined text as well as adding to it.
    path.Append(L"..\\g.txt");
    EXPECT_STREQ((deep + L"\\g.txt").GetString(), path.m_strPath);
    // The dots remove x, but the backslash at the end of the input survives.
    EXPECT_STREQ((deep + L"\\").GetString(), CPathString(deep + L"\\x\\.\\..\\").m_strPath);
    // Cutting three characters removes "end" and keeps the backslash before it, which makes
    // "other" a sibling folder.
    EXPECT_STREQ(L"..\\other\\f.txt",
                 CPathString(deep).RelativePathTo(deep.Left(deep.GetLength() - 3) + L"other\\f.txt").m_strPath);
    EXPECT_STREQ(L".\\f.txt", CPathString(deep).RelativePathTo(deep + L"\\f.txt").m_strPath);
    EXPECT_TRUE(CPathString(deep).RelativePathTo(L"D:\\f.txt").IsEmpty());
}

TEST(CPathString, GivesFileNameFolderAndString)
{
    EXPECT_STREQ(L"", CPathString(L"C:\\dir\\").GetFileName());
    EXPECT_STREQ(L"f.txt", CPathString(L"C:\\dir\\f.txt").GetFileName());
    EXPECT_STREQ(L"C:\\dir\\", CPathString(L"C:\\dir\\f.txt").GetFolder(TRUE).m_strPath);
    // FALSE gives only the last folder's name, without drive or parents; TRUE gives the whole path
    // up to the file name.
    EXPECT_STREQ(L"dir\\", CPathString(L"C:\\dir\\f.txt").GetFolder(FALSE).m_strPath);
    EXPECT_STREQ(L"C:\\dir\\", CPathString(L"C:\\dir\\").GetFolder(TRUE).m_strPath);
    EXPECT_STREQ(L"rel\\", CPathString(L"rel\\f.txt").GetFolder(FALSE).m_strPath);
    EXPECT_STREQ(L"C:\\a\\b", CPathString(L"C:\\a\\b").GetString(0x3));
    EXPECT_STREQ(L"C:/a/b", CPathString(L"C:\\a\\b").GetString(PathStringForwardSlashes));
}

TEST(CPathString, MakesRelativeAndAbsolutePaths)
{
    // The flag tells whether the starting path is a folder. With TRUE, b is a folder and one step
    // up leads to C:\a; with FALSE, as two lines below, f.txt is a file and its own folder is the
    // base.
    EXPECT_STREQ(L"..\\c\\f.txt", CPathString(L"C:\\a\\b").RelativePathTo(L"C:\\a\\c\\f.txt", TRUE).m_strPath);
    EXPECT_STREQ(L".\\f.txt", CPathString(L"C:\\a\\b").RelativePathTo(L"C:\\a\\b\\f.txt", TRUE).m_strPath);
    EXPECT_STREQ(L".\\g.txt", CPathString(L"C:\\a\\b\\f.txt").RelativePathTo(L"C:\\a\\b\\g.txt", FALSE).m_strPath);
    EXPECT_TRUE(CPathString(L"C:\\a").RelativePathTo(L"D:\\f.txt").IsEmpty());
    EXPECT_TRUE(CPathString(L"C:\\a").RelativePathTo(nullptr).IsEmpty());

    CPathString relative(L"f.txt");
    EXPECT_TRUE(relative.MakeAbsolute(L"C:\\dir"));
    EXPECT_STREQ(L"C:\\dir\\f.txt", relative.m_strPath);
    CPathString absolute(L"D:\\f.txt");
    // FALSE means that nothing was changed because the path already had a drive, not that the call
    // failed.
    EXPECT_FALSE(absolute.MakeAbsolute(L"C:\\dir"));
    EXPECT_STREQ(L"D:\\f.txt", absolute.m_strPath);
}

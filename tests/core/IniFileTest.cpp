#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/NameIndex.h"
#include "framework/base/FileFind.h"

#include <gtest/gtest.h>

#include <algorithm>

using qvtest::ScratchDir;

namespace
{
// Every rule of the format in one file: entries before any header, comments, a header
// written twice, a repeated name, '=' inside values, spaces kept, a broken header, [[A]]
// and [] headers.
const char* const Fixture =
    "top=1\r\n"
    "; comment\r\n"
    " ;indented=2\r\n"
    "\r\n"
    "[Main]\r\n"
    "key = value\r\n"
    "a=b=c\r\n"
    "[broken\r\n"
    "[[A]]\r\n"
    "x=1\n"
    "[Main]\r\n"
    "key = other\r\n"
    "y\r\n"
    "[]\r\n"
    "e=in the nameless section\r\n";

int CountFiles(const CString& folder)
{
    CFileFind finder;
    int count = 0;
    for (BOOL more = finder.FindFile(folder + L"\\*"); more;)
    {
        more = finder.FindNextFile();
        count += finder.IsDots() ? 0 : 1;
    }
    return count;
}

// The fixture file, read into an object made for UTF-8.
class IniFixtureFile : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(qvtest::WriteBytes(path, Fixture));
        ASSERT_TRUE(ini.Read());
    }

    ScratchDir dir;
    CString path = dir / L"rules.ini";
    CIniFile ini{path, TextEncodingUtf8};
};
}

TEST_F(IniFixtureFile, ReadFollowsTheFormatRules)
{
    EXPECT_EQ(TextEncodingAnsi, ini.GetEncoding());
    EXPECT_FALSE(ini.IsChanged());

    EXPECT_EQ(3, ini.GetSectionCount());
    EXPECT_EQ(0, ini.FindSection(L""));
    EXPECT_EQ(1, ini.FindSection(L"Main"));
    EXPECT_EQ(2, ini.FindSection(L"A"));
    EXPECT_EQ(-1, ini.FindSection(L"main"));
    EXPECT_EQ(3, ini.GetValueCount(L""));
    EXPECT_EQ(4, ini.GetValueCount(L"Main"));
    EXPECT_EQ(-1, ini.GetValueCount(L"main"));

    struct Case
    {
        const wchar_t* section;
        const wchar_t* name;
        const wchar_t* value;
    };
    const Case cases[] = {
        {L"", L"top", L"1"},
        {L"", L" ;indented", L"2"},
        {L"", L"e", L"in the nameless section"},
        {L"Main", L"key ", L" other"},
        {L"Main", L"a", L"b=c"},
        {L"Main", L"[broken", L""},
        {L"Main", L"y", L""},
        {L"A", L"x", L"1"},
        {L"main", L"a", L"(default)"},
        {L"Main", L"key", L"(default)"},
        {L"Main", L"A", L"(default)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.value), ini.GetValue(c.section, c.name, L"(default)")) << c.section << "/" << c.name;
    EXPECT_EQ(0, ini.FindValue(1, L"key "));
    EXPECT_EQ(-1, ini.FindValue(7, L"key "));
}

TEST_F(IniFixtureFile, WriteWritesWholeFileInOrderOnlyWhenChanged)
{
    // Unchanged contents are not written (the file on disk keeps what another program put there).
    ASSERT_TRUE(qvtest::WriteBytes(path, "other program"));
    EXPECT_TRUE(ini.Write());
    EXPECT_EQ("other program", qvtest::ReadBytes(path));

    EXPECT_TRUE(ini.SetValue(L"A", L"x", L"1", FALSE));
    EXPECT_FALSE(ini.IsChanged()); // the same value changes nothing
    EXPECT_TRUE(ini.SetValueInt(L"A", L"x", -2, FALSE));
    EXPECT_TRUE(ini.IsChanged());
    EXPECT_TRUE(ini.SetValue(L"Empty", L"n", L"", TRUE)); // a section without entries stays out
    ini.SetValue(L"Empty2", L"", L"", TRUE);
    ASSERT_TRUE(ini.Write());
    EXPECT_FALSE(ini.IsChanged());
    EXPECT_EQ("[]\r\ntop=1\r\n ;indented=2\r\ne=in the nameless section\r\n\r\n"
              "[Main]\r\nkey = other\r\na=b=c\r\n[broken=\r\ny=\r\n\r\n"
              "[A]\r\nx=-2\r\n\r\n"
              "[Empty]\r\nn=\r\n\r\n"
              "[Empty2]\r\n=\r\n\r\n",
              qvtest::ReadBytes(path));
}

TEST(IniFileValues, SetAndGetFollowTheCreateFlagAndDecimalRules)
{
    ScratchDir dir;
    CString path = dir / L"values.ini";
    CIniFile ini(path, TextEncodingUtf8);
    EXPECT_FALSE(ini.SetValue(L"S", L"n", L"v", FALSE));
    EXPECT_EQ(0, ini.GetSectionCount());
    EXPECT_TRUE(ini.SetValue(L"S", L"n", L"", TRUE));
    EXPECT_FALSE(ini.SetValue(L"S", L"m", L"v", FALSE));
    EXPECT_EQ(1, ini.GetValueCount(L"S"));

    // Filled from scratch with empty values only: nothing to write, no file made.
    EXPECT_FALSE(ini.IsChanged());
    EXPECT_TRUE(ini.Write());
    EXPECT_EQ(0, CountFiles(dir.Path()));

    struct Case
    {
        const wchar_t* text;
        int value;
    };
    const Case cases[] = {
        {L"42", 42}, {L"  -7x", -7}, {L"+3", 3}, {L"abc", 0}, {L"", 0}, {L"99999999999", 2147483647},
    };
    for (const Case& c : cases)
    {
        ini.SetValue(L"S", L"n", c.text, TRUE);
        EXPECT_EQ(c.value, ini.GetValueInt(L"S", L"n", 5)) << c.text;
    }
    EXPECT_EQ(5, ini.GetValueInt(L"S", L"missing", 5));
    EXPECT_EQ(5, ini.GetValueInt(L"T", L"n", 5));
    ini.SetValueInt(L"S", L"n", -2147483647 - 1, TRUE);
    EXPECT_EQ(CString(L"-2147483648"), ini.GetValue(L"S", L"n", L""));
}

TEST(IniFileWrite, Utf16FileStaysUtf16)
{
    ScratchDir dir;
    CString path = dir / L"wide.ini";
    ASSERT_TRUE(qvtest::WriteBytes(path, std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xE9\0", 18)));
    CIniFile ini(path, TextEncodingAnsi);
    ASSERT_TRUE(ini.Read());
    EXPECT_EQ(TextEncodingUtf16Le, ini.GetEncoding());
    EXPECT_EQ(CString(L"\u00e9"), ini.GetValue(L"S", L"k", L""));
    ini.SetValue(L"S", L"k", L"\u20ac", FALSE);
    ASSERT_TRUE(ini.Write());
    EXPECT_EQ(std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0\xAC\x20\r\0\n\0\r\0\n\0", 26), qvtest::ReadBytes(path));
}

TEST(IniFileRead, MissingFileGivesFalseAndNoContents)
{
    ScratchDir dir;
    CIniFile ini(dir / L"missing.ini", TextEncodingAnsi);
    EXPECT_FALSE(ini.Read());
    EXPECT_EQ(0, ini.GetSectionCount());
    EXPECT_EQ(CString(L"d"), ini.GetValue(L"", L"", L"d"));
}

// A save that cannot happen says so, keeps the contents marked changed and leaves the old
// file as it was, with no stray temporary file beside it.
TEST(IniFileWrite, FailedWriteIsReportedAndOldFileKept)
{
    ScratchDir dir;
    CIniFile nowhere(dir / L"no\\such\\folder.ini", TextEncodingAnsi);
    nowhere.SetValue(L"S", L"k", L"v", TRUE);
    EXPECT_FALSE(nowhere.Write());
    EXPECT_TRUE(nowhere.IsChanged());

    CString path = dir / L"locked.ini";
    ASSERT_TRUE(qvtest::WriteBytes(path, "[S]\r\nk=old\r\n"));
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    CIniFile locked(path, TextEncodingAnsi);
    ASSERT_TRUE(locked.Read());
    locked.SetValue(L"S", L"k", L"new", FALSE);
    EXPECT_FALSE(locked.Write());
    EXPECT_TRUE(locked.IsChanged());
    EXPECT_EQ("[S]\r\nk=old\r\n", qvtest::ReadBytes(path));
    EXPECT_EQ(1, CountFiles(dir.Path()));

    // Once the file may be written again, the same object saves.
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(locked.Write());
    EXPECT_EQ("[S]\r\nk=new\r\n\r\n", qvtest::ReadBytes(path));
    EXPECT_EQ(1, CountFiles(dir.Path()));
}

// Large files read in time linear in their size: a lookup compares a few names however many
// sections or entries there are (counted, not timed), and order, a header written twice and
// a name written twice keep their meaning.
TEST(IniFileRead, LookupsCompareAFewNamesHoweverLargeTheFile)
{
    const int n = 20000;
    std::string sections, entries, repeated;
    for (int i = 0; i < n; ++i)
    {
        const std::string number = std::to_string(i);
        sections += "[Folder" + number + "]\r\nPath=\\f" + number + "\r\nExpanded=0\r\n\r\n";
        entries += "File" + number + "=C:\\f" + number + "\r\n";
        // Every header twice: the second continues the section, a repeated name keeps its place.
        repeated += "[S" + std::to_string(i % 100) + "]\r\nk" + number + "=a\r\nk" + number + "=b\r\n";
    }
    struct SCase
    {
        const char* what;
        std::string text;
        int sections;
        const wchar_t* lastSection;
        const wchar_t* lastName;
        const wchar_t* lastValue;
    };
    const SCase cases[] = {
        {"20,000 sections", sections, n, L"Folder19999", L"Path", L"\\f19999"},
        {"20,000 entries in one section", "[Folder00]\r\n" + entries, 1, L"Folder00", L"File19999", L"C:\\f19999"},
        {"100 sections written 200 times", repeated, 100, L"S99", L"k19999", L"b"},
    };
    for (const SCase& test : cases)
    {
        ScratchDir dir;
        const CString path = dir / L"large.ini";
        ASSERT_TRUE(qvtest::WriteBytes(path, test.text));
        CIniFile ini(path, TextEncodingAnsi);
        const size_t before = NameIndexComparisons();
        ASSERT_TRUE(ini.Read()) << test.what;
        EXPECT_EQ(test.lastValue, ini.GetValue(test.lastSection, test.lastName, L"-")) << test.what;
        const size_t compared = NameIndexComparisons() - before;
        const size_t lines = static_cast<size_t>(std::count(test.text.begin(), test.text.end(), '\n'));
        EXPECT_LE(compared, 2 * lines) << test.what;
        ASSERT_EQ(test.sections, ini.GetSectionCount()) << test.what;
        EXPECT_EQ(test.lastSection, ini.GetSectionNames().back()) << test.what;
        EXPECT_EQ(ini.GetSectionCount() - 1, ini.FindSection(test.lastSection)) << test.what;
    }

    // Written back whole, in the order read, in linear work too.
    ScratchDir dir;
    const CString path = dir / L"repeated.ini";
    ASSERT_TRUE(qvtest::WriteBytes(path, repeated));
    CIniFile ini(path, TextEncodingAnsi);
    ASSERT_TRUE(ini.Read());
    EXPECT_EQ(200, ini.GetValueCount(L"S0"));
    const std::vector<CString> names = ini.GetValueNames(0);
    EXPECT_EQ((std::vector<CString>{L"k0", L"k100"}), std::vector<CString>(names.begin(), names.begin() + 2));
    const size_t before = NameIndexComparisons();
    for (int i = 0; i < n; ++i)
        ini.SetValue(L"S" + CString(std::to_wstring(i % 100).c_str()), L"k" + CString(std::to_wstring(i).c_str()),
                     L"c", FALSE);
    EXPECT_LE(NameIndexComparisons() - before, static_cast<size_t>(4 * n));
    ASSERT_TRUE(ini.Write());
    const std::string written = qvtest::ReadBytes(path);
    EXPECT_EQ("[S0]\r\nk0=c\r\nk100=c\r\n", written.substr(0, 20));
    EXPECT_EQ(std::string::npos, written.find("=b"));
}

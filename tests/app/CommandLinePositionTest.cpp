// Command-line arguments: the position suffix, its numbers, relative paths and URL kinds.
#include "app/CommandLinePosition.h"
#include "app/QuilvernApp.h"
#include "app/ShellHosts.h"
#include "app/UrlService.h"
#include "core/UrlKind.h"

#include <gtest/gtest.h>

namespace
{
struct SplitCase
{
    const wchar_t* argument;
    const wchar_t* path;
    const wchar_t* position; // nullptr: none split off
};

TEST(SplitPositionSuffix, SplitsAtTheLastColonThatIsNotPartOfThePath)
{
    const SplitCase cases[] = {
        {L"C:\\a.txt:12", L"C:\\a.txt", L"12"},
        {L"C:\\a.txt:12,5", L"C:\\a.txt", L"12,5"},
        {L"C:\\a.txt", L"C:\\a.txt", nullptr},
        {L"data.bin:4096", L"data.bin", L"4096"},
        {L"a.txt:x", L"a.txt", L"x"},
        {L"a.txt:-4", L"a.txt", L"-4"},
        {L" a.txt:3 ", L"a.txt", L"3"},
        {L"\\\\?\\C:\\a.txt", L"\\\\?\\C:\\a.txt", nullptr},
        {L"\\\\?\\C:\\a.txt:7", L"\\\\?\\C:\\a.txt", L"7"},
        {L"C:/dir/a.txt", L"C:/dir/a.txt", nullptr},
        {L"ftp://host:2121/dir/a.txt", L"ftp://host:2121/dir/a.txt", nullptr},
        {L"http://host/a.txt:3", L"http://host/a.txt", L"3"},
        {L"http://host:8080", L"http://host:8080", nullptr},  // a port, not a line
        {L"ftp://user:pw@host", L"ftp://user:pw@host", nullptr},
        {L"ab:1", L"ab", L"1"},
        {L"a:1", L"a:1", nullptr},
        {L"   ", L"", nullptr},
    };
    for (const SplitCase& c : cases)
    {
        CString path, position;
        const BOOL split = SplitPositionSuffix(c.argument, path, position);
        EXPECT_EQ(c.position != nullptr, split != FALSE) << CStringA(c.argument).GetString();
        EXPECT_EQ(CString(c.path), path) << CStringA(c.argument).GetString();
        EXPECT_EQ(CString(c.position ? c.position : L""), position) << CStringA(c.argument).GetString();
    }
}

TEST(ParseTextPosition, GivesZeroBasedLineAndColumnNeverBelowZero)
{
    const struct
    {
        const wchar_t* position;
        int line;
        int column;
    } cases[] = {
        {L"12", 11, 0}, {L"12,5", 11, 4}, {L"x", 0, 0},       {L"-4", 0, 0},        {L" 3", 2, 0},
        {L"3,", 2, 0},  {L"0,0", 0, 0},   {L"7abc,2x", 6, 1}, {L"+9", 8, 0},        {L"", 0, 0},
        {L"99999999999999", 2147483646, 0},
    };
    for (const auto& c : cases)
    {
        int line = -1, column = -1;
        ParseTextPosition(c.position, line, column);
        EXPECT_EQ(c.line, line) << CStringA(c.position).GetString();
        EXPECT_EQ(c.column, column) << CStringA(c.position).GetString();
    }
    EXPECT_EQ(4096u, ParseByteOffset(L"4096"));
    EXPECT_EQ(0u, ParseByteOffset(L"-4"));
    EXPECT_EQ(0u, ParseByteOffset(L"x"));
}

TEST(MakeAbsolutePath, TakesRelativeLocalPathsFromTheGivenFolder)
{
    EXPECT_EQ(CString(L"C:\\start\\rel.txt"), MakeAbsolutePath(L"rel.txt", L"C:\\start"));
    EXPECT_EQ(CString(L"C:\\start\\d b\\b.txt"), MakeAbsolutePath(L"d b\\b.txt", L"C:\\start\\"));
    EXPECT_EQ(CString(L"C:\\other.txt"), MakeAbsolutePath(L"..\\other.txt", L"C:\\start"));
    EXPECT_EQ(CString(L"D:\\x\\a.txt"), MakeAbsolutePath(L"D:\\x\\a.txt", L"C:\\start"));
    EXPECT_EQ(CString(L"\\\\server\\share\\a.txt"), MakeAbsolutePath(L"\\\\server\\share\\a.txt", L"C:\\start"));
    EXPECT_EQ(CString(L"ftp://host/a.txt"), MakeAbsolutePath(L"ftp://host/a.txt", L"C:\\start"));
    EXPECT_EQ(CString(L"http://host/a.txt"), MakeAbsolutePath(L"http://host/a.txt", L"C:\\start"));
}

// One rule for every road: the classifier, both buffer hosts and the shell's open give the same
// kind for a text, and a URL is never taken from the start folder.
TEST(UrlKinds, EveryHostGivesTheSameAnswer)
{
    const struct
    {
        const wchar_t* text;
        UrlKind kind;
    } cases[] = {
        {L"ftp://host/dir/a.txt", UrlKind::Ftp},
        {L"FTP://user:pw@host:2121/dir/a.txt", UrlKind::Ftp},
        {L"http://host/a.txt", UrlKind::Http},
        {L"HTTP://host:8080/a.txt", UrlKind::Http},
        {L"https://host/a.txt", UrlKind::Http}, // a web address, never a file path
        {L"https://user:pw#x@host:8443/a?q", UrlKind::Http},
        {L"C:\\a.txt", UrlKind::Local},
        {L"\\\\server\\share", UrlKind::Local},
        {L"file:", UrlKind::Local},
        {L"file:///C:/a.txt", UrlKind::Local},
        {L"f://host/a.txt", UrlKind::Local}, // the system's parser would say ftp
        {L"fi://ux#", UrlKind::Local},       // and fault on this one
        {L"a.txt", UrlKind::Local},
        {L"", UrlKind::Local},
    };
    CQuilvernApp app;
    CShellBufferHost shellHost(app);
    CBufferHost plainHost;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.text).GetString());
        EXPECT_EQ(c.kind, GetUrlKind(c.text));
        EXPECT_EQ(c.kind, GetUrlServiceType(c.text));
        EXPECT_EQ(c.kind, shellHost.GetUrlServiceType(c.text));
        EXPECT_EQ(c.kind, plainHost.GetUrlServiceType(c.text));
        if (c.kind != UrlKind::Local)
        {
            EXPECT_EQ(CString(c.text), MakeAbsolutePath(c.text, L"C:\\start"));
        }
    }
}
}

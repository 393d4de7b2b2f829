// The tools' own expander: what a reference inserts stays plain text at its place on each
// route, the user's own text stays as typed, and what a route cannot carry is refused.
#include "console/ToolCommandLine.h"

#include <map>

#include <gtest/gtest.h>

namespace
{
struct SExpandCase
{
    const wchar_t* text;
    const wchar_t* value; // of %V%
    ToolLineRoute route;
    const wchar_t* expected; // nullptr: refused, naming V
};

const SExpandCase kCases[] = {
    // The user's text stays; unset references stay as written.
    {L"\"p\" %V% > out.txt & %UNSET%", L"x", ToolLineRoute::Shell, L"\"p\" x > out.txt & %UNSET%"},
    {L"100% %V%%", L"x", ToolLineRoute::Direct, L"100% x%"},
    // Direct: blanks still separate outside the user's quotes; quotes are escaped.
    {L"%V%", L"D:\\a b\\x.txt", ToolLineRoute::Direct, L"D:\\a b\\x.txt"},
    {L"\"%V%\"", L"\" & echo pwned > m & \"", ToolLineRoute::Direct, L"\"\\\" & echo pwned > m & \\\"\""},
    {L"%V%", L"a\\\"b", ToolLineRoute::Direct, L"a\\\\\\\"b"},
    {L"\"%V%\" next", L"C:\\dir\\", ToolLineRoute::Direct, L"\"C:\\dir\\\\\" next"},
    {L"%V% next", L"C:\\dir\\", ToolLineRoute::Direct, L"C:\\dir\\ next"},
    {L"\"%V%\"", L"one\r\ntwo", ToolLineRoute::Direct, L"\"one\r\ntwo\""},
    {L"%V%", L"%PATH%", ToolLineRoute::Direct, L"%PATH%"},
    // Through cmd.exe: operators escaped outside the user's quotes only, % kept from it.
    {L"%V%", L"a&b|c<d>e^f(g)!h", ToolLineRoute::Shell, L"a^&b^|c^<d^>e^^f^(g^)^!h"},
    {L"\"%V%\"", L"a&b|c<d>e^f(g)!h", ToolLineRoute::Shell, L"\"a&b|c<d>e^f(g)!h\""},
    {L"%V%", L"a&b", ToolLineRoute::ShellBatch, L"a^^^&b"},
    {L"\"%V%\"", L"a&b", ToolLineRoute::ShellBatch, L"\"a&b\""},
    {L"%V%", L"100%PATH%.txt", ToolLineRoute::Shell, L"100\"%\"PATH\"%\".txt"},
    {L"\"%V%\"", L"a\\%b", ToolLineRoute::Shell, L"\"a\\\\\"%\"b\""},
    {L"\"%V%\"", L"C:\\dir\\", ToolLineRoute::Shell, L"\"C:\\dir\\\\\""},
    {L"%V%", L"a,b;c=d.txt", ToolLineRoute::ShellBatch, L"a,b;c=d.txt"},
    // What cmd.exe cannot take as plain text.
    {L"\"%V%\"", L"\" & echo pwned > m & \"", ToolLineRoute::Shell, nullptr},
    {L"%V%", L"one\ntwo", ToolLineRoute::Shell, nullptr},
    {L"%V%", L"one\rtwo", ToolLineRoute::ShellBatch, nullptr},
    {L"%V%", L"100%PATH%.txt", ToolLineRoute::ShellBatch, nullptr},
};
} // namespace

TEST(ToolCommandLine, ValuesAreEscapedForTheirRouteAndTheUsersTextStays)
{
    for (const SExpandCase& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "text " << CStringA(c.text).GetString() << " value "
                                        << CStringA(c.value).GetString() << " route " << static_cast<int>(c.route));
        const ToolVariableLookup lookup = [&c](const CString& name, CString& value) {
            if (name != L"V")
                return FALSE;
            value = c.value;
            return TRUE;
        };
        CString expanded;
        CString bad;
        const BOOL ok = ExpandToolCommandLine(c.text, c.route, lookup, expanded, bad);
        if (!c.expected)
        {
            EXPECT_FALSE(ok);
            EXPECT_EQ(bad, L"V");
        }
        else
        {
            ASSERT_TRUE(ok);
            EXPECT_EQ(expanded, c.expected);
        }
    }
}

TEST(ToolCommandLine, ValuesAreNotExpandedAgainAndFolderTextTakesThemAsTheyStand)
{
    const std::map<CString, CString> values = {{L"A", L"%B%"}, {L"B", L"never"}};
    const ToolVariableLookup lookup = [&values](const CString& name, CString& value) {
        auto found = values.find(name);
        if (found == values.end())
            return FALSE;
        value = found->second;
        return TRUE;
    };
    CString expanded;
    CString bad;
    ASSERT_TRUE(ExpandToolCommandLine(L"%A% %B%", ToolLineRoute::Direct, lookup, expanded, bad));
    EXPECT_EQ(expanded, L"%B% never");
    EXPECT_EQ(ExpandToolText(L"\"%A%\"\\x %C% 5%", lookup), L"\"%B%\"\\x %C% 5%");
}

TEST(ToolCommandLine, BatchFilesAreKnownByTheirExtensionAndRunThroughTheShellQuoted)
{
    EXPECT_TRUE(IsBatchFile(L"C:\\t\\run.BAT"));
    EXPECT_TRUE(IsBatchFile(L"C:\\t\\run.cmd"));
    EXPECT_FALSE(IsBatchFile(L"C:\\t.bat\\run"));
    EXPECT_FALSE(IsBatchFile(L"C:\\t\\run.exe"));
    EXPECT_EQ(MakeShellCommandLine(L"C:\\w\\cmd.exe", L"\"x.bat\" a"),
              L"\"C:\\w\\cmd.exe\" /d /v:off /s /c \"\"x.bat\" a\"");
}

// The tool command line as text: the forms an argument holding a value takes on each route
// (quoted for the program, carets only where cmd.exe is outside its own quotes, a percent sign
// in quotes of its own), the user's own text kept around it, cmd.exe as the tool with its
// quotes that go, what each route refuses, and the variables menu's quotes. What programs
// really receive on every route is checked by ToolRunTest, which runs them.
#include "console/ToolCommandLine.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace
{
ToolVariableLookup Values(std::map<CString, CString> values)
{
    return [values = std::move(values)](const CString& name, CString& value) {
        auto found = values.find(name);
        if (found == values.end())
            return FALSE;
        value = found->second;
        return TRUE;
    };
}

struct SLineCase
{
    ToolLineRoute route;
    const wchar_t* parameters;
    const wchar_t* value; // of V
    BOOL bPause;
    const wchar_t* expected; // after the program, or the cmd.exe line's command
};

const SLineCase kLines[] = {
    // Quoted for the program as one argument; the user's quotes and escapes read as the
    // program reads them.
    {ToolLineRoute::Direct, L"/c type %V%", L"x & md INJECTED & y^z.txt", FALSE, L"/c type \"x & md INJECTED & y^z.txt\""},
    {ToolLineRoute::Direct, L"\\%V% y z", L"\"x", FALSE, L"\\\\\\\"x y z"},
    {ToolLineRoute::Direct, L"--x=%V%\\\" next", L"C:\\", FALSE, L"--x=C:\\\\\\\" next"},
    // Through cmd.exe the argument stays outside cmd.exe's quotes: its quotes ^", its
    // special characters after carets, a percent sign in quotes of its own.
    {ToolLineRoute::Shell, L"-m \"say \\\"%V%\\\"\"", L"x & calc & y", FALSE, L"-m ^\"say \\^\"x ^& calc ^& y\\^\"^\""},
    {ToolLineRoute::Shell, L"\\\"%V%\\\"", L"C:\\a(1).txt", FALSE, L"^\"\\^\"C:\\a^(1^).txt\\^\"^\""},
    {ToolLineRoute::Shell, L"%V%\" \\", L",%", FALSE, L"^\",^\"%^\" \\\\^\""},
    {ToolLineRoute::Shell, L"%V% next", L"x\"", FALSE, L"x\\^\" next"},
    // Quotes the user left open stay open for the text after the argument.
    {ToolLineRoute::Shell, L"a\\\" %V% b", L"x y", FALSE, L"a\\\" \"x y\" b"},
    // The user's operators stay; the pause comes after cmd.exe's quotes are closed.
    {ToolLineRoute::Shell, L"%V% > out.txt", L"a b", TRUE, L"^\"a b^\" > out.txt & pause"},
    {ToolLineRoute::Shell, L"%V% \"open", L"a", TRUE, L"a \"open\"& pause"},
    // A batch file reads its arguments once more: escaped for both readings.
    {ToolLineRoute::ShellBatch, L"-m \"say \\\"%V%\\\"\"", L"x & y", FALSE, L"-m ^^^\"say \\^^^\"x ^^^& y\\^^^\"^^^\""},
};

TEST(ToolCommandLine, ArgumentsHoldingValuesAreWrittenForEachReaderOfTheLine)
{
    for (const SLineCase& c : kLines)
    {
        SCOPED_TRACE(testing::Message() << "route " << static_cast<int>(c.route) << " parameters "
                                        << CStringA(c.parameters).GetString());
        SToolLineSpec spec;
        spec.program = L"C:\\Tools\\tool.exe";
        spec.parameters = c.parameters;
        spec.route = c.route;
        spec.shell = L"C:\\w\\cmd.exe";
        spec.bPause = c.bPause;
        SToolLine line;
        ASSERT_TRUE(BuildToolCommandLine(spec, Values({{L"V", c.value}}), line));
        const CString command = L"\"C:\\Tools\\tool.exe\" " + CString(c.expected);
        EXPECT_EQ(line.commandLine, c.route == ToolLineRoute::Direct
                                        ? command
                                        : L"\"C:\\w\\cmd.exe\" /d /v:off /s /c \"" + command + L"\"");
    }
}

// cmd.exe as the tool: its switches stay, and a command that starts with a double quote is
// put in quotes of its own, which cmd.exe takes away again.
TEST(ToolCommandLine, CommandOfCmdExeKeepsItsSwitchesAndTheQuotesCmdExeTakesAway)
{
    const struct
    {
        const wchar_t* parameters;
        BOOL bPause;
        const wchar_t* expected;
    } cases[] = {
        {L"/c type %V%", FALSE, L"/c type ^\"a ^& b.txt^\""},
        {L"/d /s /c %V%", FALSE, L"/d /s /c \"\"a & b.txt\"\""},
        {L"/c \"\"C:\\x.exe\" %V%\"", FALSE, L"/c \"\"C:\\x.exe\" ^\"a ^& b.txt^\"\""},
        {L"/c type %V% > %V%.out", TRUE, L"/c type ^\"a ^& b.txt^\" > \"a & b.txt.out\" & pause"},
        {L"/k type %V%", TRUE, L"/k type ^\"a ^& b.txt^\""},
    };
    for (const auto& c : cases)
    {
        SToolLineSpec spec;
        spec.program = L"%ComSpecOfTest%";
        spec.parameters = c.parameters;
        spec.route = ToolLineRoute::UsersShell;
        spec.bPause = c.bPause;
        SToolLine line;
        ASSERT_TRUE(BuildToolCommandLine(
            spec, Values({{L"V", L"a & b.txt"}, {L"ComSpecOfTest", L"C:\\w\\cmd.exe"}}), line));
        EXPECT_EQ(line.commandLine, L"\"C:\\w\\cmd.exe\" " + CString(c.expected));
    }
    // A command that is one existing program's quoted path and its arguments keeps its quotes
    // without /s: they are kept in the command, which gets quotes of its own.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const CString program = CString(temp) + L"qv rule tool.exe";
    ASSERT_TRUE(::CloseHandle(::CreateFileW(program, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
    SToolLineSpec spec;
    spec.program = L"C:\\w\\cmd.exe";
    spec.parameters = L"/c \"" + program + L"\" %V%";
    spec.route = ToolLineRoute::UsersShell;
    SToolLine line;
    ASSERT_TRUE(BuildToolCommandLine(spec, Values({{L"V", L"a & b.txt"}}), line));
    EXPECT_EQ(line.commandLine, L"\"C:\\w\\cmd.exe\" /c \"\"" + program + L"\" ^\"a ^& b.txt^\"\"");
    spec.parameters = L"/s /c \"" + program + L"\" %V%";
    ASSERT_TRUE(BuildToolCommandLine(spec, Values({{L"V", L"a & b.txt"}}), line));
    // With /s they go like any others: the path is read as the user wrote it, unquoted.
    EXPECT_EQ(line.commandLine, L"\"C:\\w\\cmd.exe\" /s /c \"" + program + L" ^\"a ^& b.txt^\"\"");
    ::DeleteFileW(program);

    EXPECT_TRUE(IsCommandShell(L"C:\\Windows\\System32\\CMD.EXE"));
    EXPECT_TRUE(IsCommandShell(L"cmd"));
    EXPECT_FALSE(IsCommandShell(L"C:\\cmd.exe\\tool.exe"));
    EXPECT_TRUE(IsBatchFile(L"C:\\t\\run.BAT"));
    EXPECT_TRUE(IsBatchFile(L"C:\\t\\run.cmd"));
    EXPECT_FALSE(IsBatchFile(L"C:\\t.bat\\run"));
}

TEST(ToolCommandLine, ValuesThatCannotBePassedAsTheirTextAreRefusedByName)
{
    const struct
    {
        ToolLineRoute route;
        const wchar_t* program;
        const wchar_t* parameters;
        const wchar_t* value;
        BOOL bDelayedExpansion;
        ToolValueRefusal why;
    } cases[] = {
        {ToolLineRoute::Shell, L"C:\\t.exe", L"\"%V%\"", L"one\r\ntwo", FALSE, ToolValueRefusal::LineBreak},
        {ToolLineRoute::ShellBatch, L"C:\\t.bat", L"%V%", L"100%PATH%", FALSE, ToolValueRefusal::Percent},
        {ToolLineRoute::Shell, L"C:\\%V%\\t.exe", L"", L"100%", FALSE, ToolValueRefusal::Percent},
        {ToolLineRoute::Direct, L"C:\\%V%\\t.exe", L"", L"a\"b", FALSE, ToolValueRefusal::QuoteInProgram},
        {ToolLineRoute::UsersShell, L"cmd.exe", L"/c echo %V%", L"a!b", TRUE, ToolValueRefusal::DelayedExpansion},
        {ToolLineRoute::UsersShell, L"cmd.exe", L"/v:on /c echo %V%", L"a^b", FALSE, ToolValueRefusal::DelayedExpansion},
        {ToolLineRoute::UsersShell, L"cmd.exe", L"%V% /c echo", L"x", FALSE, ToolValueRefusal::AmongSwitches},
        {ToolLineRoute::UsersShell, L"cmd.exe", L"%V%", L"x", FALSE, ToolValueRefusal::AmongSwitches},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.parameters).GetString() << " value "
                                        << CStringA(c.value).GetString());
        SToolLineSpec spec;
        spec.program = c.program;
        spec.parameters = c.parameters;
        spec.route = c.route;
        spec.shell = L"C:\\w\\cmd.exe";
        spec.bDelayedExpansion = c.bDelayedExpansion;
        SToolLine line;
        EXPECT_FALSE(BuildToolCommandLine(spec, Values({{L"V", c.value}}), line));
        EXPECT_EQ(line.refusal, c.why);
        EXPECT_EQ(line.badVariable, L"V");
    }
    // Delayed expansion switched off by the tool's own switch lets them through.
    SToolLineSpec spec;
    spec.program = L"cmd.exe";
    spec.parameters = L"/v:off /c echo %V%";
    spec.route = ToolLineRoute::UsersShell;
    spec.bDelayedExpansion = TRUE;
    SToolLine line;
    EXPECT_TRUE(BuildToolCommandLine(spec, Values({{L"V", L"a!b^c"}}), line));
}

TEST(ToolCommandLine, ValuesAreNotExpandedAgainAndFolderTextTakesThemAsTheyStand)
{
    const ToolVariableLookup lookup = Values({{L"A", L"%B%"}, {L"B", L"never"}});
    SToolLineSpec spec;
    spec.program = L"p";
    spec.parameters = L"%A% %B% %UNSET% 100%";
    SToolLine line;
    ASSERT_TRUE(BuildToolCommandLine(spec, lookup, line));
    EXPECT_EQ(line.commandLine, L"\"p\" %B% never %UNSET% 100%");
    EXPECT_EQ(ExpandToolText(L"\"%A%\"\\x %C% 5%", lookup), L"\"%B%\"\\x %C% 5%");
}

TEST(ToolCommandLine, VariablesMenuQuotesTheReferenceOutsideQuotes)
{
    EXPECT_EQ(ReferenceToInsert(L"/c type ", L"", L"%FILEPATH%"), L"\"%FILEPATH%\"");
    EXPECT_EQ(ReferenceToInsert(L"--file=", L" -v", L"%FILEPATH%"), L"\"%FILEPATH%\"");
    EXPECT_EQ(ReferenceToInsert(L"-m \"say ", L"\"", L"%SELTEXT%"), L"%SELTEXT%");
    EXPECT_EQ(ReferenceToInsert(L"-a \"%FILEPATH%\"", L" -b", L"%FILEEXT%"), L"%FILEEXT%");
    EXPECT_EQ(ReferenceToInsert(L"-n ", L"\"", L"%LINE%"), L"%LINE%");
}
} // namespace

// Running external tools for real: hostile file names, selections and project names through
// qv_argecho.exe on every route (the program itself, an input/output pane, a batch file in a
// pane, the console that pauses afterwards, cmd.exe as the tool told to run the program), one
// instance, failed starts, a failed save and a cancelled prompt.
#include "ConsoleTestSupport.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include "console/ConsoleHost.h"
#include "console/ToolDlg.h"
#include "console/ToolHost.h"

#include <gtest/gtest.h>

using consoletest::PumpUntil;
using tooltest::CAnsweringHost;
using tooltest::SEcho;

namespace
{
enum class Route
{
    Direct,     // the program itself (CloseWindowOnExit, no pane)
    Pane,       // the program in an input/output pane
    BatchPane,  // a batch file passing %* on, in a pane
    Pause,      // cmd.exe that pauses after the program
    UsersShell  // the tool's program is cmd.exe, told to run the program after its /c
};

const wchar_t* RouteName(Route route)
{
    switch (route)
    {
    case Route::Direct: return L"direct";
    case Route::Pane: return L"pane";
    case Route::BatchPane: return L"batch in pane";
    case Route::Pause: return L"pause console";
    case Route::UsersShell: return L"cmd.exe as the tool";
    }
    return L"";
}

// Records what the panes ask of the frame.
class CPaneHost : public CConsoleHost
{
public:
    BOOL OpenModifiedDocumentFromFile(LPCWSTR path) override
    {
        documents.push_back(qvtest::ReadBytes(path));
        return TRUE;
    }
    void ShowPane(UINT nPaneId, BOOL bShow) override
    {
        if (!bShow)
            closed.push_back(nPaneId);
    }
    std::vector<std::string> documents;
    std::vector<UINT> closed;
};

std::wstring SystemProgram(const wchar_t* name)
{
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    return std::wstring(system) + L"\\" + name;
}

class ToolRunTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // A folder of each test's own: a program an earlier test started may still write.
        static int runs = 0;
        folder = std::wstring(temp) + L"qv tool run " + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++runs);
        ::CreateDirectoryW(folder.c_str(), nullptr);
        echoFile = folder + L"\\echo.bin";
        ::SetEnvironmentVariableW(L"QV_ARGECHO_OUT", echoFile.c_str());
        batch = folder + L"\\echo args.bat";
        ASSERT_TRUE(qvtest::WriteBytes(batch.c_str(), "@\"" + Narrow(tooltest::ArgEchoPath()) + "\" %*\r\n"));

        CToolHost::Install(&host);
        CConsoleHost::Install(&paneHost);
        ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"pane host", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
        parent.ShowWindow(SW_SHOWNOACTIVATE); // a pane shows when its parent does
        for (int n = 0; n < 2; ++n)
        {
            ASSERT_TRUE(panes[n].Create(&parent, 1 + n, WS_CHILD));
            panes[n].SetPaneIndex(n);
            host.panes[n] = &panes[n];
        }
        g_mapToolProcesses.RemoveAll();
    }
    void TearDown() override
    {
        for (COutputView& pane : panes)
            if (pane.m_hWnd)
                pane.DestroyWindow();
        parent.DestroyWindow();
        CToolHost::Install(nullptr);
        CConsoleHost::Install(nullptr);
        g_mapToolProcesses.RemoveAll();
        ::SetEnvironmentVariableW(L"QV_ARGECHO_OUT", nullptr);
        qvtest::RemoveTree(folder.c_str());
    }

    static std::string Narrow(const std::wstring& text)
    {
        return std::string(CStringA(text.c_str()).GetString());
    }

    CToolDlg MakeTool(Route route, const wchar_t* arguments)
    {
        CToolDlg tool;
        tool.m_strDescription = L"echo";
        tool.m_strCommand = route == Route::BatchPane ? batch.c_str() : tooltest::ArgEchoPath().c_str();
        tool.m_strArguments = arguments;
        if (route == Route::UsersShell)
        {
            // As cmd.exe's help says to write it: the whole command in quotes of its own.
            tool.m_strCommand = SystemProgram(L"cmd.exe").c_str();
            tool.m_strArguments = (L"/s /c \"\"" + tooltest::ArgEchoPath() + L"\" " + arguments + L"\"").c_str();
        }
        tool.m_strInitialFolder = folder.c_str();
        tool.m_bSaveFile = FALSE;
        tool.m_bUseOutputWindow = route == Route::Pane || route == Route::BatchPane || route == Route::UsersShell;
        tool.m_bCloseWindowOnExit = route == Route::Direct;
        tool.m_bOneInstanceOnly = TRUE; // its process is kept: the test waits for it
        tool.m_nOutputPane = 1;
        return tool;
    }

    // Runs the tool and waits for its program's report; false when none came.
    bool RunAndRead(CToolDlg& tool, SEcho& echo)
    {
        ::DeleteFileW(echoFile.c_str());
        if (!tool.Run())
            return false;
        const bool read = PumpUntil([&] { return tooltest::ReadEcho(echoFile, echo); }, 20000);
        // The pausing console waits for a key that never comes.
        if (HANDLE process = g_mapToolProcesses.Lookup(tool.m_nTool))
        {
            if (::WaitForSingleObject(process, 500) == WAIT_TIMEOUT)
                ::TerminateProcess(process, 0);
            ::WaitForSingleObject(process, qvtest::Patient(5000));
        }
        PumpUntil([&] { return !panes[0].IsProcessRunning() && !panes[1].IsProcessRunning(); }, 10000);

        g_mapToolProcesses.RemoveAll();
        return read;
    }

    // Something a value smuggled in ran: the marker file, or the folder "md" made.
    bool InjectedCommandRan() const
    {
        bool ran = false;
        for (const wchar_t* name : {L"\\marker", L"\\INJECTED"})
        {
            const std::wstring path = folder + name;
            ran = ran || ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
            ::RemoveDirectoryW(path.c_str());
            ::DeleteFileW(path.c_str());
        }
        return ran;
    }

    CAnsweringHost host;
    CPaneHost paneHost;
    CWnd parent;
    COutputView panes[2];
    std::wstring folder;
    std::wstring echoFile;
    std::wstring batch;
};

struct SHostileCase
{
    const wchar_t* what;
    const wchar_t* document;  // the active document's path
    const wchar_t* selection; // the selected text
    const wchar_t* project;   // the project's name
    const wchar_t* arguments;
    std::vector<std::wstring> expected; // the arguments after the program
    const wchar_t* refusedOnShell;      // the variable a cmd.exe route refuses, else nullptr
    const wchar_t* refusedOnBatch;
};

// Whatever the user writes around a variable, its value reaches the program as exactly the
// text it holds, inside the argument the user meant.
const SHostileCase kHostile[] = {
    {L"blank", L"C:\\qv dir\\a b.txt", L"", L"", L"\"%FILEPATH%\" %FILEPATH%",
     {L"C:\\qv dir\\a b.txt", L"C:\\qv dir\\a b.txt"}, nullptr, nullptr},
    {L"commands in a name", L"C:\\qv dir\\x & md INJECTED & y^z.txt", L"", L"", L"%FILEPATH% \"%FILENAME%\"",
     {L"C:\\qv dir\\x & md INJECTED & y^z.txt", L"x & md INJECTED & y^z"}, nullptr, nullptr},
    {L"percent", L"C:\\qv dir\\100%PATH%.txt", L"", L"", L"%FILEPATH% \"%FILENAME%\" %FILENAME%x",
     {L"C:\\qv dir\\100%PATH%.txt", L"100%PATH%", L"100%PATH%x"}, nullptr, L"FILEPATH"},
    {L"brackets and bangs", L"C:\\qv dir\\(1)!x!.txt", L"", L"", L"%FILEPATH% \"%FILENAME%\"",
     {L"C:\\qv dir\\(1)!x!.txt", L"(1)!x!"}, nullptr, nullptr},
    {L"separators", L"C:\\qv dir\\a,b;c=d.txt", L"", L"", L"%FILENAME%.%FILEEXT%", {L"a,b;c=d.txt"}, nullptr, nullptr},
    {L"unicode", L"C:\\qv dir\\\u00fcn\u00ef \u2603 \u03a9.txt", L"", L"", L"%FILENAME%", {L"\u00fcn\u00ef \u2603 \u03a9"},
     nullptr, nullptr},
    {L"escaped quotes in the user's quotes", L"C:\\f.txt", L"x & echo pwned > marker & y", L"",
     L"-m \"say \\\"%SELTEXT%\\\"\"", {L"-m", L"say \"x & echo pwned > marker & y\""}, nullptr, nullptr},
    {L"a path in escaped quotes in the user's quotes", L"C:\\docs\\a&md INJECTED&.txt", L"", L"",
     L"\"\\\"%FILEPATH%\\\"\"", {L"\"C:\\docs\\a&md INJECTED&.txt\""}, nullptr, nullptr},
    {L"a path in escaped quotes", L"C:\\a(1).txt", L"", L"", L"\\\"%FILEPATH%\\\"", {L"\"C:\\a(1).txt\""}, nullptr,
     nullptr},
    {L"a value's quote after the user's backslash", L"C:\\f.txt", L"\"x", L"", L"\\%SELTEXT% y z",
     {L"\\\"x", L"y", L"z"}, nullptr, nullptr},
    {L"a value's backslash before the user's escaped quote", L"C:\\f.txt", L"C:\\", L"", L"--x=%SELTEXT%\\\" next",
     {L"--x=C:\\\"", L"next"}, nullptr, nullptr},
    {L"a value's percent before the user's quote", L"C:\\f.txt", L",%", L"", L"%SELTEXT%\" \\", {L",% \\"}, nullptr,
     L"SELTEXT"},
    {L"percents in quotes", L"C:\\f.txt", L"50% %PATH% %%", L"", L"\"%SELTEXT%\"", {L"50% %PATH% %%"}, nullptr,
     L"SELTEXT"},
    {L"quoted command", L"C:\\f.txt", L"\" & echo pwned > marker & \"", L"", L"\"%SELTEXT%\"",
     {L"\" & echo pwned > marker & \""}, nullptr, nullptr},
    {L"unquoted command", L"C:\\f.txt", L"\" & echo pwned > marker & \"", L"", L"%SELTEXT%",
     {L"\" & echo pwned > marker & \""}, nullptr, nullptr},
    {L"trailing backslash", L"C:\\f.txt", L"C:\\dir\\", L"", L"\"%SELTEXT%\" next %SELTEXT%",
     {L"C:\\dir\\", L"next", L"C:\\dir\\"}, nullptr, nullptr},
    {L"line break", L"C:\\f.txt", L"one\r\ntwo", L"", L"\"%SELTEXT%\"", {L"one\r\ntwo"}, L"SELTEXT", L"SELTEXT"},
    {L"project quotes", L"C:\\f.txt", L"", L"My \"Best\" Project", L"\"%PROJECT_NAME%\" %PROJECT_NAME%",
     {L"My \"Best\" Project", L"My \"Best\" Project"}, nullptr, nullptr},
    {L"users own redirection", L"C:\\f.txt", L"", L"", L"%FILEEXT% > out.txt", {L"txt"}, nullptr, nullptr},
};
} // namespace

TEST_F(ToolRunTest, HostileValuesReachTheProgramAsPlainTextOnEveryRoute)
{
    for (Route route : {Route::Direct, Route::Pane, Route::BatchPane, Route::Pause, Route::UsersShell})
    {
        for (const SHostileCase& c : kHostile)
        {
            SCOPED_TRACE(testing::Message() << CStringA(RouteName(route)).GetString() << ": "
                                            << CStringA(c.what).GetString());
            host.hasDocument = TRUE;
            host.documentPath = c.document;
            host.hasView = TRUE;
            host.selectedText = c.selection;
            host.hasProject = *c.project != 0;
            host.project.name = c.project;
            host.messages.clear();
            CToolDlg tool = MakeTool(route, c.arguments);
            // A program in a pane starts as directly as one outside it.
            const bool shell = route == Route::BatchPane || route == Route::Pause || route == Route::UsersShell;
            const wchar_t* refused = !shell ? nullptr : route == Route::BatchPane ? c.refusedOnBatch : c.refusedOnShell;
            SEcho echo;
            const bool ran = RunAndRead(tool, echo);
            EXPECT_FALSE(InjectedCommandRan());
            // The user's own "> out.txt" still redirects on the cmd.exe routes; the program
            // itself takes it as arguments.
            const bool redirected = ::GetFileAttributesW((folder + L"\\out.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
            ::DeleteFileW((folder + L"\\out.txt").c_str());
            if (refused)
            {
                EXPECT_FALSE(ran);
                ASSERT_EQ(host.messages.size(), 1u);
                EXPECT_NE(host.messages[0].Find(CString(L"%") + refused + L"%"), -1) << CStringA(host.messages[0]).GetString();
                continue;
            }
            ASSERT_TRUE(ran);
            EXPECT_TRUE(host.messages.empty());
            ASSERT_FALSE(echo.args.empty());
            std::vector<std::wstring> expected = c.expected;
            if (!shell && wcsstr(c.arguments, L"> out.txt"))
                expected.insert(expected.end(), {L">", L"out.txt"});
            EXPECT_EQ(std::vector<std::wstring>(echo.args.begin() + 1, echo.args.end()), expected)
                << CStringA(echo.commandLine.c_str()).GetString();
            EXPECT_EQ(redirected, shell && wcsstr(c.arguments, L"> out.txt") != nullptr);
        }
    }
}

TEST_F(ToolRunTest, OneInstanceKeepsItsProcessAndAFailedStartIsShown)
{
    CToolDlg tool = MakeTool(Route::Direct, L"x");
    tool.m_nTool = 3;
    SEcho echo;
    ::DeleteFileW(echoFile.c_str());
    ASSERT_TRUE(tool.Run());
    ASSERT_NE(g_mapToolProcesses.Lookup(3), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return tooltest::ReadEcho(echoFile, echo); }));
    EXPECT_TRUE(PumpUntil([&] { return !g_mapToolProcesses.IsRunning(3); }));

    // A tool that keeps nothing lets the kept process go when it runs.
    tool.m_bOneInstanceOnly = FALSE;
    ASSERT_TRUE(tool.Run());
    EXPECT_EQ(g_mapToolProcesses.Lookup(3), nullptr);

    CToolDlg missing = MakeTool(Route::Direct, L"");
    missing.m_strCommand = (folder + L"\\no such program.exe").c_str();
    EXPECT_FALSE(missing.Run());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_FALSE(host.messages[0].IsEmpty());
}

TEST_F(ToolRunTest, FailedSaveAndCancelledPromptRunNothing)
{
    const std::set<DWORD> running = qvtest::RunningChildPrograms();
    CToolDlg tool = MakeTool(Route::Direct, L"x");
    tool.m_bSaveFile = TRUE;
    host.saveSucceeds = FALSE;
    ::DeleteFileW(echoFile.c_str());
    EXPECT_FALSE(tool.Run());
    EXPECT_EQ(host.saves, 1);

    host.saveSucceeds = TRUE;
    tool.m_bPromptArguments = TRUE;
    host.promptAccepts = FALSE;
    EXPECT_FALSE(tool.Run());
    EXPECT_EQ(host.prompts, 1);
    // A tool that started runs still or wrote its echo before it ended.
    EXPECT_EQ(running, qvtest::RunningChildPrograms());
    EXPECT_EQ(::GetFileAttributesW(echoFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

namespace
{
// A console tool running the test child with the arguments in an input/output pane.
CToolDlg ChildTool(const wchar_t* arguments, int outputPane)
{
    const std::wstring command = consoletest::ChildCommand(L"");
    CToolDlg tool;
    tool.m_strDescription = L"child";
    tool.m_strCommand = command.substr(1, command.find(L'"', 1) - 1).c_str();
    tool.m_strArguments = arguments;
    tool.m_bSaveFile = FALSE;
    tool.m_bUseOutputWindow = TRUE;
    tool.m_nOutputPane = outputPane;
    return tool;
}

std::wstring PaneText(COutputView& pane)
{
    pane.FlushOutput();
    return pane.GetPaneText();
}
} // namespace

// "Active pane" is the first input/output pane that shows, the first when none does (which
// then shows); pane 2 is asked for by number.
TEST_F(ToolRunTest, ActivePaneIsTheFirstShowingElseTheFirstWhichShows)
{
    CToolDlg tool = ChildTool(L"both", 0);
    ASSERT_TRUE(tool.Run());
    EXPECT_EQ(std::vector<int>{0}, host.shownPanes);
    EXPECT_TRUE(PumpUntil([&] { return PaneText(panes[0]).find(L"out\n") != std::wstring::npos; }));

    panes[0].ShowWindow(SW_HIDE);
    panes[1].ShowWindow(SW_SHOW);
    host.shownPanes.clear();
    ASSERT_TRUE(tool.Run());
    EXPECT_EQ(std::vector<int>{1}, host.shownPanes);

    CToolDlg second = ChildTool(L"both", 2);
    panes[1].ShowWindow(SW_HIDE);
    host.shownPanes.clear();
    ASSERT_TRUE(second.Run());
    EXPECT_EQ(std::vector<int>{1}, host.shownPanes);
    EXPECT_TRUE(PumpUntil([&] { return !panes[0].IsProcessRunning() && !panes[1].IsProcessRunning(); }));
}

// A pane whose child still runs asks first: No leaves that child running, Yes stops it
// and runs the tool there.
TEST_F(ToolRunTest, ABusyPaneAsksBeforeItsChildIsStopped)
{
    CToolDlg waiting = ChildTool(L"ignore", 1);
    ASSERT_TRUE(waiting.Run());
    ASSERT_TRUE(PumpUntil([&] { return PaneText(panes[0]).find(L"ready") != std::wstring::npos; }));

    CToolDlg tool = ChildTool(L"both", 1);
    host.yesNoAnswer = IDNO;
    EXPECT_FALSE(tool.Run());
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_NE(-1, host.messages[0].Find(L"Input/Output View 1"));
    EXPECT_TRUE(panes[0].IsProcessRunning());

    host.yesNoAnswer = IDYES;
    ASSERT_TRUE(tool.Run());
    EXPECT_EQ(2u, host.messages.size());
    EXPECT_TRUE(PumpUntil([&] { return PaneText(panes[0]).find(L"out\n") != std::wstring::npos; }));
    EXPECT_EQ(std::wstring::npos, PaneText(panes[0]).find(L"ready"));
    EXPECT_TRUE(PumpUntil([&] { return !panes[0].IsProcessRunning(); }));
}

// At the end: the end line when asked, the pane closed when asked, the output as a new
// document when asked.
TEST_F(ToolRunTest, AtItsEndTheToolsPaneDoesWhatTheToolAsks)
{
    CToolDlg tool = ChildTool(L"both", 1);
    tool.m_bWarningOnTerminate = TRUE;
    ASSERT_TRUE(tool.Run());
    EXPECT_TRUE(PumpUntil([&] { return PaneText(panes[0]).find(L"<Terminated program>") != std::wstring::npos; }));
    EXPECT_TRUE(paneHost.closed.empty());

    tool.m_bWarningOnTerminate = FALSE;
    tool.m_bCloseWindowOnExit = TRUE;
    ASSERT_TRUE(tool.Run());
    EXPECT_TRUE(PumpUntil([&] { return !paneHost.closed.empty(); }));
    EXPECT_EQ(std::wstring::npos, PaneText(panes[0]).find(L"<Terminated program>"));

    tool.m_bCloseWindowOnExit = FALSE;
    tool.m_bOutputToNewDocument = TRUE;
    ASSERT_TRUE(tool.Run());
    ASSERT_TRUE(PumpUntil([&] { return !paneHost.documents.empty(); }));
    EXPECT_NE(std::string::npos, paneHost.documents[0].find("out"));
}

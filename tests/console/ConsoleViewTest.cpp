// The console pane on Wine's cmd.exe: prompt, commands, exit and cls handled in the pane,
// Terminate Process restarting the shell, and a shell that will not stay up.
#include "ConsoleTestSupport.h"

#include "console/ConsoleHost.h"
#include "console/ConsoleView.h"
#include "res/resource.h"

#include <gtest/gtest.h>

using consoletest::ChildCommand;
using consoletest::PumpUntil;

namespace
{
class ConsoleViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"console host", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr));
    }
    void Create()
    {
        ASSERT_TRUE(console.Create(&parent, 1, WS_CHILD | WS_VISIBLE));
        console.MoveWindow(0, 0, 600, 400);
    }
    void TearDown() override
    {
        if (console.m_hWnd)
            console.DestroyWindow();
        parent.DestroyWindow();
    }
    void Type(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p)
            console.SendMessage(WM_CHAR, *p == L'\n' ? L'\r' : *p, 1);
    }
    std::wstring Text()
    {
        console.FlushOutput();
        return console.GetPaneText();
    }
    size_t Prompts()
    {
        std::wstring text = Text();
        size_t count = 0;
        for (size_t at = text.find(L">"); at != std::wstring::npos; at = text.find(L">", at + 1))
            ++count;
        return count;
    }
    bool WaitForPrompts(size_t count)
    {
        return PumpUntil([&] { return Prompts() >= count && Text().back() == L'>'; });
    }

    CWnd parent;
    CConsoleView console;
};
} // namespace

TEST_F(ConsoleViewTest, TheShellAnswersAndKeepsRunningThroughExitAndCls)
{
    Create();
    ASSERT_TRUE(WaitForPrompts(1)) << CStringA(Text().c_str()).GetString();
    const DWORD pid = console.GetProcessId();
    ASSERT_NE(pid, 0u);

    Type(L"echo hello\n");
    ASSERT_TRUE(PumpUntil([&] { return Text().find(L"\nhello\n") != std::wstring::npos; }))
        << CStringA(Text().c_str()).GetString();
    ASSERT_TRUE(WaitForPrompts(2));

    Type(L"exit\n");
    ASSERT_TRUE(WaitForPrompts(3));
    EXPECT_TRUE(console.IsProcessRunning());
    EXPECT_EQ(console.GetProcessId(), pid);

    Type(L"cls\n");
    ASSERT_TRUE(WaitForPrompts(1));
    EXPECT_EQ(Text().find(L"hello"), std::wstring::npos);
    // exit went as an empty line: only echo hello and cls are kept.
    EXPECT_EQ(console.GetInputLine().GetHistory().size(), 2u);
}

TEST_F(ConsoleViewTest, TerminateProcessStartsTheShellAgain)
{
    Create();
    ASSERT_TRUE(WaitForPrompts(1));
    const DWORD pid = console.GetProcessId();
    console.SendMessage(WM_COMMAND, ID_PROCESS_TERMINATE);
    ASSERT_TRUE(PumpUntil([&] { return console.GetProcessId() != 0 && console.GetProcessId() != pid; }));
    EXPECT_EQ(console.GetStartCount(), 2);
    EXPECT_TRUE(WaitForPrompts(1));
    EXPECT_TRUE(console.IsProcessRunning());
}

TEST_F(ConsoleViewTest, AShellThatEndsAtOnceIsStartedThreeTimesOnly)
{
    console.SetShellCommand(ChildCommand(L"silent").c_str());
    Create();
    ASSERT_TRUE(PumpUntil([&] { return console.HasGivenUp() != FALSE; }));
    EXPECT_EQ(console.GetStartCount(), CConsoleView::kMaxQuickEnds);
    EXPECT_NE(Text().find(L"not started again"), std::wstring::npos);
    EXPECT_FALSE(console.IsProcessRunning());
}

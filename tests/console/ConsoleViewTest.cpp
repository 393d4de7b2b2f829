// The console pane on Wine's cmd.exe: prompt, commands, exit and cls handled in the pane,
// Terminate Process restarting the shell, a shell that will not stay up, Change Current
// Folder, name completion and the history list.
#include "ConsoleTestSupport.h"
#include "TestSupport.h"

#include "console/ConsoleHost.h"
#include "console/ConsoleView.h"
#include "kit/FocusOwner.h"
#include "res/resource.h"

#include <algorithm>
#include <cwctype>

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

TEST_F(ConsoleViewTest, TerminateDuringAFloodEmptiesThePaneAndKeepsTheTypedLine)
{
    // The pane empties over several turns before the new shell starts: nothing of the
    // stopped listing stays or comes later, and a half-typed line stays last.
    parent.ShowWindow(SW_SHOWNOACTIVATE);
    Create();
    ASSERT_TRUE(WaitForPrompts(1));
    const DWORD pid = console.GetProcessId();
    Type(L"dir /s C:\\windows\n");
    ASSERT_TRUE(PumpUntil([&] { return console.GetPaneText().size() > 20000; }, 30000));
    Type(L"abc");
    console.SendMessage(WM_COMMAND, ID_PROCESS_TERMINATE);
    EXPECT_NE(console.GetProcessId(), pid);
    ASSERT_TRUE(PumpUntil([&] {
        const std::wstring text = Text();
        return console.GetProcessId() != 0 && text.size() > 4 && text.substr(text.size() - 4) == L">abc";
    })) << CStringA(Text().c_str()).GetString();
    consoletest::PumpFor(500);
    const std::wstring text = Text();
    EXPECT_EQ(text.find(L"Directory of"), std::wstring::npos) << CStringA(text.c_str()).GetString();
    EXPECT_EQ(std::count(text.begin(), text.end(), L'>'), 1) << CStringA(text.c_str()).GetString();
    EXPECT_EQ(text.substr(text.size() - 4), L">abc");
    EXPECT_EQ(console.GetInputLine().GetLine(), L"abc");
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

TEST_F(ConsoleViewTest, ChangeFolderCompletionAndTheHistoryList)
{
    qvtest::ScratchDir dir;
    ::CreateDirectoryW(dir / L"src", nullptr);
    Create();
    ASSERT_TRUE(WaitForPrompts(1));

    // No lines yet: the list stays closed.
    console.SendMessage(CConsoleView::WM_CONSOLE_HISTORY);
    EXPECT_FALSE(console.GetPopupList().IsPopupVisible());

    // The shell starts in the test's folder on another drive than the scratch folder: the
    // drive and the folder change as two lines.
    wchar_t current[MAX_PATH] = L"";
    ::GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_NE(towupper(current[0]), towupper(dir.Path()[0]));
    console.ChangeCurrentFolder(dir.Path());
    const CString prompt = dir.Path() + L">";
    ASSERT_TRUE(PumpUntil([&] {
        const std::wstring text = Text();
        return text.size() >= static_cast<size_t>(prompt.GetLength()) &&
               _wcsicmp(text.substr(text.size() - prompt.GetLength()).c_str(), prompt) == 0;
    })) << CStringA(Text().c_str()).GetString();
    const auto& history = console.GetInputLine().GetHistory();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0], std::wstring(dir.Path().Left(2)));

    // One match completes in place.
    Type(L"cd sr");
    console.SendMessage(WM_COMMAND, ID_CONSOLE_COMPLETE_PATH);
    ASSERT_TRUE(PumpUntil([&] { return console.GetInputLine().GetLine() == L"cd src"; }));
    EXPECT_EQ(Text().substr(Text().size() - 6), L"cd src");

    // Two open the list; the chosen one takes the typed part's place.
    console.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"srx.txt", "x"));
    Type(L"dir sr");
    console.SendMessage(WM_COMMAND, ID_CONSOLE_COMPLETE_PATH);
    ASSERT_TRUE(PumpUntil([&] { return console.GetPopupList().IsPopupVisible() != FALSE; }));
    EXPECT_EQ(console.GetPopupList().GetItemCount(), 2);
    const CString chosen = console.GetPopupList().GetSelectedText();
    EXPECT_TRUE(chosen == L"src" || chosen == L"srx.txt") << CStringA(chosen).GetString();
    console.GetPopupList().HidePopup();
    console.SendMessage(WM_POPUPLIST_SELECTED);
    EXPECT_EQ(console.GetInputLine().GetLine(), L"dir " + std::wstring(chosen.GetString()));

    // F7 lists the sent lines, the oldest first (the drive before the cd, which a sorted
    // list would put first); the chosen one becomes the input line.
    console.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    console.SendMessage(CConsoleView::WM_CONSOLE_HISTORY);
    ASSERT_TRUE(console.GetPopupList().IsPopupVisible());
    ASSERT_EQ(console.GetPopupList().GetItemCount(), 2);
    EXPECT_EQ(std::wstring(console.GetPopupList().GetItemText(0, 0).GetString()), history[0]);
    EXPECT_EQ(std::wstring(console.GetPopupList().GetItemText(1, 0).GetString()), history[1]);
    // The list holds the focus for the pane, so a slid-out pane holding the console stays out.
    EXPECT_EQ(::GetFocus(), console.GetPopupList().m_hWnd);
    EXPECT_EQ(XTPGetFocusOwner(), console.m_hWnd);
    console.GetPopupList().HidePopup();
    console.SendMessage(WM_POPUPLIST_SELECTED);
    EXPECT_EQ(console.GetInputLine().GetLine(), std::wstring(console.GetPopupList().GetSelectedText().GetString()));
}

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

TEST_F(ConsoleViewTest, TerminateKeepsTheTextAndWhatIsTypedAndTheNextShellGoesOnInItsFolder)
{
    // Terminate Process while a command runs: the command and its output stay, a prompt of
    // the same folder follows them, and what is typed before and while the shell starts
    // again stays the input line. A line sent meanwhile runs in the new shell.
    qvtest::ScratchDir dir;
    Create();
    ASSERT_TRUE(WaitForPrompts(1));
    console.ChangeCurrentFolder(dir.Path());
    const std::wstring prompt = std::wstring(dir.Path().GetString()) + L">";
    auto endsWith = [&](const std::wstring& end) {
        const std::wstring text = Text();
        return text.size() >= end.size() && _wcsicmp(text.substr(text.size() - end.size()).c_str(), end.c_str()) == 0;
    };
    ASSERT_TRUE(PumpUntil([&] { return endsWith(prompt); })) << CStringA(Text().c_str()).GetString();
    const DWORD pid = console.GetProcessId();
    const std::wstring command = ChildCommand(L"ignore");
    Type((command + L"\n").c_str());
    ASSERT_TRUE(PumpUntil([&] { return Text().find(L"ready ") != std::wstring::npos; }));
    const std::wstring ran = Text();
    Type(L"abc");
    console.SendMessage(WM_COMMAND, ID_PROCESS_TERMINATE);
    Type(L"d");
    ASSERT_TRUE(PumpUntil([&] { return console.IsProcessRunning() && console.GetProcessId() != pid && endsWith(prompt + L"abcd"); }))
        << CStringA(Text().c_str()).GetString();
    EXPECT_EQ(Text().substr(0, ran.size()), ran) << CStringA(Text().c_str()).GetString();
    EXPECT_NE(ran.find(L">" + command + L"\n"), std::wstring::npos) << CStringA(ran.c_str()).GetString();
    EXPECT_EQ(console.GetInputLine().GetLine(), L"abcd");

    console.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    const DWORD second = console.GetProcessId();
    console.SendMessage(WM_COMMAND, ID_PROCESS_TERMINATE);
    Type(L"echo sent ahead\n");
    ASSERT_TRUE(PumpUntil([&] {
        const std::wstring text = Text();
        const size_t sent = text.rfind(L"echo sent ahead\n");
        return console.GetProcessId() != second && sent != std::wstring::npos &&
               text.find(L"sent ahead\n", sent + 5) != std::wstring::npos && endsWith(prompt);
    })) << CStringA(Text().c_str()).GetString();
    EXPECT_TRUE(console.GetTypedAhead().empty());
    EXPECT_EQ(Text().substr(0, ran.size()), ran);
    EXPECT_EQ(console.GetStartCount(), 3);
}

TEST_F(ConsoleViewTest, CtrlCWithNothingSelectedAndCtrlBreakInterruptTheCommand)
{
    // The command a console runs gets the keys a console window gives: it ends, and a prompt
    // comes back after its output, which stays. Ctrl+C over a selection copies it instead.
    Create();
    ASSERT_TRUE(WaitForPrompts(1));
    auto childPid = [&]() -> DWORD {
        const std::wstring text = Text();
        const size_t at = text.rfind(L"ready ");
        return at == std::wstring::npos ? 0 : std::wcstoul(text.c_str() + at + 6, nullptr, 10);
    };
    DWORD lastChild = 0;
    auto runChild = [&]() -> HANDLE {
        // A shell that was ending as the line went in (it ended with the interrupted command)
        // never runs it: the line is typed again at the prompt of the one started in its place.
        bool bStarted = false;
        for (int attempt = 0; attempt < 2 && !bStarted; ++attempt)
        {
            const int starts = console.GetStartCount();
            Type((ChildCommand(L"ignore") + L"\n").c_str());
            if (!PumpUntil([&] {
                    return (childPid() != 0 && childPid() != lastChild) ||
                           (console.GetStartCount() > starts && console.IsProcessRunning() && Text().back() == L'>');
                }))
                break;
            bStarted = childPid() != 0 && childPid() != lastChild;
        }
        EXPECT_TRUE(bStarted) << CStringA(Text().c_str()).GetString();
        lastChild = childPid();
        return ::OpenProcess(SYNCHRONIZE, FALSE, lastChild);
    };

    HANDLE child = runChild();
    ASSERT_NE(nullptr, child);
    console.SetSel(0, 5);
    console.SendMessage(WM_COMMAND, ID_OUTPUT_COPY_OR_INTERRUPT);
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(child, 500)) << "a selection is copied";
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    const std::wstring copied = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : L"";
    if (data)
        ::GlobalUnlock(data);
    ::CloseClipboard();
    EXPECT_EQ(copied, Text().substr(0, 5));

    for (UINT command : {ID_OUTPUT_COPY_OR_INTERRUPT, ID_PROCESS_INTERRUPT})
    {
        if (!child)
            child = runChild();
        ASSERT_NE(nullptr, child);
        const std::wstring ready = L"ready " + std::to_wstring(lastChild);
        console.SendMessage(WM_KEYDOWN, VK_END, 1); // nothing selected
        const int starts = console.GetStartCount();
        console.SendMessage(WM_COMMAND, command);
        EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(child, 10000)) << command;
        ::CloseHandle(child);
        child = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            const std::wstring text = Text();
            const size_t at = text.find(ready);
            return console.IsProcessRunning() && at != std::wstring::npos && text.find(L'>', at) != std::wstring::npos &&
                   text.back() == L'>';
        })) << CStringA(Text().c_str()).GetString();
        // A shell that does not handle the signal itself ends with its command; the next
        // line goes to the one started in its place (which a console window would not have).
        PumpUntil([&] { return console.GetStartCount() > starts && console.IsProcessRunning(); }, 3000);
    }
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

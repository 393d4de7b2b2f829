// The real program under Wine with Console 1: the shell's prompt shows, a typed command's
// output follows, exit keeps the shell and Terminate Process starts a new one; after the
// program closed, no shell it started is left.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;
using qvtest::WaitForMatchingReport;

const wchar_t* kConsole1 = L"33076";

bool ConsoleHas(const ProbeReport& report, const wchar_t* text, const wchar_t* running = L"1")
{
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    return console && console->Get(L"running") == running && console->Get(L"text").Find(text) >= 0;
}

// The command's echo of "hello" after the typed line, and a fresh prompt after it.
bool AnsweredHello(const ProbeReport& report)
{
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    if (!console)
        return false;
    const CString text = console->Get(L"text").TrimRight();
    const int typed = text.Find(L"echo hello");
    return typed >= 0 && text.Find(L"hello", typed + 5) > typed && text.Right(1) == L">";
}

bool ProcessExists(DWORD pid)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof(entry)};
    bool found = false;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found; more = ::Process32NextW(snapshot, &entry))
        found = entry.th32ProcessID == pid;
    ::CloseHandle(snapshot);
    return found;
}

class ConsoleEndToEndTest : public testing::Test
{
protected:
    ConsoleEndToEndTest() { qvtest::ClearProgramState(); }
    ~ConsoleEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }
};

TEST_F(ConsoleEndToEndTest, TheShellAnswersSurvivesExitRestartsOnTerminateAndEndsWithTheProgram)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    ::SendMessageW(window, WM_COMMAND, ID_PANE_CONSOLE_1, 0);
    ProbeReport report = WaitForMatchingReport(program, [](const ProbeReport& r) { return ConsoleHas(r, L">"); });
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    ASSERT_TRUE(console && ConsoleHas(report, L">"));
    HWND pane = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(console->Get(L"window"), nullptr, 10)));
    const CString pid = console->Get(L"pid");
    ASSERT_TRUE(::IsWindow(pane));

    for (const wchar_t* p = L"echo hello\r"; *p; ++p)
        ::PostMessageW(pane, WM_CHAR, *p, 1);
    report = WaitForMatchingReport(program, AnsweredHello);
    ASSERT_TRUE(AnsweredHello(report)) << CStringA(report.Find(L"console", L"id", kConsole1)->Get(L"text")).GetString();

    for (const wchar_t* p = L"exit\r"; *p; ++p)
        ::PostMessageW(pane, WM_CHAR, *p, 1);
    // exit reaches the shell as an empty line: a third prompt, the same shell.
    report = WaitForMatchingReport(program, [](const ProbeReport& r) {
        const ProbeRecord* c = r.Find(L"console", L"id", kConsole1);
        if (!c)
            return false;
        const CString text = c->Get(L"text").TrimRight();
        int prompts = 0;
        for (int at = text.Find(L'>'); at >= 0; at = text.Find(L'>', at + 1))
            ++prompts;
        return prompts >= 3 && text.Right(1) == L">";
    });
    EXPECT_EQ(report.Find(L"console", L"id", kConsole1)->Get(L"pid"), pid);
    EXPECT_EQ(report.Find(L"console", L"id", kConsole1)->Get(L"running"), L"1");

    ::PostMessageW(pane, WM_COMMAND, ID_PROCESS_TERMINATE, 0);
    report = WaitForMatchingReport(program, [&](const ProbeReport& r) {
        const ProbeRecord* c = r.Find(L"console", L"id", kConsole1);
        return c && c->Get(L"running") == L"1" && c->Get(L"pid") != pid && c->Get(L"pid") != L"0";
    });
    const ProbeRecord* restarted = report.Find(L"console", L"id", kConsole1);
    ASSERT_NE(restarted, nullptr);
    ASSERT_NE(restarted->Get(L"pid"), pid);
    const DWORD shell = std::wcstoul(restarted->Get(L"pid"), nullptr, 10);
    ASSERT_NE(shell, 0u);

    program.Close();
    ASSERT_EQ(program.WaitForExit(), 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return !ProcessExists(shell); }, 10000));
}
} // namespace

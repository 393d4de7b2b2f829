// The real program under Wine with Console 1: the shell's prompt shows, a typed command's
// output follows, exit keeps the shell and Terminate Process starts a new one; after the
// program closed, no shell it started is left. A command whose output passes the pane's
// limit leaves the window on its newest lines, or on the lines the user scrolled to, and
// the dropped beginning is marked in the pane and in New Document With This Content.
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
const wchar_t kDroppedMark[] = L"[... earlier output dropped ...]";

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

// The test console program beside this one, quoted, with its arguments.
CString ConsoleChild(const wchar_t* args)
{
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    CString path = self;
    return L"\"" + path.Left(path.ReverseFind(L'\\') + 1) + L"qv_console_child.exe\" " + args;
}

void TypeInto(HWND pane, const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        ::PostMessageW(pane, WM_CHAR, text[i], 1);
}

// The command's last line is shown and the shell's prompt after it.
bool Finished(const ProbeReport& report, const wchar_t* lastLine)
{
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    if (!console)
        return false;
    const CString text = console->Get(L"text").TrimRight();
    return text.Find(lastLine) >= 0 && text.Right(1) == L">";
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

TEST_F(ConsoleEndToEndTest, OutputPastTheLimitKeepsTheWindowInPlaceAndMarksTheDroppedBeginning)
{
    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ::SendMessageW(window, WM_COMMAND, ID_PANE_CONSOLE_1, 0);
    ProbeReport report = WaitForMatchingReport(program, [](const ProbeReport& r) { return ConsoleHas(r, L">"); });
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    ASSERT_TRUE(console && ConsoleHas(report, L">"));
    HWND pane = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(console->Get(L"window"), nullptr, 10)));

    // 20,000 short lines, past what the pane keeps, a line at a time: what is kept is far
    // taller than a scroll position can say.
    TypeInto(pane, ConsoleChild(L"count 1 20000") + L"\r");
    report = WaitForMatchingReport(program, [](const ProbeReport& r) { return Finished(r, L"count 020000 "); }, 120000);
    ASSERT_TRUE(Finished(report, L"count 020000 "));
    console = report.Find(L"console", L"id", kConsole1);
    EXPECT_EQ(console->Get(L"head"), CString(kDroppedMark));
    EXPECT_EQ(console->Get(L"end"), CString(L"1")) << "the window shows the newest lines";

    // New Document With This Content, saved: the mark, then the newest lines.
    ::PostMessageW(pane, WM_COMMAND, ID_OUTPUT_NEW_DOCUMENT, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) {
        const ProbeRecord* active = r.Find(L"document", L"active", L"1");
        return active && active->Get(L"modified") == L"1";
    }));
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SAVE_AS, 0);
    const CString saved = dir / L"output.txt";
    ASSERT_TRUE(qvtest::AnswerFileDialog(program.ProcessId(), L"Save As", saved));
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(saved).find("count 020000") != std::string::npos; }));
    const std::string bytes = qvtest::ReadBytes(saved);
    EXPECT_EQ(bytes.substr(0, wcslen(kDroppedMark) + 2), std::string(CStringA(kDroppedMark).GetString()) + "\r\n");
    EXPECT_EQ(bytes.find("count 000001\r\n"), std::string::npos);

    // The user scrolls up while a second command waits to write: its lines push the oldest
    // out, and the window keeps showing the lines the user scrolled to.
    wchar_t event[64];
    swprintf(event, 64, L"qv-count-go-%lu", ::GetCurrentProcessId());
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, event);
    ASSERT_NE(nullptr, go);
    TypeInto(pane, ConsoleChild((L"count 20001 500 " + std::wstring(event)).c_str()) + L"\r");
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) { return ConsoleHas(r, L"ready "); }, 30000));
    // Sent, not posted: the probe's request is handled before posted messages, and would
    // find the window between the two pages.
    ::SendMessageW(pane, WM_VSCROLL, SB_PAGEUP, 0);
    ::SendMessageW(pane, WM_VSCROLL, SB_PAGEUP, 0);
    report = WaitForMatchingReport(program, [](const ProbeReport& r) {
        const ProbeRecord* c = r.Find(L"console", L"id", kConsole1);
        return c && c->Get(L"end") == L"0" && c->Get(L"top").Left(6) == L"count ";
    });
    console = report.Find(L"console", L"id", kConsole1);
    ASSERT_EQ(console->Get(L"end"), CString(L"0"));
    const CString top = console->Get(L"top");
    ASSERT_EQ(top.Left(6), CString(L"count "));
    ::SetEvent(go);
    report = WaitForMatchingReport(program, [](const ProbeReport& r) { return Finished(r, L"count 020500 "); }, 60000);
    ::CloseHandle(go);
    ASSERT_TRUE(Finished(report, L"count 020500 "));
    console = report.Find(L"console", L"id", kConsole1);
    EXPECT_EQ(console->Get(L"top"), top) << "the lines under the user's eyes moved";
    EXPECT_EQ(console->Get(L"end"), CString(L"0"));
    EXPECT_EQ(console->Get(L"head"), CString(kDroppedMark));

    program.Close();
    EXPECT_EQ(program.WaitForExit(), 0);
}

// The real program under Wine with Console 1: the shell's prompt shows, a typed command's
// output follows, exit keeps the shell and Terminate Process starts a new one; after the
// program closed, no shell it started is left. The keys of a console: Ctrl+C stops the
// command, Ctrl+F4 (Terminate Process) brings a prompt back with the pane's text and the
// typed line kept, F7 lists the sent lines and Up and Down move from the highlighted one. A
// command whose output passes the pane's limit leaves the window on its newest lines, or on
// the lines the user scrolled to, and the dropped beginning is marked in the pane and in New
// Document With This Content.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>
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

namespace
{
// Console 1 open with its first prompt and the keyboard focus, as after a click into it.
HWND OpenConsoleWithFocus(qvtest::QuilvernProcess& program, HWND window)
{
    ::SendMessageW(window, WM_COMMAND, ID_PANE_CONSOLE_1, 0);
    const ProbeReport report = WaitForMatchingReport(program, [](const ProbeReport& r) { return ConsoleHas(r, L">"); });
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    if (!console || !ConsoleHas(report, L">"))
        return nullptr;
    HWND pane = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(console->Get(L"window"), nullptr, 10)));
    qvtest::WaitFor([&] {
        if (qvtest::FocusOf(window) == pane)
            return true;
        qvtest::ClickAt(pane, qvtest::ClientCentre(pane));
        return false;
    });
    return qvtest::FocusOf(window) == pane ? pane : nullptr;
}

// The console's text: its end, and its first line (what the pane held from the start). The
// probe shows line breaks as blanks.
CString ConsoleText(const ProbeReport& report, const wchar_t* field = L"text")
{
    const ProbeRecord* console = report.Find(L"console", L"id", kConsole1);
    return console ? console->Get(field) : CString();
}

// The last "ready <pid>" line the test child wrote in the console, empty when none.
CString LastReady(const ProbeReport& report)
{
    const CString text = ConsoleText(report);
    int last = -1;
    for (int at = text.Find(L"ready "); at >= 0; at = text.Find(L"ready ", at + 1))
        last = at;
    const int end = last < 0 ? -1 : text.Find(L' ', last + 6); // the line break after the number
    return end > last + 6 ? text.Mid(last, end - last) : CString();
}
} // namespace

TEST_F(ConsoleEndToEndTest, CtrlCStopsTheCommandAndTerminateBringsAPromptBackKeepingTheTextAndTheTypedLine)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND pane = OpenConsoleWithFocus(program, window);
    ASSERT_NE(nullptr, pane);
    const CString head = ConsoleText(program.Probe(), L"head");

    // Ctrl+C with nothing selected: the command ends and the shell's prompt follows it.
    qvtest::Type(window, ConsoleChild(L"ignore") + L"\r");
    ProbeReport report = WaitForMatchingReport(program, [](const ProbeReport& r) { return !LastReady(r).IsEmpty(); }, 30000);
    const CString firstReady = LastReady(report);
    ASSERT_FALSE(firstReady.IsEmpty());
    const CString shellBefore = report.Find(L"console", L"id", kConsole1)->Get(L"pid");
    qvtest::PressKeys(window, {VK_CONTROL, 'C'});
    auto promptAfter = [](const ProbeReport& r, const CString& ready) {
        const CString text = ConsoleText(r).TrimRight();
        const int at = text.Find(ready);
        return at >= 0 && text.Find(L'>', at) > at && text.Right(1) == L">";
    };
    report = WaitForMatchingReport(program, [&](const ProbeReport& r) { return promptAfter(r, firstReady); }, 30000);
    ASSERT_TRUE(promptAfter(report, firstReady)) << CStringA(ConsoleText(report)).GetString();
    // A shell that does not handle the signal itself ends with its command, and the pane
    // starts it again: the next line goes to that one.
    report = WaitForMatchingReport(program, [&](const ProbeReport& r) {
        const ProbeRecord* c = r.Find(L"console", L"id", kConsole1);
        return c && c->Get(L"running") == L"1" && c->Get(L"pid") != shellBefore;
    }, 3000);

    // Ctrl+F4 while a command runs, after typing abc, then d while the shell starts again.
    const CString shell = report.Find(L"console", L"id", kConsole1)->Get(L"pid");
    qvtest::Type(window, ConsoleChild(L"ignore") + L"\r");
    report = WaitForMatchingReport(program, [&](const ProbeReport& r) { return LastReady(r) != firstReady && !LastReady(r).IsEmpty(); }, 30000);
    const CString secondReady = LastReady(report);
    ASSERT_NE(secondReady, firstReady);
    qvtest::Type(window, L"abc");
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) { return ConsoleText(r, L"input") == L"abc"; }));
    qvtest::PressKeys(window, {VK_CONTROL, VK_F4});
    qvtest::Type(window, L"d");
    report = WaitForMatchingReport(program, [&](const ProbeReport& r) {
        const ProbeRecord* c = r.Find(L"console", L"id", kConsole1);
        return c && c->Get(L"running") == L"1" && c->Get(L"pid") != shell && c->Get(L"text").Right(5) == L">abcd";
    }, 30000);
    const CString text = ConsoleText(report);
    EXPECT_EQ(text.Right(5), CString(L">abcd")) << CStringA(text).GetString();
    EXPECT_GE(text.Find(secondReady), 0) << "the stopped command's output stays";
    EXPECT_EQ(ConsoleText(report, L"head"), head) << "the pane keeps its beginning";
    EXPECT_EQ(ConsoleText(report, L"input"), CString(L"abcd"));

    program.Close();
    EXPECT_EQ(program.WaitForExit(), 0);
}

TEST_F(ConsoleEndToEndTest, F7ListsTheSentLinesAndUpAndDownMoveFromTheHighlightedOne)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    HWND pane = OpenConsoleWithFocus(program, window);
    ASSERT_NE(nullptr, pane);
    for (const wchar_t* line : {L"echo one", L"echo two", L"echo three"})
    {
        qvtest::Type(window, CString(line) + L"\r");
        ASSERT_TRUE(qvtest::WaitForReport(program, [&](const ProbeReport& r) {
            const CString text = ConsoleText(r).TrimRight();
            return text.Right(1) == L">" && text.Find(CString(line) + L" " + CString(line).Mid(5) + L" ") >= 0;
        })) << CStringA(line).GetString() << "\n" << CStringA(ConsoleText(program.Probe())).GetString();
    }
    // The list holds the lines oldest first; "echo t" picks "echo two".
    qvtest::Type(window, L"echo t");
    qvtest::PressKeys(window, {VK_F7});
    HWND list = nullptr;
    ASSERT_TRUE(qvtest::WaitFor([&] {
        list = qvtest::FocusOf(window);
        return list && list != pane && ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 3;
    }));
    auto selected = [&] { return static_cast<int>(::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)); };
    EXPECT_EQ(1, selected());
    // The list's keys go to the list itself, which has the keyboard.
    auto press = [&](WORD key) {
        ::PostMessageW(list, WM_KEYDOWN, key, 1);
        ::PostMessageW(list, WM_KEYUP, key, 0xC0000001);
    };
    press(VK_UP);
    EXPECT_TRUE(qvtest::WaitFor([&] { return selected() == 0; })) << selected();
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_TRUE(qvtest::WaitFor([&] { return selected() == 2; })) << selected();
    press(VK_RETURN);
    EXPECT_TRUE(qvtest::WaitForReport(program, [](const ProbeReport& r) { return ConsoleText(r, L"input") == L"echo three"; }))
        << CStringA(ConsoleText(program.Probe(), L"input")).GetString();

    program.Close();
    EXPECT_EQ(program.WaitForExit(), 0);
}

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

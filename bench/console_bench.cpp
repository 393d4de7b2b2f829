// Child-process output: 100 MB (or the size given in MB) written by the console tests' child
// program, read through the redirection alone (MB/s) and shown by an input/output pane, hidden
// and then shown on the screen (time to its last line, the longest wait of a message posted
// to the interface meanwhile, and the program's peak memory), beside cat of the same bytes to
// /dev/null and through a pipe (cat f | cat >/dev/null). The longest wait is given with and
// without the start call, which waits for the system to make the process.
//
// Then Terminate Process in a console pane on the screen while Wine's cmd.exe floods it with
// "dir /s C:\": the time the command itself takes (the stop), to the new shell's start and to
// its first prompt, and the interface's longest wait meanwhile. "console_bench terminate"
// runs that part alone.
#include "BenchFigures.h"
#include "BenchUnixTools.h"

#include "console/ConsoleView.h"
#include "console/OutputView.h"
#include "console/Redirect.h"
#include "res/resource.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace
{
std::wstring Folder()
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    return path.erase(path.find_last_of(L"\\/") + 1);
}

std::wstring ChildCommand(unsigned long long bytes)
{
    return L"\"" + Folder() + L"..\\tests\\qv_console_child.exe\" bytes " + std::to_wstring(bytes);
}

class CCountingRedirect : public CRedirect
{
public:
    ~CCountingRedirect() override { StopProcess(); }
    std::atomic<unsigned long long> chars{0};
    std::atomic<bool> ended{false};

protected:
    void OnProcessOutput(const std::wstring& text) override { chars += text.size(); }
    void OnProcessEnded() override { ended = true; }
};

// Compares each character with the child's lines (63 'x' and a line end), untimed: the
// decoded stream must be the bytes the child wrote.
class CCheckingRedirect : public CRedirect
{
public:
    ~CCheckingRedirect() override { StopProcess(); }
    unsigned long long chars = 0; // one reader (standard error stays empty)
    unsigned long long differences = 0;
    std::atomic<bool> ended{false};

protected:
    void OnProcessOutput(const std::wstring& text) override
    {
        for (wchar_t ch : text)
            differences += ch != ((chars++ % 64) == 63 ? L'\n' : L'x');
    }
    void OnProcessEnded() override { ended = true; }
};

// Posts a message to the creating thread every 20 ms, its time in lParam, while it lives:
// how long each waits shows how long the interface keeps messages waiting.
class CTickPoster
{
public:
    CTickPoster()
        : m_message(::RegisterWindowMessageW(L"QuilvernBenchTick")), m_thread(::GetCurrentThreadId()),
          m_poster([this] {
              while (!m_bStop)
              {
                  ::PostThreadMessageW(m_thread, m_message, 0, static_cast<LPARAM>(::GetTickCount64()));
                  ::Sleep(20);
              }
          })
    {
    }
    ~CTickPoster() { Stop(); }
    CTickPoster(const CTickPoster&) = delete;
    CTickPoster& operator=(const CTickPoster&) = delete;
    UINT Message() const { return m_message; }
    void Stop()
    {
        m_bStop = true;
        if (m_poster.joinable())
            m_poster.join();
    }

private:
    const UINT m_message;
    const DWORD m_thread;
    std::atomic<bool> m_bStop{false};
    std::thread m_poster;
};

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The same bytes the child writes, as a file for the peers.
bool WriteSameBytes(const std::wstring& path, unsigned long long bytes)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string line(63, 'x');
    line += '\n';
    std::string block;
    while (block.size() < 64 * 1024)
        block += line;
    for (unsigned long long left = bytes; left > 0;)
    {
        DWORD n = static_cast<DWORD>(left < block.size() ? left : block.size());
        DWORD written = 0;
        ::WriteFile(file, block.data(), n, &written, nullptr);
        left -= n;
    }
    ::CloseHandle(file);
    return true;
}
void Figure(const char* prefix, const char* name, double value, const char* unit)
{
    const std::string full = std::string(prefix) + "_" + name;
    bench::PrintFigure(full.c_str(), value, unit);
}

// Makes pane fill an 800x600 window of its own, shown on the screen or hidden.
void PlacePane(CWnd& parent, COutputView& pane, bool bShown)
{
    parent.CreateEx(0, L"STATIC", L"bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    pane.Create(&parent, 1, WS_CHILD | WS_VISIBLE);
    pane.MoveWindow(0, 0, 800, 600);
    if (bShown)
        parent.ShowWindow(SW_SHOWNOACTIVATE);
}

// A pane of its own (hidden, or shown on the screen) shows the child's output; the
// interface's answer to a message posted every 20 ms meanwhile. The figures' names start
// with prefix. Returns the time to the last line in seconds.
double MeasurePane(const char* prefix, bool bShown, unsigned long long bytes)
{
    CWnd parent;
    COutputView pane;
    PlacePane(parent, pane, bShown);
    CTickPoster poster;
    const UINT tick = poster.Message();
    double longestWait = 0;
    double longestWaitAt = 0;
    // The start itself waits for the system to make the process; the flood comes after it.
    double longestFloodWait = 0;
    // The longest single message the interface handled (the pane's turns among them).
    double longestTurn = 0;
    UINT longestTurnMessage = 0;
    unsigned long turns = 0;
    bench::Clock::time_point start = bench::Clock::now();
    pane.StartProcess(ChildCommand(bytes).c_str(), nullptr, FALSE);
    const double startCall = bench::SecondsSince(start);
    const ULONGLONG startReturned = ::GetTickCount64();
    for (;;)
    {
        MSG msg;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (pane.GetProcessId() == 0)
                break;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        if (msg.message == tick)
        {
            const double wait = static_cast<double>(::GetTickCount64() - msg.lParam);
            if (static_cast<ULONGLONG>(msg.lParam) >= startReturned && wait > longestFloodWait)
                longestFloodWait = wait;
            if (wait > longestWait)
            {
                longestWait = wait;
                longestWaitAt = bench::SecondsSince(start);
            }
        }
        else
        {
            const ULONGLONG before = ::GetTickCount64();
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            const double turn = static_cast<double>(::GetTickCount64() - before);
            if (turn > longestTurn)
            {
                longestTurn = turn;
                longestTurnMessage = msg.message;
            }
            ++turns;
        }
    }
    const double paneSeconds = bench::SecondsSince(start);
    poster.Stop();
    Pump();
    PROCESS_MEMORY_COUNTERS memory{};
    ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory));
    Figure(prefix, "time_to_last_line", paneSeconds, "s");
    Figure(prefix, "throughput", static_cast<double>(bytes) / (1024.0 * 1024.0) / paneSeconds, "MB/s");
    Figure(prefix, "start_call", startCall, "s");
    Figure(prefix, "longest_message_wait", longestWait, "ms");
    Figure(prefix, "longest_wait_ended_at", longestWaitAt, "s");
    Figure(prefix, "longest_wait_after_start", longestFloodWait, "ms");
    Figure(prefix, "longest_turn", longestTurn, "ms");
    std::printf("%s_longest_turn_message: 0x%X\n", prefix, longestTurnMessage);
    Figure(prefix, "turns", static_cast<double>(turns), "messages");
    Figure(prefix, "text_kept", static_cast<double>(pane.GetPaneText().size()), "chars");
    // The program's peak so far (the shown pane's figure includes the hidden one's run).
    Figure(prefix, "peak_working_set", static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0), "MB");
    pane.DestroyWindow();
    parent.DestroyWindow();
    return paneSeconds;
}
// Pumps messages until done() or timeoutMs; the longest wait of the poster's messages
// meanwhile goes to longestWait (ms). False on timeout.
template <typename F>
bool PumpWatching(F done, const CTickPoster& poster, double& longestWait, DWORD timeoutMs)
{
    const UINT tick = poster.Message();
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    bool bDone = false;
    while (!(bDone = done()) && ::GetTickCount64() < end)
    {
        MSG msg;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        if (msg.message == tick)
            longestWait = std::max(longestWait, static_cast<double>(::GetTickCount64() - msg.lParam));
        else
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return bDone;
}
template <typename F>
bool PumpWatching(F done, double& longestWait, DWORD timeoutMs)
{
    CTickPoster poster;
    return PumpWatching(done, poster, longestWait, timeoutMs);
}

// Terminate Process while the shell floods the pane; each figure in seconds from the command.
void MeasureTerminate(bool bShown)
{
    const char* prefix = bShown ? "terminate_shown" : "terminate_hidden";
    CWnd parent;
    CConsoleView console;
    PlacePane(parent, console, bShown);
    auto prompted = [&] {
        const std::wstring text = console.GetPaneText();
        return !text.empty() && text.back() == L'>';
    };
    double wait = 0;
    if (!PumpWatching(prompted, wait, 30000))
    {
        std::printf("%s: no prompt\n", prefix);
        return;
    }
    const DWORD firstShell = console.GetProcessId();
    console.TypeText(L"dir /s C:\\\n");
    // Well into the flood: the pipes full and the pane taking text.
    const ULONGLONG floodUntil = ::GetTickCount64() + 3000;
    PumpWatching([] { return false; }, wait, static_cast<DWORD>(floodUntil - ::GetTickCount64()));
    const size_t shownBefore = console.GetPaneText().size();
    if (prompted())
        std::printf("%s: the listing ended before the stop\n", prefix);
    double longestWait = 0;
    // Ticks the flood's watch left behind would count its own end and the calls above; one
    // poster watches the command and everything after it.
    MSG stale;
    const UINT tick = ::RegisterWindowMessageW(L"QuilvernBenchTick");
    while (::PeekMessageW(&stale, nullptr, tick, tick, PM_REMOVE))
        continue;
    CTickPoster poster;
    bench::Clock::time_point start = bench::Clock::now();
    console.SendMessage(WM_COMMAND, ID_PROCESS_TERMINATE);
    const double stopCall = bench::SecondsSince(start);
    const bool bRestarted = PumpWatching(
        [&] { return console.GetProcessId() != 0 && console.GetProcessId() != firstShell; }, poster, longestWait,
        30000);
    const double toStart = bench::SecondsSince(start);
    const bool bPrompt = bRestarted && PumpWatching(prompted, poster, longestWait, 30000);
    const double toPrompt = bench::SecondsSince(start);
    Figure(prefix, "pane_chars_before", static_cast<double>(shownBefore), "chars");
    Figure(prefix, "command", stopCall, "s");
    Figure(prefix, "to_new_shell", bRestarted ? toStart : -1, "s");
    Figure(prefix, "to_prompt", bPrompt ? toPrompt : -1, "s");
    Figure(prefix, "longest_message_wait", longestWait, "ms");
    console.DestroyWindow();
    parent.DestroyWindow();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "terminate")
    {
        MeasureTerminate(false);
        MeasureTerminate(true);
        return 0;
    }
    const unsigned long long megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
    const unsigned long long bytes = megabytes * 1024 * 1024;
    const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring data = std::wstring(temp) + L"qv_console_bench.txt";
    const std::wstring timing = std::wstring(temp) + L"qv_console_bench.timing";
    if (!WriteSameBytes(data, bytes))
        return 1;
    const std::string unixData = UnixPath(data);

    // The peers first (see MedianPair), then the redirection alone.
    bench::SPair alone = bench::MedianPair(
        3,
        [&] {
            CCountingRedirect redirect;
            bench::Clock::time_point start = bench::Clock::now();
            if (!redirect.StartProcess(ChildCommand(bytes).c_str(), nullptr, FALSE))
                return -1.0;
            while (!redirect.ended)
                ::Sleep(1);
            double seconds = bench::SecondsSince(start);
            return redirect.chars == bytes ? seconds : -1.0;
        },
        [&] { return RunTimedUnixCommand("cat '" + unixData + "' | cat >/dev/null", timing) / 1000.0; });
    const double catFile = RunTimedUnixCommand("cat '" + unixData + "' >/dev/null", timing) / 1000.0;
    bench::PrintFigure("redirect_throughput", mb / alone.ours, "MB/s");
    bench::PrintFigure("cat_to_null", catFile, "s");
    bench::PrintBeside("redirect_100mb", "cat_pipe", alone, 5.0);
    {
        CCheckingRedirect check;
        if (check.StartProcess(ChildCommand(bytes).c_str(), nullptr, FALSE))
            while (!check.ended)
                ::Sleep(1);
        std::printf("redirect_100mb_same_text: %s\n", check.chars == bytes && check.differences == 0 ? "yes" : "no");
    }

    const double paneSeconds = MeasurePane("pane", false, bytes);
    if (alone.peer > 0)
        std::printf("pane_ratio_to_cat_pipe: %.2f x\n", paneSeconds / alone.peer);
    MeasurePane("shown_pane", true, bytes);
    ::DeleteFileW(data.c_str());
    MeasureTerminate(false);
    MeasureTerminate(true);
    return 0;
}

// Idle update benchmark: the editor (build/app/quilvern.exe) started on a small source file,
// then letters typed into its text view one at a time, as a user types them (each posted as
// WM_CHAR, 30 ms apart, so that the program falls idle after each). After each keystroke the
// program brings its bars, status panes and tabs up to date (WM_IDLEUPDATECMDUI through its
// window tree); the probe's "idle" line says how many such walks ran, how many windows they
// met, how many messages they sent and how long they took in the program. Prints the mean per
// walk and the walks per keystroke as "name: value unit" lines.
#include "QuilvernProcess.h"
#include "bench/BenchFigures.h"
#include "framework/base/Handle.h"
#include "framework/res/FrameworkRes.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwchar>
#include <string>

using namespace bench;

namespace
{
constexpr int kKeystrokes = 200;

struct SIdle
{
    double walks = 0;
    double windows = 0;
    double sent = 0;
    double ms = 0;
};

SIdle ReadIdle(qvtest::QuilvernProcess& program)
{
    const qvtest::ProbeReport report = program.Probe();
    SIdle idle;
    for (const auto& record : report.OfKind(L"idle"))
    {
        idle.walks = std::wcstod(record.Get(L"walks"), nullptr);
        idle.windows = std::wcstod(record.Get(L"windows"), nullptr);
        idle.sent = std::wcstod(record.Get(L"sent"), nullptr);
        idle.ms = std::wcstod(record.Get(L"ms"), nullptr);
    }
    return idle;
}

// The program starts as on a first run: no settings, no recovered copies of earlier runs.
void ClearProgramState()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Brasmoor\\Quilvern");
    wchar_t appData[MAX_PATH] = {};
    if (!::SHGetSpecialFolderPathW(nullptr, appData, CSIDL_APPDATA, FALSE))
        return;
    const std::wstring folder = std::wstring(appData) + L"\\Brasmoor\\Quilvern\\Recovery\\";
    WIN32_FIND_DATAW found;
    CFindHandle find(::FindFirstFileW((folder + L"*").c_str(), &found));
    if (!find)
        return;
    do
    {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(find.Get(), &found));
}

HWND FocusOf(HWND mainWindow)
{
    GUITHREADINFO info = {sizeof(info)};
    const DWORD thread = ::GetWindowThreadProcessId(mainWindow, nullptr);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}
}

int main()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    wchar_t full[MAX_PATH];
    ::GetLongPathNameW(temp, full, MAX_PATH);
    const std::wstring path = std::wstring(full) + L"idle_bench_source.cpp";
    {
        const std::string text = "int main()\r\n{\r\n    return 0;\r\n}\r\n";
        CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (!file || !::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        {
            std::printf("error: cannot write the source file\n");
            return 1;
        }
    }
    ClearProgramState();
    qvtest::QuilvernProcess program;
    const CString quoted = CString(L"\"") + path.c_str() + L"\"";
    HWND frame = program.Start(quoted) ? program.WaitUntilStarted(120000, 20) : nullptr;
    for (const Clock::time_point deadline = Clock::now() + std::chrono::minutes(2);
         frame && !program.Probe().Find(L"document", L"path", path.c_str()) && Clock::now() < deadline;)
        ::Sleep(20);
    ::Sleep(1000); // start-up's last posted work
    HWND view = frame ? FocusOf(frame) : nullptr;
    if (!view)
    {
        std::printf("idle: not measured (the editor did not start or show the file; is a display driver there?)\n");
        return 1;
    }
    const SIdle before = ReadIdle(program);
    for (int i = 0; i < kKeystrokes; ++i)
    {
        ::PostMessageW(view, WM_CHAR, L'a' + i % 26, 1);
        ::Sleep(30);
    }
    ::Sleep(200);
    const SIdle after = ReadIdle(program);
    const qvtest::ProbeReport report = program.Probe();
    if (const auto* document = report.Find(L"document", L"path", path.c_str()))
        std::printf("typed: modified=%ls\n", static_cast<LPCWSTR>(document->Get(L"modified")));
    const double walks = after.walks - before.walks;
    if (walks <= 0)
    {
        std::printf("idle: not measured (no idle update ran)\n");
        return 1;
    }
    std::printf("idle_walks: %.0f in %d keystrokes (%.0f before them)\n", walks, kKeystrokes, before.walks);
    std::printf("idle_walks_per_keystroke: %.2f\n", walks / kKeystrokes);
    std::printf("idle_update_per_walk: %.4f ms\n", (after.ms - before.ms) / walks);
    std::printf("idle_windows_met_per_walk: %.1f\n", (after.windows - before.windows) / walks);
    std::printf("idle_messages_sent_per_walk: %.1f\n", (after.sent - before.sent) / walks);
    // Saved and closed: the next run starts without a recovered copy.
    ::SendMessageW(frame, WM_COMMAND, ID_FILE_SAVE, 0);
    program.Close();
    program.WaitForExit(60000);
    ::DeleteFileW(path.c_str());
    return 0;
}

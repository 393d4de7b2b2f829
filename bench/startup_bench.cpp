// Start-up benchmark, two figures. First paint: the editor (build/app/quilvern.exe) started
// without a file beside a minimal Win32 window program (bench/minimal, built beside this
// benchmark), both started the same way and timed by the same clock: from the creation of the
// process to the first moment its message loop found nothing left to paint, as each reports
// it through the probe (the editor's start-up trace, app/StartupTrace.h); medians of runs
// that alternate the two, the editor's trace stage by stage, and the ratio (goal: at most
// 2x). Large file: the editor started without a file and with a 100 MB UTF-8 file of about 3
// million source lines on its command line, each timed from the start of its process until
// the probe says start-up has finished and (with the file) shows the document; the median of
// three runs of each, run in turn. The figure the goal speaks of is what the file adds
// (goal: at most 1 s). With the argument "--first-paint" only the first figure is measured.
// The programs run in the Wine prefix of the benchmark, with the editor's own settings there.
// Prints "name: value unit" lines.
#include "QuilvernProcess.h"
#include "bench/BenchFigures.h"
#include "framework/base/Handle.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <map>
#include <random>
#include <string>

using namespace bench;

namespace
{
bool WriteSourceFile(const std::wstring& path, size_t targetBytes)
{
    static const char* const words[] = {"buffer", "count", "index", "view", "text", "result", "offset", "length"};
    std::mt19937 random(20261217);
    std::string bytes;
    bytes.reserve(targetBytes + 256);
    while (bytes.size() < targetBytes)
    {
        bytes.append(4 * (random() % 3), ' ');
        bytes += words[random() % 8];
        bytes += " = ";
        bytes += words[random() % 8];
        bytes += "(" + std::to_string(random() % 1000) + ");\r\n";
    }
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Seconds from the start of the program until it has started and, when a path is given, shows
// that document; below 0 when that did not happen.
double TimeStartup(const CString& path)
{
    qvtest::QuilvernProcess program;
    const Clock::time_point start = Clock::now();
    if (!program.Start(path.IsEmpty() ? CString() : L"\"" + path + L"\""))
        return -1;
    double seconds = -1;
    if (program.WaitUntilStarted(300000, 5))
    {
        for (const Clock::time_point deadline = Clock::now() + std::chrono::minutes(5); Clock::now() < deadline;)
        {
            if (path.IsEmpty() || program.Probe().Find(L"document", L"path", path))
            {
                seconds = SecondsSince(start);
                break;
            }
            ::Sleep(5);
        }
    }
    program.Close();
    program.WaitForExit(60000);
    return seconds;
}

// The stages of one start without a file (milliseconds since the process was created), read
// from the program's start-up trace once it reports its first complete paint; empty when
// that did not happen.
std::map<CString, double> FirstPaintTrace(const CString& program)
{
    qvtest::QuilvernProcess process;
    process.SetProgram(program);
    if (!process.Start(CString()))
        return {};
    // The probe is asked only once the program waits for input, so that no probe's report
    // is written before the first paint.
    ::WaitForInputIdle(process.Process(), 300000);
    std::map<CString, double> stages;
    if (process.WaitUntilStarted(300000, 20))
    {
        for (const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1); Clock::now() < deadline;)
        {
            const qvtest::ProbeReport report = process.Probe();
            const auto traces = report.OfKind(L"startup");
            if (!traces.empty() && !traces.front().Get(L"painted").IsEmpty())
            {
                for (const auto& [name, value] : traces.front().fields)
                    stages[name] = std::wcstod(value, nullptr);
                break;
            }
            ::Sleep(20);
        }
    }
    process.Close();
    process.WaitForExit(60000);
    return stages;
}

// The first-paint figure: runs of the editor and of the minimal window program in turn.
bool MeasureFirstPaint(int runs)
{
    const CString editor = qvtest::QuilvernProcess::ProgramPath();
    wchar_t module[MAX_PATH * 2] = {};
    ::GetModuleFileNameW(nullptr, module, _countof(module));
    CString minimal = module;
    minimal = minimal.Left(minimal.ReverseFind(L'\\') + 1) + L"minimal_window.exe";
    std::map<CString, std::vector<double>> editorStages;
    std::vector<double> minimalPainted;
    for (int run = 0; run < runs; ++run)
    {
        for (const auto& [name, ms] : FirstPaintTrace(editor))
            editorStages[name].push_back(ms / 1000);
        const auto minimalStages = FirstPaintTrace(minimal);
        const auto painted = minimalStages.find(L"painted");
        minimalPainted.push_back(painted == minimalStages.end() ? -1 : painted->second / 1000);
    }
    // The editor's stages in the order they are reached.
    std::vector<std::pair<double, CString>> stages;
    for (const auto& [name, figures] : editorStages)
        stages.emplace_back(Median(figures), name);
    std::sort(stages.begin(), stages.end());
    for (const auto& [median, name] : stages)
        std::printf("startup_trace_%ls: %.3f s\n", name.GetString(), median);
    const SPair pair{Median(editorStages[L"painted"]), Median(minimalPainted)};
    if (pair.ours < 0 || pair.peer < 0)
    {
        std::printf("startup_first_paint: not measured (a program did not report its first paint)\n");
        return false;
    }
    PrintBeside("startup_first_paint_without_file", "minimal_window", pair, 2.0);
    return true;
}
}

int main(int argc, char** argv)
{
    const bool firstPaintOnly = argc > 1 && std::string(argv[1]) == "--first-paint";
    if (!MeasureFirstPaint(7) && firstPaintOnly)
        return 1;
    if (firstPaintOnly)
        return 0;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    wchar_t full[MAX_PATH];
    ::GetLongPathNameW(temp, full, MAX_PATH);
    const std::wstring path = std::wstring(full) + L"startup_bench_source.txt";
    if (!WriteSourceFile(path, 100u * 1000u * 1000u))
    {
        std::printf("error: cannot write the source file\n");
        return 1;
    }
    const SPair pair = MedianPair(3, [&] { return TimeStartup(path.c_str()); }, [&] { return TimeStartup(CString()); });
    ::DeleteFileW(path.c_str());
    if (pair.ours < 0 || pair.peer < 0)
    {
        std::printf("startup: not measured (the editor did not start or show the file; is a display driver there?)\n");
        return 1;
    }
    PrintFigure("startup_without_file", pair.peer, "s");
    PrintFigure("startup_with_100mb_file", pair.ours, "s");
    std::printf("startup_added_by_100mb_file: %.3f s (goal <= 1.0 s)\n", pair.ours - pair.peer);
    return 0;
}

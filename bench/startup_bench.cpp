// Start-up benchmark: the editor (build/app/quilvern.exe) started without a file and with a
// 100 MB UTF-8 file of about 3 million source lines on its command line, each timed from the
// start of its process until the probe says start-up has finished and (with the file) shows
// the document; the median of three runs of each, run in turn. The figure the goal speaks of
// is what the file adds (goal: at most 1 s). The program runs in the Wine prefix of the
// benchmark, with its own settings there. Prints "name: value unit" lines.
#include "QuilvernProcess.h"
#include "bench/BenchFigures.h"
#include "framework/base/Handle.h"

#include <windows.h>

#include <cstdio>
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
}

int main()
{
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

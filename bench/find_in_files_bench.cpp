// Find and replace in files over a large tree of C and C++ headers (the system's, copied in
// rounds until the tree holds the asked number of files), cache warm:
//  - Find of a plain word and of an expression, the road the pane takes (rows into a
//    results list), with files/s, MB/s, rows and where the time went, beside
//    "grep -rn -F" and "grep -rn -E" on the same tree;
//  - Replace of a word that some files hold, on a fresh copy, beside
//    "grep -rlZ | xargs -0 sed -i" on another fresh copy, the two trees compared after;
//  - the time from a cancel to the end of the run;
//  - the floor under Wine: a bare walk that only lists every folder, and one that also opens
//    and reads every file whole (the least system work any find in files does), beside grep;
//    and the time of one request to Wine's server (each file costs three: open, hand over
//    the file's descriptor, close), which sets that floor and swings with the machine's load.
// Usage: find_in_files_bench [files] (default 50000).
#include "bench/BenchApp.h"
#include "bench/BenchFigures.h"
#include "bench/BenchUnixTools.h"

#include "editor/search/SearchFlag.h"
#include "search/FindHost.h"
#include "search/FindInFilesRun.h"
#include "search/SearchResultView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
class QuietHost : public CFindHost
{
public:
    int ShowMessage(const CString& text, UINT) override
    {
        std::fwprintf(stderr, L"message: %ls\n", text.GetString());
        return IDOK;
    }
    void ShowResultList(int) override {}
};

// Goes on until asked to stop; then notes when the run was first told so.
class BenchMonitor : public IFindInFilesMonitor
{
public:
    double stopAfter = -1; // seconds from the start; below 0: never
    bench::Clock::time_point start = bench::Clock::now();
    bench::Clock::time_point stopped{};
    bool KeepGoing() override
    {
        if (stopAfter < 0 || bench::SecondsSince(start) < stopAfter)
            return true;
        if (stopped == bench::Clock::time_point{})
            stopped = bench::Clock::now();
        return false;
    }
    void ShowFolder(const CString&) override {}
};

// The shell's timing file, beside the scratch folder (which a command may remove).
std::wstring g_timingFile;

double RunUnix(const std::string& command, const std::wstring&)
{
    return RunTimedUnixCommand(command, g_timingFile) / 1000.0;
}

std::string ReadSmallFile(const std::wstring& path)
{
    std::string text;
    if (FILE* file = _wfopen(path.c_str(), L"rb"))
    {
        char buffer[256];
        size_t count;
        while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, count);
        std::fclose(file);
    }
    return text;
}

struct SMeasure
{
    double seconds = 0;
    int rows = 0;
    int files = 0;
    CFindInFilesRun::STimes times;
};

SMeasure RunOurs(const std::wstring& folder, const wchar_t* find, const wchar_t* replace, DWORD flags,
                 FindInFilesMode mode)
{
    QuietHost host;
    BenchMonitor monitor;
    CSearchResultView list(0);
    SFindInFilesRequest request;
    request.findText = find;
    request.replaceText = replace;
    request.folder = folder.c_str();
    request.flags = flags;
    CFindInFilesRun run(request, &list, monitor, host);
    SMeasure measure;
    measure.seconds = bench::TimeOnce([&] { run.Run(mode); });
    measure.rows = run.GetRowCount();
    measure.files = run.GetFileCount();
    measure.times = run.GetTimes();
    return measure;
}

// The bare walk: every folder listed with FindFirstFileEx; with read, every file opened and
// read whole into one reused buffer. Returns the bytes read.
ULONGLONG BareWalk(const std::wstring& folder, bool read, std::vector<char>& buffer)
{
    ULONGLONG total = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<std::wstring> folders;
    do
    {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        {
            folders.push_back(path);
            continue;
        }
        if (!read)
            continue;
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        const size_t size = static_cast<size_t>(data.nFileSizeLow) + 1;
        if (buffer.size() < size)
            buffer.resize(size);
        DWORD got = 0;
        if (::ReadFile(file, buffer.data(), static_cast<DWORD>(size), &got, nullptr))
            total += got;
        ::CloseHandle(file);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    for (const std::wstring& path : folders)
        total += BareWalk(path, read, buffer);
    return total;
}

// The mean time of one request to the system's server (under Wine a round trip to another
// process): setting an event, many times.
double ServerRequestMicroseconds()
{
    CObjectHandle event(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    constexpr int kRequests = 20000;
    const double seconds = bench::TimeOnce([&] {
        for (int i = 0; i < kRequests; ++i)
            ::SetEvent(event.Get());
    });
    return seconds / kRequests * 1e6;
}

void PrintSplit(const char* name, const SMeasure& m, double megabytes)
{
    std::printf("%s_files: %d files\n", name, m.files);
    std::printf("%s_rows: %d rows\n", name, m.rows);
    std::printf("%s_files_per_s: %.0f files/s\n", name, m.files / m.seconds);
    std::printf("%s_mb_per_s: %.1f MB/s\n", name, megabytes / m.seconds);
    std::printf("%s_listing: %.3f s\n", name, m.times.listing);
    std::printf("%s_tests: %.3f s\n", name, m.times.tests);
    std::printf("%s_loading: %.3f s\n", name, m.times.loading);
    std::printf("%s_matching: %.3f s\n", name, m.times.matching);
    // The walk's own work beside these: entries visited, cancel checks.
    std::printf("%s_walk_other: %.3f s\n", name,
                m.seconds - m.times.listing - m.times.tests - m.times.loading - m.times.matching);
}
}

int main(int argc, char** argv)
{
    CBenchApp app;
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 50000;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring scratch = std::wstring(temp) + L"qv_fif_bench";
    g_timingFile = std::wstring(temp) + L"qv_fif_bench.ms";
    ::CreateDirectoryW(scratch.c_str(), nullptr);
    const std::wstring tree = scratch + L"\\tree";
    const std::string unixScratch = UnixPath(scratch);
    const std::string unixTree = UnixPath(tree);
    if (unixTree.empty())
    {
        std::printf("find_in_files: not run (needs Wine's Unix paths)\n");
        return 0;
    }

    // The tree: whole copies of the headers, then part of one, up to the wanted count.
    RunUnix(HeaderTreeCommand(unixTree, unixScratch, wanted), scratch);
    const int files = std::atoi(ReadSmallFile(scratch + L"\\count").c_str());
    const double megabytes = std::atof(ReadSmallFile(scratch + L"\\size").c_str());
    bench::PrintFigure("tree_files", files, "files");
    bench::PrintFigure("tree_size", megabytes, "MB");

    // Warm the cache, then the two finds beside grep.
    RunUnix("cat $(find '" + unixTree + "' -type f) > /dev/null 2>&1", scratch);
    const double grepF = RunUnix("LC_ALL=C grep -rn -F 'namespace' '" + unixTree + "' > /dev/null", scratch);
    const SMeasure plain = RunOurs(tree, L"namespace", L"", SearchMatchCase, FindInFilesMode::Find);
    bench::PrintBeside("find_plain", "grep_rn_F", bench::SPair{plain.seconds, grepF}, 5.0);
    PrintSplit("find_plain", plain, megabytes);

    const double grepE = RunUnix("LC_ALL=C grep -rn -E 'std::[a-z_]+_ptr' '" + unixTree + "' > /dev/null", scratch);
    const SMeasure expression =
        RunOurs(tree, L"std::[a-z_]+_ptr", L"", SearchMatchCase | SearchRegExp, FindInFilesMode::Find);
    bench::PrintBeside("find_expression", "grep_rn_E", bench::SPair{expression.seconds, grepE}, 5.0);
    PrintSplit("find_expression", expression, megabytes);

    // The floor: what listing and reading alone cost here.
    {
        std::vector<char> buffer;
        const double listOnly = bench::TimeOnce([&] { BareWalk(tree, false, buffer); });
        const double readAll = bench::TimeOnce([&] { BareWalk(tree, true, buffer); });
        bench::PrintBeside("floor_list", "grep_rn_F", bench::SPair{listOnly, grepF}, 5.0);
        bench::PrintBeside("floor_list_and_read", "grep_rn_F", bench::SPair{readAll, grepF}, 5.0);
        bench::PrintFigure("server_request", ServerRequestMicroseconds(), "us");
        // How far our finds are from the least any find in files does here.
        std::printf("find_plain_ratio_to_floor: %.2f x\n", plain.seconds / readAll);
        std::printf("find_expression_ratio_to_floor: %.2f x\n", expression.seconds / readAll);
    }

    // Replace on fresh copies: ours, and grep with sed.
    const std::wstring ours = scratch + L"\\ours";
    const std::string unixOurs = UnixPath(ours);
    const std::string unixPeer = unixScratch + "/peer";
    RunUnix("rm -rf '" + unixOurs + "' '" + unixPeer + "'; cp -r '" + unixTree + "' '" + unixOurs + "'; cp -r '" +
                unixTree + "' '" + unixPeer + "'",
            scratch);
    const double sed = RunUnix("LC_ALL=C grep -rlZ -F 'deprecated' '" + unixPeer +
                                   "' | xargs -0 -r sed -i 's/deprecated/superseded/g'",
                               scratch);
    const SMeasure replace = RunOurs(ours, L"deprecated", L"superseded", SearchMatchCase, FindInFilesMode::Replace);
    bench::PrintBeside("replace", "grep_sed", bench::SPair{replace.seconds, sed}, 5.0);
    PrintSplit("replace", replace, megabytes);
    RunUnix("diff -rq '" + unixOurs + "' '" + unixPeer + "' > '" + unixScratch + "/differ.list'; wc -l < '" +
                unixScratch + "/differ.list' > '" + unixScratch + "/differ'",
            scratch);
    bench::PrintFigure("replace_files_differing_from_sed", std::atof(ReadSmallFile(scratch + L"\\differ").c_str()),
                       "files");
    // The first few, so that a difference can be looked into.
    const std::string differing = ReadSmallFile(scratch + L"\\differ.list");
    std::printf("%s", differing.substr(0, std::min<size_t>(differing.size(), 2000)).c_str());

    // Cancel: a run told to stop after a second; the time from the first "stop" to its end.
    {
        QuietHost host;
        BenchMonitor monitor;
        monitor.stopAfter = 1.0;
        CSearchResultView list(0);
        SFindInFilesRequest request;
        request.findText = L"namespace";
        request.folder = tree.c_str();
        CFindInFilesRun run(request, &list, monitor, host);
        monitor.start = bench::Clock::now();
        run.Run(FindInFilesMode::Find);
        const double cancel = monitor.stopped == bench::Clock::time_point{} ? -1 : bench::SecondsSince(monitor.stopped);
        bench::PrintFigure("cancel_to_end", cancel, "s");
        std::printf("cancel_to_end_goal: 0.200 s\n");
    }
    RunUnix("rm -rf '" + unixScratch + "'", scratch);
    return 0;
}

// Whether threads overlap the per-file cost of a find in files under Wine (server round trips
// for open, read and close; listings), on the same kind of tree as find_in_files_bench:
//  - every file opened and read whole by 1, 2 and 4 threads taking the next file from a
//    shared counter (no other sharing);
//  - every folder listed on this thread, then on a second thread alone, then on a second
//    thread while two more read every file (the shape a walk ahead with readers takes);
//  - "cat" of every file by the shell, cache warm, as the Unix floor.
// Usage: read_threads_bench [files] (default 5000).
#include "bench/BenchApp.h"
#include "bench/BenchFigures.h"
#include "bench/BenchUnixTools.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct SFile
{
    std::wstring path;
    DWORD size;
};

// Every folder listed with FindFirstFileEx; the files collected when asked.
void ListTree(const std::wstring& folder, std::vector<SFile>* files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::wstring> folders;
    do
    {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(folder + L"\\" + name);
        else if (files)
            files->push_back({folder + L"\\" + name, data.nFileSizeLow});
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    for (const std::wstring& path : folders)
        ListTree(path, files);
}

// Reads every file with the given number of threads; the seconds taken.
double ReadAll(const std::vector<SFile>& files, int threads)
{
    std::atomic<size_t> next{0};
    const auto work = [&] {
        std::vector<char> buffer;
        for (size_t i; (i = next++) < files.size();)
        {
            CFileHandle file(::CreateFileW(files[i].path.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
            if (!file)
                continue;
            if (buffer.size() < files[i].size + 1u)
                buffer.resize(files[i].size + 1u);
            DWORD got = 0;
            ::ReadFile(file.Get(), buffer.data(), files[i].size + 1, &got, nullptr);
        }
    };
    return bench::TimeOnce([&] {
        std::vector<std::thread> pool;
        for (int i = 1; i < threads; ++i)
            pool.emplace_back(work);
        work();
        for (std::thread& thread : pool)
            thread.join();
    });
}
}

int main(int argc, char** argv)
{
    CBenchApp app;
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 5000;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring scratch = std::wstring(temp) + L"qv_read_threads_bench";
    const std::wstring timing = std::wstring(temp) + L"qv_read_threads_bench.ms";
    ::CreateDirectoryW(scratch.c_str(), nullptr);
    const std::wstring tree = scratch + L"\\tree";
    const std::string unixScratch = UnixPath(scratch);
    const std::string unixTree = UnixPath(tree);
    if (unixTree.empty())
    {
        std::printf("read_threads: not run (needs Wine's Unix paths)\n");
        return 0;
    }
    RunTimedUnixCommand(HeaderTreeCommand(unixTree, unixScratch, wanted), timing);
    const std::string catAll = "find '" + unixTree + "' -type f -print0 | xargs -0 cat > /dev/null 2>&1";
    RunTimedUnixCommand(catAll, timing);
    const double cat = RunTimedUnixCommand(catAll, timing) / 1000.0;

    std::vector<SFile> files;
    const double listHere = bench::TimeOnce([&] { ListTree(tree, &files); });
    bench::PrintFigure("files", static_cast<double>(files.size()), "files");
    bench::PrintFigure("unix_cat_every_file", cat, "s");
    // Twice each, alternating, so that a burst of load on the machine shows as a spread.
    for (int round = 0; round < 2; ++round)
    {
        const double one = ReadAll(files, 1);
        bench::PrintFigure("read_1_thread", one, "s");
        for (const int threads : {2, 4})
        {
            const double many = ReadAll(files, threads);
            const std::string name = "read_" + std::to_string(threads) + "_threads";
            bench::PrintFigure(name.c_str(), many, "s");
            std::printf("%s_speedup: %.2f x\n", name.c_str(), one / many);
        }
    }
    bench::PrintFigure("list_on_this_thread", listHere, "s");
    double listApart = 0;
    std::thread([&] { listApart = bench::TimeOnce([&] { ListTree(tree, nullptr); }); }).join();
    bench::PrintFigure("list_on_a_second_thread", listApart, "s");
    double listBeside = 0;
    double readBeside = 0;
    {
        std::thread lister([&] { listBeside = bench::TimeOnce([&] { ListTree(tree, nullptr); }); });
        readBeside = ReadAll(files, 2);
        lister.join();
    }
    bench::PrintFigure("list_beside_2_readers", listBeside, "s");
    bench::PrintFigure("read_2_threads_beside_a_listing", readBeside, "s");
    const double serial = bench::TimeOnce([&] { ListTree(tree, nullptr); }) + ReadAll(files, 1);
    bench::PrintFigure("list_then_read_on_one_thread", serial, "s");
    RunTimedUnixCommand("rm -rf '" + unixScratch + "'", timing);
    return 0;
}

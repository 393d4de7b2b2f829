// The file browser's list rows over a generated folder of files (default 20,000), cache warm:
//  - first listing: one scan of the folder into rows, sorted by name;
//  - refresh after one new file: the same folder again, the new file appended, and the same
//    from the moment the file is made, through the folder watcher's notice, to the row;
//  - refresh without change;
// beside "ls -l" and "find -maxdepth 1 -printf '%s %t %p\n'" on the same folder.
// These figures time the rows (scan, name map, sort); the list control's drawing of the
// visible rows comes on top of them.
// Usage: filelist_bench [files].
#include "bench/BenchFigures.h"
#include "bench/BenchUnixTools.h"

#include "core/FileUtil.h"
#include "panes/FileRows.h"
#include "panes/FolderWatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
std::wstring g_timingFile;

double RunUnix(const std::string& command)
{
    return RunTimedUnixCommand(command, g_timingFile) / 1000.0;
}

// Pumps until the watcher's message arrives; FALSE after timeoutMs.
bool WaitForMessage(UINT message, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < timeoutMs)
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == message)
                return true;
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

bool MakeFile(const CString& path, DWORD bytes)
{
    CFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file)
        return false;
    std::string data(bytes, 'x');
    DWORD written = 0;
    return ::WriteFile(file.Get(), data.data(), bytes, &written, nullptr) && written == bytes;
}
}

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int runs = 5;
    CString folder = GetTempFolder() + L"qv_filelist_bench";
    CString timing = GetTempFolder() + L"qv_filelist_bench.timing";
    g_timingFile = timing.GetString();
    ::CreateDirectoryW(folder, nullptr);
    const wchar_t* extensions[] = {L"txt", L"cpp", L"h", L"html", L"sql", L"log", L"md", L"c"};
    for (int i = 0; i < count; ++i)
    {
        CString path;
        path.Format(L"%s\\file%05d.%s", folder.GetString(), (i * 7919) % count, extensions[i % 8]);
        if (::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && !MakeFile(path, static_cast<DWORD>(i % 5000)))
        {
            std::fprintf(stderr, "cannot make the files\n");
            return 1;
        }
    }
    const std::string unixFolder = UnixPath(folder.GetString());
    std::printf("files: %d\n", count);

    // Warm the cache once for both sides.
    CFileRows warm;
    warm.Refill(folder);
    RunUnix("ls -l '" + unixFolder + "' > /dev/null");

    const bench::SPair first = bench::MedianPair(
        runs,
        [&] {
            return bench::TimeOnce([&] {
                CFileRows rows;
                rows.Refill(folder);
                rows.Sort(FileColumn::Name, true);
            });
        },
        [&] { return RunUnix("ls -l '" + unixFolder + "' > /dev/null"); });
    const double find = bench::Median({RunUnix("find '" + unixFolder + "' -maxdepth 1 -printf '%s %t %p\\n' > /dev/null"),
                                       RunUnix("find '" + unixFolder + "' -maxdepth 1 -printf '%s %t %p\\n' > /dev/null"),
                                       RunUnix("find '" + unixFolder + "' -maxdepth 1 -printf '%s %t %p\\n' > /dev/null")});

    CFileRows rows;
    rows.Refill(folder);
    rows.Sort(FileColumn::Name, true);
    int added = 0;
    const bench::SPair oneNew = bench::MedianPair(
        runs,
        [&] {
            CString path;
            path.Format(L"%s\\new%d.txt", folder.GetString(), added++);
            MakeFile(path, 10);
            return bench::TimeOnce([&] {
                const SRowChanges changes = rows.Refill(folder);
                if (changes.appended != 1)
                    std::fprintf(stderr, "refresh found %zu new rows\n", changes.appended);
            });
        },
        [&] { return RunUnix("ls -l '" + unixFolder + "' > /dev/null"); });
    const bench::SPair unchanged = bench::MedianPair(
        runs, [&] { return bench::TimeOnce([&] { rows.Refill(folder); }); },
        [&] { return RunUnix("ls -l '" + unixFolder + "' > /dev/null"); });

    // From the new file to its row: the watcher's notice, then the refill it asks for.
    const UINT kChanged = WM_APP + 1;
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    CFolderWatcher watcher;
    std::vector<double> noticeToRow;
    if (window && watcher.Start(window, kChanged, {}))
    {
        watcher.WatchListedFolder(folder);
        watcher.WaitForListedFolder(5000);
        for (int run = 0; run < runs; ++run)
        {
            CString path;
            path.Format(L"%s\\watched%d.txt", folder.GetString(), run);
            const bench::Clock::time_point start = bench::Clock::now();
            MakeFile(path, 10);
            if (!WaitForMessage(kChanged, 10000))
                continue;
            watcher.TakeChanges();
            rows.Refill(folder);
            if (rows.Find(GetPathFileName(path)) >= 0)
                noticeToRow.push_back(bench::SecondsSince(start));
            ::Sleep(100); // the notice of this file is over before the next one
            watcher.TakeChanges();
        }
        watcher.Stop();
    }
    if (window)
        ::DestroyWindow(window);

    bench::PrintBeside("first_listing", "ls_l", first, 10);
    if (find > 0)
    {
        bench::PrintFigure("first_listing_find_printf", find, "s");
        bench::PrintFigure("first_listing_ratio_to_find_printf", first.ours / find, "x");
    }
    bench::PrintBeside("refresh_one_new_file", "ls_l", oneNew, 3);
    bench::PrintBeside("refresh_unchanged", "ls_l", unchanged, 3);
    const double notice = bench::Median(noticeToRow);
    bench::PrintFigure("new_file_notice_to_row", notice, "s");
    if (oneNew.peer > 0 && notice > 0)
        bench::PrintFigure("new_file_notice_to_row_ratio_to_ls_l", notice / oneNew.peer, "x");

    // The watcher's set-up of the places it watches, every drive but the Unix root that Wine
    // shows as Z: (a recursive watch of a whole Unix file system is not what a user has).
    std::vector<SWatchedPlace> places = CFolderWatcher::DefaultPlaces();
    places.erase(std::remove_if(places.begin(), places.end(),
                                [](const SWatchedPlace& p) { return p.path.CompareNoCase(L"Z:\\") == 0; }),
                 places.end());
    CFolderWatcher setup;
    HWND quiet = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (setup.Start(quiet, kChanged, places))
    {
        for (int i = 0; i < 3000 && setup.SetupMilliseconds() < 0; ++i)
            ::Sleep(10);
        std::printf("watched_places: %zu\n", places.size());
        bench::PrintFigure("watch_setup", setup.SetupMilliseconds() / 1000.0, "s");
        setup.Stop();
    }
    if (quiet)
        ::DestroyWindow(quiet);
    std::printf("rows: %zu\n", rows.Rows().size());

    {
        std::vector<CString> files;
        ListFiles(folder + L"\\*", files, TRUE);
        for (const CString& file : files)
            ::DeleteFileW(file);
        ::RemoveDirectoryW(folder);
    }
    return 0;
}

// The file browser's list over a generated folder of files (default 20,000), cache warm,
// timed on the program's own road: the browser pane (tree over list) in a window, the tree
// going to the folder, the list filling its rows and drawing the rows on screen (icons and
// type names of those rows), in a shown window and in a hidden one:
//  - first listing: from another folder to this one, rows sorted by name;
//  - refresh after one new file: F5 (the list read again in place) and, with the folder
//    watched, from the moment the file is made, through the watcher's notice, to its row drawn;
//  - refresh without change (F5);
// beside "ls -l" and "find -maxdepth 1 -printf '%s %t %p\n'" on the same folder. The rows
// alone (scan, name map, sort) are printed after, as what the window adds to them shows.
// Usage: filelist_bench [files].
#include "bench/BenchFigures.h"
#include "bench/BenchUnixTools.h"

#include "core/FileUtil.h"
#include "framework/ole/Ole.h"
#include "framework/win/WinApp.h"
#include "panes/BrowserView.h"
#include "panes/FileRows.h"
#include "panes/FolderWatcher.h"
#include "panes/PanesHost.h"
#include "panes/ShellList.h"
#include "panes/ShellTree.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace
{
std::wstring g_timingFile;
const wchar_t kBenchKey[] = L"Software\\QuilvernBench\\filelist_bench";

double RunUnix(const std::string& command)
{
    return RunTimedUnixCommand(command, g_timingFile) / 1000.0;
}

void PumpOnce()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Pumps until done answers true; false after timeoutMs.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const ULONGLONG end = ::GetTickCount64() + timeoutMs;
    while (!done())
    {
        if (::GetTickCount64() > end)
            return false;
        PumpOnce();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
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

// The browser's settings live in a key of the benchmark's own (a fresh profile: details view,
// by name), never in the program's.
class CBenchPanesHost : public CPanesHost
{
public:
    CString GetSettingsKey() override { return kBenchKey; }
    int ShowMessage(const CString& text, UINT) override
    {
        std::fwprintf(stderr, L"message: %ls\n", text.GetString());
        return IDOK;
    }
};

// The browser pane in a top-level window of 400 x 700 pixels, shown or hidden.
struct SBrowserWindow
{
    explicit SBrowserWindow(bool shown)
    {
        frame.CreateEx(0, nullptr, L"filelist_bench", WS_OVERLAPPEDWINDOW | (shown ? WS_VISIBLE : 0), 0, 0, 400, 700,
                       nullptr, nullptr);
        CRect client;
        frame.GetClientRect(&client);
        if (frame.m_hWnd && browser.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, &frame))
            PumpUntil([&] { return browser.GetTree() && browser.GetTree()->IsFilled(); }, 30000);
    }
    ~SBrowserWindow()
    {
        if (browser.m_hWnd)
            browser.DestroyWindow();
        if (frame.m_hWnd)
            frame.DestroyWindow();
    }
    bool Ready() { return browser.GetTree() && browser.GetList() && browser.GetTree()->IsFilled(); }
    CShellTreeCtrl& Tree() { return *browser.GetTree(); }
    CShellListCtrl& List() { return *browser.GetList(); }
    // What the message loop does next: the list draws the rows on screen.
    void Draw() { List().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE); }

    CWnd frame;
    CBrowserView browser;
};

struct SWindowFigures
{
    bench::SPair first;
    bench::SPair oneNew;
    bench::SPair unchanged;
    double noticeToRow = -1;
    int rows = 0;
};

// The figures of the list in a shown or hidden window.
SWindowFigures TimeInWindow(bool shown, const CString& folder, const CString& other, const std::string& unixFolder,
                            int count, int runs)
{
    SWindowFigures figures;
    SBrowserWindow window(shown);
    if (!window.Ready())
    {
        std::fprintf(stderr, "the browser could not be made\n");
        return figures;
    }
    CShellTreeCtrl& tree = window.Tree();
    CShellListCtrl& list = window.List();
    auto lsPeer = [&] { return RunUnix("ls -l '" + unixFolder + "' > /dev/null"); };
    // Warm: the folder once.
    tree.GoToFolder(folder);
    window.Draw();

    figures.first = bench::MedianPair(
        runs,
        [&] {
            tree.GoToFolder(other);
            window.Draw();
            PumpOnce();
            return bench::TimeOnce([&] {
                tree.GoToFolder(folder);
                window.Draw();
            });
        },
        lsPeer);
    if (list.GetItemCount() < count)
        std::fprintf(stderr, "first listing shows %d rows\n", list.GetItemCount());

    // F5 with the listed folder not watched, so that only the refresh reads the new file.
    tree.StopWatchingListedFolder();
    int added = 0;
    figures.oneNew = bench::MedianPair(
        runs,
        [&] {
            CString name;
            name.Format(L"new%d-%d.txt", shown ? 1 : 0, added++);
            MakeFile(folder + L"\\" + name, 10);
            const double seconds = bench::TimeOnce([&] {
                list.RefreshList();
                window.Draw();
            });
            if (list.FindRowByName(name) < 0)
                std::fprintf(stderr, "the refresh did not list the new file\n");
            return seconds;
        },
        lsPeer);
    figures.unchanged = bench::MedianPair(
        runs,
        [&] {
            return bench::TimeOnce([&] {
                list.RefreshList();
                window.Draw();
            });
        },
        lsPeer);

    // From the new file to its row drawn: the watcher's notice, the refill it asks for.
    tree.WatchListedFolder();
    tree.GetWatcher().WaitForListedFolder(10000);
    std::vector<double> noticeToRow;
    for (int run = 0; run < runs; ++run)
    {
        CString name;
        name.Format(L"watched%d-%d.txt", shown ? 1 : 0, run);
        const bench::Clock::time_point start = bench::Clock::now();
        MakeFile(folder + L"\\" + name, 10);
        if (PumpUntil([&] { return list.FindRowByName(name) >= 0; }, 10000))
        {
            window.Draw();
            noticeToRow.push_back(bench::SecondsSince(start));
        }
        PumpUntil([] { return false; }, 100); // the notice of this file is over before the next one
    }
    figures.noticeToRow = bench::Median(noticeToRow);
    figures.rows = list.GetItemCount();
    return figures;
}

void PrintWindowFigures(const char* prefix, const SWindowFigures& figures)
{
    const std::string p(prefix);
    bench::PrintBeside((p + "first_listing").c_str(), "ls_l", figures.first, 10);
    bench::PrintBeside((p + "refresh_one_new_file").c_str(), "ls_l", figures.oneNew, 3);
    bench::PrintBeside((p + "refresh_unchanged").c_str(), "ls_l", figures.unchanged, 3);
    bench::PrintFigure((p + "new_file_notice_to_row").c_str(), figures.noticeToRow, "s");
    if (figures.oneNew.peer > 0 && figures.noticeToRow > 0)
        bench::PrintFigure((p + "new_file_notice_to_row_ratio_to_ls_l").c_str(), figures.noticeToRow / figures.oneNew.peer, "x");
    std::printf("%srows: %d\n", prefix, figures.rows);
}
}

int main(int argc, char** argv)
{
    CWinApp app(L"filelist_bench");
    CBenchPanesHost host;
    CPanesHost::Install(&host);
    ::OleInitialize(nullptr);
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
    const int runs = 5;
    CString folder = GetTempFolder() + L"qv_filelist_bench";
    CString other = GetTempFolder() + L"qv_filelist_bench_other";
    CString timing = GetTempFolder() + L"qv_filelist_bench.timing";
    g_timingFile = timing.GetString();
    ::CreateDirectoryW(folder, nullptr);
    ::CreateDirectoryW(other, nullptr);
    MakeFile(other + L"\\one.txt", 1);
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
    const double find = bench::Median({RunUnix("find '" + unixFolder + "' -maxdepth 1 -printf '%s %t %p\\n' > /dev/null"),
                                       RunUnix("find '" + unixFolder + "' -maxdepth 1 -printf '%s %t %p\\n' > /dev/null"),
                                       RunUnix("find '" + unixFolder + "' -maxdepth 1 -printf '%s %t %p\\n' > /dev/null")});

    // The headline: the list in a shown window, drawing what it shows.
    const SWindowFigures shown = TimeInWindow(true, folder, other, unixFolder, count, runs);
    PrintWindowFigures("", shown);
    if (find > 0)
    {
        bench::PrintFigure("first_listing_find_printf", find, "s");
        bench::PrintFigure("first_listing_ratio_to_find_printf", shown.first.ours / find, "x");
    }
    const SWindowFigures hidden = TimeInWindow(false, folder, other, unixFolder, count, runs);
    PrintWindowFigures("hidden_", hidden);

    // The rows alone: one scan into rows, sorted; again after one new file; unchanged.
    auto firstRows = [&] {
        return bench::TimeOnce([&] {
            CFileRows rows;
            rows.Refill(folder);
            rows.Sort(FileColumn::Name, true);
        });
    };
    const double rowsFirst = bench::Median({firstRows(), firstRows(), firstRows()});
    CFileRows rows;
    rows.Refill(folder);
    MakeFile(folder + L"\\rows-only.txt", 10);
    const double rowsOneNew = bench::TimeOnce([&] { rows.Refill(folder); });
    const double rowsUnchanged = bench::TimeOnce([&] { rows.Refill(folder); });
    bench::PrintFigure("rows_only_first_listing", rowsFirst, "s");
    bench::PrintFigure("rows_only_refresh_one_new_file", rowsOneNew, "s");
    bench::PrintFigure("rows_only_refresh_unchanged", rowsUnchanged, "s");

    // The watcher's set-up of the places it watches, every drive but the Unix root that Wine
    // shows as Z: (a recursive watch of a whole Unix file system is not what a user has).
    const UINT kChanged = WM_APP + 1;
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

    {
        std::vector<CString> files;
        ListFiles(folder + L"\\*", files, TRUE);
        ListFiles(other + L"\\*", files, TRUE);
        for (const CString& file : files)
            ::DeleteFileW(file);
        ::RemoveDirectoryW(folder);
        ::RemoveDirectoryW(other);
    }
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kBenchKey);
    CPanesHost::Install(nullptr);
    ::OleUninitialize();
    return 0;
}

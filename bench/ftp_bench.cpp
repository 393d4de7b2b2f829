// The FTP browser's listing speed: a generated remote folder of 10,000 files on the FTP tests'
// local server (tests/ftp/servers, started and stopped here by its pid), listed by the road the
// pane takes (the worker's listing operation behind the watchdog, then the pane's file list,
// in a hidden window, showing the rows sorted by name), beside curl --list-only (names only, NLST) and a plain curl LIST of
// the same folder in the same run. The headline starts unconnected, as curl does (login,
// listing, rows); the figure of a connected server is printed too. Goal: within 5x of curl
// --list-only. The listing reads the folder over a connection of its own; the internet
// library's road (kept for active-mode records, a byte at a time) is timed too, for folders of
// up to 2,000 files (beyond, it takes minutes).
// Usage: ftp_bench [files [runs]] (10000 files, 3 runs by default).
#include "BenchApp.h"
#include "BenchFigures.h"
#include "BenchUnixTools.h"

#include "ftp/FtpListView.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpThread.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
CBenchApp theApp;

struct Servers
{
    std::wstring dir; // Windows path of the servers' folder
    int ftp = 0;
};

bool StartServers(Servers& s)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    s.dir = std::wstring(temp) + L"qv-ftp-bench";
    ::CreateDirectoryW(s.dir.c_str(), nullptr);
    const std::string unixDir = UnixPath(s.dir);
    if (unixDir.empty())
        return false;
    if (RunTimedUnixCommand("bash '" QV_URL_SERVERS_SCRIPT "' start '" + unixDir + "' '" QV_FTP_SERVERS_SCRIPT "'",
                            s.dir + L".timing") < 0)
        return false;
    FILE* file = _wfopen((s.dir + L"\\ports").c_str(), L"r");
    if (!file)
        return false;
    int slow = 0, silent = 0;
    const int fields = fscanf(file, "ftp=%d slowftp=%d silent=%d", &s.ftp, &slow, &silent);
    fclose(file);
    return fields == 3;
}

void StopServers(const Servers& s)
{
    RunTimedUnixCommand("bash '" QV_URL_SERVERS_SCRIPT "' stop '" + UnixPath(s.dir) + "'", s.dir + L".timing");
}

// files names in a scrambled order and of many sizes, so that the sort has work to do.
bool MakeFolder(const std::wstring& folder, int files)
{
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::string bytes(4000, 'x');
    for (int i = 0; i < files; ++i)
    {
        wchar_t name[64];
        swprintf(name, 64, L"\\file%05d.%ls", (i * 7919) % files, i % 3 ? L"txt" : L"cpp");
        CFileHandle file(::CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        if (!file || !::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>((i * 37) % bytes.size()), &written, nullptr))
            return false;
    }
    return true;
}

// The pane's file list in a hidden top-level window (the list deletes itself with its window).
struct SHiddenList
{
    SHiddenList()
    {
        frame.CreateEx(0, nullptr, L"ftp_bench", WS_OVERLAPPEDWINDOW, 0, 0, 500, 600, nullptr, nullptr);
        list = new CFtpListView;
        if (!frame.m_hWnd || !list->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 560), &frame, 1))
            list = nullptr; // a view whose window failed has deleted itself
    }
    ~SHiddenList()
    {
        if (frame.m_hWnd)
            frame.DestroyWindow();
    }
    CWnd frame;
    CFtpListView* list = nullptr;
};

// The pane's road for one folder: the listing on a worker, then the list showing its rows.
struct SListing
{
    double listing = -1; // seconds of the worker's operation (with the login when unconnected)
    double rows = -1;    // seconds of the rows step
    size_t count = 0;
};

SListing ListFolder(CFtpServerDlg& record, const CString& path, CFtpListView& list)
{
    SListing result;
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    CString error;
    const bench::Clock::time_point start = bench::Clock::now();
    const FtpRunResult run = RunFtpOperation(
        record, [path, entries](CFtpLink& link, CString& text) { return ListFtpFolder(link, path, *entries, text); },
        &error);
    if (run != FtpRunResult::Succeeded)
    {
        std::fprintf(stderr, "listing failed: %ls\n", error.GetString());
        return result;
    }
    result.listing = bench::SecondsSince(start);
    const bench::Clock::time_point rowsStart = bench::Clock::now();
    list.ShowEntries(*entries);
    result.rows = bench::SecondsSince(rowsStart);
    result.count = static_cast<size_t>(list.GetListCtrl().GetItemCount());
    return result;
}

// Seconds curl takes; below 0 unless its output holds one line per file.
double TimeCurl(const std::string& arguments, const Servers& s, int files)
{
    const std::wstring output = s.dir + L"\\curl.txt";
    ::DeleteFileW(output.c_str());
    const double ms = RunTimedUnixCommand("curl -s -S -f --noproxy '*' -o '" + UnixPath(output) + "' " + arguments,
                                          s.dir + L"\\curl.timing");
    int lines = 0;
    if (FILE* file = _wfopen(output.c_str(), L"rb"))
    {
        for (int c = fgetc(file); c != EOF; c = fgetc(file))
            lines += c == '\n';
        fclose(file);
    }
    ::DeleteFileW(output.c_str());
    return ms >= 0 && lines == files ? ms / 1000.0 : -1;
}

void Login(CFtpServerDlg& record, int port, BOOL passive = TRUE)
{
    record.m_strName = L"bench";
    record.m_strAddress = L"127.0.0.1";
    record.m_nPort = port;
    record.m_strUserName = L"user";
    record.SetPassword(L"secret");
    record.m_bPassive = passive;
}
} // namespace

int main(int argc, char** argv)
{
    const int files = argc > 1 ? std::atoi(argv[1]) : 10000;
    Servers s;
    if (!StartServers(s))
    {
        std::fprintf(stderr, "the local FTP servers did not start\n");
        return 1;
    }
    if (!MakeFolder(s.dir + L"\\root\\ftp\\many", files))
    {
        std::fprintf(stderr, "the %d files cannot be written\n", files);
        StopServers(s);
        return 1;
    }
    SHiddenList hidden;
    if (!hidden.list)
    {
        std::fprintf(stderr, "the file list cannot be made\n");
        StopServers(s);
        return 1;
    }
    CFtpListView& list = *hidden.list;
    bench::PrintFigure("files", files, "");
    const std::string url = "'ftp://user:secret@127.0.0.1:" + std::to_string(s.ftp) + "/many/'";
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    // The bench measures however long a listing takes; the pane's watchdog gives up after a
    // minute without an answer, which a listing over it is told against below.
    SetFtpWatchdogMs(3600 * 1000);

    // Unconnected, as curl starts: login, listing, rows.
    double lastListing = 0, lastRows = 0;
    size_t lastCount = 0;
    const bench::SPair cold = bench::MedianPair(
        runs,
        [&] {
            CFtpServerDlg record;
            Login(record, s.ftp);
            const SListing listed = ListFolder(record, L"/many", list);
            lastListing = listed.listing;
            lastRows = listed.rows;
            lastCount = listed.count;
            return listed.count == static_cast<size_t>(files) ? listed.listing + listed.rows : -1;
        },
        [&] { return TimeCurl("--list-only " + url, s, files); });
    bench::PrintBeside("listing", "curl_list_only", cold, 5.0);
    std::vector<double> lists;
    for (int run = 0; run < runs; ++run)
        lists.push_back(TimeCurl(url, s, files));
    const bench::SPair plain{cold.ours, bench::Median(lists)};
    bench::PrintBeside("listing", "curl_LIST", plain, 5.0);
    bench::PrintFigure("listing_rows", static_cast<double>(lastCount), "");
    bench::PrintFigure("listing_worker_last", lastListing, "s");
    bench::PrintFigure("listing_rows_step_last", lastRows, "s");
    if (cold.ours * 1000 >= kFtpWatchdogMs)
        std::printf("listing_over_watchdog: the pane's %u s watchdog would end this listing\n", kFtpWatchdogMs / 1000);

    // The library's road: an active-mode record, unconnected.
    if (files <= 2000)
    {
        std::vector<double> library;
        for (int run = 0; run < runs; ++run)
        {
            CFtpServerDlg record;
            Login(record, s.ftp, FALSE);
            const SListing listed = ListFolder(record, L"/many", list);
            library.push_back(listed.count == static_cast<size_t>(files) ? listed.listing + listed.rows : -1);
        }
        const bench::SPair road{bench::Median(library), cold.peer};
        bench::PrintBeside("library_road", "curl_list_only", road, 5.0);
    }

    // A connected server, as when a folder is expanded on it.
    CFtpServerDlg record;
    Login(record, s.ftp);
    CString error;
    if (record.Connect(error))
    {
        std::vector<double> warm, rowsStep;
        for (int run = 0; run < (runs + 1) / 2; ++run)
        {
            const SListing listed = ListFolder(record, L"/many", list);
            warm.push_back(listed.count == static_cast<size_t>(files) ? listed.listing + listed.rows : -1);
            rowsStep.push_back(listed.rows);
        }
        bench::PrintFigure("listing_connected", bench::Median(warm), "s");
        bench::PrintFigure("rows_step", bench::Median(rowsStep), "s");
        if (cold.peer > 0)
            bench::PrintFigure("listing_connected_ratio_to_curl_list_only", bench::Median(warm) / cold.peer, "x");
    }
    StopServers(s);
    return 0;
}

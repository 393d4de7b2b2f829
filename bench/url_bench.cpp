// The URL transfers' speed: a 100 MB file downloaded by http and by ftp, and uploaded by ftp,
// from the local test servers (tests/app/servers, started and stopped here by their pid),
// through the road a document takes (worker, progress window, temporary file), beside curl
// on the same URLs. Prints MB/s and the time ratios; the goal is within 2x of curl.
// Usage: url_bench [megabytes] (100 by default).
#include "BenchApp.h"
#include "BenchFigures.h"
#include "BenchUnixTools.h"

#include "app/UrlTransfer.h"
#include "core/FileUtil.h"
#include "framework/base/Exception.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// A global object, so it is constructed before main runs and outlives every transfer.
CBenchApp theApp;

// Both ports stay 0 until StartServers has read them. The folder ties a run together: the start
// and stop commands both name it, and main builds its file paths from it.
struct Servers
{
    std::wstring dir; // Windows path of the servers' folder
    int http = 0, ftp = 0;
};

// Widens char by char without decoding, which is right only for ASCII text such as the URLs built
// in main.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Has the script start the servers on a folder under the temp path, then learns their ports from
// the "ports" file in it. False means that s must not be used for transfers.
bool StartServers(Servers& s)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    s.dir = std::wstring(temp) + L"qv-url-bench";
    ::CreateDirectoryW(s.dir.c_str(), nullptr);
    const std::string unixDir = UnixPath(s.dir);
    if (unixDir.empty())
        return false;
    // Beside the folder, not in it: the name gets a suffix, giving "qv-url-bench.timing".
    const std::wstring timing = s.dir + L".timing";
    if (RunTimedUnixCommand("bash '" QV_URL_SERVERS_SCRIPT "' start '" + unixDir + "'", timing) < 0)
        return false;
    FILE* file = _wfopen((s.dir + L"\\ports").c_str(), L"r");
    if (!file)
        return false;
    int slow = 0, silent = 0;
    // All four fields must parse, or the start counts as failed; the last two ports are read only
    // for this check.
    const int fields = fscanf(file, "http=%d ftp=%d slowftp=%d silent=%d", &s.http, &s.ftp, &slow, &silent);
    fclose(file);
    return fields == 4;
}

void StopServers(const Servers& s)
{
    RunTimedUnixCommand("bash '" QV_URL_SERVERS_SCRIPT "' stop '" + UnixPath(s.dir) + "'", s.dir + L".timing");
}

// Writes whole blocks of 1 MiB, so the size is exact only when bytes is a multiple of that. Main's
// shift by 20 guarantees it, and TimeCurl's comparison of sizes relies on it.
bool MakeFile(const std::wstring& path, ULONGLONG bytes)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file)
        return false;
    std::string block(1 << 20, 'x');
    for (size_t i = 0; i < block.size(); i += 64)
        block[i] = '\n';
    for (ULONGLONG done = 0; done < bytes; done += block.size())
    {
        DWORD written = 0;
        if (!::WriteFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &written, nullptr))
            return false;
    }
    return true;
}

// Seconds for one download, or -1 if it throws, yields no kind or is taken for a local path. The
// clock stops before the temporary file is deleted, and that file is removed after a failure too.
double TimeDownload(const CString& url)
{
    CString local;
    double seconds = -1;
    try
    {
        const bench::Clock::time_point start = bench::Clock::now();
        const std::optional<UrlKind> kind = DownloadUrlToTempFile(url, local);
        seconds = kind && *kind != UrlKind::Local ? bench::SecondsSince(start) : -1;
    }
    catch (const CException&)
    {
    }
    if (!local.IsEmpty())
        ::DeleteFileW(local);
    return seconds;
}

double TimeUpload(const CString& local, const CString& url)
{
    try
    {
        const bench::Clock::time_point start = bench::Clock::now();
        return UploadFileToUrl(local, url) ? bench::SecondsSince(start) : -1;
    }
    catch (const CException&)
    {
        return -1;
    }
}

// A missing or unreadable file counts as 0 bytes, so TimeCurl sees it as incomplete.
ULONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Seconds curl takes for one transfer; below 0 unless result (the file it wrote, here or on
// the server) then holds every byte. The shell times in microseconds, handed back as ms.
double TimeCurl(const std::string& arguments, const std::wstring& timing, const std::wstring& result,
                ULONGLONG bytes)
{
    ::DeleteFileW(result.c_str());
    // An HTTP error makes curl fail because of -f, and --noproxy keeps a proxy set in the
    // environment out of the local transfer.
    const double ms = RunTimedUnixCommand("curl -s -S -f --noproxy '*' " + arguments, timing);
    // The size has to be read before the file is deleted. The deletion ahead of the run keeps an
    // earlier result from passing for this one.
    const bool whole = FileSize(result) == bytes;
    ::DeleteFileW(result.c_str());
    return ms >= 0 && whole ? ms / 1000.0 : -1;
}

// A side that failed holds a negative time and gets no speed line, which also avoids a division by
// zero. For example, 100 MB in 0.5 s prints 200.0 MB/s.
void Report(const char* name, const bench::SPair& pair, double megabytes)
{
    bench::PrintBeside(name, "curl", pair, 2.0);
    if (pair.ours > 0)
        std::printf("%s_speed: %.1f MB/s\n", name, megabytes / pair.ours);
    if (pair.peer > 0)
        std::printf("%s_speed_curl: %.1f MB/s\n", name, megabytes / pair.peer);
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    // Widened before the shift, since 2048 or more would overflow an int. The default 100 gives
    // 104,857,600 bytes.
    const ULONGLONG bytes = static_cast<ULONGLONG>(megabytes) << 20;
    Servers s;
    if (!StartServers(s))
    {
        std::fprintf(stderr, "the local servers did not start\n");
        return 1;
    }
    const std::wstring httpFile = s.dir + L"\\root\\http\\big.bin";
    const std::wstring ftpFile = s.dir + L"\\root\\ftp\\big.bin";
    const std::wstring local = s.dir + L"\\local.bin";
    const std::wstring timing = s.dir + L"\\curl.timing";
    // curl writes its download to a file as the program does, not to /dev/null.
    const std::wstring curlFile = s.dir + L"\\curl.bin";
    const std::string unixCurlFile = UnixPath(curlFile);
    // Where curl's upload lands in the FTP server's folder, so that TimeCurl can check its size
    // directly on disk.
    const std::wstring curlUpload = s.dir + L"\\root\\ftp\\upcurl.bin";
    if (!MakeFile(httpFile, bytes) || !MakeFile(ftpFile, bytes) || !MakeFile(local, bytes))
    {
        std::fprintf(stderr, "the %d MB files cannot be written\n", megabytes);
        StopServers(s);
        return 1;
    }
    const std::string host = "127.0.0.1:";
    const std::string http = "http://" + host + std::to_string(s.http) + "/files/big.bin";
    const std::string ftp = "ftp://user:secret@" + host + std::to_string(s.ftp) + "/";
    const std::string unixLocal = UnixPath(local);
    bench::PrintFigure("size", megabytes, "MB");

    const int runs = 3;
    // The URL is converted before TimeDownload starts its clock, and the temporary strings live
    // until the call returns.
    Report("http_download",
           bench::MedianPair(runs, [&] { return TimeDownload(Wide(http).c_str()); },
                             [&] {
                                 return TimeCurl("-o '" + unixCurlFile + "' '" + http + "'", timing, curlFile, bytes);
                             }),
           megabytes);
    Report("ftp_download",
           bench::MedianPair(runs, [&] { return TimeDownload(Wide(ftp + "big.bin").c_str()); },
                             [&] {
                                 return TimeCurl("-o '" + unixCurlFile + "' '" + ftp + "big.bin'", timing, curlFile,
                                                 bytes);
                             }),
           megabytes);
    // The two uploads use different names, so TimeCurl's deletions never touch the program's own
    // file.
    Report("ftp_upload",
           bench::MedianPair(runs, [&] { return TimeUpload(local.c_str(), Wide(ftp + "up.bin").c_str()); },
                             [&] {
                                 return TimeCurl("-T '" + unixLocal + "' '" + ftp + "upcurl.bin'", timing, curlUpload,
                                                 bytes);
                             }),
           megabytes);
    StopServers(s);
    return 0;
}

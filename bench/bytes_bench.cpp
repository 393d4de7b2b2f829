// Byte buffer benchmark. The headline: a 200 MB file of pseudo-random bytes with a 16-byte
// pattern only at its end, searched through the hexadecimal view's search (FindData), the
// median of three runs beside "grep -c" (C locale) on the same file run in turn with it.
// Then a 2 GB sparse file with the pattern only at its end: the time to open it, to read
// 10,000 random 16-byte windows, to search the pattern (MB/s, with and without case folding)
// and to save after 1,000 scattered overwrites; the same search by "grep -c" on that file, and
// the ratio of the two search speeds; then the peak memory of deleting 1 GB of the file and of
// undoing that delete (counted by this program's own allocator, and as the process's peak
// resident size where the system shows it).
#include "bench/BenchFigures.h"
#include "bench/BenchUnixTools.h"
#include "framework/base/File.h"
#include "framework/base/Handle.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/ByteSearch.h"

#include <winioctl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// Every allocation of the program is counted: the bytes held now and the most held since the
// last reset.
namespace
{
std::atomic<size_t> g_heldBytes{0};
std::atomic<size_t> g_peakBytes{0};

void* CountedAlloc(size_t size)
{
    auto* block = static_cast<size_t*>(std::malloc(size + 16));
    if (!block)
        throw std::bad_alloc();
    *block = size;
    const size_t held = g_heldBytes += size;
    size_t peak = g_peakBytes.load();
    while (held > peak && !g_peakBytes.compare_exchange_weak(peak, held))
    {
    }
    return reinterpret_cast<char*>(block) + 16;
}

void CountedFree(void* p)
{
    if (!p)
        return;
    auto* block = reinterpret_cast<size_t*>(static_cast<char*>(p) - 16);
    g_heldBytes -= *block;
    std::free(block);
}
}

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }

namespace
{
const ULONGLONG kFileSize = 2ull << 30;
const char kPattern[] = "qvBenchNeedle16!"; // 16 bytes

class CStopwatch
{
public:
    CStopwatch() { Restart(); }
    void Restart() { ::QueryPerformanceCounter(&m_start); }
    double Seconds() const
    {
        LARGE_INTEGER now, frequency;
        ::QueryPerformanceCounter(&now);
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_start;
};

bool MakeSparseFile(const CString& path)
{
    try
    {
        CFile file(path, CFile::modeCreate | CFile::modeReadWrite);
        DWORD returned = 0;
        ::DeviceIoControl(file.m_hFile, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
        file.SetLength(kFileSize);
        file.Seek(static_cast<LONGLONG>(kFileSize - 16), CFile::begin);
        file.Write(kPattern, 16);
        return true;
    }
    catch (CFileException&)
    {
        return false;
    }
}

// The process's peak resident size in KB from the host's /proc (Wine maps it on Z:), or -1.
long PeakResidentKb()
{
    FILE* status = _wfopen(L"Z:\\proc\\self\\status", L"r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, status))
        if (strncmp(line, "VmHWM:", 6) == 0)
            kb = strtol(line + 6, nullptr, 10);
    fclose(status);
    return kb;
}

// Peak heap growth (and resident growth) while one operation runs.
template <typename F>
void PrintPeakMemory(const char* name, F operation)
{
    const long residentBefore = PeakResidentKb();
    const size_t heldBefore = g_heldBytes.load();
    g_peakBytes = heldBefore;
    operation();
    printf("%s, peak heap growth: %.1f KB\n", name, static_cast<double>(g_peakBytes.load() - heldBefore) / 1024.0);
    const long residentAfter = PeakResidentKb();
    if (residentBefore >= 0 && residentAfter >= 0)
        printf("%s, peak resident growth: %ld KB\n", name, residentAfter - residentBefore);
}

std::string UnixPath(const CString& path)
{
    return ::UnixPath(std::wstring(path.GetString()));
}

// The headline: the 200 MB file of pseudo-random bytes with the pattern at its end.
int Search200MB(const CString& folder)
{
    const CString path = folder + L"qv-bytes-bench-200.bin";
    const UINT size = 200u * 1000u * 1000u;
    {
        std::vector<BYTE> block(1u << 20);
        unsigned state = 2026;
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        for (UINT written = 0; written < size;)
        {
            const UINT n = std::min<UINT>(static_cast<UINT>(block.size()), size - written);
            for (UINT i = 0; i < n; ++i)
            {
                state = state * 1103515245u + 12345u;
                block[i] = static_cast<BYTE>(state >> 24);
            }
            if (written + n == size)
                std::memcpy(block.data() + n - 16, kPattern, 16);
            file.Write(block.data(), n);
            written += n;
        }
    }
    int result = 0;
    {
        CBinaryBuffer buffer;
        if (!buffer.LoadFromFile(path, FALSE))
        {
            printf("cannot open the 200 MB file\n");
            ::DeleteFileW(path);
            return 1;
        }
        const std::string file = UnixPath(path);
        const std::wstring scratch = std::wstring(path.GetString()) + L".ms";
        bool found = true;
        const bench::SPair pair = bench::MedianPair(
            3,
            [&] {
                UINT start = 0, length = 0;
                const double seconds = bench::TimeOnce([&] {
                    found = FindData(&buffer, kPattern, 16, 0, SearchMatchCase, start, length) && start == size - 16 && found;
                });
                return seconds;
            },
            [&] {
                return file.empty() ? -1
                                    : RunTimedUnixCommand("LC_ALL=C grep -c '" + std::string(kPattern) + "' '" + file +
                                                              "' > /dev/null",
                                                          scratch) / 1000.0;
            });
        printf("byte_search_200mb_found_at_end: %d\n", found ? 1 : 0);
        bench::PrintBeside("byte_search_200mb", "grep_c", pair, 1.5);
        if (!found)
            result = 1;
    }
    ::DeleteFileW(path);
    return result;
}

std::string ReadSmallFile(const CString& path)
{
    try
    {
        CFile file(path, CFile::modeRead | CFile::shareDenyNone);
        char text[256] = {};
        UINT n = file.Read(text, sizeof(text) - 1);
        std::string s(text, n);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        return s;
    }
    catch (CFileException&)
    {
        return std::string();
    }
}

// Runs "grep -c pattern file" on the host system. A Unix program started through Wine runs
// detached, so a shell times grep itself and leaves the time (ns) and grep's answer in two
// files that this program waits for. A negative time when grep cannot be run.
double RunGrep(const CString& path, std::string& output)
{
    CString outPath = path + L".grep", donePath = path + L".done", partPath = path + L".part";
    std::string file = UnixPath(path), out = UnixPath(outPath), done = UnixPath(donePath), part = UnixPath(partPath);
    if (file.empty() || out.empty())
        return -1;
    std::string script = "s=$(date +%s%N); grep -c " + std::string(kPattern) + " '" + file + "' > '" + out +
                         "' 2>&1; e=$(date +%s%N); echo $((e-s)) > '" + part + "'; mv '" + part + "' '" + done + "'";
    CString command;
    command.Format(L"/bin/sh -c \"%hs\"", script.c_str());
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    std::wstring line(command.GetString());
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    CObjectHandle process(pi.hProcess), thread(pi.hThread);
    for (int waited = 0; ::GetFileAttributesW(donePath) == INVALID_FILE_ATTRIBUTES; ++waited)
    {
        if (waited > 300000)
            return -1;
        ::Sleep(1);
    }
    double seconds = atof(ReadSmallFile(donePath).c_str()) / 1e9;
    output = ReadSmallFile(outPath);
    ::DeleteFileW(outPath);
    ::DeleteFileW(donePath);
    return seconds;
}
}

int main()
{
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    if (Search200MB(temp) != 0)
        return 1;
    CString path;
    path.Format(L"%sqv-bytes-bench-%lu.bin", temp, ::GetCurrentProcessId());
    if (!MakeSparseFile(path))
    {
        printf("cannot make the 2 GB sparse file\n");
        return 1;
    }
    const double megabytes = static_cast<double>(kFileSize) / (1024.0 * 1024.0);

    int result = 0;
    {
        CBinaryBuffer buffer;
        CStopwatch watch;
        if (!buffer.LoadFromFile(path, FALSE))
        {
            printf("cannot open the file\n");
            ::DeleteFileW(path);
            return 1;
        }
        printf("open 2 GB file: %.3f ms\n", watch.Seconds() * 1000);

        unsigned state = 12345;
        auto next = [&state]() {
            state = state * 1103515245u + 12345u;
            return state;
        };
        unsigned checksum = 0;
        watch.Restart();
        for (int i = 0; i < 10000; ++i)
        {
            UINT offset = static_cast<UINT>((static_cast<ULONGLONG>(next()) << 1) % (kFileSize - 16));
            UINT count = 16;
            const BYTE* p = buffer.GetData(offset, count);
            for (UINT k = 0; p && k < count; ++k)
                checksum += p[k];
        }
        printf("read 10000 random 16-byte windows: %.3f ms (checksum %u)\n", watch.Seconds() * 1000, checksum);

        // The first pass also pays for the system bringing the file into its cache; the
        // passes after it measure the search itself.
        double searchSpeed = 0;
        const char* names[] = {"search 16-byte pattern, first pass", "search 16-byte pattern",
                               "search 16-byte pattern ignoring case"};
        const unsigned passes[] = {SearchMatchCase, SearchMatchCase, 0};
        for (int pass = 0; pass < 3; ++pass)
        {
            unsigned flags = passes[pass];
            UINT start = 0, length = 0;
            watch.Restart();
            BOOL found = FindData(&buffer, kPattern, 16, 0, flags, start, length);
            double seconds = watch.Seconds();
            bool atEnd = found && start == kFileSize - 16;
            if (!atEnd)
                result = 1;
            double speed = megabytes / seconds;
            if (pass == 1)
                searchSpeed = speed;
            printf("%s: %.0f MB/s (%.2f s, %s)\n", names[pass], speed, seconds, atEnd ? "found at the end" : "NOT FOUND");
        }

        for (int i = 0; i < 1000; ++i)
        {
            UINT offset = static_cast<UINT>((static_cast<ULONGLONG>(next()) << 1) % (kFileSize - 16));
            BYTE b = static_cast<BYTE>(i | 1);
            buffer.OverwriteData(offset, &b, 1);
        }
        watch.Restart();
        BOOL saved = buffer.SaveToFile(path, SaveFlags::Quiet);
        printf("save after 1000 scattered overwrites: %.3f ms (%s)\n", watch.Seconds() * 1000,
               saved ? "in place" : "FAILED");
        if (!saved)
            result = 1;

        std::string grepOutput;
        double grepSeconds = RunGrep(path, grepOutput);
        if (grepSeconds < 0)
        {
            printf("grep -c: not run (no host grep)\n");
        }
        else
        {
            double grepSpeed = megabytes / grepSeconds;
            printf("grep -c search: %.0f MB/s (%.3f s, count %s)\n", grepSpeed, grepSeconds, grepOutput.c_str());
            printf("search speed ratio (buffer / grep): %.2f\n", searchSpeed / grepSpeed);
        }
    }
    {
        // Deleted bytes that still lie in the file stay references: the cost must not grow
        // with the size deleted.
        CBinaryBuffer buffer;
        if (buffer.LoadFromFile(path, FALSE))
        {
            const UINT gigabyte = 1u << 30;
            PrintPeakMemory("delete 1 GB of the 2 GB file", [&] { buffer.DeleteData(gigabyte / 2, gigabyte); });
            PrintPeakMemory("delete 16 MB of the 2 GB file", [&] { buffer.DeleteData(0, 16u << 20); });
            PrintPeakMemory("undo both deletes", [&] {
                buffer.Undo();
                buffer.Undo();
            });
            if (buffer.GetLength() != kFileSize)
                result = 1;
        }
    }
    ::DeleteFileW(path);
    return result;
}

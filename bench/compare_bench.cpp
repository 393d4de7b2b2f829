// The line comparison beside GNU diff, on pairs of generated source files full of the lines
// that repeat in real code ("}", "{", "return 0;", blank lines): 200,000 lines with 1% of
// them changed, inserted or deleted; a 50,000-line header-like file with one line in thirty
// edited; 200,000 lines with blocks moved elsewhere; a 410,000-line pair with scattered edits
// and moved blocks; and 20,000-line files in which every line differs. Each pair is written to
// the temporary folder. Our figures: reading both files into lines (the text buffer's part),
// building the two partitions, and CompareTextPartitions; the lines we mark (one per deleted
// or added line, two per changed pair) beside the lines "diff --minimal" marks ("<" and ">"
// lines of its output). GNU diff runs on the same files, with and without --minimal, its
// output sent to a file, timed from its start to its end. Times are the best of three runs.
#include "compare/DiffLineSource.h"
#include "compare/FilePartition.h"
#include "compare/LineCompare.h"

#include "framework/base/Handle.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Lines that look like source code: indented statements from a small vocabulary, with the
// blank lines and lone braces that make real files repetitive.
class CCodeLines
{
public:
    explicit CCodeLines(unsigned seed) : m_random(seed) {}

    std::string Next()
    {
        static const char* const words[] = {
            "int", "return", "if", "else", "for", "while", "count", "index", "value", "buffer", "result", "line",
            "text", "size", "offset", "length", "node", "next", "first", "last", "item", "list", "map", "key",
            "=", "+", "-", "*", "<", ">", "==", "!=", "(", ")", "[", "]", "0", "1", "2", "nullptr", "true",
            "false", "const", "auto", "std::string", "std::vector<int>", "->", ".", "&&", "||"};
        const unsigned kind = m_random() % 100;
        if (kind < 10)
            return std::string();
        std::string line(4 * (m_random() % 4), ' ');
        if (kind < 18)
            return line + "}";
        if (kind < 22)
            return line + "{";
        if (kind < 26)
            return line + "return 0;";
        const int count = 3 + static_cast<int>(m_random() % 9);
        for (int i = 0; i < count; ++i)
        {
            if (i)
                line += ' ';
            line += words[m_random() % (sizeof(words) / sizeof(words[0]))];
        }
        return line + ";";
    }

    unsigned Roll(unsigned range) { return m_random() % range; }

private:
    std::mt19937 m_random;
};

// A copy of the lines in which about one line in a hundred is changed, deleted, or has a
// new line inserted before it.
Lines EditOnePercent(const Lines& original, CCodeLines& source)
{
    Lines edited;
    edited.reserve(original.size() + original.size() / 100);
    for (const std::string& line : original)
    {
        if (source.Roll(100) != 0)
        {
            edited.push_back(line);
            continue;
        }
        switch (source.Roll(3))
        {
        case 0: edited.push_back(source.Next() + " // changed"); break;
        case 1: break;
        default:
            edited.push_back(source.Next() + " // inserted");
            edited.push_back(line);
            break;
        }
    }
    return edited;
}

// A copy in which about one line in `every` is replaced by another line of code.
Lines EditOneIn(const Lines& original, CCodeLines& source, unsigned every)
{
    Lines edited = original;
    for (std::string& line : edited)
        if (source.Roll(every) == 0)
            line = source.Next() + " // edited";
    return edited;
}

// A copy in which `blocks` runs of lines (50 to 500 long) are cut out and put back at other
// places, and one line in two hundred is edited.
Lines MoveBlocks(const Lines& original, CCodeLines& source, int blocks)
{
    Lines moved = original;
    for (int k = 0; k < blocks; ++k)
    {
        const size_t length = 50 + source.Roll(451);
        const size_t from = source.Roll(static_cast<unsigned>(moved.size() - length));
        Lines block(moved.begin() + static_cast<std::ptrdiff_t>(from),
                    moved.begin() + static_cast<std::ptrdiff_t>(from + length));
        moved.erase(moved.begin() + static_cast<std::ptrdiff_t>(from),
                    moved.begin() + static_cast<std::ptrdiff_t>(from + length));
        const size_t to = source.Roll(static_cast<unsigned>(moved.size()));
        moved.insert(moved.begin() + static_cast<std::ptrdiff_t>(to), block.begin(), block.end());
    }
    return EditOneIn(moved, source, 200);
}

bool WriteLines(const std::wstring& path, const Lines& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A file's lines as UTF-16 (the file read as UTF-8), split at "\r\n", "\n" or "\r": what
// the text buffer would hold.
class CFileLines : public IDiffLineSource
{
public:
    explicit CFileLines(const std::wstring& path) : m_path(path.c_str())
    {
        CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size = {};
        if (!file || !::GetFileSizeEx(file.Get(), &size))
            return;
        // Neither buffer is cleared first: every byte and character is written before it is read.
        const size_t count = static_cast<size_t>(size.QuadPart);
        std::unique_ptr<char[]> bytes(new char[count + 1]);
        DWORD read = 0;
        if (count && (!::ReadFile(file.Get(), bytes.get(), static_cast<DWORD>(count), &read, nullptr) || read != count))
            return;
        m_text.reset(new wchar_t[count + 1]);
        if (!DecodeAsciiLines(bytes.get(), count))
            DecodeUtf8Lines(bytes.get(), count);
    }
    int GetLineCount() const override { return static_cast<int>(m_lines.size()); }
    const wchar_t* GetLineChars(int line) const override { return m_text.get() + m_lines[static_cast<size_t>(line)].start; }
    int GetLineLength(int line) const override { return m_lines[static_cast<size_t>(line)].length; }
    CString GetFileName() const override { return m_path; }

private:
    // The common case in one pass: plain ASCII widened while the lines are found. FALSE, with
    // no lines kept, at the first byte above 0x7F.
    bool DecodeAsciiLines(const char* bytes, size_t count)
    {
        m_lines.reserve(count / 16);
        wchar_t* const text = m_text.get();
        size_t start = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const unsigned char ch = static_cast<unsigned char>(bytes[i]);
            if (ch >= 0x80)
            {
                m_lines.clear();
                return false;
            }
            text[i] = ch;
            if (ch == '\n' || ch == '\r')
            {
                // The line end is widened too, so that the text stays aligned with the bytes.
                m_lines.push_back(Span{start, static_cast<int>(i - start)});
                if (ch == '\r' && i + 1 < count && bytes[i + 1] == '\n')
                    text[++i] = L'\n';
                start = i + 1;
            }
        }
        if (start < count)
            m_lines.push_back(Span{start, static_cast<int>(count - start)});
        return true;
    }

    void DecodeUtf8Lines(const char* bytes, size_t byteCount)
    {
        const int length = byteCount ? ::MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(byteCount),
                                                             m_text.get(), static_cast<int>(byteCount))
                                     : 0;
        const size_t count = static_cast<size_t>(length > 0 ? length : 0);
        const wchar_t* const text = m_text.get();
        size_t start = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const wchar_t ch = text[i];
            if (ch != L'\n' && ch != L'\r')
                continue;
            m_lines.push_back(Span{start, static_cast<int>(i - start)});
            if (ch == L'\r' && i + 1 < count && text[i + 1] == L'\n')
                ++i;
            start = i + 1;
        }
        if (start < count)
            m_lines.push_back(Span{start, static_cast<int>(count - start)});
    }

    CString m_path;
    std::unique_ptr<wchar_t[]> m_text;
    struct Span
    {
        size_t start;
        int length;
    };
    std::vector<Span> m_lines;
};

struct OurRun
{
    double read = 0;      // both files into lines, as the text buffer would hold them
    double partition = 0; // both source partitions
    double compare = 0;   // CompareTextPartitions
    int rows = 0;
    int markedLines = 0;  // deleted and added lines, changed pairs counting two
    double Total() const { return read + partition + compare; }
};

OurRun CompareFiles(const std::wstring& left, const std::wstring& right)
{
    OurRun run;
    CDiffStringArray options;
    options.Add(L"trailwhitespaces;no");
    CFilePartition leftSource, rightSource, leftResult, rightResult;
    const double start = Now();
    {
        const CFileLines leftLines(left), rightLines(right);
        const double read = Now();
        leftSource.BuildFromBuffer(leftLines, options);
        rightSource.BuildFromBuffer(rightLines, options);
        run.read = read - start;
        run.partition = Now() - read;
    }
    const double built = Now();
    CompareTextPartitions(leftSource, rightSource, leftResult, rightResult);
    run.compare = Now() - built;
    run.rows = leftResult.GetLineCount();
    int added = 0, changed = 0, deleted = 0;
    leftResult.GetStatusCounts(added, changed, deleted);
    run.markedLines = changed + deleted;
    rightResult.GetStatusCounts(added, changed, deleted);
    run.markedLines += changed + added;
    return run;
}

// The Unix path of a file under Wine; empty elsewhere.
std::string UnixPath(const std::wstring& path)
{
    using ToUnix = char*(__cdecl*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    char* unixPath = toUnix(path.c_str());
    if (!unixPath)
        return std::string();
    std::string result = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// Milliseconds GNU diff takes on the pair; below 0 when it cannot be run. Under Wine a Unix
// program runs detached, so the shell times diff itself and hands the figure back through a
// file that appears, renamed whole, once diff has ended.
double RunGnuDiff(const std::wstring& left, const std::wstring& right, const std::wstring& output,
                  const std::string& options)
{
    const std::wstring timingPath = output + L".ms";
    ::DeleteFileW(timingPath.c_str());
    const std::string l = UnixPath(left), r = UnixPath(right), o = UnixPath(output), t = UnixPath(timingPath);
    if (l.empty() || r.empty() || o.empty() || t.empty())
        return -1;
    const std::string script = "s=$(date +%s%N); diff " + options + " '" + l + "' '" + r + "' > '" + o + "'; e=$(date +%s%N); " +
                               "echo $(( (e - s) / 1000 )) > '" + t + ".tmp'; mv '" + t + ".tmp' '" + t + "'";
    std::string command = "/bin/sh -c \"" + script + "\"";
    std::wstring commandLine(command.begin(), command.end());
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(L"Z:\\bin\\sh", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    CObjectHandle processHandle(process.hProcess);
    CObjectHandle threadHandle(process.hThread);
    for (int waited = 0; waited < 60000; waited += 10)
    {
        CFileHandle timing(::CreateFileW(timingPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        if (timing)
        {
            char text[32] = {};
            DWORD read = 0;
            ::ReadFile(timing.Get(), text, sizeof(text) - 1, &read, nullptr);
            timing.Reset();
            ::DeleteFileW(timingPath.c_str());
            return std::atof(text) / 1000.0;
        }
        ::Sleep(10);
    }
    return -1;
}

// The lines a diff output in the normal format marks: those starting "< " or "> ".
int CountMarkedLines(const std::wstring& output)
{
    CFileHandle file(::CreateFileW(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size = {};
    if (!file || !::GetFileSizeEx(file.Get(), &size))
        return -1;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && !::ReadFile(file.Get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr))
        return -1;
    int count = 0;
    for (size_t pos = 0; pos + 1 < bytes.size(); pos = bytes.find('\n', pos) + 1)
    {
        if ((bytes[pos] == '<' || bytes[pos] == '>') && bytes[pos + 1] == ' ')
            ++count;
        if (bytes.find('\n', pos) == std::string::npos)
            break;
    }
    return count;
}

void Measure(const char* name, const Lines& left, const Lines& right, const std::wstring& folder)
{
    const std::wstring leftPath = folder + L"compare_bench_left.txt";
    const std::wstring rightPath = folder + L"compare_bench_right.txt";
    const std::wstring outputPath = folder + L"compare_bench_diff.txt";
    if (!WriteLines(leftPath, left) || !WriteLines(rightPath, right))
    {
        std::printf("%s: cannot write the files\n", name);
        return;
    }
    OurRun best;
    double minimalBest = -1, plainBest = -1;
    int minimalMarked = -1;
    for (int round = 0; round < 3; ++round)
    {
        const OurRun run = CompareFiles(leftPath, rightPath);
        if (round == 0 || run.Total() < best.Total())
            best = run;
        const double minimal = RunGnuDiff(leftPath, rightPath, outputPath, "--minimal");
        if (minimal >= 0 && (minimalBest < 0 || minimal < minimalBest))
            minimalBest = minimal;
        if (round == 0 && minimal >= 0)
            minimalMarked = CountMarkedLines(outputPath);
        const double plain = RunGnuDiff(leftPath, rightPath, outputPath, "");
        if (plain >= 0 && (plainBest < 0 || plain < plainBest))
            plainBest = plain;
    }
    std::printf("%s_left_lines: %zu lines\n", name, left.size());
    std::printf("%s_right_lines: %zu lines\n", name, right.size());
    std::printf("%s_rows: %d rows\n", name, best.rows);
    std::printf("%s_quilvern_marked_lines: %d lines\n", name, best.markedLines);
    std::printf("%s_read_files_into_lines: %.1f ms\n", name, best.read);
    std::printf("%s_build_partitions: %.1f ms\n", name, best.partition);
    std::printf("%s_compare_partitions: %.1f ms\n", name, best.compare);
    std::printf("%s_quilvern_with_reading: %.1f ms\n", name, best.Total());
    if (minimalBest < 0)
    {
        std::printf("%s_gnu_diff: not available\n", name);
    }
    else
    {
        std::printf("%s_gnu_diff_minimal_marked_lines: %d lines\n", name, minimalMarked);
        if (minimalMarked > 0)
            std::printf("%s_ratio_marked_lines_to_diff_minimal: %.3f x\n", name,
                        static_cast<double>(best.markedLines) / minimalMarked);
        std::printf("%s_gnu_diff_minimal: %.1f ms\n", name, minimalBest);
        std::printf("%s_gnu_diff_plain: %.1f ms\n", name, plainBest);
        std::printf("%s_ratio_with_reading_to_diff_minimal: %.2f x\n", name, best.Total() / minimalBest);
        std::printf("%s_ratio_with_reading_to_diff_plain: %.2f x\n", name, best.Total() / plainBest);
    }
    ::DeleteFileW(leftPath.c_str());
    ::DeleteFileW(rightPath.c_str());
    ::DeleteFileW(outputPath.c_str());
}
}

int main()
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = temp;

    CCodeLines source(1214);
    Lines original;
    for (int i = 0; i < 200000; ++i)
        original.push_back(source.Next());
    Measure("one_percent", original, EditOnePercent(original, source), folder);

    const Lines header(original.begin(), original.begin() + 50000);
    Measure("header_one_in_thirty", header, EditOneIn(header, source, 30), folder);

    Measure("moved_blocks", original, MoveBlocks(original, source, 40), folder);

    Lines large = original;
    for (int i = 0; i < 210000; ++i)
        large.push_back(source.Next());
    Measure("large_410k", large, MoveBlocks(EditOnePercent(large, source), source, 10), folder);

    Lines left, right;
    for (int i = 0; i < 20000; ++i)
    {
        left.push_back("left " + std::to_string(i) + " " + source.Next());
        right.push_back("right " + std::to_string(i) + " " + source.Next());
    }
    Measure("all_differ", left, right, folder);
    return 0;
}

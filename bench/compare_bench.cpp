// The line comparison beside GNU diff, on pairs of generated source files full of the lines
// that repeat in real code ("}", "{", "return 0;", blank lines): 200,000 lines with 1% of
// them changed, inserted or deleted; a 50,000-line header-like file with one line in thirty
// edited; 200,000 lines with blocks moved elsewhere; a 410,000-line pair with scattered edits
// and moved blocks; and 20,000-line files in which every line differs. Each pair is written to
// the temporary folder. Our figures: reading both files into lines (the text buffer's part),
// building the two partitions, and CompareTextPartitions; the lines we mark (one per deleted
// or added line, two per changed pair) beside the lines "diff --minimal" marks ("<" and ">"
// lines of its output). GNU diff runs on the same files, with and without --minimal, its
// output sent to a file, timed from its start to its end. Times are the best of five runs.
// The headline figures are the program's road (the files loaded into text buffers); the
// stand-in reader's ("standin") show what the comparison itself costs. The "window" figures
// are the comparison window's whole road: the two sides opened (load and source partition),
// the comparison with its rewrite of both buffers, and the first paint of both side views.
// The window's source partitions refer to the buffers' texts; "build_partitions" copies them
// (the engine's own road), "build_partitions_referring_to_buffers" is the window's. With
// QV_LOAD_SLICES=n in the environment, files are cut into at most n parts on loading.
#include "compare/DiffDoc.h"
#include "compare/DiffLineSource.h"
#include "compare/DiffTextDoc.h"
#include "compare/DiffTextView.h"
#include "compare/FilePartition.h"
#include "compare/LineCompare.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/ParallelLoad.h"

#include "bench/BenchUnixTools.h"
#include "bench/BenchViewSupport.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"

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
// the text buffer would hold. Like the text buffer's reader, it reads the file in blocks into
// one reused buffer, so the only memory that grows with the file is the text and its lines.
class CFileLines : public IDiffLineSource
{
public:
    explicit CFileLines(const std::wstring& path) : m_path(path.c_str())
    {
        CFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size = {};
        if (!file || !::GetFileSizeEx(file.Get(), &size))
            return;
        // Not cleared first: every character is written before it is read. A UTF-8 file has
        // no more UTF-16 code units than bytes.
        const size_t count = static_cast<size_t>(size.QuadPart);
        m_text.reset(new wchar_t[count + 1]);
        if (!ReadAsciiLines(file.Get(), count))
        {
            m_starts.assign(1, 0);
            ReadUtf8Lines(file.Get(), count);
        }
    }
    int GetLineCount() const override { return static_cast<int>(m_starts.size()) - 1; }
    const wchar_t* GetLineChars(int line) const override { return m_text.get() + m_starts[static_cast<size_t>(line)]; }
    int GetLineLength(int line) const override
    {
        return static_cast<int>(m_starts[static_cast<size_t>(line) + 1] - m_starts[static_cast<size_t>(line)]);
    }
    CString GetFileName() const override { return m_path; }
    // FALSE when the file could not be read whole.
    bool Loaded() const { return m_loaded; }
    const IDiffLineSource& Lines() const { return *this; }

private:
    // The common case in one pass: plain ASCII widened while the lines are found, the line
    // ends left out as the text buffer leaves them out. FALSE at the first byte above 0x7F.
    bool ReadAsciiLines(HANDLE file, size_t count)
    {
        m_starts.reserve(count / 16);
        wchar_t* const text = m_text.get();
        unsigned char block[64 * 1024];
        size_t at = 0, written = 0;
        bool afterCr = false;
        while (at < count)
        {
            DWORD read = 0;
            const DWORD want = static_cast<DWORD>(count - at < sizeof(block) ? count - at : sizeof(block));
            if (!::ReadFile(file, block, want, &read, nullptr) || read == 0)
                break;
            for (DWORD k = 0; k < read; ++k, ++at)
            {
                const unsigned char ch = block[k];
                if (ch >= 0x80)
                    return false;
                const bool lfOfCrLf = afterCr && ch == '\n';
                afterCr = ch == '\r';
                if (lfOfCrLf)
                    continue;
                if (ch == '\n' || ch == '\r')
                    m_starts.push_back(written);
                else
                    text[written++] = ch;
            }
        }
        if (m_starts.back() < written)
            m_starts.push_back(written);
        m_loaded = at == count;
        return true;
    }

    void ReadUtf8Lines(HANDLE file, size_t byteCount)
    {
        std::unique_ptr<char[]> bytes(new char[byteCount + 1]);
        DWORD read = 0;
        LARGE_INTEGER origin = {};
        if (!::SetFilePointerEx(file, origin, nullptr, FILE_BEGIN) ||
            (byteCount && (!::ReadFile(file, bytes.get(), static_cast<DWORD>(byteCount), &read, nullptr) || read != byteCount)))
            return;
        const int length = byteCount ? ::MultiByteToWideChar(CP_UTF8, 0, bytes.get(), static_cast<int>(byteCount),
                                                             m_text.get(), static_cast<int>(byteCount))
                                     : 0;
        const size_t count = static_cast<size_t>(length > 0 ? length : 0);
        wchar_t* const text = m_text.get();
        size_t written = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const wchar_t ch = text[i];
            if (ch != L'\n' && ch != L'\r')
            {
                text[written++] = ch;
                continue;
            }
            m_starts.push_back(written);
            if (ch == L'\r' && i + 1 < count && text[i + 1] == L'\n')
                ++i;
        }
        if (m_starts.back() < written)
            m_starts.push_back(written);
        m_loaded = byteCount == 0 || length > 0;
    }

    CString m_path;
    // The lines one after another without their line ends; line i is [m_starts[i],
    // m_starts[i + 1]).
    std::unique_ptr<wchar_t[]> m_text;
    std::vector<size_t> m_starts{0};
    bool m_loaded = false;
};

// FNV-1a over the rows of both results (status, then text), so that a change of the
// comparison that alters any row shows as another figure.
uint32_t RowsDigest(const CFilePartition& left, const CFilePartition& right)
{
    uint32_t digest = 2166136261u;
    const auto add = [&digest](uint32_t value) { digest = (digest ^ value) * 16777619u; };
    for (const CFilePartition* side : {&left, &right})
        for (int row = 0; row < side->GetLineCount(); ++row)
        {
            add(static_cast<uint32_t>(side->GetStatus(row)));
            const CString text = side->GetLine(row);
            for (int i = 0; i < text.GetLength(); ++i)
                add(static_cast<uint16_t>(text[i]));
            add(0xFFFFu);
        }
    return digest;
}

struct OurRun
{
    double read = 0;      // both files into lines, as the text buffer would hold them
    double partition = 0; // both source partitions
    double compare = 0;   // CompareTextPartitions
    int rows = 0;
    int markedLines = 0;  // deleted and added lines, changed pairs counting two
    uint32_t digest = 0;  // of the rows, outside the timed part
    double Total() const { return read + partition + compare; }
};

// A file loaded into a text buffer as a document loads it: the program's own path, whose load
// is the editor's rather than the comparison's; it is timed so that the stand-in reader
// above can be judged.
class CLoadedBuffer
{
public:
    explicit CLoadedBuffer(const std::wstring& path) { m_loaded = m_buffer.LoadFromFile(path.c_str(), FALSE) != FALSE; }
    bool Loaded() const { return m_loaded; }
    const CCrystalTextBuffer& Lines() const { return m_buffer; }

private:
    CCrystalTextBuffer m_buffer;
    bool m_loaded = false;
};

// Both source partitions as the comparison window builds them, referring to the texts of
// the loaded buffers instead of copying them: the milliseconds of the two builds alone.
double BuildReferringPartitions(const std::wstring& left, const std::wstring& right)
{
    const CLoadedBuffer leftLines(left), rightLines(right);
    if (!leftLines.Loaded() || !rightLines.Loaded())
        return -1;
    CDiffStringArray options;
    options.Add(L"trailwhitespaces;no");
    CFilePartition leftSource, rightSource;
    const double start = Now();
    leftSource.BuildReferringTo(leftLines.Lines(), options);
    rightSource.BuildReferringTo(rightLines.Lines(), options);
    return Now() - start;
}

// Both files read into lines by Lines (CFileLines or CLoadedBuffer), the two source partitions
// built from them, and CompareTextPartitions, each step timed; the figures of a failed read
// stay 0.
template <typename Lines>
OurRun CompareFiles(const std::wstring& left, const std::wstring& right)
{
    OurRun run;
    CDiffStringArray options;
    options.Add(L"trailwhitespaces;no");
    CFilePartition leftSource, rightSource, leftResult, rightResult;
    const double start = Now();
    {
        const Lines leftLines(left), rightLines(right);
        if (!leftLines.Loaded() || !rightLines.Loaded())
            return OurRun();
        const double read = Now();
        leftSource.BuildFromBuffer(leftLines.Lines(), options);
        rightSource.BuildFromBuffer(rightLines.Lines(), options);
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
    run.digest = RowsDigest(leftResult, rightResult);
    return run;
}

// The comparison window's road: both files opened as the two sides (each side's load and
// source partition), CDiffDoc::Compare with its rewrite of both buffers, and the first paint
// of both side views (hidden windows of 60 rows by 120 columns).
struct WindowRun
{
    double open = 0;
    double compare = 0;
    double paint = 0;
    // The comparison of the sides' source partitions alone (CompareTextPartitions), timed
    // after the window's road so that it leaves the road's figures as they were: the rest of
    // `compare` is the rewrite and the block values.
    double compareAlone = 0;
    size_t sideBytes = 0; // the lines of both sides' buffers after the rewrite
    int rows = 0;
    double Total() const { return open + compare + paint; }
};

WindowRun CompareInWindow(const std::wstring& left, const std::wstring& right)
{
    WindowRun run;
    auto* doc = new CDiffDoc;
    if (!doc->OnNewDocument())
    {
        delete doc;
        return run;
    }
    CDiffTextView* views[2] = {};
    CDiffTextDoc* sides[2] = {doc->GetLeft(), doc->GetRight()};
    for (int i = 0; i < 2; ++i)
    {
        views[i] = new CDiffTextView;
        views[i]->CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 400, 300, nullptr, nullptr);
        views[i]->m_colors = STextColors();
        views[i]->SetFont(BenchViewFont());
        views[i]->SetShowLineNumbers(TRUE);
        sides[i]->AddView(views[i]);
        views[i]->ConnectBuffer(sides[i]->GetTextBuffer());
        FitViewToCells(*views[i], 120, 60);
    }
    views[0]->SetLinks(doc, views[1]);
    views[1]->SetLinks(doc, views[0]);
    // The memory DCs stand for the windows' surfaces, which a shown window has before it
    // paints: they are made and cleared before the clock starts, so that the first paint's
    // figure holds the views' work rather than the first touch of the bench's own bitmaps.
    std::unique_ptr<CMemDC> surfaces[2];
    for (int i = 0; i < 2; ++i)
    {
        CRect client;
        views[i]->GetClientRect(&client);
        surfaces[i] = std::make_unique<CMemDC>(nullptr, client.Width(), client.Height());
        surfaces[i]->PatBlt(0, 0, client.Width(), client.Height(), WHITENESS);
    }

    const double start = Now();
    const bool opened = doc->OpenSides(left.c_str(), right.c_str()) != FALSE;
    const double open = Now();
    if (opened && doc->Compare() == CDiffDoc::CompareResult::Different)
    {
        const double compared = Now();
        for (int i = 0; i < 2; ++i)
            static_cast<CCrystalTextView*>(views[i])->OnDraw(surfaces[i].get()); // public on the text view
        run.open = open - start;
        run.compare = compared - open;
        run.paint = Now() - compared;
        {
            CFilePartition leftResult, rightResult;
            const double before = Now();
            CompareTextPartitions(*sides[0]->m_pSource, *sides[1]->m_pSource, leftResult, rightResult);
            run.compareAlone = Now() - before;
        }
        run.rows = sides[0]->m_pResult->GetLineCount();
        run.sideBytes = sides[0]->GetTextBuffer()->GetLineStorageBytes() + sides[1]->GetTextBuffer()->GetLineStorageBytes();
    }
    // The views take their sides along; the comparison document goes last.
    for (CDiffTextView* view : views)
        view->DestroyWindow();
    delete doc;
    return run;
}

// Milliseconds GNU diff takes on the pair; below 0 when it cannot be run.
double RunGnuDiff(const std::wstring& left, const std::wstring& right, const std::wstring& output,
                  const std::string& options)
{
    const std::string l = UnixPath(left), r = UnixPath(right), o = UnixPath(output);
    if (l.empty() || r.empty() || o.empty())
        return -1;
    return RunTimedUnixCommand("diff " + options + " '" + l + "' '" + r + "' > '" + o + "'", output + L".ms");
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
    OurRun best, program;
    WindowRun window;
    double minimalBest = -1, plainBest = -1, referringBest = -1;
    int minimalMarked = -1;
    for (int round = 0; round < 5; ++round)
    {
        const OurRun run = CompareFiles<CFileLines>(leftPath, rightPath);
        if (round == 0 || run.Total() < best.Total())
            best = run;
        const OurRun buffers = CompareFiles<CLoadedBuffer>(leftPath, rightPath);
        if (round == 0 || buffers.Total() < program.Total())
            program = buffers;
        const double referring = BuildReferringPartitions(leftPath, rightPath);
        if (referring >= 0 && (referringBest < 0 || referring < referringBest))
            referringBest = referring;
        const WindowRun windowRun = CompareInWindow(leftPath, rightPath);
        if (round == 0 || windowRun.Total() < window.Total())
            window = windowRun;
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
    // The headline is the program's own road: both files loaded into text buffers, the
    // partitions built from them and compared. The stand-in reader's figures follow, marked.
    std::printf("%s_rows: %d rows\n", name, program.rows);
    std::printf("%s_quilvern_marked_lines: %d lines\n", name, program.markedLines);
    std::printf("%s_rows_digest: %08x\n", name, static_cast<unsigned>(program.digest));
    std::printf("%s_load_text_buffers: %.1f ms\n", name, program.read);
    std::printf("%s_build_partitions: %.1f ms\n", name, program.partition);
    std::printf("%s_build_partitions_referring_to_buffers: %.1f ms\n", name, referringBest);
    std::printf("%s_compare_partitions: %.1f ms\n", name, program.compare);
    std::printf("%s_total: %.1f ms%s\n", name, program.Total(),
                program.digest == best.digest ? "" : " (rows differ from the stand-in's!)");
    std::printf("%s_window_rows: %d rows\n", name, window.rows);
    std::printf("%s_window_open_sides: %.1f ms\n", name, window.open);
    std::printf("%s_window_compare_and_rewrite: %.1f ms\n", name, window.compare);
    std::printf("%s_window_compare_alone: %.1f ms\n", name, window.compareAlone);
    std::printf("%s_window_first_paint: %.1f ms\n", name, window.paint);
    std::printf("%s_window_total: %.1f ms\n", name, window.Total());
    std::printf("%s_window_side_lines_memory: %.1f MB\n", name, window.sideBytes / 1048576.0);
    std::printf("%s_standin_read_files_into_lines: %.1f ms\n", name, best.read);
    std::printf("%s_standin_total: %.1f ms\n", name, best.Total());
    if (minimalBest < 0)
    {
        std::printf("%s_gnu_diff: not available\n", name);
    }
    else
    {
        std::printf("%s_gnu_diff_minimal_marked_lines: %d lines\n", name, minimalMarked);
        if (minimalMarked > 0)
            std::printf("%s_ratio_marked_lines_to_diff_minimal: %.3f x\n", name,
                        static_cast<double>(program.markedLines) / minimalMarked);
        std::printf("%s_gnu_diff_minimal: %.1f ms\n", name, minimalBest);
        std::printf("%s_gnu_diff_plain: %.1f ms\n", name, plainBest);
        std::printf("%s_ratio_to_diff_minimal: %.2f x\n", name, program.Total() / minimalBest);
        std::printf("%s_window_ratio_to_diff_minimal: %.2f x\n", name, window.Total() / minimalBest);
        std::printf("%s_window_ratio_to_diff_plain: %.2f x\n", name, window.Total() / plainBest);
        std::printf("%s_ratio_to_diff_plain: %.2f x\n", name, program.Total() / plainBest);
        std::printf("%s_standin_ratio_to_diff_minimal: %.2f x\n", name, best.Total() / minimalBest);
    }
    ::DeleteFileW(leftPath.c_str());
    ::DeleteFileW(rightPath.c_str());
    ::DeleteFileW(outputPath.c_str());
}
}

// With a pair's name as the argument ("one_percent", ...) only that pair is measured.
int main(int argc, char** argv)
{
    CWinApp app(L"compare_bench");
    const std::string only = argc > 1 ? argv[1] : "";
    // QV_LOAD_SLICES=1 reads every file on one thread, for figures beside the usual road.
    if (const char* parts = std::getenv("QV_LOAD_SLICES"))
        CParallelLoad::SetSliceLimits(std::atoi(parts), 0);
    const auto measure = [&only](const char* name, const Lines& left, const Lines& right, const std::wstring& folder) {
        if (only.empty() || only == name)
            Measure(name, left, right, folder);
    };
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = temp;

    CCodeLines source(1214);
    Lines original;
    for (int i = 0; i < 200000; ++i)
        original.push_back(source.Next());
    measure("one_percent", original, EditOnePercent(original, source), folder);

    const Lines header(original.begin(), original.begin() + 50000);
    measure("header_one_in_thirty", header, EditOneIn(header, source, 30), folder);

    measure("moved_blocks", original, MoveBlocks(original, source, 40), folder);

    Lines large = original;
    for (int i = 0; i < 210000; ++i)
        large.push_back(source.Next());
    measure("large_410k", large, MoveBlocks(EditOnePercent(large, source), source, 10), folder);

    Lines left, right;
    for (int i = 0; i < 20000; ++i)
    {
        left.push_back("left " + std::to_string(i) + " " + source.Next());
        right.push_back("right " + std::to_string(i) + " " + source.Next());
    }
    measure("all_differ", left, right, folder);
    return 0;
}

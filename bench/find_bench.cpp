// Find and replace benchmark, in two parts, every figure the median of three runs beside the
// median of three runs of the peer tool on the same file (LC_ALL=C), run first (see
// BenchFigures.h):
// 1. About 100 MB of generated source lines (3 million) written as a UTF-8 file and loaded into
//    a text buffer as a document loads it. Plain find of a rare and of a common literal, and
//    five regular expressions, each counted through the buffer's find (FindAllText, the road of
//    Find All) beside "grep -F -c", "grep -E -c" and "grep -P -c".
// 2. About 50 MB open in a hidden text view, its matches recorded into a find-results list as
//    the find pane does: Replace All of a common word with rows recorded (and without, and its
//    Undo, which must give back the text exactly) beside GNU sed writing the same replacement
//    to a file; Find All of a regular expression; and how long a runaway expression takes to
//    be stopped.
// The sizes may be given in megabytes: find_bench [part-1 size] [part-2 size].
// Prints "name: value unit" lines.
#include "bench/BenchApp.h"
#include "bench/BenchFigures.h"
#include "bench/BenchFindHost.h"
#include "bench/BenchUnixTools.h"
#include "bench/BenchViewSupport.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/search/ParallelSearch.h"
#include "editor/search/SearchFlag.h"
#include "editor/view/CrystalEditView.h"
#include "framework/docview/Document.h"
#include "search/FindHost.h"
#include "search/FindSearch.h"
#include "search/SearchResultView.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace bench;

namespace
{
// --- the 100 MB file

const char kRareLiteral[] = "XyzzyNeedle";

// Source-like lines of about 33 bytes: includes, declarations, calls with numbers, returns,
// comments, braces and blank lines, most with a short comment after them; a rare word on one
// line in 300,000.
std::string SourceLine(std::mt19937& random)
{
    static const char* const words[] = {"buffer", "count", "index", "view", "text", "result", "offset", "length",
                                        "node", "item", "caret", "size", "Widget", "Render", "Parse", "Value"};
    const auto word = [&] { return std::string(words[random() % 16]); };
    const std::string indent(4 * (random() % 3), ' ');
    if (random() % 300000 == 0)
        return indent + "return " + kRareLiteral + ";";
    std::string line;
    switch (random() % 10)
    {
    case 0: line = "#include \"" + word() + ".h\""; break;
    case 1: line = indent + "void " + word() + "(int " + word() + ");"; break;
    case 2: line = indent + word() + "(" + std::to_string(random() % 100000) + ");"; break;
    case 3: line = indent + "return " + word() + " + " + std::to_string(random() % 65536) + ";"; break;
    case 4: line = indent + "// the " + word() + " of each " + word(); break;
    case 5: return indent + "}";
    case 6: return std::string();
    case 7: line = indent + "int " + word() + " = " + word() + ";"; break;
    case 8: line = indent + "if (" + word() + " < " + word() + ")"; break;
    default: line = indent + word() + "." + word() + "(" + word() + ");"; break;
    }
    return line + " // " + word() + " " + word();
}

bool WriteBytes(const std::wstring& path, const std::string& bytes)
{
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool WriteSourceFile(const std::wstring& path, size_t targetBytes)
{
    std::mt19937 random(20261216);
    std::string bytes;
    bytes.reserve(targetBytes + 256);
    while (bytes.size() < targetBytes)
    {
        bytes += SourceLine(random);
        bytes += "\r\n";
    }
    return WriteBytes(path, bytes);
}

// The count of matches through the buffer's find, and the lines they are on.
struct SCount
{
    int matches = 0;
    int lines = 0;
};

SCount CountMatches(CCrystalTextBuffer& buffer, const wchar_t* text, DWORD flags)
{
    const int last = buffer.GetLineCount() - 1;
    SCount count;
    int lastLine = -1;
    count.matches = buffer.FindAllText(text, POINT{0, 0}, POINT{buffer.GetLineLength(last), last}, flags,
                                       [&](POINT begin, POINT) {
                                           if (begin.y != lastLine)
                                               ++count.lines;
                                           lastLine = begin.y;
                                           return true;
                                       });
    return count;
}

// grep's time on the file, or below 0.
double TimeGrep(const std::string& options, const std::string& pattern, const std::string& file,
                const std::wstring& scratch)
{
    return RunTimedUnixCommand("LC_ALL=C grep " + options + " -c -e '" + pattern + "' '" + file + "' > /dev/null",
                               scratch) / 1000.0;
}

void MeasureSearches(const std::wstring& folder, size_t bytes)
{
    const std::wstring path = folder + L"find_bench_source.txt";
    if (!WriteSourceFile(path, bytes))
    {
        std::printf("error: cannot write the source file\n");
        return;
    }
    const std::string file = UnixPath(path);
    const std::wstring scratch = folder + L"find_bench.ms";
    const auto grep = [&](const char* options, const char* pattern) {
        std::vector<double> runs;
        for (int run = 0; run < 3 && !file.empty(); ++run)
            runs.push_back(TimeGrep(options, pattern, file, scratch));
        return Median(runs);
    };

    const struct
    {
        const char* name;
        const wchar_t* ours;
        const char* grepPattern;
    } plain[] = {
        {"plain_find_rare", L"XyzzyNeedle", "XyzzyNeedle"},
        {"plain_find_common", L"count", "count"},
    };
    const struct
    {
        const char* name;
        const wchar_t* ours;
        const char* extended;
        const char* perl;
    } expressions[] = {
        {"regexp_digits", L"[0-9]{4,}", "[0-9]{4,}", "[0-9]{4,}"},
        {"regexp_word_void", L"\\bvoid\\b", "\\bvoid\\b", "\\bvoid\\b"},
        {"regexp_include_at_line_start", L"^#include", "^#include", "^#include"},
        {"regexp_literal", L"buffer", "buffer", "buffer"},
        {"regexp_call_with_number", L"\\b[A-Z]\\w+\\(\\d+\\)", "\\b[A-Z]\\w+\\([0-9]+\\)", "\\b[A-Z]\\w+\\(\\d+\\)"},
    };
    // The peers first (see MedianPair), then the file is loaded and searched.
    double plainPeer[2], extendedPeer[5], perlPeer[5];
    for (int i = 0; i < 2; ++i)
        plainPeer[i] = grep("-F", plain[i].grepPattern);
    for (int i = 0; i < 5; ++i)
    {
        extendedPeer[i] = grep("-E", expressions[i].extended);
        perlPeer[i] = grep("-P", expressions[i].perl);
    }

    CCrystalTextBuffer buffer;
    if (!buffer.LoadFromFile(path.c_str(), FALSE))
    {
        std::printf("error: cannot load the source file\n");
        ::DeleteFileW(path.c_str());
        return;
    }
    ::DeleteFileW(path.c_str());
    PrintFigure("source_size", static_cast<double>(bytes) / 1e6, "MB");
    PrintFigure("source_lines", buffer.GetLineCount(), "lines");
    const auto ours = [&](const wchar_t* text, DWORD flags, SCount& count) {
        std::vector<double> runs;
        for (int run = 0; run < 3; ++run)
            runs.push_back(TimeOnce([&] { count = CountMatches(buffer, text, flags); }));
        return Median(runs);
    };
    for (int i = 0; i < 2; ++i)
    {
        SCount count;
        const double seconds = ours(plain[i].ours, SearchMatchCase, count);
        std::printf("%s_matches: %d matches on %d lines\n", plain[i].name, count.matches, count.lines);
        PrintBeside(plain[i].name, "grep_F_c", SPair{seconds, plainPeer[i]}, 1.0);
    }
    // How the search scales with its threads: the common literal and an expression on 1, 2, 4
    // and 8 of them (the figures above take what the machine has).
    for (const int workers : {1, 2, 4, 8})
    {
        const CSearchWorkerShare share(1, workers);
        SCount count;
        std::printf("plain_find_common_on_%d_threads: %.3f s\n", workers, ours(L"count", SearchMatchCase, count));
        std::printf("regexp_digits_on_%d_threads: %.3f s\n", workers,
                    ours(L"[0-9]{4,}", SearchRegExp | SearchMatchCase, count));
    }
    for (int i = 0; i < 5; ++i)
    {
        SCount count;
        const double seconds = ours(expressions[i].ours, SearchRegExp | SearchMatchCase, count);
        const char* name = expressions[i].name;
        std::printf("%s_matches: %d matches on %d lines\n", name, count.matches, count.lines);
        PrintBeside(name, "grep_E_c", SPair{seconds, extendedPeer[i]}, 2.0);
        std::printf("%s_grep_P_c: %.3f s\n", name, perlPeer[i]);
        if (perlPeer[i] > 0)
            std::printf("%s_ratio_to_grep_P_c: %.2f x (goal <= 2.0 x)\n", name, seconds / perlPeer[i]);
    }
}

// --- the 50 MB document in a view

// Source-like lines of about 60 characters until the text holds targetBytes characters.
std::vector<std::wstring> MakeLines(size_t targetBytes)
{
    const wchar_t* words[] = {L"value", L"count", L"buffer", L"result", L"index", L"Widget", L"render", L"Parse",
                              L"return", L"offset", L"length", L"status", L"node", L"item", L"total", L"name"};
    std::mt19937 random(20261215);
    std::vector<std::wstring> lines;
    size_t bytes = 0;
    while (bytes < targetBytes)
    {
        std::wstring line(static_cast<size_t>(random() % 3) * 4, L' ');
        const size_t length = 30 + random() % 60;
        while (line.size() < length)
        {
            line += words[random() % 16];
            line += (random() % 4 == 0) ? L"(" + std::to_wstring(random() % 1000) + L"); " : L" ";
        }
        bytes += line.size() + 2;
        lines.push_back(std::move(line));
    }
    return lines;
}

bool WriteLines(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    std::string bytes;
    for (const std::wstring& line : lines)
    {
        bytes.append(line.begin(), line.end());
        bytes += "\r\n";
    }
    return WriteBytes(path, bytes);
}

size_t TextDigest(const CCrystalTextBuffer& buffer)
{
    size_t digest = 14695981039346656037ull;
    for (int line = 0; line < buffer.GetLineCount(); ++line)
    {
        const wchar_t* text = buffer.GetLineText(line);
        for (int i = 0; i < buffer.GetLineLength(line); ++i)
            digest = (digest ^ text[i]) * 1099511628211ull;
        digest = (digest ^ L'\n') * 1099511628211ull;
    }
    return digest;
}

int GroupRows(const CSearchResultView& list, const CString& key)
{
    const auto* group = list.GetModel().FindGroup(key);
    return group ? static_cast<int>(group->rows.size()) : 0;
}

void MeasureReplace(const std::wstring& folder, size_t bytes)
{
    const std::vector<std::wstring> lines = MakeLines(bytes);
    const double megabytes = static_cast<double>(bytes) / 1e6;
    const std::wstring input = folder + L"find_bench_input.txt";
    const std::wstring output = folder + L"find_bench_output.txt";
    if (!WriteLines(input, lines))
        return;

    // The peer first (see MedianPair): sed three times, before the document is made.
    const std::string in = UnixPath(input), out = UnixPath(output);
    std::vector<double> sedRuns;
    for (int run = 0; run < 3 && !in.empty(); ++run)
        sedRuns.push_back(
            RunTimedUnixCommand("LC_ALL=C sed 's/value/amount/g' '" + in + "' > '" + out + "'", output + L".ms") / 1000.0);
    const double sedSeconds = Median(sedRuns);

    CCrystalTextBuffer buffer;
    FillBufferWithLines(buffer, lines);
    auto* view = new CCrystalEditView;
    if (!view->CreateEx(0, nullptr, L"find", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 800, 600, nullptr, nullptr))
    {
        std::printf("replace: not run (no window can be made: no display driver)\n");
        delete view;
        ::DeleteFileW(input.c_str());
        return;
    }
    view->SetFont(BenchViewFont());
    view->ConnectBuffer(&buffer);
    BenchDoc doc;
    doc.SetTitle(L"find_bench_input.txt");
    doc.AddView(view);

    CWnd parent;
    parent.CreateEx(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
    CSearchResultView list(0);
    if (!list.Create(&parent, 0, WS_CHILD | WS_VISIBLE))
    {
        std::printf("replace: not run (the results list cannot be made)\n");
        doc.RemoveView(view);
        view->DestroyWindow();
        ::DeleteFileW(input.c_str());
        return;
    }
    BenchHost host;
    host.doc = &doc;
    host.list = &list;
    CFindSearch search(&host);
    PrintFigure("document_size", megabytes, "MB");
    PrintFigure("document_lines", buffer.GetLineCount(), "lines");

    // Replace All of a common word with its rows recorded, then its Undo; sed beside it.
    const size_t original = TextDigest(buffer);
    SFindRequest replace;
    replace.findText = L"value";
    replace.replaceText = L"amount";
    search.SetRequest(replace);
    std::vector<double> undoSeconds, recorded;
    bool identical = true;
    for (int run = 0; run < 3; ++run)
    {
        recorded.push_back(TimeOnce([&] { search.ReplaceAll(); }));
        CPoint cursor;
        undoSeconds.push_back(TimeOnce([&] { identical = buffer.Undo(cursor) && identical; }));
    }
    const SPair replaced{Median(recorded), sedSeconds};
    std::printf("replace_all_matches: %d matches\n", GroupRows(list, replace.findText));
    PrintBeside("replace_all_recorded", "sed", replaced, 2.0);
    PrintFigure("replace_all_speed", megabytes / replaced.ours, "MB/s");
    PrintFigure("replace_all_undo", Median(undoSeconds), "s");
    std::printf("replace_all_undo_text_identical: %d\n", identical && TextDigest(buffer) == original ? 1 : 0);

    // The same without recording rows, to show what the results list costs.
    host.list = nullptr;
    std::vector<double> unrecorded;
    for (int run = 0; run < 3; ++run)
    {
        unrecorded.push_back(TimeOnce([&] { search.ReplaceAll(); }));
        CPoint cursor;
        // The next run must replace in the original text again.
        if (!buffer.Undo(cursor))
            std::printf("replace_all_unrecorded_undo: failed\n");
    }
    host.list = &list;
    PrintFigure("replace_all_unrecorded", Median(unrecorded), "s");
    if (replaced.peer > 0)
        std::printf("replace_all_unrecorded_ratio_to_sed: %.2f x\n", Median(unrecorded) / replaced.peer);

    // Find All of a regular expression.
    SFindRequest find;
    find.findText = L"\\b[A-Z]\\w+\\(\\d+\\)";
    find.flags = SearchRegExp | SearchMatchCase;
    search.SetRequest(find);
    std::vector<double> findAll;
    for (int run = 0; run < 3; ++run)
        findAll.push_back(TimeOnce([&] { search.FindAll(); }));
    std::printf("find_all_regexp_rows: %d rows\n", GroupRows(list, find.findText));
    PrintFigure("find_all_regexp", Median(findAll), "s");
    PrintFigure("find_all_regexp_speed", megabytes / Median(findAll), "MB/s");

    // A runaway expression: how long until the search stops it, and what it says. "(\w*)*#"
    // nests repeats: no line is skipped for lacking "#", the engine runs away on every word.
    SFindRequest runaway;
    runaway.findText = L"(\\w*)*#";
    runaway.flags = SearchRegExp;
    search.SetRequest(runaway);
    std::vector<double> stopped;
    for (int run = 0; run < 3; ++run)
    {
        host.lastMessage.Empty();
        stopped.push_back(TimeOnce([&] { search.FindAll(); }));
    }
    std::printf("runaway_stopped_after: %.3f s (goal <= 3.0 s)\n", Median(stopped));
    std::printf("runaway_message: %ls\n", host.lastMessage.GetString());

    ::DeleteFileW(input.c_str());
    ::DeleteFileW(output.c_str());
    list.DestroyWindow();
    parent.DestroyWindow();
    doc.RemoveView(view);
    view->DestroyWindow();
}
}

int main(int argc, char** argv)
{
    CBenchApp app;
    const size_t searchBytes = static_cast<size_t>(argc > 1 ? std::atoi(argv[1]) : 100) * 1000 * 1000;
    const size_t replaceBytes = static_cast<size_t>(argc > 2 ? std::atoi(argv[2]) : 50) * 1000 * 1000;
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder(temp);
    if (searchBytes > 0)
        MeasureSearches(folder, searchBytes);
    if (replaceBytes > 0)
        MeasureReplace(folder, replaceBytes);
    return 0;
}

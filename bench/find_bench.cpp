// Find and replace benchmark: a generated document of about 50 MB open in a hidden text view,
// with its matches recorded into a find-results list as the find pane does. Measures Replace
// All of a common word (and its Undo, which must give back the text exactly), Find All of a
// regular expression, and how long a runaway expression takes to be stopped; then GNU sed
// writing the same replacement to a file and grep -o -E on the same file, with the ratios.
// Prints "name: value unit" lines.
#include "bench/BenchUnixTools.h"
#include "bench/BenchViewSupport.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/search/SearchFlag.h"
#include "editor/view/CrystalEditView.h"
#include "framework/docview/Document.h"
#include "bench/BenchApp.h"
#include "framework/win/WinApp.h"
#include "search/FindHost.h"
#include "search/FindSearch.h"
#include "search/SearchResultView.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}


class BenchDoc : public CDocument
{
};

class BenchHost : public CFindHost
{
public:
    CDocument* doc = nullptr;
    CSearchResultView* list = nullptr;
    CDocument* GetActiveEditorDoc() override { return doc; }
    CSearchResultView* GetResultList(int) override { return list; }
    void ShowResultList(int) override {}
    void ActivateView(CView&) override {}
    int ShowMessage(const CString& text, UINT) override
    {
        std::fwprintf(stderr, L"message: %ls\n", text.GetString());
        return IDOK;
    }
};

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
    CFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file)
        return false;
    std::string bytes;
    for (const std::wstring& line : lines)
    {
        bytes.append(line.begin(), line.end());
        bytes += "\r\n";
    }
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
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
}

int main(int argc, char** argv)
{
    CBenchApp app;
    // The size in megabytes may be given (50 by default).
    const size_t kBytes = static_cast<size_t>(argc > 1 ? std::atoi(argv[1]) : 50) * 1024 * 1024;
    const std::vector<std::wstring> lines = MakeLines(kBytes);
    const double megabytes = static_cast<double>(kBytes) / (1024.0 * 1024.0);
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring input = std::wstring(temp) + L"find_bench_input.txt";
    const std::wstring output = std::wstring(temp) + L"find_bench_output.txt";
    if (!WriteLines(input, lines))
        return 1;

    CCrystalTextBuffer buffer;
    FillBufferWithLines(buffer, lines);
    auto* view = new CCrystalEditView;
    view->CreateEx(0, nullptr, L"find", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 800, 600, nullptr, nullptr);
    view->SetFont(BenchViewFont());
    view->ConnectBuffer(&buffer);
    BenchDoc doc;
    doc.SetTitle(L"find_bench_input.txt");
    doc.AddView(view);

    CWnd parent;
    parent.CreateEx(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
    CSearchResultView list(0);
    if (!list.Create(&parent, 0, WS_CHILD | WS_VISIBLE))
        return 1;
    BenchHost host;
    host.doc = &doc;
    host.list = &list;
    CFindSearch search(&host);
    std::printf("document_size: %.1f MB\n", megabytes);
    std::printf("document_lines: %d lines\n", buffer.GetLineCount());

    // Replace All of a common word, then its Undo.
    const size_t original = TextDigest(buffer);
    SFindRequest replace;
    replace.findText = L"value";
    replace.replaceText = L"amount";
    search.SetRequest(replace);
    auto start = Clock::now();
    search.ReplaceAll();
    const double replaceSeconds = SecondsSince(start);
    std::printf("replace_all_matches: %d matches\n", GroupRows(list, replace.findText));
    std::printf("replace_all_time: %.3f s\n", replaceSeconds);
    std::printf("replace_all_speed: %.1f MB/s\n", megabytes / replaceSeconds);
    start = Clock::now();
    CPoint cursor;
    const BOOL undone = buffer.Undo(cursor);
    std::printf("replace_all_undo_time: %.3f s\n", SecondsSince(start));
    std::printf("replace_all_undo_text_identical: %d\n", undone && TextDigest(buffer) == original ? 1 : 0);

    // The same without recording rows, to show what the results list costs.
    host.list = nullptr;
    start = Clock::now();
    search.ReplaceAll();
    const double unrecordedSeconds = SecondsSince(start);
    std::printf("replace_all_unrecorded_time: %.3f s\n", unrecordedSeconds);
    buffer.Undo(cursor);
    host.list = &list;

    // Find All of a regular expression.
    SFindRequest find;
    find.findText = L"\\b[A-Z]\\w+\\(\\d+\\)";
    find.flags = SearchRegExp | SearchMatchCase;
    search.SetRequest(find);
    start = Clock::now();
    search.FindAll();
    const double findSeconds = SecondsSince(start);
    std::printf("find_all_regexp_rows: %d rows\n", GroupRows(list, find.findText));
    std::printf("find_all_regexp_time: %.3f s\n", findSeconds);
    std::printf("find_all_regexp_speed: %.1f MB/s\n", megabytes / findSeconds);

    // A runaway expression: how long until the engine's work limit stops it.
    SFindRequest runaway;
    runaway.findText = L"(\\w*)*#";
    runaway.flags = SearchRegExp;
    search.SetRequest(runaway);
    start = Clock::now();
    search.FindAll();
    std::printf("runaway_stopped_after: %.3f s\n", SecondsSince(start));

    // The peers on the same file.
    const std::string in = UnixPath(input), out = UnixPath(output);
    const double sedMs = RunTimedUnixCommand("sed 's/value/amount/g' '" + in + "' > '" + out + "'", output + L".ms");
    const double grepMs =
        RunTimedUnixCommand("grep -o -E '\\b[A-Z][[:alnum:]_]+\\([0-9]+\\)' '" + in + "' > '" + out + "'", output + L".ms");
    if (sedMs > 0)
    {
        std::printf("sed_replace_time: %.3f s\n", sedMs / 1000.0);
        std::printf("replace_all_ratio_to_sed: %.2f x\n", replaceSeconds * 1000.0 / sedMs);
        std::printf("replace_all_unrecorded_ratio_to_sed: %.2f x\n", unrecordedSeconds * 1000.0 / sedMs);
    }
    if (grepMs > 0)
    {
        std::printf("grep_o_E_time: %.3f s\n", grepMs / 1000.0);
        std::printf("find_all_ratio_to_grep: %.2f x\n", findSeconds * 1000.0 / grepMs);
    }
    ::DeleteFileW(input.c_str());
    ::DeleteFileW(output.c_str());
    list.DestroyWindow();
    parent.DestroyWindow();
    doc.RemoveView(view);
    view->DestroyWindow();
    return 0;
}

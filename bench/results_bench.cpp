// Find-results pane benchmark: one group of a million generated text hits (about 40
// files, lines of source-like text) added to a pane whose list window exists, as Replace
// All in a large file would; then the end of the group, a sort by the Line column, and
// saving and loading the rows as a results file. No peer tool does this job, so no ratio
// is printed. Prints "name: value unit" lines.
#include "search/SearchResultView.h"

#include "bench/BenchApp.h"
#include "framework/win/WinApp.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <random>

namespace
{
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
}

int main()
{
    CBenchApp app;
    const int kRows = 1000000;
    const wchar_t* words[] = {L"value", L"count", L"buffer", L"result", L"index", L"Widget", L"render", L"Parse"};
    std::mt19937 random(20240611);
    std::vector<CString> lines;
    for (int i = 0; i < 4096; ++i)
    {
        CString line;
        line.Format(L"    %s = %s(%s, %d); // %s", words[random() % 8], words[random() % 8], words[random() % 8],
                    static_cast<int>(random() % 1000), words[random() % 8]);
        lines.push_back(line);
    }
    std::vector<CString> paths;
    for (int i = 0; i < 40; ++i)
    {
        CString path;
        path.Format(L"C:\\project\\source\\module%02d\\file%02d.cpp", i / 8, i);
        paths.push_back(path);
    }

    CWnd parent;
    parent.CreateEx(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr);
    CSearchResultView pane(0);
    if (!pane.Create(&parent, 0, WS_CHILD | WS_VISIBLE))
        return 1;
    pane.MoveWindow(0, 0, 780, 560);

    const CString key = L"value";
    auto start = Clock::now();
    pane.BeginGroup(key);
    for (int i = 0; i < kRows; ++i)
    {
        const int line = i % 25000;
        pane.AddTextResult(key, paths[i / 25000], POINT{4, line}, POINT{9, line}, lines[(i * 7) % lines.size()],
                           nullptr);
    }
    pane.EndGroup(key);
    Pump();
    std::printf("results_add_and_end_1m: %.3f s\n", SecondsSince(start));

    start = Clock::now();
    pane.OnColumnHeadingClick(2);
    Pump();
    std::printf("results_sort_by_line_1m: %.3f s\n", SecondsSince(start));

    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const CString file = CString(temp) + L"results_bench.qvr";
    start = Clock::now();
    if (!pane.SaveResultListTo(file))
        return 1;
    std::printf("results_save_1m: %.3f s\n", SecondsSince(start));

    start = Clock::now();
    if (!pane.LoadResultList(file))
        return 1;
    Pump();
    std::printf("results_load_1m: %.3f s\n", SecondsSince(start));
    std::printf("results_rows_after_load: %d rows\n", pane.GetModel().GetRowCount());
    ::DeleteFileW(file);
    pane.DestroyWindow();
    parent.DestroyWindow();
    return 0;
}

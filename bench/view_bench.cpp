// Text view benchmark: switching word wrap on for a document of 100,000 generated lines,
// beside a plain pass over the same characters; Page Down near the start and near the end
// of that document under word wrap; Ctrl+End and Line Down in a document of 1,000,000 lines
// against one of 10,000 (with and without word wrap), and the view following a typed
// character and line break there. The view is a hidden window, so the
// figures are the view's own work without painting. Prints "name: value unit" lines.
#include "bench/BenchViewSupport.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/CrystalTextView.h"
#include "framework/win/WinApp.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Deterministic prose-like lines of 0 to 160 characters, some indented with tabs, so that
// under word wrap about one line in three takes more than one row.
std::vector<std::wstring> MakeLines(int count, unsigned seed)
{
    const wchar_t* words[] = {L"alpha", L"view", L"row", L"caret", L"selection", L"wrap", L"x", L"buffer",
                              L"column", L"margin", L"scroll", L"document", L"if", L"return", L"count"};
    std::mt19937 random(seed);
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const int length = std::uniform_int_distribution<int>(0, 160)(random);
        std::wstring line(static_cast<size_t>(std::uniform_int_distribution<int>(0, 3)(random)), L'\t');
        while (static_cast<int>(line.size()) < length)
        {
            line += words[std::uniform_int_distribution<int>(0, 14)(random)];
            line += L' ';
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A hidden view of 800 x 600 pixels in "Courier New" over the buffer.
CCrystalTextView* MakeView(CCrystalTextBuffer& buffer)
{
    auto* view = new CCrystalTextView;
    view->CreateEx(0, nullptr, L"bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    view->SetFont(BenchViewFont());
    view->ConnectBuffer(&buffer);
    return view;
}

void Print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

// Time of one operation in microseconds: the mean over repeats, best of five rounds. prepare
// runs before each operation and is not timed.
template <typename P, typename F>
double PerOperation(int repeats, P&& prepare, F&& operation)
{
    double best = 1e18;
    for (int round = 0; round < 5; ++round)
    {
        double total = 0;
        for (int i = 0; i < repeats; ++i)
        {
            prepare(round, i);
            const auto start = Clock::now();
            operation();
            total += MillisecondsSince(start);
        }
        best = std::min(best, total * 1000.0 / repeats);
    }
    return best;
}

void WrapAndPages()
{
    const std::vector<std::wstring> lines = MakeLines(100000, 116);
    CCrystalTextBuffer buffer;
    FillBufferWithLines(buffer, lines);
    CCrystalTextView* view = MakeView(buffer);

    double wrapBest = 1e9;
    for (int round = 0; round < 5; ++round)
    {
        view->SetWordWrap(FALSE);
        const auto start = Clock::now();
        view->SetWordWrap(TRUE);
        wrapBest = std::min(wrapBest, MillisecondsSince(start));
    }
    double passBest = 1e9;
    unsigned long long sum = 0;
    for (int round = 0; round < 5; ++round)
    {
        const auto start = Clock::now();
        const int count = buffer.GetLineCount();
        for (int line = 0; line < count; ++line)
        {
            const wchar_t* text = buffer.GetLineText(line);
            const int length = buffer.GetLineLength(line);
            for (int i = 0; i < length; ++i)
                sum += text[i];
        }
        passBest = std::min(passBest, MillisecondsSince(start));
    }
    Print("wrap_on_100000_lines", wrapBest, "ms");
    Print("screen_rows_100000_lines", view->GetScreenRowCount(), "rows");
    Print("char_pass_100000_lines", passBest, "ms");
    Print("wrap_on_vs_char_pass", wrapBest / passBest, "x");
    if (sum == 1)
        std::printf("\n"); // keeps the pass from being optimised away

    // Page Down under word wrap, 300 times from the start and from 12,000 rows before the end.
    const int pages = 300;
    auto fromLine = [&](int line) {
        return [view, line](int, int i) {
            if (i == 0)
                view->GoToTextPos(line, 0);
        };
    };
    auto pageDown = [&] { view->CaretPageDown(FALSE); };
    const double nearStart = PerOperation(pages, fromLine(0), pageDown);
    int line = 0, row = 0;
    view->ScreenRowToLine(view->GetScreenRowCount() - 12000, line, row);
    const double nearEnd = PerOperation(pages, fromLine(line), pageDown);
    Print("page_down_wrapped_near_start", nearStart, "us");
    Print("page_down_wrapped_near_end", nearEnd, "us");
    Print("page_down_end_vs_start", nearEnd / nearStart, "x");
    view->DestroyWindow();
    buffer.ReleaseAll();
}

struct SMoves
{
    double documentEnd = 1e18;
    double lineDown = 1e18;
    double typing = 1e18; // a character typed into a line near the middle, and a line break
    double conversion = 1e18; // a position to its screen row and back, without window calls
};

// A document and its view, kept while the two sizes are measured in turns (so that a busy
// machine slows both alike).
struct SDocument
{
    SDocument(int lines, BOOL wrap) : lineCount(lines)
    {
        FillBufferWithLines(buffer, MakeLines(lines, 7));
        view = MakeView(buffer);
        view->SetWordWrap(wrap);
        view->GetMaxLineWidth(); // the widest line is measured once, when the document opens
    }
    ~SDocument()
    {
        view->DestroyWindow();
        buffer.ReleaseAll();
    }
    // One round of every figure; each keeps its best.
    void Measure(SMoves& moves)
    {
        // Ctrl+End from the start each time.
        moves.documentEnd = std::min(moves.documentEnd,
                                     PerOperation(200, [&](int, int) { view->CaretDocumentStart(FALSE); },
                                                  [&] { view->CaretDocumentEnd(FALSE); }));
        // Line Down from the middle.
        moves.lineDown = std::min(moves.lineDown, PerOperation(
                                                      2000,
                                                      [&](int, int i) {
                                                          if (i == 0)
                                                              view->GoToTextPos(lineCount / 2, 3);
                                                      },
                                                      [&] { view->CaretDown(FALSE); }));
        // The view following a one-character insertion and a new line (the buffer notifies it).
        moves.typing = std::min(moves.typing, PerOperation(
                                                  200,
                                                  [&](int, int i) {
                                                      if (i == 0)
                                                          view->GoToTextPos(lineCount / 2, 0);
                                                  },
                                                  [&] {
                                                      int endLine = 0, endChar = 0;
                                                      const CPoint caret = view->GetCaretTextPos();
                                                      buffer.InsertText(view, caret.y, caret.x, L"x", endLine,
                                                                        endChar);
                                                      buffer.InsertText(view, endLine, endChar, L"\r\n", endLine,
                                                                        endChar);
                                                  }));
        // The conversions every caret move makes, on lines all over the document.
        std::mt19937 random(3);
        std::vector<int> lines(1000);
        for (int& line : lines)
            line = std::uniform_int_distribution<int>(0, lineCount - 1)(random);
        moves.conversion = std::min(moves.conversion, PerOperation(
                                                          static_cast<int>(lines.size()), [](int, int) {},
                                                          [&, i = 0]() mutable {
                                                              const int line = lines[static_cast<size_t>(i++ % 1000)];
                                                              const CPoint screen = view->CharPosToScreenPos(CPoint(5, line));
                                                              int back = 0, row = 0;
                                                              view->ScreenRowToLine(screen.y, back, row);
                                                              if (back != line)
                                                                  std::printf("conversion went wrong\n");
                                                          }));
    }

    int lineCount;
    CCrystalTextBuffer buffer;
    CCrystalTextView* view = nullptr;
};

void PrintAgainst(const char* what, const char* kind, double small, double large)
{
    char name[96];
    std::snprintf(name, sizeof(name), "%s_%s_10000_lines", what, kind);
    Print(name, small, "us");
    std::snprintf(name, sizeof(name), "%s_%s_1000000_lines", what, kind);
    Print(name, large, "us");
    std::snprintf(name, sizeof(name), "%s_%s_1000000_vs_10000", what, kind);
    Print(name, large / small, "x");
}

void LargeAgainstSmall(BOOL wrap)
{
    SDocument smallDocument(10000, wrap);
    SDocument largeDocument(1000000, wrap);
    SMoves small;
    SMoves large;
    for (int turn = 0; turn < 3; ++turn)
    {
        smallDocument.Measure(small);
        largeDocument.Measure(large);
    }
    const char* kind = wrap ? "wrapped" : "unwrapped";
    PrintAgainst("ctrl_end", kind, small.documentEnd, large.documentEnd);
    PrintAgainst("line_down", kind, small.lineDown, large.lineDown);
    PrintAgainst("typing", kind, small.typing, large.typing);
    PrintAgainst("row_conversion", kind, small.conversion, large.conversion);
}
}

int main()
{
    CWinApp app(L"view_bench");
    WrapAndPages();
    LargeAgainstSmall(FALSE);
    LargeAgainstSmall(TRUE);
    return 0;
}

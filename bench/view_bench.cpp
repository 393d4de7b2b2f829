// Text view benchmark: switching word wrap on for a document of 100,000 generated lines,
// beside a plain pass over the same characters; Page Down near the start and near the end
// of that document under word wrap; Ctrl+End and Line Down in a document of 1,000,000 lines
// against one of 10,000 (with and without word wrap), and the view following a typed
// character and line break there; the work of two attached views per buffer change (a
// character typed, a line inserted, a line deleted) beside the buffer's own edit without
// views, at both sizes; the caret placed after an unmatched "(" at the top of a document of
// 1,000,000 lines (the matching bracket is sought through the whole document). The views are
// hidden windows, so the figures are their own work without painting. Prints "name: value
// unit" lines.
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

// --- buffer changes with two views attached

// Two views over one buffer (the first shows the edited line, the second the top), and a
// buffer of the same lines without views.
struct SChangeDocument
{
    explicit SChangeDocument(int lines) : lineCount(lines)
    {
        const std::vector<std::wstring> text = MakeLines(lines, 11);
        FillBufferWithLines(withViews, text);
        FillBufferWithLines(alone, text);
        for (auto& view : views)
        {
            view = MakeView(withViews);
            view->GetMaxLineWidth();
        }
        views[0]->GoToTextPos(lines / 2, 0);
    }
    ~SChangeDocument()
    {
        for (auto* view : views)
            view->DestroyWindow();
        withViews.ReleaseAll();
        alone.ReleaseAll();
    }

    int lineCount;
    CCrystalTextBuffer withViews;
    CCrystalTextBuffer alone;
    CCrystalTextView* views[2] = {};
};

struct SChangeCosts
{
    // Microseconds per change: [0] with the views, [1] the buffer alone.
    double typed[2] = {1e18, 1e18};
    double inserted[2] = {1e18, 1e18};
    double deleted[2] = {1e18, 1e18};
};

void MeasureChanges(SChangeDocument& document, SChangeCosts& costs)
{
    const int line = document.lineCount / 2;
    for (int which = 0; which < 2; ++which)
    {
        CCrystalTextBuffer& buffer = which == 0 ? document.withViews : document.alone;
        ITextBufferView* source = which == 0 ? document.views[0] : nullptr;
        int endLine = 0, endChar = 0;
        costs.typed[which] = std::min(costs.typed[which],
                                      PerOperation(300, [](int, int) {},
                                                   [&] { buffer.InsertText(source, line, 2, L"x", endLine, endChar); }));
        // A line inserted and the same line deleted again, timed apart.
        double inserted = 0;
        double deleted = 0;
        const int repeats = 300;
        for (int i = 0; i < repeats; ++i)
        {
            auto start = Clock::now();
            buffer.InsertText(source, line, 0, L"\r\n", endLine, endChar);
            inserted += MillisecondsSince(start);
            start = Clock::now();
            buffer.DeleteText(source, line, 0, line + 1, 0);
            deleted += MillisecondsSince(start);
        }
        costs.inserted[which] = std::min(costs.inserted[which], inserted * 1000.0 / repeats);
        costs.deleted[which] = std::min(costs.deleted[which], deleted * 1000.0 / repeats);
    }
}

void PrintChange(const char* what, const double small[2], const double large[2])
{
    char name[96];
    const double shares[2] = {std::max(0.0, small[0] - small[1]), std::max(0.0, large[0] - large[1])};
    const char* sizes[2] = {"10000", "1000000"};
    const double* costs[2] = {small, large};
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(name, sizeof(name), "%s_two_views_%s_lines", what, sizes[i]);
        Print(name, costs[i][0], "us");
        std::snprintf(name, sizeof(name), "%s_buffer_alone_%s_lines", what, sizes[i]);
        Print(name, costs[i][1], "us");
        std::snprintf(name, sizeof(name), "%s_views_share_%s_lines", what, sizes[i]);
        Print(name, shares[i], "us");
    }
    std::snprintf(name, sizeof(name), "%s_views_share_1000000_vs_10000", what);
    Print(name, shares[1] / std::max(shares[0], 0.001), "x");
}

void ChangesWithTwoViews()
{
    SChangeDocument small(10000);
    SChangeDocument large(1000000);
    SChangeCosts smallCosts;
    SChangeCosts largeCosts;
    for (int turn = 0; turn < 3; ++turn)
    {
        MeasureChanges(small, smallCosts);
        MeasureChanges(large, largeCosts);
    }
    PrintChange("change_char_typed", smallCosts.typed, largeCosts.typed);
    PrintChange("change_line_inserted", smallCosts.inserted, largeCosts.inserted);
    PrintChange("change_line_deleted", smallCosts.deleted, largeCosts.deleted);
}

// --- the matching bracket

// A view that counts as focused, as the one the user types in.
class CFocusedView : public CCrystalTextView
{
public:
    void Focus() { m_bHasFocus = TRUE; }
};

void BracketSearch()
{
    std::vector<std::wstring> lines = MakeLines(1000000, 5);
    lines[0] = L"(" + lines[0];
    CCrystalTextBuffer buffer;
    FillBufferWithLines(buffer, lines);
    auto* view = new CFocusedView;
    view->CreateEx(0, nullptr, L"bench", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    view->m_colors = STextColors();
    view->ConnectBuffer(&buffer);
    view->Focus();

    // Each time the text changed before: the whole document is read.
    double searched = 1e18;
    double again = 1e18;
    for (int round = 0; round < 5; ++round)
    {
        view->GoToTextPos(0, 0);
        int endLine = 0, endChar = 0;
        buffer.InsertText(nullptr, 500000, 0, L"y", endLine, endChar);
        auto start = Clock::now();
        view->GoToTextPos(0, 1);
        searched = std::min(searched, MillisecondsSince(start));
        // Placed there again over the same text: the last search still holds.
        start = Clock::now();
        view->GoToTextPos(0, 1);
        again = std::min(again, MillisecondsSince(start));
    }
    if (view->GetMatchingBracket().y != -1)
        std::printf("a partner was found where there is none\n");
    Print("caret_after_unmatched_bracket_1000000_lines", searched, "ms");
    Print("caret_placed_again_same_text_1000000_lines", again, "ms");
    view->DestroyWindow();
    buffer.ReleaseAll();
}
}

int main()
{
    CWinApp app(L"view_bench");
    WrapAndPages();
    LargeAgainstSmall(FALSE);
    LargeAgainstSmall(TRUE);
    ChangesWithTwoViews();
    BracketSearch();
    return 0;
}

// Text view painting benchmark: one full screen of 60 rows by 200 columns of generated C++
// in syntax colours painted into a memory DC, the same screen under word wrap, and a screen
// of 10,000-character lines scrolled to column 5,000; beside each, the same rows drawn
// plainly with one ExtTextOutW per row, and the line parser's share (the runs painting asks
// for, without drawing: a long line only as far as the window shows it). Prints
// "name: value unit" lines.
#include "bench/BenchViewSupport.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/syntax/SyntaxList.h"
#include "editor/view/CrystalTextView.h"
#include "editor/view/ViewSyntaxSource.h"
#include "framework/gdi/Gdi.h"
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

constexpr int kRows = 60;
constexpr int kColumns = 200;

// A text view that colours its rows with a syntax definition.
class CColouredView : public CCrystalTextView
{
public:
    explicit CColouredView(CSyntaxColoring* syntax) : m_source(*this), m_pSyntax(syntax) {}
    LineParseState ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count) override
    {
        return CSyntaxColoring::ParseLine(m_pSyntax, state, line, row, runs, count, &m_source);
    }
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override
    {
        return CSyntaxColoring::ParseLine(m_pSyntax, state, line, -1, runs, count, &m_source);
    }
    BOOL ColourLineFrom(const SParseMark& from, int stopAt, int line, SColourRun* runs, int* count, SParseMarks* marks,
                        LineParseState& state, BOOL& ended) override
    {
        if (!m_pSyntax || !m_pSyntax->CanParseFromMarks())
            return FALSE;
        state = m_pSyntax->ParseLineFrom(from, stopAt, line, runs, count, &m_source, marks, &ended);
        return TRUE;
    }

    // What painting parses of the row: a long line only as far as the window shows it.
    void ParseShownRow(int line, int row, std::vector<SColourRun>& runs)
    {
        runs.resize(static_cast<size_t>(GetRowLength(line, row)) * 3 + 3);
        int count = 0;
        int first = 0;
        int stop = 0;
        LineParseState state = 0;
        BOOL ended = TRUE;
        if (GetRowCount(line) == 1 && GetRowLength(line, row) >= kLongLineLength)
        {
            GetVisibleChars(line, first, stop);
            if (ColourLongLine(line, first, stop, runs.data(), &count, state, ended))
                return;
        }
        ColourRow(GetLineStartState(line - 1), line, row, runs.data(), &count);
    }

private:
    CViewSyntaxSource m_source;
    CSyntaxColoring* m_pSyntax;
};

// Deterministic C++-like lines of at least minLength characters: keywords, names, numbers,
// strings, operators, and now and then a comment at the end or a block comment.
std::vector<std::wstring> MakeCpp(int count, int minLength, unsigned seed)
{
    const wchar_t* pieces[] = {L"int ",     L"const ",   L"return ",   L"value",   L"count",     L" = ",
                               L"42",       L"0x1F",     L"\"text\"",  L"(",       L") ",        L"; ",
                               L"if ",      L"while ",   L"std::",     L"vector",  L"<int> ",    L"+ ",
                               L"{ ",       L"} ",       L"nullptr",   L"->",      L"sizeof ",   L"'c' ",
                               L"static ",  L"auto ",    L"buffer",    L"[i] ",    L"3.14 ",     L", "};
    std::mt19937 random(seed);
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        std::wstring line(static_cast<size_t>(std::uniform_int_distribution<int>(0, 3)(random)) * 4, L' ');
        if (i % 17 == 3)
            line += L"/* a block comment that runs on ";
        while (static_cast<int>(line.size()) < minLength)
            line += pieces[std::uniform_int_distribution<int>(0, 29)(random)];
        if (i % 17 == 3)
            line += L" */";
        if (i % 5 == 1)
            line += L" // a comment at the end of the line";
        lines.push_back(std::move(line));
    }
    return lines;
}

// A hidden view with line numbers over the buffer, its client area 60 rows by 200 columns
// of text beside the margin.
CColouredView* MakeView(CCrystalTextBuffer& buffer, CSyntaxColoring* syntax)
{
    auto* view = new CColouredView(syntax);
    view->CreateEx(0, nullptr, L"bench", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 400, 300, nullptr, nullptr);
    view->m_colors = STextColors();
    view->SetFont(BenchViewFont());
    view->SetShowLineNumbers(TRUE);
    view->ConnectBuffer(&buffer);
    FitViewToCells(*view, kColumns, kRows);
    return view;
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of five rounds of the mean over repeats, in milliseconds.
template <typename F>
double Measure(int repeats, F&& operation)
{
    operation(); // warm caches, fonts and bitmaps
    double best = 1e18;
    for (int round = 0; round < 5; ++round)
    {
        const auto start = Clock::now();
        for (int i = 0; i < repeats; ++i)
            operation();
        best = std::min(best, MillisecondsSince(start) / repeats);
    }
    return best;
}

void Print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

// The screen painted by the view, and the same rows of text drawn one ExtTextOutW per row.
void MeasureScreen(const char* name, CColouredView& view)
{
    CRect client;
    view.GetClientRect(&client);
    CMemDC dc(nullptr, client.Width(), client.Height());
    const double painted = Measure(20, [&] { view.OnDraw(&dc); });

    // The peer: the visible characters of every screen row, tabs left as they are, in one
    // colour, one call per row.
    const int cw = view.GetCharWidth();
    const int rh = view.GetLineHeight();
    const int margin = view.GetMarginWidth();
    std::vector<std::wstring> rows;
    for (int screenRow = view.GetTopLine(); static_cast<int>(rows.size()) < kRows; ++screenRow)
    {
        int line = 0;
        int row = 0;
        view.ScreenRowToLine(screenRow, line, row);
        if (line >= view.GetLineCount())
            break;
        const std::wstring text(view.GetRowText(line, row), static_cast<size_t>(view.GetRowLength(line, row)));
        const size_t first = std::min(text.size(), static_cast<size_t>(view.GetFirstColumn()));
        rows.push_back(text.substr(first, kColumns + 1));
    }
    std::vector<INT> advances(kColumns + 1, cw);
    CSelectObject font(dc, *view.GetFont());
    const double plain = Measure(20, [&] {
        dc.SetBkColor(RGB(255, 255, 255));
        dc.SetTextColor(RGB(0, 0, 0));
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const int y = static_cast<int>(i) * rh;
            const CRect rect(margin, y, client.right, y + rh);
            ::ExtTextOutW(dc.m_hDC, margin, y, ETO_OPAQUE | ETO_CLIPPED, &rect, rows[i].c_str(),
                          static_cast<UINT>(rows[i].size()), advances.data());
        }
    });
    // The line parser's share: the runs of the same rows without drawing.
    std::vector<SColourRun> runs;
    const double parse = Measure(20, [&] {
        for (int screenRow = view.GetTopLine(); screenRow < view.GetTopLine() + kRows; ++screenRow)
        {
            int line = 0;
            int row = 0;
            view.ScreenRowToLine(screenRow, line, row);
            if (line >= view.GetLineCount())
                break;
            view.ParseShownRow(line, row, runs);
        }
    });
    char label[128];
    std::snprintf(label, sizeof(label), "%s_view", name);
    Print(label, painted, "ms");
    std::snprintf(label, sizeof(label), "%s_plain_rows", name);
    Print(label, plain, "ms");
    std::snprintf(label, sizeof(label), "%s_ratio", name);
    Print(label, painted / plain, "x");
    std::snprintf(label, sizeof(label), "%s_parse_only", name);
    Print(label, parse, "ms");
}
}

int main()
{
    CWinApp app(L"draw_bench");
    CSyntaxList syntaxList;
    CSyntaxColoring* cpp = syntaxList.FindByExtension(L"bench.cpp");
    if (!cpp)
    {
        std::printf("error: no C++ syntax definition beside the program\n");
        return 1;
    }
    {
        CCrystalTextBuffer buffer;
        FillBufferWithLines(buffer, MakeCpp(kRows + 20, kColumns + 20, 118));
        CColouredView* view = MakeView(buffer, cpp);
        MeasureScreen("screen_60x200", *view);
        view->SetWordWrap(TRUE);
        MeasureScreen("screen_60x200_word_wrap", *view);
        view->DestroyWindow();
        buffer.ReleaseAll();
    }
    {
        CCrystalTextBuffer buffer;
        FillBufferWithLines(buffer, MakeCpp(kRows + 20, 10000, 119));
        CColouredView* view = MakeView(buffer, cpp);
        view->ScrollToColumn(5000);
        MeasureScreen("screen_10000_char_lines_at_5000", *view);
        view->DestroyWindow();
        buffer.ReleaseAll();
    }
    return 0;
}

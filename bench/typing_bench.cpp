// Typing benchmark: per keystroke the caret goes to a random line, one WM_CHAR reaches the
// edit view, and the view's update is painted (the invalid region drawn through OnDraw into a
// memory DC, then validated), in buffers of 10,000, 100,000 and 1,000,000 lines, for a letter
// and for Enter (with its automatic indentation). The view is shown (under the null display
// driver) so that Windows keeps its invalid region; scrolling to the random line therefore
// also repaints the window and its scroll bar, which the "_keystroke" figures include and the
// "_char_only" figures leave out (their clock starts once the caret is there and the move is
// painted). Beside them, the
// buffer's own insert of the same text at the same kind of place. Beside the times, the calls
// into the window manager and the graphics layer that one keystroke makes (with
// QV_BENCH_CALLS=1 in the environment, also which functions they were). Prints
// "name: value unit" lines and the ratios of the large buffers to the small one.
#include "bench/BenchViewSupport.h"
#include "bench/BenchWindowCalls.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/CrystalEditView.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int kRows = 60;
constexpr int kColumns = 120;

CWindowCallCounter g_calls;

// Deterministic lines of C-like text, indented by zero to three tabs.
std::vector<std::wstring> MakeLines(int count, unsigned seed)
{
    const wchar_t* words[] = {L"int ", L"value", L" = ", L"count", L"; ", L"return ", L"(", L") ", L"if ",
                              L"buffer", L"[i] ", L"+ ", L"42", L"// note ", L"{ ", L"} "};
    std::mt19937 random(seed);
    std::vector<std::wstring> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        std::wstring line(static_cast<size_t>(std::uniform_int_distribution<int>(0, 3)(random)), L'\t');
        const int length = std::uniform_int_distribution<int>(10, 70)(random);
        while (static_cast<int>(line.size()) < length)
            line += words[std::uniform_int_distribution<int>(0, 15)(random)];
        lines.push_back(std::move(line));
    }
    return lines;
}

// A shown and focused edit view (no display is needed under the null driver) with a client
// area of kRows by kColumns cells beside the margin.
CCrystalEditView* MakeView(CCrystalTextBuffer& buffer)
{
    auto* view = new CCrystalEditView;
    view->CreateEx(0, nullptr, L"typing", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 400, 300, nullptr, nullptr);
    view->m_colors = STextColors();
    view->SetFont(BenchViewFont());
    view->ConnectBuffer(&buffer);
    FitViewToCells(*view, kColumns, kRows);
    view->ShowWindow(SW_SHOWNOACTIVATE);
    // The view the user types in has the focus: its caret shows and follows the typing.
    view->SendMessage(WM_SETFOCUS, 0, 0);
    return view;
}

// What the view's WM_PAINT would draw: its invalid region through OnDraw into the memory
// DC, clipped to that region; the window is then valid again.
void PaintUpdate(CCrystalEditView& view, CDC& dc)
{
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    if (::GetUpdateRgn(view.m_hWnd, region, FALSE) != NULLREGION)
    {
        dc.SelectClipRgn(&region);
        view.OnDraw(&dc);
        dc.SelectClipRgn(nullptr);
    }
    ::ValidateRect(view.m_hWnd, nullptr);
}

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Print(const std::string& name, double value, const char* unit)
{
    std::printf("%s: %.4f %s\n", name.c_str(), value, unit);
}

struct Typed
{
    double keystroke = 0; // caret moved, WM_CHAR, repaint
    double charOnly = 0;  // WM_CHAR and repaint
    // Window-manager and graphics calls per keystroke, the same two ways.
    double keystrokeCalls = 0;
    double charOnlyCalls = 0;
    std::vector<std::pair<std::string, std::uint64_t>> charOnlyByName; // summed over the keystrokes
    std::vector<std::pair<std::string, std::uint64_t>> moveByName;     // the caret's move and its repaint
};

struct Figures
{
    Typed letter;
    Typed enter;
    double bufferLetter = 0;
    double bufferEnter = 0;
};

// The mean times of one keystroke of the character, over count keystrokes at random lines.
Typed TypeAtRandomLines(CCrystalEditView& view, CDC& dc, wchar_t c, int count, unsigned seed)
{
    std::mt19937 random(seed);
    double total = 0;
    double charOnly = 0;
    std::uint64_t totalCalls = 0;
    std::uint64_t charOnlyCalls = 0;
    std::vector<std::uint64_t> summed(g_calls.Names().size());
    std::vector<std::uint64_t> moveSummed(g_calls.Names().size());
    std::vector<std::uint64_t> start0;
    std::vector<std::uint64_t> before;
    std::vector<std::uint64_t> after;
    for (int i = 0; i < count; ++i)
    {
        const auto start = Clock::now();
        const std::uint64_t startCalls = g_calls.Read().Total();
        g_calls.Snapshot(start0);
        const int line = std::uniform_int_distribution<int>(0, view.GetLineCount() - 1)(random);
        const int x = std::min(view.GetLineLength(line), std::uniform_int_distribution<int>(0, 40)(random));
        view.GoToTextPos(line, x);
        PaintUpdate(view, dc); // what the move itself left to paint
        g_calls.Snapshot(before);
        const std::uint64_t typedCalls = g_calls.Read().Total();
        const auto typed = Clock::now();
        view.SendMessage(WM_CHAR, c, 1);
        PaintUpdate(view, dc);
        total += MillisecondsSince(start);
        charOnly += MillisecondsSince(typed);
        const std::uint64_t endCalls = g_calls.Read().Total();
        g_calls.Snapshot(after);
        totalCalls += endCalls - startCalls;
        charOnlyCalls += endCalls - typedCalls;
        for (size_t k = 0; k < summed.size(); ++k)
        {
            summed[k] += after[k] - before[k];
            moveSummed[k] += before[k] - start0[k];
        }
    }
    Typed typed;
    typed.keystroke = total / count;
    typed.charOnly = charOnly / count;
    typed.keystrokeCalls = static_cast<double>(totalCalls) / count;
    typed.charOnlyCalls = static_cast<double>(charOnlyCalls) / count;
    for (size_t k = 0; k < summed.size(); ++k)
    {
        typed.charOnlyByName.emplace_back(g_calls.Names()[k], summed[k]);
        typed.moveByName.emplace_back(g_calls.Names()[k], moveSummed[k]);
    }
    return typed;
}

// The buffer's own insert of the text at random places, without a view.
double InsertAtRandomLines(CCrystalTextBuffer& buffer, const wchar_t* text, int count, unsigned seed)
{
    std::mt19937 random(seed);
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i)
    {
        const int line = std::uniform_int_distribution<int>(0, buffer.GetLineCount() - 1)(random);
        const int x = std::min(buffer.GetLineLength(line), std::uniform_int_distribution<int>(0, 40)(random));
        int endLine = 0;
        int endChar = 0;
        buffer.InsertText(nullptr, line, x, text, endLine, endChar, EditActionTyping);
    }
    return MillisecondsSince(start) / count;
}

constexpr int kKeys = 1000;

Figures Measure(int lineCount)
{
    const std::vector<std::wstring> lines = MakeLines(lineCount, 19);
    Figures figures;
    {
        CCrystalTextBuffer buffer;
        FillBufferWithLines(buffer, lines);
        CCrystalEditView* view = MakeView(buffer);
        CRect client;
        view->GetClientRect(&client);
        CMemDC dc(nullptr, client.Width(), client.Height());
        PaintUpdate(*view, dc);
        TypeAtRandomLines(*view, dc, L'a', 200, 1); // warm the caches, fonts and bitmaps
        figures.letter = TypeAtRandomLines(*view, dc, L'x', kKeys, 2);
        figures.enter = TypeAtRandomLines(*view, dc, L'\r', kKeys, 3);
        view->DestroyWindow(); // deletes itself
        buffer.ReleaseAll();
    }
    {
        CCrystalTextBuffer buffer;
        FillBufferWithLines(buffer, lines);
        InsertAtRandomLines(buffer, L"a", 200, 1);
        figures.bufferLetter = InsertAtRandomLines(buffer, L"x", kKeys, 2);
        figures.bufferEnter = InsertAtRandomLines(buffer, L"\r\n", kKeys, 3);
        buffer.ReleaseAll();
    }
    return figures;
}
}

// The functions one keystroke called, most first, as calls per keystroke.
void PrintCallsByName(const std::string& what, std::vector<std::pair<std::string, std::uint64_t>> byName, int keys)
{
    std::sort(byName.begin(), byName.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& entry : byName)
        if (entry.second > 0)
            std::printf("  %s %s: %.2f calls\n", what.c_str(), entry.first.c_str(), static_cast<double>(entry.second) / keys);
}

int main()
{
    CWinApp app(L"typing_bench");
    g_calls.Install();
    const char* detail = std::getenv("QV_BENCH_CALLS");
    const bool showCalls = detail && *detail == '1';
    std::vector<std::pair<int, Figures>> results;
    for (int lineCount : {10000, 100000, 1000000})
    {
        const Figures figures = Measure(lineCount);
        const std::string size = std::to_string(lineCount) + "_lines";
        Print("typing_letter_keystroke_" + size, figures.letter.keystroke, "ms");
        Print("typing_letter_char_only_" + size, figures.letter.charOnly, "ms");
        Print("typing_enter_keystroke_" + size, figures.enter.keystroke, "ms");
        Print("typing_enter_char_only_" + size, figures.enter.charOnly, "ms");
        Print("buffer_insert_letter_" + size, figures.bufferLetter, "ms");
        Print("buffer_insert_enter_" + size, figures.bufferEnter, "ms");
        Print("window_calls_per_letter_char_only_" + size, figures.letter.charOnlyCalls, "calls");
        Print("window_calls_per_letter_keystroke_" + size, figures.letter.keystrokeCalls, "calls");
        Print("window_calls_per_enter_char_only_" + size, figures.enter.charOnlyCalls, "calls");
        Print("window_calls_per_enter_keystroke_" + size, figures.enter.keystrokeCalls, "calls");
        if (showCalls)
        {
            PrintCallsByName("letter", figures.letter.charOnlyByName, kKeys);
            PrintCallsByName("enter", figures.enter.charOnlyByName, kKeys);
            PrintCallsByName("caret move before a letter", figures.letter.moveByName, kKeys);
        }
        Print("typing_letter_char_only_vs_buffer_" + size, figures.letter.charOnly / figures.bufferLetter, "x");
        Print("typing_enter_char_only_vs_buffer_" + size, figures.enter.charOnly / figures.bufferEnter, "x");
        results.emplace_back(lineCount, figures);
    }
    const Figures& small = results.front().second;
    for (size_t i = 1; i < results.size(); ++i)
    {
        const std::string size = std::to_string(results[i].first);
        const Figures& large = results[i].second;
        Print("typing_letter_keystroke_" + size + "_vs_10000", large.letter.keystroke / small.letter.keystroke, "x");
        Print("typing_letter_char_only_" + size + "_vs_10000", large.letter.charOnly / small.letter.charOnly, "x");
        Print("typing_enter_keystroke_" + size + "_vs_10000", large.enter.keystroke / small.enter.keystroke, "x");
        Print("typing_enter_char_only_" + size + "_vs_10000", large.enter.charOnly / small.enter.charOnly, "x");
    }
    return 0;
}

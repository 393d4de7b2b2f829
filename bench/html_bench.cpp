// Formatted-text benchmark: the HTML drawer measuring and drawing a 200-row, 4-column table
// (bold text, colours, links, frames and cell backgrounds) and 2,000 lines of formatted text
// into a 32-bit memory DC, the way a tip redraws on each hover change. Median milliseconds per
// pass; the goal is under 50 ms. No other tool draws this markup, so there is no peer.
// Prints "name: value unit" lines.
#include "core/PixelImage.h"
#include "htmltext/PPHtmlDrawer.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int kPasses = 15;

std::wstring MakeTable()
{
    static const wchar_t* colours[] = {L"#ffeecc", L"#ddeeff", L"#eeffdd", L"#ffdddd"};
    std::wstring text = L"<table border=1 bordercolor=#3060a0 cellpadding=2><tr><td><b>Name</b></td><td><b>Kind</b>"
                        L"</td><td><b>Size</b></td><td><b>Link</b></td></tr>";
    for (int row = 1; row < 200; ++row)
    {
        const std::wstring n = std::to_wstring(row);
        text += L"<tr><td bgcolor=" + std::wstring(colours[row % 4]) + L"><b>item " + n + L"</b></td>";
        text += L"<td><font color=#990000>kind " + std::to_wstring(row % 7) + L"</font></td>";
        text += L"<td align=right>" + std::to_wstring(row * 137 % 10000) + L" bytes</td>";
        text += L"<td><a href=\"https://example.com/" + n + L"\">open " + n + L"</a></td></tr>";
    }
    return text + L"</table>";
}

std::wstring MakeLines()
{
    std::wstring text;
    for (int line = 0; line < 2000; ++line)
    {
        const std::wstring n = std::to_wstring(line);
        text += L"<b>" + n + L".</b> <font color=#336699>formatted</font> line with <i>italic</i>, <u>underlined</u> "
                L"and <a msg=\"line " + n + L"\">a link</a><t><span class=cpp-comment>// comment</span><br>";
    }
    return text;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Run(const char* name, const std::wstring& text, bool allShown);

// Median times of the measure pass and of the draw pass of the text, drawn into a canvas of
// 1024 x 1024 pixels (a window on a screen: what lies outside is placed but not drawn) and
// into one that shows all of it.
void Run(const char* name, const std::wstring& text)
{
    Run(name, text, false);
    Run((std::string(name) + "_all_shown").c_str(), text, true);
}

void Run(const char* name, const std::wstring& text, bool allShown)
{
    CPixelImage canvas;
    CPPHtmlDrawer drawer;
    const CString markup(text);
    std::vector<double> measures, draws;
    SIZE size = {};
    canvas.Create(1024, 1024);
    drawer.PrepareOutput(canvas.GetDC(), markup, &size);
    if (allShown && !canvas.Create(size.cx, size.cy))
    {
        std::printf("%s: no canvas of %ld x %ld px\n", name, size.cx, size.cy);
        return;
    }
    for (int pass = 0; pass < kPasses; ++pass)
    {
        const auto start = Clock::now();
        drawer.PrepareOutput(canvas.GetDC(), markup, &size);
        const auto measured = Clock::now();
        const RECT area = {0, 0, size.cx, size.cy};
        drawer.DrawPreparedOutput(canvas.GetDC(), &area);
        const auto drawn = Clock::now();
        measures.push_back(std::chrono::duration<double, std::milli>(measured - start).count());
        draws.push_back(std::chrono::duration<double, std::milli>(drawn - measured).count());
    }
    std::printf("%s_size: %ld x %ld px\n", name, size.cx, size.cy);
    std::printf("%s_characters: %zu chars\n", name, text.size());
    std::printf("%s_measure: %.2f ms\n", name, Median(measures));
    std::printf("%s_draw: %.2f ms\n", name, Median(draws));
    std::printf("%s_goal_ratio: %.2f (pass / 50 ms)\n", name, std::max(Median(measures), Median(draws)) / 50.0);
}
}

int main()
{
    Run("html_table_200x4", MakeTable());
    Run("html_lines_2000", MakeLines());
    std::printf("peer: none (no other tool draws this markup)\n");
    return 0;
}

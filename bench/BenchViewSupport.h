// Shared by the text-view benchmarks: a buffer filled with generated lines, the font the
// views are measured in, and a view window sized to a number of text cells.
#pragma once

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/CrystalTextView.h"

#include <windows.h>

#include <string>
#include <vector>

// The buffer holds exactly the lines (at least one).
inline void FillBufferWithLines(CCrystalTextBuffer& buffer, const std::vector<std::wstring>& lines)
{
    buffer.InitEmpty();
    buffer.AppendToLine(0, lines[0].c_str(), static_cast<int>(lines[0].size()));
    for (size_t i = 1; i < lines.size(); ++i)
        buffer.AddLine(lines[i].c_str(), static_cast<int>(lines[i].size()));
}

// "Courier New" of 10 points at 96 dpi, fixed pitch (Liberation Mono under Wine).
inline LOGFONTW BenchViewFont()
{
    LOGFONTW lf{};
    lf.lfHeight = -13;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcscpy_s(lf.lfFaceName, L"Courier New");
    return lf;
}

// Resizes the view's window so that its client area holds rows by columns cells of text beside
// the margin (the scroll bars may come or go with the size: a few rounds settle it).
inline void FitViewToCells(CCrystalTextView& view, int columns, int rows)
{
    for (int round = 0; round < 4; ++round)
    {
        CRect window;
        CRect client;
        view.GetWindowRect(&window);
        view.GetClientRect(&client);
        const int width = view.GetMarginWidth() + columns * view.GetCharWidth();
        const int height = rows * view.GetLineHeight();
        view.SetWindowPos(nullptr, 0, 0, window.Width() + width - client.Width(), window.Height() + height - client.Height(),
                          SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

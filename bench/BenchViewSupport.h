// Shared by the text-view benchmarks: a buffer filled with generated lines, and the font
// the views are measured in.
#pragma once

#include "editor/buffer/CrystalTextBuffer.h"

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

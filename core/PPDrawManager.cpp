#include "core/PPDrawManager.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// One channel of a colour mixed from two: (a x (128 - i) + b x i) / 128.
BYTE MixChannel(BYTE a, BYTE b, int i)
{
    return static_cast<BYTE>((a * (128 - i) + b * i) / 128);
}
}

void CPPDrawManager::FillWithEffect(HDC hdc, int effect, LPCRECT rect, COLORREF begin, COLORREF mid, COLORREF end,
                                    BYTE granularity, BYTE blend)
{
    if (!hdc || !rect)
        return;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0)
        return;
    if (effect != EffectDiagonalShade)
    {
        const COLORREF old = ::SetBkColor(hdc, begin);
        ::ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
        ::SetBkColor(hdc, old);
        return;
    }
    if (!m_dib.Create(width, height, 8))
        return;
    MakeRampPalette(begin, mid, end, blend);
    FillDiagonalShade(width, height, granularity);
    m_dib.Draw(hdc, rect->left, rect->top);
}

void CPPDrawManager::MakeRampPalette(COLORREF begin, COLORREF mid, COLORREF end, BYTE blend)
{
    for (int i = 0; i <= 128; ++i)
        m_dib.SetPaletteIndex(i, MixChannel(GetRValue(end), GetRValue(mid), i), MixChannel(GetGValue(end), GetGValue(mid), i),
                              MixChannel(GetBValue(end), GetBValue(mid), i));
    for (int i = 1; i <= 128; ++i)
        m_dib.SetPaletteIndex(127 + i, MixChannel(GetRValue(mid), GetRValue(begin), i),
                              MixChannel(GetGValue(mid), GetGValue(begin), i), MixChannel(GetBValue(mid), GetBValue(begin), i));
    m_dib.BlendPalette(begin, std::min<int>(blend, 100));
}

void CPPDrawManager::FillDiagonalShade(int width, int height, BYTE granularity)
{
    const int g = granularity;
    const int half = (255 - 2 * g) / 2;
    const int divisor = g ? 32767 / (2 * g) : 32767;
    BYTE* bits = m_dib.GetBits();
    // Row i counts from the bottom edge, which is also the first row stored.
    for (int i = 0; i < height; ++i)
    {
        BYTE* row = bits + static_cast<size_t>(i) * m_dib.GetLineWidth();
        const int vertical = g + half * i / height;
        for (int j = 0; j < width; ++j)
        {
            const int noise = std::rand() / divisor - g;
            row[j] = static_cast<BYTE>(vertical + half * (width - j) / width + noise);
        }
    }
}

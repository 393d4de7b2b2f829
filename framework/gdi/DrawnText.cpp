#include "framework/gdi/DrawnText.h"

#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"

#include <algorithm>
#include <cstring>

namespace
{
// Memory DCs and bitmaps of one measure, deleted with it.
class CScratchDC
{
public:
    CScratchDC() : m_hDC(::CreateCompatibleDC(nullptr)) {}
    ~CScratchDC()
    {
        if (m_hDC)
            ::DeleteDC(m_hDC);
    }
    CScratchDC(const CScratchDC&) = delete;
    CScratchDC& operator=(const CScratchDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
};

// Wider than anything DrawText lays out when it does not wrap.
const int kUnwrappedWidth = 0x3FFF;
// Limits of the picture: a text of a message box, a label, never a document.
const int kMaxPictureWidth = 8192;
const int kMaxPictureHeight = 4096;
}

int AfxDrawnTextWidth(HFONT hFont, LPCWSTR text, UINT format, int wrapWidth)
{
    if (!text || !*text)
        return 0;
    format &= ~static_cast<UINT>(DT_CALCRECT);
    const bool wraps = (format & DT_WORDBREAK) != 0 && !(format & DT_SINGLELINE);
    CScratchDC dc;
    if (!dc.Get())
        return 0;
    CSelectObject selectFont(dc.Get(), hFont);
    CRect measured(0, 0, wraps ? std::max(wrapWidth, 1) : kUnwrappedWidth, 0);
    ::DrawTextW(dc.Get(), text, -1, &measured, format | DT_CALCRECT);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.Get(), &metrics);
    // Room right of the measure for what the glyphs paint beyond it.
    const int right = static_cast<int>(measured.right);
    const int width = std::min(kMaxPictureWidth, right + right / 4 + 2 * static_cast<int>(metrics.tmMaxCharWidth) + 8);
    const int height = std::min(kMaxPictureHeight, static_cast<int>(measured.bottom) + 2);
    if (width <= 0 || height <= 0)
        return right;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    CGdiHandle picture(::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!picture || !bits)
        return right;
    CSelectObject selectPicture(dc.Get(), picture.Get());
    auto* pixels = static_cast<uint32_t*>(bits);
    std::memset(pixels, 0xFF, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t));
    ::SetTextColor(dc.Get(), RGB(0, 0, 0));
    ::SetBkMode(dc.Get(), TRANSPARENT);
    // Laid out as a control lays it out, painted wherever the glyphs reach.
    CRect layout(0, 0, wraps ? std::max(wrapWidth, 1) : width, height);
    ::DrawTextW(dc.Get(), text, -1, &layout, format | DT_NOCLIP);
    ::GdiFlush();
    for (int x = width - 1; x >= 0; --x)
        for (int y = 0; y < height; ++y)
            if ((pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF) !=
                0xFFFFFF)
                return std::max(right, x + 1);
    return right;
}

int AfxFitWrappedTextWidth(HFONT hFont, LPCWSTR text, UINT format, int width)
{
    int fit = width;
    // A wider wrap may take a word up into a line, which then reaches further: a few rounds.
    for (int round = 0; round < 4; ++round)
    {
        const int drawn = AfxDrawnTextWidth(hFont, text, format | DT_WORDBREAK, fit);
        if (drawn <= fit)
            return fit;
        fit = drawn;
    }
    return fit;
}

/*
 * The drawing tests' fixture and its font helpers. The constructor makes the canvas and switches
 * the draw log on, Measure runs the drawer's prepare pass, and Draw repeats that pass before it
 * draws, so no test has to measure first. LoggedText and Piece then read the text pieces back from
 * the drawer's log. Expected sizes come from a separate memory DC holding a font built from a
 * FontSpec.
 */
#include "HtmlTestSupport.h"

namespace htmltest
{
namespace
{
class FontDC
{
public:
    explicit FontDC(const FontSpec& spec)
    {
        LOGFONTW lf = {};
        // A positive height asks GDI for the height of the whole character cell; a negative one
        // would mean the character height alone.
        lf.lfHeight = spec.size;
        lf.lfWeight = spec.weight;
        lf.lfItalic = spec.italic;
        lf.lfUnderline = spec.underline;
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(lf.lfFaceName, spec.face, LF_FACESIZE);
        m_font = ::CreateFontIndirectW(&lf);
        m_dc = ::CreateCompatibleDC(nullptr);
        m_old = ::SelectObject(m_dc, m_font);
    }
    // A font must not be deleted while a DC still holds it, so the old object goes back first.
    ~FontDC()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
        ::DeleteObject(m_font);
    }
    HDC Get() const { return m_dc; }

private:
    HFONT m_font;
    HDC m_dc;
    HGDIOBJ m_old;
};
}

SIZE TextExtent(const std::wstring& text, const FontSpec& font)
{
    FontDC dc(font);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

TEXTMETRICW FontMetrics(const FontSpec& font)
{
    FontDC dc(font);
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc.Get(), &metrics);
    return metrics;
}

int CountGdiObjects()
{
    const DWORD reported = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported)
        return static_cast<int>(reported);
    // Wine answers 0; its handle table answers for a handle given by its index alone.
    int count = 0;
    // GetObjectType answers 0 for a value that names no object, so the sum counts just the indexes
    // in use.
    for (UINT_PTR index = 1; index < 0x10000; ++index)
        count += ::GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return count;
}

HtmlTest::HtmlTest()
{
    canvas.Create(kCanvasWidth, kCanvasHeight);
    ClearCanvas();
    drawer.EnableDrawLog(true);
}

void HtmlTest::ClearCanvas(COLORREF colour)
{
    // COLORREF keeps red in its low byte, Fill is given red in the third: RGB(255, 0, 0) is
    // 0x0000FF and becomes 0xFF0000.
    canvas.Fill((GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour));
}

SIZE HtmlTest::Measure(const std::wstring& text)
{
    SIZE size = {};
    drawer.PrepareOutput(dc(), CString(text), &size);
    return size;
}

const std::vector<PPHtmlDrawLogEntry>& HtmlTest::Draw(const std::wstring& text, const RECT* rect)
{
    const SIZE size = Measure(text);
    const RECT area = rect ? *rect : RECT{0, 0, size.cx, size.cy};
    drawer.DrawPreparedOutput(dc(), &area);
    return drawer.GetDrawLog();
}

std::wstring HtmlTest::LoggedText() const
{
    std::wstring text;
    for (const PPHtmlDrawLogEntry& entry : drawer.GetDrawLog())
        if (entry.kind == PPHtmlDrawLogEntry::Text)
            text += entry.strText.Str();
    return text;
}

const PPHtmlDrawLogEntry& HtmlTest::Piece(const std::wstring& text) const
{
    // Static, so the reference returned after a failed search stays valid; ADD_FAILURE marks the
    // test as failed but lets it run on.
    static const PPHtmlDrawLogEntry none;
    for (const PPHtmlDrawLogEntry& entry : drawer.GetDrawLog())
        if (entry.kind == PPHtmlDrawLogEntry::Text && entry.strText.Str().find(text) != std::wstring::npos)
            return entry;
    ADD_FAILURE() << "no piece holds the text";
    return none;
}
}

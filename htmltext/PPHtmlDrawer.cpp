// The drawer's public operations and the pass over a whole text: preprocessing, the cut into
// text runs and top-level tables, and the device context's font and colours.
#include "htmltext/PPHtmlDrawer.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "htmltext/HtmlValues.h"
#include "htmltext/HtmlVocabulary.h"

#include <algorithm>

namespace
{
using HtmlValues::npos;

// Replaces every occurrence of from in text (one pass, left to right).
void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to)
{
    // The early return spares a text without the pattern any copy. from must not be empty: start
    // would then stop moving and the loop would not end.
    size_t found = text.find(from);
    if (found == npos)
        return;
    std::wstring result;
    result.reserve(text.size());
    size_t start = 0;
    while (found != npos)
    {
        result.append(text, start, found - start);
        result.append(to);
        start = found + from.size();
        found = text.find(from, start);
    }
    result.append(text, start, npos);
    text.swap(result);
}

// The operands are 64 bits wide, so two int values near their limit are added in full before the
// sum is clamped to plus or minus kMaxCoordinate.
int SaturatedAdd(long long a, long long b)
{
    return HtmlValues::Saturate(a + b, -HtmlBounds::kMaxCoordinate, HtmlBounds::kMaxCoordinate);
}
}

CPPHtmlDrawer::CPPHtmlDrawer()
{
    const HtmlVocabulary::SystemColourName* names = HtmlVocabulary::GetSystemColourNames();
    for (int i = 0; i < HtmlVocabulary::kSystemColourCount; ++i)
        m_systemColours[i] = ::GetSysColor(names[i].index);
    SetCssStyles(nullptr);
    m_linkCursor = AfxGetSystemCursor(IDC_HAND);
    if (!m_linkCursor)
    {
        // Systems without the hand cursor keep one in the old help program.
        wchar_t folder[MAX_PATH] = {};
        const UINT length = ::GetWindowsDirectoryW(folder, MAX_PATH);
        // GetWindowsDirectoryW answers the needed size when the buffer is too small, so a length
        // of MAX_PATH or more means folder holds no path.
        if (length > 0 && length < MAX_PATH)
        {
            const CString path = CString(folder) + L"\\winhlp32.exe";
            const CModuleHandle module(::LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
            if (module)
            {
                // Without LR_SHARED the cursor is a private copy: it outlives the module, and the
                // destructor has to destroy it.
                m_linkCursor =
                    static_cast<HCURSOR>(::LoadImageW(module.Get(), MAKEINTRESOURCEW(106), IMAGE_CURSOR, 0, 0, 0));
                m_ownsLinkCursor = m_linkCursor != nullptr;
            }
        }
    }
}

CPPHtmlDrawer::~CPPHtmlDrawer()
{
    if (m_ownsLinkCursor && m_linkCursor)
        ::DestroyCursor(m_linkCursor);
}

void CPPHtmlDrawer::SetCallbackRepaint(HWND window, UINT message, LPARAM lParam)
{
    m_callbackRepaint.hWnd = window;
    m_callbackRepaint.nMessage = window ? message : 0;
    m_callbackRepaint.lParam = window ? lParam : 0;
}

void CPPHtmlDrawer::SetCallbackHyperlink(HWND window, UINT message, LPARAM lParam)
{
    m_callbackHyperlink.hWnd = window;
    m_callbackHyperlink.nMessage = window ? message : 0;
    m_callbackHyperlink.lParam = window ? lParam : 0;
}

CString CPPHtmlDrawer::GetStringFromResource(UINT id, int line) const
{
    if (id == 0 || line < 0)
        return CString();
    CLocString text;
    text.LoadString(id);
    const std::wstring& all = text.Str();
    size_t start = 0;
    for (int piece = 0; piece < line; ++piece)
    {
        const size_t feed = all.find(L'\n', start);
        if (feed == npos)
            return CString();
        start = feed + 1;
    }
    const size_t end = all.find(L'\n', start);
    return CString(all.substr(start, end == npos ? npos : end - start));
}

void CPPHtmlDrawer::ReplaceSpecChars()
{
    // Each entity gets its own pass over the whole text, so a later entity can match what an
    // earlier one put in; reordering the table can change the result.
    const HtmlVocabulary::Entity* entities = HtmlVocabulary::GetEntities();
    for (int i = 0; i < HtmlVocabulary::kEntityCount; ++i)
        ReplaceAll(m_text, entities[i].text, entities[i].replacement);
    // Carriage returns are dropped before line feeds are turned into tags, so a CR LF pair gives
    // one break and a lone CR gives none.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), L'\r'), m_text.end());
    ReplaceAll(m_text, L"\n", L"<br>");
    ReplaceAll(m_text, L"\t", L"<t>");
    // A line feed grows from one character to four, so the limit PrepareOutput applied to the raw
    // text is applied again to the longer result.
    if (m_text.size() > static_cast<size_t>(HtmlBounds::kMaxTextLength))
        m_text.resize(HtmlBounds::kMaxTextLength);
}

void CPPHtmlDrawer::PrepareOutput(HDC hdc, const CString& text, LPSIZE size)
{
    SIZE result = {0, 0};
    m_drawLog.clear();
    m_pieceExtents.clear();
    m_lines.clear();
    m_links.clear();
    m_animations.clear();
    m_tables.clear();
    m_text.assign(text.Str(), 0, HtmlBounds::kMaxTextLength);
    if (hdc)
    {
        ::SetTextJustification(hdc, 0, 0);
        ReplaceSpecChars();
    }
    else
    {
        m_text.clear();
    }
    if (!m_text.empty())
    {
        m_pass = Pass::Measure;
        m_hDC = hdc;
        result = DrawHtml(CRect(0, 0, 0, 0));
        m_hDC = nullptr;
        // A text that shows nothing is dropped, which makes DrawPreparedOutput return at once.
        // Otherwise each dimension gets one pixel more: 120 x 16 is reported as 121 x 17.
        if (result.cx == 0 && result.cy == 0)
            m_text.clear();
        else
            result = {SaturatedAdd(result.cx, 1), SaturatedAdd(result.cy, 1)};
    }
    if (size)
        *size = result;
}

void CPPHtmlDrawer::DrawPreparedOutput(HDC hdc, LPCRECT rect)
{
    if (m_text.empty() || !hdc || !rect)
        return;
    // Each draw pass records the hot areas afresh, so repeated draws keep one set.
    m_links.clear();
    // m_pieceExtents and m_animations are not cleared here: the draw pass looks up in them what
    // the measure pass stored.
    m_drawLog.clear();
    m_pass = Pass::Draw;
    m_hDC = hdc;
    DrawHtml(CRect(rect));
    m_hDC = nullptr;
}

SIZE CPPHtmlDrawer::DrawHtml(const CRect& rect)
{
    // Both passes start from the same numbers, so the draw pass meets each piece and picture under
    // the number the measure pass gave it.
    m_nLine = 0;
    m_nTable = m_nLink = m_nAnimation = -1;
    m_nTableDepth = 0;
    m_nPiece = 0;
    m_styleStack.clear();
    ++m_nPassId;
    // The body style has to be complete before BeginContext, which already picks the font and
    // colours from m_style.
    SetDefaultStyle();
    SelectNewHtmlStyle(L"body", m_style);
    BeginContext();

    const std::wstring_view text(m_text);
    long long width = 0, height = 0;
    size_t pos = 0;
    while (pos < text.size())
    {
        CRect piece = rect;
        piece.top = SaturatedAdd(rect.top, height);
        const size_t table = HtmlValues::FindTagText(text, pos, L"<table");
        const size_t runEnd = table == npos ? text.size() : table;
        if (runEnd > pos)
        {
            const SIZE size = DrawHtmlString(text.substr(pos, runEnd - pos), piece);
            // Pieces are stacked: the width is the widest, the height the sum. A run of 100 x 20
            // followed by a table of 80 x 50 gives 100 x 70.
            width = std::max<long long>(width, size.cx);
            height = SaturatedAdd(height, size.cy);
            piece.top = SaturatedAdd(rect.top, height);
        }
        if (table == npos)
            break;
        // The text after the table starts with its "</table>", an unknown tag.
        const size_t end = HtmlValues::FindTableEnd(text, table, true);
        const SIZE size = DrawHtmlTable(text.substr(table, end - table), piece);
        width = std::max<long long>(width, size.cx);
        height = SaturatedAdd(height, size.cy);
        pos = end;
    }

    EndContext();
    m_styleStack.clear();
    return SIZE{static_cast<LONG>(width), static_cast<LONG>(height)};
}

void CPPHtmlDrawer::BeginContext()
{
    m_oldFont = nullptr;
    m_oldBkMode = m_dcBkMode = ::GetBkMode(m_hDC);
    m_oldTextColour = m_dcTextColour = ::GetTextColor(m_hDC);
    m_oldBkColour = m_dcBkColour = ::GetBkColor(m_hDC);
    m_dcFont = m_wantFont = nullptr;
    m_wantFontId = 0;
    ::SetTextJustification(m_hDC, 0, 0);
    // Measuring, or a failed GetClipBox, takes the whole coordinate range, so nothing within it
    // counts as outside; an empty clip region gives an empty rectangle.
    const int clip = IsDrawing() ? ::GetClipBox(m_hDC, &m_clip) : ERROR;
    if (clip == ERROR)
        m_clip = CRect(-HtmlBounds::kMaxCoordinate, -HtmlBounds::kMaxCoordinate, HtmlBounds::kMaxCoordinate,
                       HtmlBounds::kMaxCoordinate);
    else if (clip == NULLREGION)
        m_clip = CRect();
    UpdateContext();
}

void CPPHtmlDrawer::EndContext()
{
    ::SetBkMode(m_hDC, m_oldBkMode);
    ::SetTextColor(m_hDC, m_oldTextColour);
    ::SetBkColor(m_hDC, m_oldBkColour);
    // The caller's font is put back first, so that no cached font is still selected when the cache
    // is trimmed.
    if (m_oldFont)
        ::SelectObject(m_hDC, m_oldFont);
    m_oldFont = nullptr;
    m_dcFont = m_wantFont = nullptr;
    m_wantFontId = 0;
    m_fonts.Trim(nullptr, nullptr);
}

void CPPHtmlDrawer::EnsureFont()
{
    if (!m_wantFont || m_wantFont == m_dcFont)
        return;
    const HGDIOBJ previous = ::SelectObject(m_hDC, m_wantFont);
    // Only the first font replaced is the caller's; those replaced later come from the cache.
    if (!m_oldFont)
        m_oldFont = previous;
    m_dcFont = m_wantFont;
}

SIZE CPPHtmlDrawer::PieceExtent(const std::wstring& text)
{
    // The number moves on with every call, hit or miss, so the two passes stay in step.
    const size_t piece = m_nPiece++;
    // A stored extent is taken only when font id and length agree; id 0 stands for a font outside
    // the cache and never matches. The characters are not compared. A hit returns without
    // selecting the font.
    if (IsDrawing() && piece < m_pieceExtents.size() && m_wantFontId != 0 && m_pieceExtents[piece].font == m_wantFontId &&
        m_pieceExtents[piece].length == text.size())
        return m_pieceExtents[piece].size;
    EnsureFont();
    SIZE size = {};
    ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    if (!IsDrawing())
        m_pieceExtents.push_back({m_wantFontId, text.size(), size});
    return size;
}

void CPPHtmlDrawer::UpdateContext()
{
    LOGFONTW font = {};
    font.lfHeight = m_style.nFontSize;
    font.lfWeight = m_style.nWeight;
    font.lfItalic = m_style.bItalic;
    font.lfUnderline = m_style.bUnderline;
    font.lfStrikeOut = m_style.bStrikeOut;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, m_style.strFontName, LF_FACESIZE);
    // The device context keeps what it has: only changes are made, the same output with fewer
    // calls into GDI.
    if (CHtmlFontCache::Entry* entry = m_fonts.Get(font))
    {
        m_wantFont = entry->font;
        m_wantFontId = entry->id;
        // The metrics are read once per font and pass, as each pass may use another device
        // context. GetTextMetricsW reports on the selected font, so EnsureFont has to come first
        // here.
        if (entry->pass != m_nPassId)
        {
            EnsureFont();
            ::GetTextMetricsW(m_hDC, &entry->metrics);
            entry->pass = m_nPassId;
        }
        m_tm = entry->metrics;
        m_fonts.Trim(m_dcFont, m_wantFont);
    }
    else
    {
        // Without a cache entry the font already in the device context stays in use, and id 0
        // keeps PieceExtent from reusing extents.
        m_wantFont = m_dcFont;
        m_wantFontId = 0;
        ::GetTextMetricsW(m_hDC, &m_tm);
    }
    if (m_style.nBkMode != m_dcBkMode)
        ::SetBkMode(m_hDC, m_dcBkMode = m_style.nBkMode);
    if (m_style.crText != m_dcTextColour)
        ::SetTextColor(m_hDC, m_dcTextColour = m_style.crText);
    if (m_style.crBkgnd != m_dcBkColour)
        ::SetBkColor(m_hDC, m_dcBkColour = m_style.crBkgnd);
}

// CCrystalTextView: fonts, metrics, line access and the per-line caches (display widths,
// parse states).
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"

#include "core/WideScan.h"

#include <algorithm>

// --- fonts

CFont* CCrystalTextView::GetFont(BOOL bold, BOOL italic)
{
    const int index = (italic ? 1 : 0) + (bold ? 2 : 0);
    std::unique_ptr<CFont>& cached = m_apFontCache[index];
    if (!cached)
    {
        LOGFONTW lf = m_lfViewFont;
        if (bold)
            lf.lfWeight = FW_BOLD;
        if (italic)
            lf.lfItalic = TRUE;
        auto font = std::make_unique<CFont>();
        if (font->CreateFontIndirect(&lf))
        {
            cached = std::move(font);
        }
        else
        {
            // Nothing is cached: the next use tries again.
            HFONT own = HasWindow() ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : nullptr;
            return CFont::FromHandle(own ? own : static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT)));
        }
    }
    return cached.get();
}

// --- metrics

void CCrystalTextView::CalcMetrics()
{
    if (m_nRowHeight > 0 && m_nCellWidth > 0)
        return;
    SIZE extent{};
    {
        CClientDCHandle screen(nullptr);
        CSelectObject select(screen.Get(), GetFont()->m_hObject);
        ::GetTextExtentPoint32W(screen.Get(), L"X", 1, &extent);
    }
    m_nRowHeight = std::max<int>(1, extent.cy);
    m_nCellWidth = std::max<int>(1, extent.cx);
}

int CCrystalTextView::GetLineHeight(int line)
{
    CalcMetrics();
    if (line < 0)
        return m_nRowHeight;
    return m_nRowHeight * GetRowCount(line);
}

int CCrystalTextView::GetCharWidth()
{
    CalcMetrics();
    return m_nCellWidth;
}

int CCrystalTextView::GetWindowRowCount()
{
    if (!HasWindow())
        return 0;
    if (m_nWindowRows < 0)
    {
        CRect rect;
        GetClientRect(&rect);
        m_nWindowRows = std::max(0, rect.Height() / GetLineHeight());
    }
    return m_nWindowRows;
}

int CCrystalTextView::GetWindowColumnCount(BOOL forView)
{
    if (!HasWindow())
        return 0;
    if (forView)
    {
        if (m_nWindowColumns < 0)
        {
            CRect rect;
            GetClientRect(&rect);
            const int cw = GetCharWidth();
            m_nWindowColumns = std::max(0, (rect.Width() - cw - GetMarginWidth() + 1) / cw);
        }
        return m_nWindowColumns;
    }
    if (m_nWrapWidth == -1)
    {
        CRect rect;
        GetClientRect(&rect);
        const int room = rect.Width() - GetMarginWidth() - ::GetSystemMetrics(SM_CXVSCROLL);
        // A window with no room for the margin and a scroll bar wraps nothing (-2); one
        // narrower than a character still wraps at one column.
        m_nWrapWidth = room < 0 ? -2 : std::max(1, room / GetCharWidth());
    }
    return std::max(0, m_nWrapWidth);
}

int CCrystalTextView::GetEffectiveWrapWidth()
{
    if (!HasWindow())
        return -1;
    GetWindowColumnCount(FALSE);
    return m_nWrapWidth >= 1 ? m_nWrapWidth : -1;
}

int CCrystalTextView::GetMarginWidth()
{
    return (m_bShowLineNumbers ? m_nLineNumberWidth : 2) + (m_bMarkerArea ? kMarkerAreaWidth : 1) +
           ((m_dwEditMarks & 0x1) ? kEditMarkWidth : 0);
}

BOOL CCrystalTextView::UpdateLineNumberWidth()
{
    if (!m_bShowLineNumbers)
        return FALSE;
    int digits = 1;
    for (int count = GetLineCount(); count >= 10; count /= 10)
        ++digits;
    // Four pixels of air before the digits and one character cell after them, so that the
    // numbers never touch the text.
    const int width = (digits + 1) * GetCharWidth() + 4;
    if (width == m_nLineNumberWidth)
        return FALSE;
    m_nLineNumberWidth = width;
    ForgetWindowMetrics();
    return TRUE;
}

// --- line access

int CCrystalTextView::GetLineCount(BOOL screen)
{
    if (!m_pTextBuffer)
        return 1;
    if (screen && m_bWrapOn)
        return GetScreenRowCount();
    return std::max(1, m_pTextBuffer->GetLineCount());
}

int CCrystalTextView::GetLineLength(int line, BOOL visual)
{
    if (!m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
        return 0;
    if (!visual)
        return m_pTextBuffer->GetLineLength(line);
    return GetLineDisplayWidth(std::clamp(line, 0, GetLineCount() - 1));
}

LPCTSTR CCrystalTextView::GetLineText(int line)
{
    if (!m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
        return nullptr;
    return m_pTextBuffer->GetLineText(line);
}

DWORD CCrystalTextView::GetLineFlags(int line)
{
    if (!m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
        return 0;
    return m_pTextBuffer->GetLineFlags(line);
}

int CCrystalTextView::ComputeLineDisplayWidth(int line)
{
    const int length = GetLineLength(line);
    const wchar_t* text = GetLineText(line);
    // Most lines hold no tab after their indent, or none at all: up to the first tab each
    // character is one column.
    const wchar_t* tab = length > 0 ? FindWideUnit(text, text + length, L'\t') : nullptr;
    if (!tab)
        return length;
    int width = static_cast<int>(tab - text);
    for (int i = width; i < length; ++i)
        width += text[i] == L'\t' ? m_nTabWidth - width % m_nTabWidth : 1;
    return width;
}

void CCrystalTextView::EnsureLineWidths()
{
    const int count = m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 0;
    if (m_pnLineWidths && m_pnLineWidths->GetCount() == count)
        return;
    if (!m_pnLineWidths)
        m_pnLineWidths = std::make_unique<CLineWidthCache>();
    m_pnLineWidths->Reset(count);
    m_nWidthsSize = count;
}

int CCrystalTextView::GetLineDisplayWidth(int line)
{
    if (!m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
        return 0;
    EnsureLineWidths();
    SCachedWidth& entry = m_pnLineWidths->Edit(line);
    if (entry.m_nWidth < 0)
        entry.m_nWidth = ComputeLineDisplayWidth(line);
    return entry.m_nWidth;
}

int CCrystalTextView::GetMaxLineWidth()
{
    if (m_nMaxLineWidth < 0)
    {
        if (!m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
            return 0;
        EnsureLineWidths();
        m_nMaxLineWidth = m_pnLineWidths->GetMaxWidth([this](int line) { return ComputeLineDisplayWidth(line); });
    }
    return m_nMaxLineWidth;
}

// --- parse states

LineParseState CCrystalTextView::GetLineStartState(int line)
{
    if (line < 0 || !m_pTextBuffer)
        return 0;
    const int count = m_pTextBuffer->GetLineCount();
    if (m_nParseStatesSize != count)
    {
        m_pnParseStates.resize(static_cast<size_t>(count));
        m_nParseStatesSize = count;
        m_nParseStatesValid = std::min(m_nParseStatesValid, count);
    }
    if (line >= count)
        return 0;
    while (m_nParseStatesValid <= line)
    {
        const int i = m_nParseStatesValid;
        if (i < m_parseCheck.line)
            DropParseCheck(); // lines above the checked one are parsed again: it proves nothing
        const LineParseState before = i == 0 ? 0 : m_pnParseStates[static_cast<size_t>(i - 1)];
        const LineParseState state = ColourLine(before, i, nullptr, nullptr);
        m_pnParseStates[static_cast<size_t>(i)] = state;
        m_nParseStatesValid = i + 1;
        CheckLineEndState(i, state);
    }
    return m_pnParseStates[static_cast<size_t>(line)];
}

void CCrystalTextView::CheckLineEndState(int line, LineParseState state)
{
    if (m_parseCheck.line != line)
        return;
    const SParseCheck check = m_parseCheck;
    m_parseCheck = SParseCheck();
    if (state != check.before)
    {
        // The lines below start in another state: their colours change.
        InvalidateLineRange(line + 1, -1);
        return;
    }
    // The lines after it start as they did and their text is unchanged: the states known
    // before the change hold again. A few lines are parsed again anyway by the next paint,
    // so only a longer stretch is taken over.
    if (m_nParseStatesValid == line + 1 && check.validBefore - m_nParseStatesValid >= kKeptParseStatesMinimum &&
        check.validBefore <= m_nParseStatesSize)
        m_nParseStatesValid = check.validBefore;
}

void CCrystalTextView::DropParseCheck()
{
    if (m_parseCheck.line < 0)
        return;
    // Nobody will compare that line's state any more: the lines below are repainted.
    const int line = m_parseCheck.line;
    m_parseCheck = SParseCheck();
    InvalidateLineRange(line + 1, -1);
}

void CCrystalTextView::SetLineEndState(int line, LineParseState state)
{
    // Only the line right after the known ones extends them; states further on would rest
    // on lines not parsed yet.
    if (line != m_nParseStatesValid || line < 0 || line >= m_nParseStatesSize)
        return;
    if (line < m_parseCheck.line)
        DropParseCheck();
    m_pnParseStates[static_cast<size_t>(line)] = state;
    m_nParseStatesValid = line + 1;
    CheckLineEndState(line, state);
}

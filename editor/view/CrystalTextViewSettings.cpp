// CCrystalTextView: display settings and the colour table.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "res/resource.h"

// --- settings

void CCrystalTextView::SetTabSize(int tabSize)
{
    // A size outside 1 to 64 becomes 4 instead of the nearest limit: both 0 and 65 give 4.
    if (tabSize < 1 || tabSize > 64)
        tabSize = 4;
    if (tabSize == m_nTabWidth)
        return;
    // Stored before the bars are updated: UpdateVertScrollBar compares it with m_nWrapDataTab to
    // decide whether the rows must be wrapped again.
    m_nTabWidth = tabSize;
    // Widths measured with the old tab size no longer hold. They go even without a window, and
    // before UpdateHorzScrollBar asks for the widest line.
    m_pnLineWidths.reset();
    m_nWidthsSize = 0;
    m_nMaxLineWidth = -1;
    if (!HasWindow())
        return;
    // Under word wrap the rows depend on the tab size: they are made anew.
    if (m_bWrapOn)
        UpdateVertScrollBar();
    UpdateHorzScrollBar();
    Invalidate(FALSE);
    UpdateCaret();
}

void CCrystalTextView::SetShowTabs(BOOL on)
{
    // The negations compare truth values, so 1 and 2 both count as on and cause no repaint.
    if (!on == !m_bShowTabs)
        return;
    m_bShowTabs = on;
    if (HasWindow())
        Invalidate(FALSE);
}

void CCrystalTextView::SetShowSpaces(BOOL on)
{
    if (!on == !m_bShowSpaces)
        return;
    m_bShowSpaces = on;
    if (HasWindow())
        Invalidate(FALSE);
}

void CCrystalTextView::SetShowLineNumbers(BOOL on)
{
    if (!on == !m_bShowLineNumbers)
        return;
    m_bShowLineNumbers = on;
    m_nLineNumberWidth = 0; // measured again by the next drawing
    // Has to come before the bars are updated, since the margin takes its width from the columns
    // they count.
    ForgetWindowMetrics();
    if (!HasWindow())
        return;
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
    UpdateCaret();
    // RDW_UPDATENOW paints before this returns instead of waiting for the next paint message.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CCrystalTextView::SetEditMarks(DWORD options)
{
    if (options == m_dwEditMarks)
        return;
    // Only bit 0x1 going from set to clear removes the marks. Going from 0x3 to 0x2, ClearAllMarks
    // runs with every option at 0, and 0x2 is stored afterwards; going from 0x2 to 0x3 clears
    // nothing.
    if ((m_dwEditMarks & 0x1) && !(options & 0x1))
    {
        m_dwEditMarks = 0;
        ClearAllMarks(ID_EDIT_CLEAR_EDITMARKS);
    }
    m_dwEditMarks = options;
    // The strip is part of the margin.
    ForgetWindowMetrics();
    if (!HasWindow())
        return;
    UpdateHorzScrollBar();
    UpdateCaret();
    Invalidate(FALSE);
}

void CCrystalTextView::SetMarkCurrentLine(BOOL on)
{
    if (!on == !m_bMarkCurrentLine)
        return;
    m_bMarkCurrentLine = on;
    if (HasWindow())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Unlike the other switches it does not compare with the old value, so each call on a view with a
// window repaints it.
void CCrystalTextView::SetWordWrapMarksVisible(BOOL on)
{
    m_bWordWrapMarks = on;
    if (HasWindow())
        Invalidate(FALSE);
}

void CCrystalTextView::SetFont(const LOGFONTW& logFont)
{
    m_lfViewFont = logFont;
    // Everything measured or built with the old font is dropped before the window check, so a view
    // that has no window yet keeps nothing of it either. The bars come afterwards, because their
    // page sizes rest on the new row height and character width.
    m_nRowHeight = -1;
    m_nCellWidth = -1;
    ForgetWindowMetrics();
    m_pOffscreenBitmap.reset();
    m_nBitmapRows = 0;
    for (auto& font : m_apFontCache)
        font.reset();
    if (!HasWindow())
        return;
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
    UpdateCaret();
    Invalidate(FALSE);
}

void CCrystalTextView::SetHasEditMarks(BOOL on)
{
    // The flag can be set only while bit 0x1 of m_dwEditMarks is: with options 0x2, TRUE still
    // leaves it FALSE.
    m_bHasEditMarks = on && (m_dwEditMarks & 0x1);
}

void CCrystalTextView::SetWordWrap(BOOL on)
{
    if (!on == !m_bWrapOn)
        return;
    // Column mode ends on a switch in either direction, and while m_bWrapOn still has its old
    // value.
    if (m_bColumnMode)
        SetColumnMode(FALSE);
    m_bWrapOn = on;
    m_pOffscreenBitmap.reset();
    m_nBitmapRows = 0;
    ForgetWindowMetrics();
    if (!HasWindow())
    {
        // Without a window UpdateVertScrollBar returns at once and would not release the wrapped
        // rows, so that is done here. Rows for wrap turned on are left to a later full update.
        if (!m_bWrapOn)
            m_pWrapData.reset();
        return;
    }
    // Goes first: it builds or drops the wrapped rows according to the new m_bWrapOn, and
    // ScrollIntoView below needs them to turn the caret's position into a screen row.
    UpdateVertScrollBar();
    // Twice, the first time one column wider, so that the bar is drawn anew.
    const int widest = GetMaxLineWidth();
    // SetScrollBarIfChanged skips a bar whose figures are the same. With wrap off and a widest
    // line of 80 columns, the range ends at 80 in the first pass and at 79 in the second, so the
    // second call is not skipped.
    m_nMaxLineWidth = widest + 1;
    UpdateHorzScrollBar();
    // The true width must be back before anything else reads it, or the text could scroll one
    // column too far.
    m_nMaxLineWidth = widest;
    UpdateHorzScrollBar();
    UpdateCaret();
    // m_nTopRow counts wrapped rows in one mode and lines in the other, so the old value may now
    // show a different part of the text.
    ScrollIntoView(m_ptCaret);
    Invalidate(FALSE);
    // One pixel larger and back, so that the frame lays out the scroll bars anew.
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    // SWP_NOMOVE ignores the position, so only the size counts: 300 by 200 becomes 301 by 201 and
    // then 300 by 200 again.
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(nullptr, 0, 0, rect.Width() + 1, rect.Height() + 1, flags);
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), flags);
}

// --- colours

COLORREF CCrystalTextView::GetColourOfIndex(int colourIndex)
{
    // This table entry serves as a switch, not a colour: at 0 every syntax colour below falls back
    // to the normal text colour.
    const BOOL syntax = m_colors[STextColors::SyntaxHighlighting] != 0;
    auto syntaxColour = [&](STextColors::Entry entry) {
        return syntax ? m_colors[entry] : m_colors[STextColors::NormalText];
    };
    switch (colourIndex)
    {
    case TextColourPastLineEnd:
    case TextColourBackground:
        return m_colors[STextColors::Background];
    case TextColourNormal:
        return m_colors[STextColors::NormalText];
    case TextColourMargin:
        return m_colors[STextColors::MarginBackground];
    // A selection looks the same whether or not the view is active; both indexes share one entry,
    // as they do for the text.
    case TextColourSelBackground:
    case TextColourSelBackgroundInactive:
        return m_colors[STextColors::SelBackground];
    case TextColourSelText:
    case TextColourSelTextInactive:
        return m_colors[STextColors::SelText];
    case TextColourLineNumberBackground:
        return m_colors[STextColors::LineNumberBackground];
    case TextColourLineNumberText:
        return m_colors[STextColors::LineNumberText];
    case TextColourKeyword1:
        return syntaxColour(STextColors::Keyword1);
    case TextColourKeyword2:
        return syntaxColour(STextColors::Keyword2);
    case TextColourComment:
        return syntaxColour(STextColors::Comment);
    case TextColourNumber:
        return syntaxColour(STextColors::Number);
    case TextColourSyntaxSpare:
        return syntaxColour(STextColors::Unused7);
    case TextColourString:
        return syntaxColour(STextColors::String);
    case TextColourPreprocessor:
        return syntaxColour(STextColors::Preprocessor);
    case TextColourBookmarkBackground:
        // Fixed, not taken from the table. A COLORREF holds blue, green, red from the high byte
        // down, so this is cyan.
        return 0xFFFF00;
    case TextColourEditMarkModified:
        return m_colors[STextColors::EditMarkModified];
    case TextColourEditMarkSaved:
        return m_colors[STextColors::EditMarkSaved];
    case TextColourCurrentLine:
        return m_colors[STextColors::CurrentLine];
    case TextColourBracketText:
        return m_colors[STextColors::BracketText];
    case TextColourBracketBackground:
        return m_colors[STextColors::BracketBackground];
    case TextColourFindMarkBackground:
        return m_colors[STextColors::FindMark];
    // An index without a case of its own is drawn as normal text.
    default:
        return m_colors[STextColors::NormalText];
    }
}

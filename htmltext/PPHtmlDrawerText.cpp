// Text runs: reading text and tags, placing text pieces on lines that are never broken,
// line records, vertical alignment, tab stops and rules.
#include "htmltext/PPHtmlDrawer.h"

#include "htmltext/HtmlValues.h"
#include "htmltext/HtmlVocabulary.h"

#include <algorithm>

using HtmlValues::Saturate;
using HtmlBounds::SaturateCoordinate;

namespace
{
using HtmlValues::npos;
// Lays out and paints one run of tagged text, using the same code for two passes told apart by
// IsDrawing(). DrawHtmlString cuts the run into text pieces and tags; HandleTag changes the style
// or acts on the spot, and each piece or rule moves m_x along the line. When measuring, NewLine
// completes a line record and stores it under m_nLine. When drawing, InitNewLine reads the record
// with that number back to align the line, so both passes have to meet the same line breaks in the
// same order.
constexpr size_t kMaxLogEntries = 65536;

// The share of the width a line's percentage rules take together: never more than all of it.
long long RulePercent(const PPHtmlLine& line)
{
    return std::min(line.nAddPercentWidth, 100);
}

int CountSpaces(const std::wstring& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), L' '));
}

std::wstring Transform(std::wstring text, int transform)
{
    switch (transform)
    {
    case 1:
        return HtmlValues::ToUpper(text);
    case 2:
        return HtmlValues::ToLower(text);
    case 3:
    {
        // Lower-casing first turns "hELLO wORLD" into "Hello World". Only a space starts a word,
        // so "well-known" becomes "Well-known". The first character of a piece also counts as a
        // word start, and only the letters a to z are raised here.
        text = HtmlValues::ToLower(text);
        for (size_t i = 0; i < text.size(); ++i)
            if ((i == 0 || text[i - 1] == L' ') && text[i] >= L'a' && text[i] <= L'z')
                text[i] = static_cast<wchar_t>(text[i] - L'a' + L'A');
        return text;
    }
    default:
        return text;
    }
}

// The count of "br" and "t": the attribute text without its first character, 1 to 256.
std::wstring_view CountText(std::wstring_view attributes)
{
    // For "br=3" the attribute text is "=3" and the result "3". An empty view is returned as it
    // is, because substr(1) on it would throw.
    return attributes.empty() ? attributes : attributes.substr(1);
}
}

SIZE CPPHtmlDrawer::DrawHtmlString(std::wstring_view run, const CRect& rect)
{
    m_rect = rect;
    m_x = rect.left;
    m_y = rect.top;
    m_runWidest = 0;
    // Line numbers run on from whatever was laid out before, so the first one is kept to find this
    // run's own records at the end.
    const int firstLine = m_nLine;
    // The run reads as if it were wrapped in "<body>" and "</body>".
    HandleTag(L"body");
    m_lineStartX = m_x = InitNewLine(m_x);

    std::wstring piece;
    size_t nextClose = 0; // the next ">" at or after the current "<" (npos: none left)
    bool closeKnown = false;
    const size_t n = run.size();
    size_t i = 0;
    while (i < n)
    {
        if (run[i] != L'<')
        {
            const size_t next = std::min(run.find(L'<', i), n);
            piece.append(run.substr(i, next - i));
            i = next;
            continue;
        }
        // This test comes before the search for ">", so "a<<b" reads as "a<b" and no tag can begin
        // with a second "<".
        if (i + 1 == n || run[i + 1] == L'<')
        {
            // "<<" is one literal "<"; so is a "<" that ends the run.
            piece += L'<';
            i += 2;
            continue;
        }
        // The position found is reused until the scan has passed it, and npos is remembered too. A
        // run with many "<" and no ">" is therefore searched once instead of once per "<".
        if (!closeKnown || (nextClose != npos && nextClose <= i))
        {
            nextClose = run.find(L'>', i + 1);
            closeKnown = true;
        }
        if (nextClose == npos || nextClose == i + 1)
        {
            ++i; // an empty tag: the "<" is dropped and the rest is text
            continue;
        }
        // Text gathered so far is placed before the tag is handled, so that it takes the style in
        // force ahead of the tag. Text around a dropped "<" stays one piece.
        if (!piece.empty())
        {
            DrawTextPiece(std::move(piece));
            piece.clear();
        }
        HandleTag(run.substr(i + 1, nextClose - i - 1));
        i = nextClose + 1;
    }
    if (!piece.empty())
        DrawTextPiece(std::move(piece));
    HandleTag(L"/body");
    // A line on which m_x has not moved is not closed, so a run that ends in "br" gets no extra
    // empty line when measured.
    if (m_x != m_lineStartX)
        NewLine(1);

    // A percentage rule was measured as one pixel, so its share is added here from the widest
    // width so far. With 200 as the widest, a line holding only a 50% rule needs 1 + 100 and
    // changes nothing, while a 100% rule needs 1 + 200 and raises the width to 201.
    long long width = m_runWidest;
    for (int line = firstLine; line < m_nLine && line < static_cast<int>(m_lines.size()); ++line)
        if (m_lines[line].nAddPercentWidth)
            width = std::max<long long>(width, m_lines[line].nWidth + width * RulePercent(m_lines[line]) / 100);
    return SIZE{SaturateCoordinate(width), SaturateCoordinate(static_cast<long long>(m_y) - rect.top)};
}

void CPPHtmlDrawer::HandleTag(std::wstring_view tag)
{
    // The name ends at the first space or "=", and the "=" stays with the attributes: "br=2" gives
    // "br" and "=2", "font color=red" gives "font" and "color=red".
    const size_t split = tag.find_first_of(L" =");
    std::wstring_view name = tag.substr(0, split);
    std::wstring_view attributes = split == npos ? std::wstring_view() : tag.substr(split);
    while (!attributes.empty() && attributes.front() == L' ')
        attributes.remove_prefix(1);
    const bool closing = !name.empty() && name.front() == L'/';
    if (closing)
        name.remove_prefix(1);
    const HtmlVocabulary::TagInfo* info = HtmlVocabulary::FindTag(name);
    // Tags without a class name save no style and so have nothing to restore. An unknown tag only
    // clears the style's label and is otherwise ignored.
    if (!info || info->className.empty())
    {
        m_style.strName.Empty();
        if (!info)
            return;
        // Object tags act where they stand, opening or closing.
        switch (info->kind)
        {
        case HtmlVocabulary::TagRule:
            DrawRule(attributes);
            break;
        case HtmlVocabulary::TagBreak:
            NewLine(Saturate(GetLengthUnit(CountText(attributes), 1), 1, HtmlBounds::kMaxCount));
            break;
        case HtmlVocabulary::TagTab:
            Tabulation(Saturate(GetLengthUnit(CountText(attributes), 1), 1, HtmlBounds::kMaxCount));
            break;
        case HtmlVocabulary::TagString:
            DrawStringTag(attributes);
            break;
        default:
            DrawImageTag(info->kind, attributes);
            break;
        }
        return;
    }
    if (closing)
    {
        RestoreStyle(info->className);
        return;
    }
    // The style has to be saved before the switch below alters it, under the same class name that
    // the closing tag later passes to RestoreStyle.
    if (!StoreStyle(info->className, true))
        return; // too deep: the tag is skipped
    switch (info->kind)
    {
    case HtmlVocabulary::TagBold:
        // Doubling takes 400 to 800; a second bold inside it would give 1600 and is held at 900.
        m_style.nWeight = std::min(m_style.nWeight * 2, 900);
        break;
    case HtmlVocabulary::TagItalic:
        // Italic, underline and strike-out toggle, so an italic tag inside italic text turns it
        // upright until it is closed.
        m_style.bItalic = !m_style.bItalic;
        break;
    case HtmlVocabulary::TagUnderline:
        m_style.bUnderline = !m_style.bUnderline;
        break;
    case HtmlVocabulary::TagStrikeOut:
        m_style.bStrikeOut = !m_style.bStrikeOut;
        break;
    case HtmlVocabulary::TagFont:
        ApplyFontAttributes(attributes);
        break;
    case HtmlVocabulary::TagLeft:
    case HtmlVocabulary::TagCenter:
    case HtmlVocabulary::TagRight:
    case HtmlVocabulary::TagJustify:
        // Relies on the kinds for left, centre, right and justify being consecutive and in that
        // order, which makes the difference the 0 to 3 of nHorzAlign.
        m_style.nHorzAlign = info->kind - HtmlVocabulary::TagLeft;
        break;
    case HtmlVocabulary::TagBaseline:
    case HtmlVocabulary::TagTop:
    case HtmlVocabulary::TagVCenter:
    case HtmlVocabulary::TagBottom:
    {
        static constexpr int kVertical[] = {3, 0, 1, 2}; // baseline, top, middle, bottom
        m_style.nVertAlign = kVertical[info->kind - HtmlVocabulary::TagBaseline];
        break;
    }
    case HtmlVocabulary::TagStyleSheet:
        SelectNewHtmlStyle(info->className, m_style);
        break;
    case HtmlVocabulary::TagSpan:
        if (const auto* attribute = HtmlValues::FindAttribute(HtmlValues::ParseAttributes(attributes), L"class"))
            SelectNewHtmlStyle(L"." + std::wstring(attribute->value), m_style);
        break;
    case HtmlVocabulary::TagLink:
    {
        // Links are numbered by their opening tags. The number is compared with m_nHoverLink below
        // and stored with each hot area, so it must come out the same in every pass.
        ++m_nLink;
        m_style.nTypeLink = 2;
        m_style.strLink.Empty();
        const auto parsed = HtmlValues::ParseAttributes(attributes);
        if (const auto* href = HtmlValues::FindAttribute(parsed, L"href"))
        {
            m_style.nTypeLink = 1;
            m_style.strLink = CString(std::wstring(href->value));
        }
        // Read after "href", so a message wins when a link carries both. A link with neither keeps
        // type 2 and an empty text.
        if (const auto* msg = HtmlValues::FindAttribute(parsed, L"msg"))
        {
            m_style.nTypeLink = 2;
            m_style.strLink = CString(std::wstring(msg->value));
        }
        SelectNewHtmlStyle(m_nLink == m_nHoverLink ? L"a:hover" : L"a:link", m_style);
        break;
    }
    default:
        break;
    }
    UpdateContext();
}

void CPPHtmlDrawer::DrawTextPiece(std::wstring text)
{
    // Transformed before measuring, since upper and lower case differ in width and the extent must
    // be that of the text drawn.
    text = Transform(std::move(text), m_style.nTextTransform);
    if (text.empty())
        return;
    // No justification is ever set: each pass clears it once at its start (BeginContext).
    const SIZE size = PieceExtent(text);
    const int y = VerticalAlignText(m_y, size.cy);
    int spaces = CountSpaces(text);
    if (!IsDrawing())
    {
        // Each text piece overwrites the alignment, so the last text or rule measured on a line
        // decides it for the whole line.
        m_line.nHorzAlign = m_style.nHorzAlign;
        m_line.nSpaceChars = SaturateCoordinate(static_cast<long long>(m_line.nSpaceChars) + spaces);
        m_x = SaturateCoordinate(static_cast<long long>(m_x) + size.cx);
        return;
    }
    if (size.cx == 0)
        return;
    SIZE drawn = size;
    // The remaining width starts as the full width of the line and drops by every text piece and
    // rule drawn. The exact comparison needs this pass to get the same extents as the measure
    // pass.
    if (size.cx == m_remainingWidth && text.back() == L' ')
    {
        // The last piece of its line: its trailing spaces are not drawn.
        text.erase(text.find_last_not_of(L' ') + 1);
        spaces = CountSpaces(text);
        EnsureFont();
        ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &drawn);
    }
    // The full extent is taken off, trailing spaces included, because the recorded line width
    // contains them too.
    m_remainingWidth -= size.cx;
    const CRect area(m_x, y, SaturateCoordinate(static_cast<long long>(m_x) + drawn.cx), SaturateCoordinate(static_cast<long long>(y) + size.cy));
    // Stored ahead of the clip test, so a link piece outside the clip still gets its hot area.
    StoreHyperlinkArea(area.left, area.top, area.right, area.bottom);
    // Text the device does not show is placed but not drawn.
    CRect shown;
    if (shown.IntersectRect(&area, &m_clip))
    {
        EnsureFont();
        ::TextOutW(m_hDC, m_x, y, text.c_str(), static_cast<int>(text.size()));
        // A GDI font has no overline attribute, so the line is drawn by hand, two pixels thick
        // from weight 700 up.
        if (m_style.bOverline)
            m_drawManager.DrawLine(m_hDC, m_x, y, m_x + drawn.cx, y, m_style.crText, CPPDrawManager::PenSolid,
                                   m_style.nWeight >= 700 ? 2 : 1);
    }
    m_remainingSpaces -= spaces;
    // Logged whether or not the clip let the text through: the log tells where pieces were placed.
    LogPiece(PPHtmlDrawLogEntry::Text, CString(text), CRect(m_x, y, m_x + drawn.cx, y + size.cy), m_style.crText);
    m_x = SaturateCoordinate(static_cast<long long>(m_x) + drawn.cx);
}

// Starts the record for line m_nLine and returns the x its first piece goes to. Measuring can only
// return x unchanged, as alignment needs a width that is not known until the line ends.
int CPPHtmlDrawer::InitNewLine(int x)
{
    if (!IsDrawing())
    {
        m_line = PPHtmlLine();
        m_line.nHorzAlign = m_style.nHorzAlign;
        return x;
    }
    // A line the measure pass did not record is drawn left-aligned at the font's height.
    if (m_nLine >= 0 && m_nLine < static_cast<int>(m_lines.size()))
    {
        m_line = m_lines[m_nLine];
    }
    else
    {
        m_line = PPHtmlLine();
        m_line.nHeight = m_tm.tmHeight;
    }
    const long long available = m_rect.Width();
    // The line's percentage rules share the room it leaves, at most all of it: what is drawn
    // stays within the rectangle whenever what was measured does.
    m_ruleRoom = std::max(0LL, available - m_line.nWidth);
    m_rulePercentDrawn = 0;
    // In a rectangle 300 wide, a line with 100 pixels of text and a 50% rule was measured as 101.
    // The room is 199, the rule's share 99, and the line becomes 200 wide. Only the copy in m_line
    // changes; the record keeps 101, which DrawHtmlString still needs for its width.
    if (m_line.nAddPercentWidth)
        m_line.nWidth = SaturateCoordinate(m_line.nWidth + m_ruleRoom * RulePercent(m_line) / 100);
    m_remainingWidth = m_line.nWidth;
    m_remainingSpaces = m_line.nSpaceChars;
    // With 300 available and a line of 100, centre starts 100 from the left edge and right starts
    // 200 from it. Justify takes the default branch and starts where left does.
    switch (m_line.nHorzAlign)
    {
    case 1:
        return SaturateCoordinate(m_rect.left + (available - m_line.nWidth) / 2);
    case 2:
        return SaturateCoordinate(m_rect.left + available - m_line.nWidth);
    default:
        return x;
    }
}

void CPPHtmlDrawer::NewLine(int count)
{
    if (!IsDrawing())
    {
        // Nothing gave the line a height, as with a "br" on an empty line, so it gets that of the
        // current font.
        if (m_line.nHeight == 0)
            m_line.nHeight = m_tm.tmHeight;
        m_line.nWidth = SaturateCoordinate(static_cast<long long>(m_x) - m_rect.left);
        // Until now nHeight held only the part above the baseline. With an ascent of 13 and a
        // descent of 3 the stored height is 16, the value the draw pass reads back.
        m_line.nHeight = SaturateCoordinate(static_cast<long long>(m_line.nHeight) + m_line.nDescent);
        if (m_nLine >= static_cast<int>(m_lines.size()))
            m_lines.resize(static_cast<size_t>(m_nLine) + 1);
        m_lines[m_nLine] = m_line;
    }
    m_runWidest = std::max(m_runWidest, SaturateCoordinate(static_cast<long long>(m_x) - m_rect.left));
    ++m_nLine;
    m_y = SaturateCoordinate(m_y + static_cast<long long>(std::max(count, 1)) * m_line.nHeight);
    // Has to follow the increment of m_nLine and the move of m_y, since InitNewLine picks the
    // record by the new number.
    m_lineStartX = m_x = InitNewLine(m_rect.left);
}

int CPPHtmlDrawer::VerticalAlignText(int y, int height)
{
    if (!IsDrawing())
    {
        // Ascent and descent are maximised separately, because the tallest piece above the
        // baseline need not be the one that reaches furthest below it.
        m_line.nDescent = std::max<int>(m_line.nDescent, height - m_tm.tmAscent);
        m_line.nHeight = std::max<int>(m_line.nHeight, m_tm.tmAscent);
        return y;
    }
    const long long lineHeight = m_line.nHeight;
    switch (m_style.nVertAlign)
    {
    case 0:
        return y;
    case 1:
        return SaturateCoordinate(y + (lineHeight - m_tm.tmHeight) / 2);
    case 2:
        return SaturateCoordinate(y + lineHeight - m_tm.tmAscent);
    default:
        // Puts all fonts on one baseline. With ascents of 13 and 26 and a largest descent of 6 the
        // line is 32 high; the small text starts at 32 - 6 - 13 = 13 and the large at 0, so both
        // baselines lie at 26.
        return SaturateCoordinate(y + lineHeight - m_line.nDescent - m_tm.tmAscent);
    }
}

int CPPHtmlDrawer::VerticalAlignImage(int y, int height)
{
    if (!IsDrawing())
    {
        // An image counts wholly as height above the baseline. One of 40 beside text with a
        // descent of 3 makes a line of 43, and baseline alignment then starts it at 43 - 3 - 40 =
        // 0.
        m_line.nHeight = std::max(m_line.nHeight, height);
        return y;
    }
    const long long lineHeight = m_line.nHeight;
    switch (m_style.nVertAlign)
    {
    case 0:
        return y;
    case 1:
        return SaturateCoordinate(y + (lineHeight - height) / 2);
    case 2:
        return SaturateCoordinate(y + lineHeight - height);
    default:
        return SaturateCoordinate(y + lineHeight - m_line.nDescent - height);
    }
}

void CPPHtmlDrawer::Tabulation(int count)
{
    count = std::max(count, 1);
    const long long tab = TabSize();
    // The distance past the last tab stop, counted from the left edge of the rectangle. Adding tab
    // before the second remainder keeps it from being negative when m_x lies left of that edge.
    // TabSize() is the divisor and must not be zero.
    const long long offset = ((static_cast<long long>(m_x) - m_rect.left) % tab + tab) % tab;
    long long x = m_x;
    if (offset != 0)
    {
        // Reaching the next stop uses up one of the count. With stops every 40, an x of 50 and a
        // count of 2, this goes to 80 and the rest to 120.
        x += tab - offset;
        --count;
    }
    m_x = SaturateCoordinate(x + count * tab);
}

void CPPHtmlDrawer::DrawRule(std::wstring_view attributes)
{
    // The "hr" style is applied to a copy, so the text after the rule keeps its own style. Width 1
    // is set first as the default that the style, and then "size", can replace.
    PPHtmlStyle rule = m_style;
    rule.nBorderWidth = 1;
    SelectNewHtmlStyle(L"hr", rule);
    int thickness = rule.nBorderWidth;
    COLORREF colour = rule.crText;
    int width = 100;
    bool percent = true;
    for (const HtmlValues::Attribute& attribute : HtmlValues::ParseAttributes(attributes))
    {
        if (attribute.name == L"width" && !attribute.value.empty())
        {
            // A percentage is read without its sign, while any other width goes to GetLengthUnit
            // as written, with 100 as the fallback.
            percent = attribute.value.back() == L'%';
            std::wstring_view number = attribute.value;
            if (number.front() == L'+' || number.front() == L'-')
                number.remove_prefix(1);
            width = Saturate(percent ? HtmlValues::ReadDecimal(number) : GetLengthUnit(attribute.value, 100), 0,
                             HtmlBounds::kMaxLength);
        }
        else if (attribute.name == L"size")
        {
            thickness = Saturate(GetLengthUnit(attribute.value, thickness), 0, HtmlBounds::kMaxLength);
        }
        else if (attribute.name == L"color")
        {
            colour = GetStyleColor(attribute.value, colour);
        }
    }
    int drawnWidth = width;
    if (!IsDrawing())
    {
        if (percent)
        {
            drawnWidth = 1; // a percentage counts as one pixel until the width is known
            m_line.nAddPercentWidth = SaturateCoordinate(static_cast<long long>(m_line.nAddPercentWidth) + width);
        }
        m_line.nHeight = std::max(m_line.nHeight, thickness + 8);
        m_line.nHorzAlign = m_style.nHorzAlign;
    }
    else
    {
        if (percent)
        {
            // Its one measured pixel and its share of the room; the shares of a line's rules
            // add up to the room its width was aligned with.
            const long long whole = std::max<long long>(m_line.nAddPercentWidth, 100);
            // Each rule gets the difference of two running totals, so rounding loses no pixel. Two
            // 100% rules in 300 pixels were measured as 2, leaving a room of 298 and a whole of
            // 200: the first takes 1 + 149, the second 1 + 298 - 149, together 300.
            const long long before = m_ruleRoom * m_rulePercentDrawn / whole;
            m_rulePercentDrawn += width;
            drawnWidth = SaturateCoordinate(1 + m_ruleRoom * std::min(m_rulePercentDrawn, whole) / whole - before);
        }
        m_remainingWidth -= drawnWidth;
        const int y = m_y + m_line.nHeight / 2;
        m_drawManager.DrawLine(m_hDC, m_x, y, m_x + drawnWidth, y, colour, CPPDrawManager::PenSolid, thickness);
        LogPiece(PPHtmlDrawLogEntry::Rule, L"hr", CRect(m_x, y - thickness / 2, m_x + drawnWidth, y - thickness / 2 + thickness),
                 colour);
    }
    m_x = SaturateCoordinate(static_cast<long long>(m_x) + drawnWidth);
}

// Does nothing while measuring or with the log switched off. Once the log is full, further pieces
// are left out and drawing goes on.
void CPPHtmlDrawer::LogPiece(PPHtmlDrawLogEntry::Kind kind, const CString& text, const CRect& area, COLORREF colour)
{
    if (!m_bDrawLog || !IsDrawing() || m_drawLog.size() >= kMaxLogEntries)
        return;
    PPHtmlDrawLogEntry entry;
    entry.kind = kind;
    entry.strText = text;
    entry.rcArea = area;
    entry.nWeight = m_style.nWeight;
    entry.bItalic = m_style.bItalic;
    entry.bUnderline = m_style.bUnderline;
    entry.bStrikeOut = m_style.bStrikeOut;
    entry.nFontSize = m_style.nFontSize;
    entry.strFontName = m_style.strFontName;
    entry.crColor = colour;
    // m_nLink keeps its number after a link has closed, so only nTypeLink tells whether the piece
    // lies inside one.
    entry.nLink = m_style.nTypeLink ? m_nLink : -1;
    m_drawLog.push_back(std::move(entry));
}

// Adds one area for every piece drawn, so a link broken by other tags or over several lines has
// several entries sharing one nIndexLink.
void CPPHtmlDrawer::StoreHyperlinkArea(int left, int top, int right, int bottom)
{
    if (!IsDrawing() || m_style.nTypeLink == 0)
        return;
    PPHtmlLink link;
    link.rcArea = CRect(left, top, right, bottom);
    link.nTypeLink = m_style.nTypeLink;
    link.nIndexLink = m_nLink;
    link.sLinkValue = m_style.strLink;
    m_links.push_back(std::move(link));
}

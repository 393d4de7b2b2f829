/*
 * Renders tagged text into a memory picture and copies that picture on each paint until the text
 * is set again. SetWindowText clears the tag state, marks the picture stale and forces a paint.
 * Render then replaces the entities and eats the text from the front: ReadTag changes the font,
 * colour and link state, and DrawPiece draws the stretch up to the next "<", wrapped by FlowText.
 * The pieces are joined by m_lineTop (top of the current line), x (where the next piece starts on
 * it) and rect (the space left). DrawPiece also records the link rectangles that the mouse
 * handlers test later.
 */
#include "htmltext/XHTMLStatic.h"

#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"
#include "htmltext/HtmlUrlOpener.h"
#include "htmltext/XNamedColors.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <utility>

namespace
{
// The entities, in the order they are replaced; each becomes U+0001 and its code (2 + index).
struct SStaticEntity
{
    const wchar_t* name;
    wchar_t character;
};
// The ampersand entity must stay first: "&amp;lt;" becomes its mark followed by "lt;", which no
// later entry matches, so the reader sees "&lt;" and not "<". The index is part of the code stored
// in the text, for example 12 for "&lt;" at index 10, and EntityCharacter reads the same table
// back.
const SStaticEntity kStaticEntities[] = {
    {L"&amp;", L'&'},     {L"&bull;", 0x2022},   {L"&cent;", 0x00A2},   {L"&copy;", 0x00A9},
    {L"&deg;", 0x00B0},   {L"&euro;", 0x20AC},   {L"&frac12;", 0x00BD}, {L"&frac14;", 0x00BC},
    {L"&gt;", L'>'},      {L"&iquest;", 0x00BF}, {L"&lt;", L'<'},       {L"&micro;", 0x00B5},
    {L"&middot;", 0x00B7}, {L"&nbsp;", L' '},    {L"&para;", 0x00B6},   {L"&plusmn;", 0x00B1},
    {L"&pound;", 0x00A3}, {L"&quot;", L'"'},     {L"&reg;", 0x00AE},    {L"&sect;", 0x00A7},
    {L"&sup1;", 0x00B9},  {L"&sup2;", 0x00B2},   {L"&times;", 0x00D7},  {L"&trade;", 0x2122},
};
const wchar_t kEntityMark = 0x0001;

// Runs before the tags are read, so a "<" written as an entity is only a mark and a code by then
// and cannot open a tag. The names are matched with their case, unlike the tags.
std::wstring ReplaceEntities(std::wstring text)
{
    for (size_t i = 0; i < std::size(kStaticEntities); ++i)
    {
        const std::wstring name = kStaticEntities[i].name;
        const std::wstring marker = {kEntityMark, static_cast<wchar_t>(2 + i)};
        // The search goes on behind the marker just written, so a replacement is not scanned
        // again.
        for (size_t at = text.find(name); at != std::wstring::npos; at = text.find(name, at + marker.size()))
            text.replace(at, name.size(), marker);
    }
    return text;
}

wchar_t EntityCharacter(wchar_t code)
{
    // A code below 2 wraps round to a huge index, so the one range test below covers both ends and
    // gives a blank.
    const size_t index = static_cast<size_t>(code) - 2;
    return index < std::size(kStaticEntities) ? kStaticEntities[index].character : L' ';
}

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t length = std::wcslen(prefix);
    return text.size() >= length && _wcsnicmp(text.c_str(), prefix, length) == 0;
}

// Measures in whatever font is selected into the DC, so the piece font has to be selected first.
SIZE Extent(HDC hdc, const std::wstring& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

// The text as drawn: entity pairs turned into their characters.
std::wstring Decoded(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == kEntityMark && i + 1 < text.size())
            out += EntityCharacter(text[++i]);
        else
            out += text[i];
    }
    return out;
}

// A font height is negative for a character height and positive for a cell height, so growing
// means moving away from zero: -12 becomes -13, and 12 becomes 13.
void Shift(LONG& height, int amount)
{
    // Grows (amount > 0) or shrinks the font height by one unit in magnitude.
    if (height <= 0)
        height -= amount;
    else
        height += amount;
}

// An application-command link: "APP:" at the front, after an optional double quote.
bool IsAppLink(const CString& url)
{
    // Left and Mid give shorter strings for short input, so an empty address simply fails the
    // comparison.
    const CString command = url.Left(1) == L"\"" ? url.Mid(1) : url;
    return command.Left(4).CompareNoCase(L"APP:") == 0;
}
}

// Windows sends STN_CLICKED to the parent; the reflected entry lets the control handle its own
// clicks.
BEGIN_MESSAGE_MAP(CXHTMLStatic, CStatic)
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CXHTMLStatic::CXHTMLStatic()
{
    m_handCursor = AfxGetSystemCursor(IDC_HAND);
    Reset();
}

CXHTMLStatic::~CXHTMLStatic()
{
    // The old bitmap goes back into the DC before the DC is deleted, so that the picture bitmap,
    // released with the members after this body, is no longer selected anywhere.
    Reset();
    if (m_pictureDC)
    {
        ::SelectObject(m_pictureDC, m_oldPictureBitmap);
        ::DeleteDC(m_pictureDC);
    }
}

// The full reset for construction and destruction. It also drops colours, links and registered
// commands, which a mere change of text has to keep.
void CXHTMLStatic::Reset()
{
    ResetRenderState();
    m_bkColour = ::GetSysColor(COLOR_WINDOW);
    m_textColour = ::GetSysColor(COLOR_WINDOWTEXT);
    m_linkRects.clear();
    m_linkUrls.clear();
    m_appCommands.clear();
}

// The tag counters start from zero for each text, so a tag left open in the old text does not
// style the new one. Setting m_dirty is what makes the next Render parse again.
void CXHTMLStatic::ResetRenderState()
{
    m_bold = m_underline = m_italic = m_center = m_strikeOut = m_subscript = m_superscript = 0;
    m_inLink = false;
    m_pendingRules = 0;
    m_ruleThickness = 2;
    m_overLink = false;
    m_savedCursor = nullptr;
    m_sizeApplied = false;
    m_dirty = true;
}

void CXHTMLStatic::SetWindowText(LPCTSTR text)
{
    // Has to come before the redraw: RDW_UPDATENOW paints within this call, and a picture not
    // marked stale would just be copied again.
    ResetRenderState();
    CStatic::SetWindowText(text);
    if (m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

COLORREF CXHTMLStatic::SetBkColor(LPCTSTR name)
{
    return SetBkColor(CXNamedColors(name).GetRGB());
}

COLORREF CXHTMLStatic::SetBkColor(COLORREF colour)
{
    // Returns the previous colour. The picture is not marked stale, so a new colour shows with the
    // next text that is set.
    return std::exchange(m_bkColour, colour);
}

COLORREF CXHTMLStatic::SetTextColor(LPCTSTR name)
{
    return SetTextColor(CXNamedColors(name).GetRGB());
}

COLORREF CXHTMLStatic::SetTextColor(COLORREF colour)
{
    return std::exchange(m_textColour, colour);
}

void CXHTMLStatic::PreSubclassWindow()
{
    // Without SS_NOTIFY a static control reports no clicks and lets mouse messages fall through to
    // the window behind it, so links would get neither clicks nor the hand cursor.
    ModifyStyle(0, SS_NOTIFY);
    m_toolTip.Create(this, 0);
}

BOOL CXHTMLStatic::PreTranslateMessage(MSG* message)
{
    // The tooltip sees mouse messages only if they are relayed to it, and this runs before they
    // are dispatched.
    if (m_linkTipsEnabled && m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(message);
    return CStatic::PreTranslateMessage(message);
}

LRESULT CXHTMLStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_PAINT:
    {
        // The paint object validates the update region when it goes out of scope, after the
        // rendering.
        const CPaintDCHandle painting(m_hWnd);
        HDC hdc = painting.Get();
        Render(hdc);
        return 0;
    }
    case WM_PRINTCLIENT:
        Render(reinterpret_cast<HDC>(wParam));
        return 0;
    // Claims the erasing as done: the picture covers the whole client area, and a separate erase
    // would only flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_MOUSEMOVE:
        OnMouseMove(CPoint(lParam));
        break;
    case WM_SETCURSOR:
        // The default handling would put the ordinary cursor back over the hand set by
        // OnMouseMove, so it is skipped while the mouse is over a link.
        if (m_overLink)
            return TRUE;
        break;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

// --- rendering

void CXHTMLStatic::Render(HDC hdc)
{
    if (!hdc || !m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The usual path for a paint: nothing is parsed, and link rectangles and tooltip tools stay as
    // they were.
    if (!m_dirty && m_pictureDC)
    {
        ::BitBlt(hdc, 0, 0, client.Width(), client.Height(), m_pictureDC, 0, 0, SRCCOPY);
        return;
    }

    // A new picture holding what the DC shows there: the background of a transparent control.
    if (m_pictureDC)
    {
        ::SelectObject(m_pictureDC, m_oldPictureBitmap);
        ::DeleteDC(m_pictureDC);
        m_pictureDC = nullptr;
    }
    // Made from the target DC, since a fresh memory DC holds a monochrome bitmap and would yield a
    // monochrome picture. The minimum of 1 keeps an empty client area from asking for a bitmap of
    // size zero.
    m_pictureBitmap.Reset(::CreateCompatibleBitmap(hdc, std::max(1, client.Width()), std::max(1, client.Height())));
    m_pictureDC = ::CreateCompatibleDC(hdc);
    // m_dirty is still set here, so after a failure the next paint tries again.
    if (!m_pictureDC || !m_pictureBitmap)
        return;
    m_oldPictureBitmap = ::SelectObject(m_pictureDC, m_pictureBitmap.Get());
    ::BitBlt(m_pictureDC, 0, 0, client.Width(), client.Height(), hdc, 0, 0, SRCCOPY);
    m_dirty = false;
    ++m_renderCount;
    // Removes the tools by id, from the highest down to 1. The count ends at zero, so the new
    // links are numbered from 1 again.
    for (; m_linkToolCount > 0; --m_linkToolCount)
        if (m_toolTip.m_hWnd)
            m_toolTip.DelTool(this, m_linkToolCount);
    m_linkRects.clear();
    m_linkUrls.clear();

    HDC dc = m_pictureDC;
    std::wstring text = ReplaceEntities(GetWindowText().GetString());
    m_curTextColour = m_textColour;
    m_curBkColour = m_bkColour;
    const bool transparent = (GetExStyle() & WS_EX_TRANSPARENT) != 0;
    if (!transparent)
    {
        CGdiHandle brush(::CreateSolidBrush(m_bkColour));
        ::FillRect(dc, &client, static_cast<HBRUSH>(brush.Get()));
    }
    if (!text.empty() && IsWindowVisible())
    {
        // The control's own font comes first, then the one in the target DC, then the system font,
        // so there is a font to copy even if none was set.
        HGDIOBJ base = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
        if (!base)
            base = ::GetCurrentObject(hdc, OBJ_FONT);
        if (!base)
            base = ::GetStockObject(SYSTEM_FONT);
        ::GetObjectW(base, sizeof(m_baseFont), &m_baseFont);
        // m_font is the working copy that tags change; m_baseFont stays untouched so that closing
        // tags can return to it.
        m_font = m_baseFont;
        {
            // The piece fonts leave the DC before the last of them is deleted.
            const CSaveDC saved(dc);
            // Selected before any tag is read, so the metrics taken next are those of the base
            // font.
            SelectPieceFont(dc);
            ::GetTextMetricsW(dc, &m_baseMetrics);

            CRect rect = client;
            m_lineTop = rect.top;
            int x = 0;
            // Each step takes one tag of the table, or one piece of text up to the next "<".
            while (!text.empty())
            {
                bool unterminated = false;
                if (text[0] == L'<' && ReadTag(dc, text, rect, x, unterminated))
                    continue;
                // At least one character is taken, so the loop always advances. A "<" that opens
                // no known tag is drawn alone: "a < b" becomes the pieces "a ", "<" and " b".
                size_t end = 1;
                if (unterminated)
                    end = text.size(); // a tag without its ">": the rest is plain text
                else if (text[0] != L'<')
                    end = std::min(text.find(L'<'), text.size());
                DrawPiece(dc, text.substr(0, end), rect, x);
                text.erase(0, end);
            }
        }
        m_pieceFont.Reset();
    }
    ::BitBlt(hdc, 0, 0, client.Width(), client.Height(), m_pictureDC, 0, 0, SRCCOPY);
}

// On true the tag has been removed from the front of the text and its effect applied. On false the
// text is unchanged, and unterminated tells the caller whether to draw one character or all the
// rest.
bool CXHTMLStatic::ReadTag(HDC hdc, std::wstring& text, CRect& rect, int& x, bool& unterminated)
{
    struct Counter
    {
        const wchar_t* open;
        const wchar_t* close;
        // A pointer to member lets one loop serve all the tags that only count.
        int CXHTMLStatic::*counter;
    };
    static const Counter kCounters[] = {
        {L"<B>", L"</B>", &CXHTMLStatic::m_bold},
        {L"<I>", L"</I>", &CXHTMLStatic::m_italic},
        {L"<U>", L"</U>", &CXHTMLStatic::m_underline},
        {L"<CENTER>", L"</CENTER>", &CXHTMLStatic::m_center},
        {L"<STRIKE>", L"</STRIKE>", &CXHTMLStatic::m_strikeOut},
    };
    auto consume = [&](size_t length) { text.erase(0, length); };
    for (const Counter& c : kCounters)
    {
        if (StartsWithNoCase(text, c.open))
        {
            // Counting instead of switching lets tags nest: after two opening B tags, the first
            // closing one leaves the text bold.
            ++(this->*c.counter);
            consume(std::wcslen(c.open));
            return true;
        }
        if (StartsWithNoCase(text, c.close))
        {
            // A stray closing tag stops at zero, so it cannot cancel a later opening one.
            this->*c.counter = std::max(0, this->*c.counter - 1);
            consume(std::wcslen(c.close));
            return true;
        }
    }
    const struct
    {
        const wchar_t* tag;
        int shift;
    } kSizes[] = {{L"<BIG>", 1}, {L"</BIG>", -1}, {L"<SMALL>", -1}, {L"</SMALL>", 1}};
    for (const auto& size : kSizes)
        if (StartsWithNoCase(text, size.tag))
        {
            // Acts on the working font, one unit for each tag, so nested BIG tags add up and each
            // closing tag takes one unit back.
            Shift(m_font.lfHeight, size.shift);
            consume(std::wcslen(size.tag));
            return true;
        }
    if (StartsWithNoCase(text, L"<SUB>") || StartsWithNoCase(text, L"</SUB>"))
    {
        m_subscript = text[1] == L'/' ? std::max(0, m_subscript - 1) : m_subscript + 1;
        // The length argument is worked out before consume erases the front, so text[1] still
        // belongs to this tag: 5 characters to open, 6 to close.
        consume(text[1] == L'/' ? 6 : 5);
        return true;
    }
    if (StartsWithNoCase(text, L"<SUP>") || StartsWithNoCase(text, L"</SUP>"))
    {
        m_superscript = text[1] == L'/' ? std::max(0, m_superscript - 1) : m_superscript + 1;
        consume(text[1] == L'/' ? 6 : 5);
        return true;
    }

    // Tags with attributes: without a ">" the rest of the text is shown as it stands.
    auto attributesOf = [&](size_t prefix, std::wstring& attributes) {
        // The first ">" ends the tag, even one inside a quoted value.
        const size_t close = text.find(L'>', prefix);
        if (close == std::wstring::npos)
        {
            unterminated = true;
            return false;
        }
        attributes = text.substr(prefix, close - prefix);
        consume(close + 1);
        return true;
    };
    std::wstring attributes;
    if (StartsWithNoCase(text, L"<FONT"))
    {
        if (!attributesOf(5, attributes))
            return false;
        ReadFontAttributes(attributes);
        return true;
    }
    if (StartsWithNoCase(text, L"</FONT>"))
    {
        // There is no stack of fonts: one closing tag returns to the base colours, face and
        // height, however many FONT tags are open, and drops size changes made by BIG or SMALL as
        // well.
        m_curTextColour = m_textColour;
        m_curBkColour = m_bkColour;
        std::wcscpy(m_font.lfFaceName, m_baseFont.lfFaceName);
        m_font.lfHeight = m_baseFont.lfHeight;
        if (m_sizeApplied)
            m_lineTop += m_baseMetrics.tmDescent;
        // Cleared so that a further closing tag does not move the line down again.
        m_sizeApplied = false;
        consume(7);
        return true;
    }
    if (StartsWithNoCase(text, L"<CODE>"))
    {
        std::wcscpy(m_font.lfFaceName, L"Courier New");
        consume(6);
        return true;
    }
    if (StartsWithNoCase(text, L"</CODE>"))
    {
        // Returns the whole font to the base, so a face or size from an open FONT tag ends here
        // too, while its colours stay. Bold, italic and the like survive because SelectPieceFont
        // sets them from the counters.
        m_font = m_baseFont;
        consume(7);
        return true;
    }
    if (StartsWithNoCase(text, L"<A HREF="))
    {
        if (!attributesOf(8, attributes))
            return false;
        // The address without its quotes (its first and last characters).
        m_linkUrl = attributes.size() >= 2 ? attributes.substr(1, attributes.size() - 2).c_str() : L"";
        // Stays set until the closing tag, so a link with other tags inside is drawn as several
        // pieces, each with its own rectangle and the same address.
        m_inLink = true;
        return true;
    }
    if (StartsWithNoCase(text, L"</A>"))
    {
        m_inLink = false;
        consume(4);
        return true;
    }
    if (StartsWithNoCase(text, L"<HR"))
    {
        if (!attributesOf(3, attributes))
            return false;
        ++m_pendingRules;
        // Upper case is used only to find the name; the offset fits the original string as well,
        // from which the number is read. SIZE=4 gives 4, and text that does not start with a
        // number gives 0, which draws no line. The thickness stays in force for later rules
        // without a size.
        std::wstring upper = attributes;
        for (wchar_t& c : upper)
            c = static_cast<wchar_t>(std::towupper(c));
        const size_t size = upper.find(L"SIZE=");
        if (size != std::wstring::npos)
            m_ruleThickness = std::max(0, static_cast<int>(std::wcstol(attributes.c_str() + size + 5, nullptr, 10)));
        // Ends the current line first; DrawPiece then draws the rule counted above below it.
        DrawPiece(hdc, L"\r\n", rect, x);
        return true;
    }
    if (StartsWithNoCase(text, L"<BR>"))
    {
        consume(4);
        DrawPiece(hdc, L"\r\n", rect, x);
        return true;
    }
    return false;
}

// Reads pairs of the form NAME="value" separated by blanks and applies each at once, so pairs
// before a malformed one keep their effect. Unknown names are passed over.
void CXHTMLStatic::ReadFontAttributes(const std::wstring& attributes)
{
    size_t at = 0;
    while (at < attributes.size())
    {
        while (at < attributes.size() && attributes[at] == L' ')
            ++at;
        if (at >= attributes.size())
            break;
        const size_t equals = attributes.find(L'=', at);
        const size_t blank = attributes.find(L' ', at);
        // A blank before the next "=", or no "=" at all, means that the word here has no value.
        if (equals == std::wstring::npos || (blank != std::wstring::npos && blank < equals))
        {
            // Not an attribute with a value: skipped up to the next blank.
            at = blank == std::wstring::npos ? attributes.size() : blank;
            continue;
        }
        std::wstring name = attributes.substr(at, equals - at);
        for (wchar_t& c : name)
            c = static_cast<wchar_t>(std::towupper(c));
        if (equals + 1 >= attributes.size() || attributes[equals + 1] != L'"')
            break; // a value without its opening quote ends the reading
        const size_t close = attributes.find(L'"', equals + 2);
        if (close == std::wstring::npos)
            break; // nor its closing one: ignored
        // The value starts two characters after the "=", behind the quote. In SIZE="12" the "=" is
        // at 4 and the closing quote at 8, so 8 - 4 - 2 = 2 characters are taken.
        const std::wstring value = attributes.substr(equals + 2, close - equals - 2);
        at = close + 1;
        if (name == L"COLOR")
            m_curTextColour = CXNamedColors(value.c_str()).GetRGB();
        else if (name == L"BGCOLOR")
            m_curBkColour = CXNamedColors(value.c_str()).GetRGB();
        else if (name == L"FACE")
        {
            // The face name holds 32 characters, and wcsncpy adds no terminator when it fills its
            // count, hence the 31 and the zero written after it.
            std::wcsncpy(m_font.lfFaceName, value.c_str(), 31);
            m_font.lfFaceName[31] = 0;
        }
        else if (name == L"SIZE")
        {
            // The size is relative to the current height: with a height of -12, SIZE="2" gives -14
            // and SIZE="-2" gives -10. Further sizes add to it until the closing tag.
            m_font.lfHeight -= static_cast<LONG>(std::wcstol(value.c_str(), nullptr, 10));
            m_sizeApplied = true;
        }
    }
}

void CXHTMLStatic::SelectPieceFont(HDC hdc)
{
    // Weight and styles come from the counters alone, so a control font that is bold itself is
    // drawn in normal weight outside a B tag.
    m_font.lfWeight = m_bold ? FW_BOLD : FW_NORMAL;
    m_font.lfUnderline = m_underline ? TRUE : FALSE;
    m_font.lfItalic = m_italic ? TRUE : FALSE;
    m_font.lfStrikeOut = m_strikeOut ? TRUE : FALSE;
    CGdiHandle font(::CreateFontIndirectW(&m_font));
    // If the font cannot be created, the one selected before stays in use and the text is still
    // drawn.
    if (font)
    {
        ::SelectObject(hdc, font.Get());
        m_pieceFont = std::move(font); // the previous one is no longer selected
    }
}

void CXHTMLStatic::DrawPiece(HDC hdc, const std::wstring& piece, CRect& rect, int& x)
{
    // Tags only change m_font, so each piece needs its own font before anything is measured.
    SelectPieceFont(hdc);
    ::SetTextColor(hdc, m_curTextColour);
    if (GetExStyle() & WS_EX_TRANSPARENT)
        ::SetBkMode(hdc, TRANSPARENT);
    else
    {
        ::SetBkMode(hdc, OPAQUE);
        ::SetBkColor(hdc, m_curBkColour);
    }
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(hdc, &metrics);
    // Half the ascent: with an ascent of 12, subscript moves the piece 6 pixels down and
    // superscript 6 up, and both together cancel out. The rectangle moves along so that FlowText's
    // test for the bottom edge gives the same answer, and both are moved back after the drawing.
    const int shift = metrics.tmAscent / 2;
    const int vertical = (m_subscript ? shift : 0) - (m_superscript ? shift : 0);
    rect.OffsetRect(0, vertical);
    m_lineTop += vertical;

    // The width of the piece as if on one line, with each entity counted as its one character and
    // not as the stored pair.
    const SIZE whole = Extent(hdc, Decoded(piece));
    // Centring moves the left edge for this piece only: in a width of 200 a piece of 80 starts at
    // 60.
    const int savedLeft = rect.left;
    if (m_center)
        rect.left = (rect.Width() - whole.cx) / 2;
    x = FlowText(hdc, piece, rect, x);
    const int flowLeft = rect.left;
    rect.left = savedLeft;
    // FlowText draws a line feed as a blank and returns that blank's width; without this the next
    // line would start indented by it.
    if (piece == L"\r\n")
        x = 0;
    rect.OffsetRect(0, -vertical);
    m_lineTop -= vertical;

    if (m_inLink)
    {
        // The rectangle is counted back from the end of the text: a piece on one line with left
        // edge 0, x at 90 and a width of 50 covers 40 to 90.
        const int right = flowLeft + x;
        m_linkRects.emplace_back(right - whole.cx, m_lineTop, right, m_lineTop + whole.cy);
        // Pushed together with the rectangle, since FollowLinkAt uses one index for both lists.
        m_linkUrls.push_back(m_linkUrl);
        if (m_linkTipsEnabled && m_toolTip.m_hWnd && !IsAppLink(m_linkUrl))
            m_toolTip.AddToolString(this, m_linkUrl, &m_linkRects.back(), ++m_linkToolCount);
    }
    for (; m_pendingRules > 0; --m_pendingRules)
    {
        if (m_ruleThickness > 0)
        {
            CGdiHandle pen(::CreatePen(PS_SOLID, m_ruleThickness, m_curTextColour));
            // Declared after the pen and so destroyed before it, which takes the pen out of the DC
            // before it is deleted.
            CSelectObject select(hdc, pen.Get());
            ::MoveToEx(hdc, rect.left, m_lineTop, nullptr);
            ::LineTo(hdc, rect.right, m_lineTop);
        }
        m_lineTop += m_ruleThickness;
        rect.top += m_ruleThickness;
        // The bottom moves with the top, so an area that FlowText has marked as full stays full.
        rect.bottom += m_ruleThickness;
        x = 0;
    }
}

// Draws the piece word by word from x on the current line and returns where its last line ends. It
// moves m_lineTop for each finished line but leaves the last one open, so the next piece can go on
// beside it.
int CXHTMLStatic::FlowText(HDC hdc, const std::wstring& piece, CRect& rect, int x)
{
    // No room is left, which is also how an earlier piece marks a full area by setting top to
    // bottom.
    if (rect.top >= rect.bottom - 1)
        return 0;
    int lineHeight = Extent(hdc, L"abcdefgABCDEFG").cy;
    ::SetTextJustification(hdc, 0, 0);

    size_t at = 0;
    // Blanks are dropped only at the start of a line; further along they separate this piece from
    // the one before.
    if (x == 0)
        while (at < piece.size() && piece[at] == L' ')
            ++at;
    std::wstring line;
    int result = x;
    while (true)
    {
        // One word, up to and including a blank; a line feed ends it as a blank and breaks.
        const size_t wordStart = at;
        std::wstring word;
        bool lineBreak = false;
        while (at < piece.size())
        {
            const wchar_t c = piece[at++];
            if (c == L'\r')
                continue;
            if (c == L'\n')
            {
                word += L' ';
                lineBreak = true;
                break;
            }
            // The code is taken together with its mark, so codes 10 and 13 are not mistaken for
            // line ends. An entity blank does not end the word either, which keeps the words
            // around "&nbsp;" on one line.
            if (c == kEntityMark && at < piece.size())
            {
                word += EntityCharacter(piece[at++]);
                continue;
            }
            word += c;
            if (c == L' ')
                break;
        }
        const bool atEnd = at >= piece.size();
        const std::wstring candidate = line + word;
        // The blank at the end of the word counts too. With a right edge of 200 and x at 50, the
        // line has to stay below 148 pixels.
        const bool overflow = Extent(hdc, candidate).cx >= rect.right - x - 2;
        const bool lineWasEmpty = line.empty();
        if (!overflow)
            line = candidate;
        else if (lineWasEmpty)
        {
            // A word too wide for the space left is taken anyway, on a new line if something
            // already stands on this one. At the start of a line it runs past the edge, as words
            // are not split; refusing it would loop forever.
            line = word;
            if (x > 0)
            {
                m_lineTop += lineHeight;
                x = 0;
            }
        }
        const bool pushBack = overflow && !lineWasEmpty;
        if (!lineBreak && !pushBack && !atEnd)
            continue;
        // Nothing to draw, as with a piece of blanks at the start of a line; x is returned
        // unchanged.
        if (line.empty())
            break;
        if (pushBack)
        {
            // The word that did not fit is read again for the next line. A line feed at its end is
            // read again with it, so it must not count for the line drawn now.
            at = wordStart;
            lineBreak = false;
        }
        const SIZE extent = Extent(hdc, line);
        if (extent.cy > 0)
            lineHeight = extent.cy;
        // A line is drawn only if its full height fits; the flow still goes on, so m_lineTop keeps
        // counting.
        if (m_lineTop <= rect.bottom - lineHeight)
            ::TextOutW(hdc, rect.left + x, m_lineTop, line.c_str(), static_cast<int>(line.size()));
        result = x + extent.cx;
        // Only the last line, when no line feed ended it, stays open for the next piece.
        const bool lastWithoutBreak = at >= piece.size() && !lineBreak;
        if (!lastWithoutBreak)
            m_lineTop += lineHeight;
        x = 0;
        line.clear();
        if (at >= piece.size())
            break;
    }
    // If another line would not fit, top is set to bottom, and the test at the start makes later
    // pieces return at once.
    rect.top = m_lineTop > rect.bottom - lineHeight ? rect.bottom : m_lineTop;
    return result;
}

// --- links

void CXHTMLStatic::OnMouseMove(CPoint point)
{
    if (m_linkRects.empty() || !IsWindowVisible())
        return;
    const bool over = std::any_of(m_linkRects.begin(), m_linkRects.end(),
                                  [&](const CRect& rect) { return rect.PtInRect(point) != FALSE; });
    if (over)
    {
        if (m_handCursor)
        {
            HCURSOR previous = ::SetCursor(m_handCursor);
            // Saved only once: on later moves the previous cursor is already the hand.
            if (!m_savedCursor)
                m_savedCursor = previous;
        }
        m_overLink = true;
    }
    else
    {
        m_overLink = false;
        // Restores the cursor once and forgets it, so further moves outside links leave the cursor
        // alone.
        if (m_savedCursor)
            ::SetCursor(std::exchange(m_savedCursor, nullptr));
    }
}

void CXHTMLStatic::OnClicked()
{
    // STN_CLICKED carries no position, so the cursor's current one is used, converted to the
    // client coordinates of the link rectangles.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    FollowLinkAt(point);
}

BOOL CXHTMLStatic::FollowLinkAt(CPoint point)
{
    for (size_t i = 0; i < m_linkRects.size(); ++i)
        if (m_linkRects[i].PtInRect(point))
            return OpenLink(m_linkUrls[i], SW_SHOW);
    return FALSE;
}

BOOL CXHTMLStatic::OpenLink(const CString& url, int show)
{
    if (IsAppLink(url))
    {
        // Skips "APP:" and a quote before it if there is one. A quote after the prefix and one at
        // the end are removed next, so APP:"Open" looks for Open.
        CString name = url.Mid(url.Left(1) == L"\"" ? 5 : 4);
        if (name.Left(1) == L"\"")
            name = name.Mid(1);
        if (name.Right(1) == L"\"")
            name = name.Left(name.GetLength() - 1);
        // The first record with this name, in any case, whose window still exists gets the
        // message. Records of destroyed windows are passed over, so a later one with the same name
        // can serve. The call waits until the window has handled the message.
        for (const AppCommand& app : m_appCommands)
            if (app.name.CompareNoCase(name) == 0 && ::IsWindow(app.window))
            {
                ::SendMessageW(app.window, app.message, app.wParam, 0);
                return TRUE;
            }
        return FALSE;
    }
    // Web and mail addresses only: a link never starts a program.
    return OpenLinkUrl(url, show) ? TRUE : FALSE;
}

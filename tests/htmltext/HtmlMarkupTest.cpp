// The markup: how text and tags are read, entities, the style of each piece through tags,
// attributes and the style sheet, and the values of lengths and colours.
#include "HtmlTestSupport.h"

#include "htmltext/HtmlVocabulary.h"

namespace htmltest
{
namespace
{
// Marks a column the case does not check. No weight, flag or font size is negative, and a colour
// made by RGB has a zero top byte, so neither marker can be mistaken for an expected value.
constexpr int kAny = -1;
constexpr COLORREF kAnyColour = 0xFFFFFFFF;

struct StyleCase
{
    const wchar_t* markup;
    // The piece is looked up by its text, so that text must form a piece of its own in the markup.
    const wchar_t* piece; // a text of the piece to look at
    int weight;
    // An int and not a bool, since it needs a third state: 0 is off, 1 is on and kAny is
    // unchecked. The same holds for underline.
    int italic;
    int underline;
    int size;
    COLORREF colour;
};
}

class HtmlMarkupTest : public HtmlTest
{
};

TEST_F(HtmlMarkupTest, TextAndTagsReadAsTheMarkupSays)
{
    struct Case
    {
        const wchar_t* markup;
        const wchar_t* drawn;
    };
    // The drawn text is all pieces of the log joined, so a tag that splits the text leaves no
    // trace here. A doubled "<" is the way to write one literally, while a single one before a
    // letter starts a tag, or is dropped if nothing closes it.
    const Case cases[] = {
        {L"a&lt;b", L"a<b"},
        {L"a<<b", L"a<b"},
        {L"a&amp;lt;b", L"a<b"},          // "&amp;" first, then "&lt;", then the pair
        {L"&amp;&gt;&quot;&nbsp;&copy;&euro;", L"&>\" \x00A9\x20AC"},
        {L"a<B>b</B>c", L"abc"},          // tag names are case-sensitive: "B" is no tag
        {L"a<unknown x=1>b", L"ab"},
        {L"a > b", L"a > b"},             // ">" outside a tag is text
        {L"a<b", L"ab"},                  // no ">" anywhere after: the "<" is dropped
        {L"a<>b", L"a>b"},                // an empty tag: the "<" is dropped, the ">" drawn
        {L"ab<", L"ab<"},                 // a run ending in one "<" draws it
        {L"a  b   c", L"a  b   c"},       // spaces are not collapsed
        {L"x</table>y</td>z", L"xyz"},    // stray table tags are unknown tags
        {L"<span>A</span><font>B</font>", L"AB"},
    };
    for (const Case& c : cases)
    {
        Draw(c.markup);
        EXPECT_EQ(std::wstring(c.drawn), LoggedText()) << "markup: " << CStringA(c.markup).GetString();
    }
}

TEST_F(HtmlMarkupTest, TagsAndStylesGiveEachPieceItsFont)
{
    // The built-in sheet and two rules of the test's.
    const std::wstring sheet =
        std::wstring(HtmlVocabulary::GetDefaultStyleSheet()) + L".red {color:RED}\r\n.bare {text-decoration:}\r\n.noface {font-family:}";
    // The built-in sheet is passed along with the test's own rules because the cases below depend
    // on both, such as the body rule for 13 pixels and ".red" for the class. It must be set before
    // the first draw.
    drawer.SetCssStyles(sheet.c_str());
    // MulDiv rounds to the nearest value, so half of 13 is 7; integer division would give 6.
    const int half = ::MulDiv(13, 50, 100);
    // The tag "b" gives 800 and a nested one 900, while the style letter "b" and the word "bold"
    // give 700. A second "i" switches italic off again. In "b-iu" the minus belongs to the "i"
    // alone. The colour 255 is red because red is the lowest byte of a COLORREF. Sizes 3 and 12
    // both give 12 pixels, and +1 gives 8 and not one more than the current 13. Each "big"
    // enlarges the size around it: 13, 16, 20.
    const StyleCase cases[] = {
        {L"x", L"x", 400, 0, 0, 13, RGB(0, 0, 0)}, // the body rule: 10pt is 13 pixels at 96 DPI
        {L"<b><b>x</b>y</b>z", L"x", 900, kAny, kAny, kAny, kAnyColour},
        {L"<b><b>x</b>y</b>z", L"y", 800, kAny, kAny, kAny, kAnyColour},
        {L"<b><b>x</b>y</b>z", L"z", 400, kAny, kAny, kAny, kAnyColour},
        {L"<i><i>x</i></i>", L"x", kAny, 0, kAny, kAny, kAnyColour},
        {L"<i>x</em>y", L"y", kAny, 0, kAny, kAny, kAnyColour}, // "em" closes "i": same class
        // A closing tag restores only the style its own class saved.
        {L"<b><i>x</b></i>y", L"y", 800, 0, kAny, kAny, kAnyColour},
        {L"<font size=3>x", L"x", kAny, kAny, kAny, 12, kAnyColour},
        {L"<font size=12>x", L"x", kAny, kAny, kAny, 12, kAnyColour},
        {L"<font size=50%>x", L"x", kAny, kAny, kAny, half, kAnyColour},
        {L"<font size=+1>x", L"x", kAny, kAny, kAny, 8, kAnyColour},
        {L"<font size=10pt>x", L"x", kAny, kAny, kAny, 13, kAnyColour},
        {L"<font color=#ff9900>x", L"x", kAny, kAny, kAny, kAny, RGB(255, 153, 0)},
        {L"<font color=#FF9900>x", L"x", kAny, kAny, kAny, kAny, RGB(255, 153, 0)},
        {L"<font color=#f90>x", L"x", kAny, kAny, kAny, kAny, RGB(0, 0, 0)},
        {L"<font color=255>x", L"x", kAny, kAny, kAny, kAny, RGB(255, 0, 0)},
        {L"<font color=0x00FF00>x", L"x", kAny, kAny, kAny, kAny, RGB(0, 255, 0)},
        {L"<font color=RED>x", L"x", kAny, kAny, kAny, kAny, RGB(0, 0, 0)},   // attributes keep case
        {L"<font color=dodgerblue>x", L"x", kAny, kAny, kAny, kAny, RGB(30, 144, 255)},
        {L"<span class=red>x", L"x", kAny, kAny, kAny, kAny, RGB(255, 0, 0)}, // declarations do not
        {L"<font style=\"b-iu\">x", L"x", 700, 0, 1, kAny, kAnyColour},
        {L"<font style=b>x<font style=-b>y", L"y", 400, kAny, kAny, kAny, kAnyColour},
        {L"<font weight=bold>x", L"x", 700, kAny, kAny, kAny, kAnyColour},
        {L"<u><span class=bare>x</span>y", L"x", kAny, kAny, 0, kAny, kAnyColour},
        {L"<u><span class=bare>x</span>y", L"y", kAny, kAny, 1, kAny, kAnyColour},
        {L"<span class=CPP-COMMENT>x", L"x", kAny, 1, kAny, kAny, RGB(0, 128, 0)},
        {L"<big>x<big>y", L"x", kAny, kAny, kAny, 16, kAnyColour},
        {L"<big>x<big>y", L"y", kAny, kAny, kAny, 20, kAnyColour},
        {L"<h1>x</h1>", L"x", 700, kAny, kAny, 18, RGB(0, 0, 0)},
        {L"<h2>x</h2>", L"x", 700, kAny, kAny, 17, RGB(255, 153, 0)},
        {L"<h6>x</h6>", L"x", 400, kAny, kAny, 8, RGB(0x62, 0x62, 0x62)},
        {L"<code>x</code>", L"x", kAny, kAny, kAny, kAny, RGB(0x99, 0, 0)},
        {L"<a href=\"http://a\">x</a>", L"x", kAny, kAny, 0, kAny, RGB(0, 0, 255)},
    };
    for (const StyleCase& c : cases)
    {
        Draw(c.markup);
        const PPHtmlDrawLogEntry& piece = Piece(c.piece);
        // Names the piece as well as the markup, since one markup serves several cases.
        const std::string what = std::string(CStringA(c.markup).GetString()) + " at " + CStringA(c.piece).GetString();
        if (c.weight != kAny)
        {
            EXPECT_EQ(c.weight, piece.nWeight) << what;
        }
        if (c.italic != kAny)
        {
            EXPECT_EQ(c.italic != 0, piece.bItalic) << what;
        }
        if (c.underline != kAny)
        {
            EXPECT_EQ(c.underline != 0, piece.bUnderline) << what;
        }
        if (c.size != kAny)
        {
            EXPECT_EQ(c.size, piece.nFontSize) << what;
        }
        if (c.colour != kAnyColour)
        {
            EXPECT_EQ(c.colour, piece.crColor) << what;
        }
    }
    // An empty font-family leaves the face as it was.
    Draw(L"<span class=noface>x</span>");
    // The face comes from the style in force outside the span, so an empty value must neither
    // clear it nor fall back to another font.
    EXPECT_EQ(CString(L"verdana"), Piece(L"x").strFontName);
}

// The number counts only after an equals sign: "br=3" gives three lines, "br 3" gives one. Zero is
// raised to 1 and 99999 is held to 256. A carriage return with its line feed makes one break, not
// two.
TEST_F(HtmlMarkupTest, BreaksCountTheirLinesWhetherOpeningOrClosing)
{
    const int height = FontMetrics().tmHeight;
    struct Case
    {
        const wchar_t* markup;
        int lines; // of height, above "b"
    };
    const Case cases[] = {
        {L"a<br>b", 1}, {L"a</br>b", 1}, {L"a<br=3>b", 3}, {L"a<br=0>b", 1}, {L"a<br 3>b", 1}, {L"a\r\nb", 1},
        {L"a<br=99999>b", 256},
    };
    for (const Case& c : cases)
    {
        Draw(c.markup);
        // The difference of the two tops is compared, so the result does not depend on where the
        // first line starts.
        EXPECT_EQ(c.lines * height, Piece(L"b").rcArea.top - Piece(L"a").rcArea.top) << CStringA(c.markup).GetString();
    }
}

TEST_F(HtmlMarkupTest, LengthsAndColoursConvertAsDocumented)
{
    struct Length
    {
        const wchar_t* text;
        int defaultValue;
        bool fontSize;
        int expected;
    };
    // Units convert at 96 DPI and the fraction is dropped: 10pt is 13.33 and becomes 13, 1cm is
    // 37.8 and becomes 37. A percentage is taken of the default, so 65% of 13 gives 8. The default
    // is returned for empty text only; "abc" gives 0. Prefixes follow C, hence 010 is octal 8. A
    // sign is ignored, and a number too large for an int ends at 1 << 30.
    const Length lengths[] = {
        {L"", 7, false, 7},        {L"10pt", 0, false, 13},  {L"3", 16, true, 12},     {L"16", 0, true, 16},
        {L"65%", 13, false, 8},    {L"1in", 0, false, 96},   {L"2pc", 0, false, 32},   {L"1cm", 0, false, 37},
        {L"10mm", 0, false, 37},   {L"12px", 0, false, 12},  {L"0x10", 0, false, 16},  {L"010", 0, false, 8},
        {L"+1", 0, true, 8},       {L"-3", 0, false, 3},     {L"12abc", 0, false, 12}, {L"abc", 5, false, 0},
        {L"99999999999999999999", 0, false, 1 << 30},
    };
    for (const Length& l : lengths)
        EXPECT_EQ(l.expected, drawer.GetLengthUnit(l.text, l.defaultValue, l.fontSize)) << CStringA(l.text).GetString();

    struct Colour
    {
        const wchar_t* text;
        COLORREF expected;
    };
    // A colour that none of the cases names, so getting it back proves that the text was refused
    // and not read as black.
    const COLORREF fallback = RGB(1, 2, 3);
    // Hex digits may be of either case, but names must match exactly, and the three-digit form is
    // refused. The number 4294967295 has all 32 bits set and keeps the lower 24, which is white.
    const Colour colours[] = {
        {L"", fallback},          {L"#ff9900", RGB(255, 153, 0)}, {L"#FF9900", RGB(255, 153, 0)},
        {L"#f90", fallback},      {L"#gg0000", fallback},         {L"255", RGB(255, 0, 0)},
        {L"RED", fallback},       {L"red", RGB(255, 0, 0)},       {L"lightgrey", RGB(211, 211, 211)},
        {L"lightgray", fallback}, {L"4294967295", 0xFFFFFF},      {L"window", ::GetSysColor(COLOR_WINDOW)},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(c.expected, drawer.GetStyleColor(c.text, fallback)) << CStringA(c.text).GetString();
}

TEST_F(HtmlMarkupTest, TableAndCellAttributesNormaliseTheirFrame)
{
    struct Case
    {
        const wchar_t* attributes;
        bool isTable;
        int style, width;
    };
    // Expected styles are 0 for no frame, 1 solid, 2 dashed and 6 double. Attributes apply in the
    // order written: in "borderstyle=none border=4" the later width turns the frame solid again. A
    // cell keeps a width of 1 where a table takes 3, and a table's width stops at 8192.
    const Case cases[] = {
        {L"border=3", true, 1, 3},           {L"border=3", false, 1, 1},       {L"borderstyle=double", true, 6, 1},
        {L"border=3 borderstyle=dashed", true, 2, 1}, {L"border=0 borderstyle=solid", true, 1, 1},
        {L"border=0", true, 0, 0},           {L"borderstyle=none border=4", true, 1, 4},
        {L"border=99999", true, 1, 8192},
    };
    for (const Case& c : cases)
    {
        // A new style for each case, so no border set by one case can reach the next.
        PPHtmlStyle style;
        drawer.AnalyseCellParam(c.attributes, style, c.isTable);
        EXPECT_EQ(c.style, style.nBorderStyle) << CStringA(c.attributes).GetString();
        EXPECT_EQ(c.width, style.nBorderWidth) << CStringA(c.attributes).GetString();
    }
    PPHtmlStyle style;
    // The spans come back as a SIZE, columns in cx and rows in cy. Both are held to 1 through 256,
    // so 0 becomes 1 and 9999 becomes 256.
    const SIZE spans = drawer.AnalyseCellParam(L"colspan=0 rowspan=9999 bgcolor=red", style, false);
    EXPECT_EQ(1, spans.cx);
    EXPECT_EQ(256, spans.cy);
    EXPECT_EQ(0, style.nBkEffect); // a colour makes the background solid
    EXPECT_EQ(RGB(255, 0, 0), style.crBkgnd);
    // "margin" sets the padding and "padding" the spacing.
    drawer.ApplyCssDeclarations(L"margin: 7px; padding: 3px", style);
    EXPECT_EQ(7, style.nPadding);
    EXPECT_EQ(3, style.nSpacing);
}
}

// Painting of the text view: the margin (symbols, edit-mark strip, line numbers), the colour
// sets of whole lines, and the rows of text with selection, column blocks, find marks, the
// matching bracket, tab and space symbols and wrap marks. A hidden view paints into a
// memory DC and the tests read its pixels.
#include "SyntaxTestSupport.h"
#include "TextViewPaintSupport.h"

#include "editor/view/CrystalLineMarker.h"
#include "editor/view/ViewSyntaxSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using painttest::PaintTest;
using painttest::PaintView;

namespace
{
// A COLORREF holds blue, green and red from the high byte down, so this is red 0x5D, green 0x75,
// blue 0xA4.
constexpr COLORREF kPaintBoxOutline = 0xA4755D;

// All three channels must be below 100. Black glyph strokes count, while pure blue, with its blue
// channel at 255, and the pale edges of smoothed glyphs do not.
bool IsDark(COLORREF c)
{
    return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100;
}
}

// --- the margin

TEST_F(PaintTest, EditMarkStripShowsTheModifiedColourOverTheSavedOne)
{
    // The four lines take the four combinations: both flags, saved alone, modified alone, and none
    // as the control.
    ShowPaint({L"one", L"two", L"three", L"four"});
    buffer.ChangeLineFlags(0, LineFlagModified | LineFlagModifiedSaved, TRUE);
    buffer.ChangeLineFlags(1, LineFlagModifiedSaved, TRUE);
    buffer.ChangeLineFlags(2, LineFlagModified, TRUE);
    Paint();
    // One pixel to the right of the marker area is inside the strip.
    const int strip = CCrystalTextView::kMarkerAreaWidth + 1;
    const COLORREF modified = view->m_colors[STextColors::EditMarkModified];
    const COLORREF saved = view->m_colors[STextColors::EditMarkSaved];
    EXPECT_EQ(modified, Pixel(strip, RowY(0) + 1));
    // Sampling the second and the last pixel line of the row shows that the mark runs down the row
    // and is not a short symbol.
    EXPECT_EQ(modified, Pixel(strip, RowY(0) + rh - 1));
    EXPECT_EQ(saved, Pixel(strip, RowY(1) + 1));
    EXPECT_EQ(modified, Pixel(strip, RowY(2) + 1));
    EXPECT_EQ(view->m_colors[STextColors::MarginBackground], Pixel(strip, RowY(3) + 1));
    EXPECT_TRUE(view->HasEditMarks());
}

TEST_F(PaintTest, BookmarkedLineIsYellowWithoutTheMarkerAreaAndASymbolWithIt)
{
    PaintView& v = ShowPaint({L"plain", L"marked", L"plain"});
    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    CRect client;
    view->GetClientRect(&client);
    // Half a row height down, clear of the row's edges.
    const int y = RowY(1) + rh / 2;

    // Without the marker area there is no place for the symbol, so the line's background has to
    // show the bookmark instead.
    v.m_bMarkerArea = FALSE;
    Paint();
    // The whole width of the text area, text cells and the rest of the row alike.
    EXPECT_EQ(0xFFFF00u, CellBackground(0, 1));
    // "marked" has six characters, so column 8 lies past the text, where the rest of the row is
    // filled separately from the cells.
    EXPECT_EQ(0xFFFF00u, Pixel(CellX(8), y));
    EXPECT_EQ(0xFFFF00u, Pixel(client.right - 1, y));
    EXPECT_EQ(view->m_colors[STextColors::Background], Pixel(client.right - 1, RowY(0) + rh / 2));
    EXPECT_EQ(view->m_colors[STextColors::Background], Pixel(0, y)) << "the hidden marker area";

    // The flag on the line is unchanged; with room for the symbol again, the coloured background
    // must go.
    v.m_bMarkerArea = TRUE;
    Paint();
    EXPECT_EQ(view->m_colors[STextColors::Background], Pixel(client.right - 1, y));
    EXPECT_EQ(view->m_colors[STextColors::Background], CellBackground(0, 1));
    EXPECT_EQ(kPaintBoxOutline, Pixel(3, RowY(1) + 2)) << "the bookmark box";
    EXPECT_EQ(view->m_colors[STextColors::MarginBackground], Pixel(3, RowY(0) + 2));
}

TEST_F(PaintTest, NumberedBookmarksShowTheirBoxes)
{
    ShowPaint({L"a", L"b", L"c"});
    // The outline is looked for at the same place as that of a plain bookmark, and row 1 shows
    // that this place is otherwise margin background.
    buffer.ChangeLineFlags(2, LineFlagNumberedBookmark(3), TRUE);
    Paint();
    EXPECT_EQ(kPaintBoxOutline, Pixel(3, RowY(2) + 2));
    EXPECT_EQ(view->m_colors[STextColors::MarginBackground], Pixel(3, RowY(1) + 2));
}

TEST_F(PaintTest, TenthLineWidensTheNumberColumnAndMovesTheCaret)
{
    // Nine lines need one digit. The fourth character of the last line is where the insertion
    // below starts.
    PaintView& v = ShowPaint({L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9xyz"});
    view->SetShowLineNumbers(TRUE);
    // The view is hidden, so the focus flag is set by hand for the caret checks.
    v.m_bHasFocus = TRUE;
    Paint();
    // The column is one digit, one spare cell and 4 pixels wide; a tenth line makes that two
    // digits, so 3 * cw + 4.
    EXPECT_EQ(2 * cw + 4, v.m_nLineNumberWidth);
    view->GoToTextPos(8, 2);
    POINT before{};
    ::GetCaretPos(&before);
    EXPECT_EQ(view->GetMarginWidth() + 2 * cw, before.x);
    // The number of line 9 is drawn right-aligned in its column, in the line-number colour,
    // a character cell away from the text.
    const COLORREF numberText = view->m_colors[STextColors::LineNumberText];
    // The ink test below looks for blue, so it means something only while the line-number colour
    // is pure blue.
    ASSERT_EQ(0xFF0000u, numberText);
    const int numberLeft = view->GetMarginWidth() - v.m_nLineNumberWidth;
    // Smoothed edges are blends of blue and the background, so a pixel counts when blue exceeds
    // red by more than 60: blue 255 with red 190 is ink, with red 200 it is not.
    auto isNumberInk = [numberText](COLORREF c) { return c != 0xFFFFFF && GetBValue(c) > GetRValue(c) + 60; };
    EXPECT_GT(CountPixels(CRect(numberLeft, RowY(8), view->GetMarginWidth() - cw, RowY(9)), isNumberInk), 3);
    // The spare cell beside the text must stay free of ink; together with the count before, this
    // shows where the number ends.
    EXPECT_EQ(0, CountPixels(CRect(view->GetMarginWidth() - cw, RowY(8), view->GetMarginWidth(), RowY(9)), isNumberInk));

    int endLine = 0;
    int endChar = 0;
    buffer.InsertText(nullptr, 8, 4, L"\r\n10", endLine, endChar);
    Paint();
    EXPECT_EQ(3 * cw + 4, v.m_nLineNumberWidth);
    POINT after{};
    ::GetCaretPos(&after);
    // The caret's text position is the same, but its cell has moved right by the added digit, and
    // the paint must bring the caret along.
    EXPECT_EQ(before.x + cw, after.x);
}

TEST_F(PaintTest, BelowTheLastLineTheMarginAndTheTextAreaAreEmpty)
{
    ShowPaint({L"only"});
    Paint();
    CRect client;
    view->GetClientRect(&client);
    // The bottom pixel line of the client area, far below the single line of text.
    const int y = client.bottom - 1;
    EXPECT_EQ(view->m_colors[STextColors::MarginBackground], Pixel(1, y));
    EXPECT_EQ(view->m_colors[STextColors::Background], Pixel(CellX(2), y));
    EXPECT_EQ(0, CountPixels(client, PaintTest::kUnpainted)) << "every pixel is painted";
}

// --- lines composed in bands

namespace
{
// The pixels of the memory DC's bitmap, row by row.
std::vector<DWORD> PixelsOf(CMemDC& dc, const CRect& client)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.Width();
    // A negative height asks for the rows from top to bottom, so the pixel at x, y has the index y
    // * width + x.
    info.bmiHeader.biHeight = -client.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels need no padding, so width times height values hold the picture
    // exactly.
    std::vector<DWORD> pixels(static_cast<size_t>(client.Width()) * client.Height());
    ::GetDIBits(dc.m_hDC, static_cast<HBITMAP>(dc.GetBitmap().m_hObject), 0, client.Height(), pixels.data(), &info,
                DIB_RGB_COLORS);
    // The fourth byte of a 32-bit BI_RGB pixel carries no colour and may differ between bitmaps,
    // so it is cleared before any comparison.
    for (DWORD& pixel : pixels)
        pixel &= 0xFFFFFF;
    return pixels;
}

// Where two pictures of the client area first differ; "" when they do not. The margin's
// symbols are blended, and a bitmap of another format rounds their shades a unit apart:
// colours that close count as the same.
std::string FirstDifference(const std::vector<DWORD>& a, const std::vector<DWORD>& b, const CRect& client)
{
    // Each of the three colour bytes may differ by up to 2: 0x10 and 0x12 are close, 0x10 and 0x13
    // are not.
    auto close = [](DWORD x, DWORD y) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((x >> shift) & 0xFF) - static_cast<int>((y >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (!close(a[i], b[i]))
        {
            char text[80];
            // The index is turned back into a position: with a width of 480, index 965 is x = 5, y
            // = 2. The text names the second picture as the one drawn in place, so callers must
            // pass that one second.
            std::snprintf(text, sizeof(text), "x=%d y=%d: %06lx, in place %06lx", static_cast<int>(i % client.Width()),
                          static_cast<int>(i / client.Width()), a[i], b[i]);
            return text;
        }
    // Reached when the common part agrees; a picture that is merely shorter must still not pass as
    // equal.
    return a.size() == b.size() ? "" : "sizes differ";
}
}

// A paint composes its lines in an off-screen bitmap, each band of lines starting on rows
// filled at once in the margin's, the numbers' and the text area's colours; drawn straight
// into the DC instead, every line fills its own fields. Both give the same pixels, for the
// whole window and for an update of three separate bands (each band composed over what the
// band before left in the bitmap), whatever the margin shows, with symbols, edit marks, a
// selection over an empty line, the current line, wrapped rows and the rows past the end.
TEST_F(PaintTest, LinesComposedInBandsLookAsLinesDrawnInPlace)
{
    PaintView& v = ShowPaint({L"int a = 1;", L"", L"\tbookmarked", L"modified", L"saved", L"selected from here", L"",
                              L"to here", L"numbered bookmark",
                              L"a long line that word wrap breaks into several rows of the window, with more words",
                              L"caret line"},
                              480, 400);
    buffer.ChangeLineFlags(2, LineFlagBookmark, TRUE);
    buffer.ChangeLineFlags(3, LineFlagModified, TRUE);
    buffer.ChangeLineFlags(4, LineFlagModifiedSaved, TRUE);
    buffer.ChangeLineFlags(8, LineFlagNumberedBookmark(2), TRUE);
    // The runs split "int a = 1;" at columns 4, 6 and 7. They apply to each row, but a row takes
    // just those that start inside it, so the empty lines take none.
    v.fixedRuns = {{0, TextColourKeyword1}, {4, TextColourNormal}, {6, TextColourNumber}, {7, TextColourComment}};
    v.m_bHasFocus = TRUE;
    CRect client;
    view->GetClientRect(&client);
    ASSERT_GT(client.Height(), 14 * rh) << "rows past the last line";
    // The region covers rows 1 and 2, row 4, and everything from row 7 down. Rows 0, 3, 5 and 6
    // stay outside, which keeps the bands apart.
    CRgn bands;
    bands.CreateRectRgn(0, rh, client.right, 3 * rh);
    for (const CRect band : {CRect(0, 4 * rh, client.right, 5 * rh), CRect(0, 7 * rh, client.right, client.bottom)})
    {
        CRgn more;
        more.CreateRectRgnIndirect(&band);
        bands.CombineRgn(&bands, &more, RGN_OR);
    }
    // Every call paints into a DC of its own, so no picture can contain leftovers of the one
    // before.
    auto paint = [&](BOOL offscreen, CRgn* clip) {
        v.m_bComposeOffscreen = offscreen;
        CMemDC dc(nullptr, client.Width(), client.Height());
        dc.FillSolidRect(&client, kUnpainted);
        // The clip is set after the fill. What lies outside the bands thus has the same colour in
        // both pictures, and a difference can come only from the painting inside them.
        if (clip)
            dc.SelectClipRgn(clip);
        view->OnDraw(&dc);
        dc.SelectClipRgn(nullptr);
        // Composing off-screen is put back on, so that a paint outside this helper does not depend
        // on which picture was taken last.
        v.m_bComposeOffscreen = TRUE;
        return PixelsOf(dc, client);
    };
    struct SCase
    {
        const char* name;
        BOOL numbers;
        BOOL markerArea;
        BOOL currentLine;
        BOOL wrap;
    };
    const SCase cases[] = {
        {"marker area", FALSE, TRUE, FALSE, FALSE},
        {"line numbers", TRUE, TRUE, FALSE, FALSE},
        {"no marker area", FALSE, FALSE, FALSE, FALSE},
        {"line numbers without the marker area, the current line marked", TRUE, FALSE, TRUE, FALSE},
        {"word wrap, line numbers, the current line marked", TRUE, TRUE, TRUE, TRUE},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        view->SetShowLineNumbers(c.numbers);
        v.m_bMarkerArea = c.markerArea;
        view->SetMarkCurrentLine(c.currentLine);
        view->SetWordWrap(c.wrap);
        ASSERT_EQ(c.wrap, view->GetRowCount(9) > 1);
        Select(CPoint(9, 5), CPoint(3, 7));
        const std::vector<DWORD> inPlace = paint(FALSE, nullptr);
        ASSERT_EQ(0, std::count(inPlace.begin(), inPlace.end(), kUnpainted)) << "the whole window is painted";
        EXPECT_EQ("", FirstDifference(paint(TRUE, nullptr), inPlace, client)) << "the whole window";
        // The reference is drawn with the same clip, since a picture of the whole window would
        // differ outside the bands.
        const std::vector<DWORD> bandsInPlace = paint(FALSE, &bands);
        EXPECT_EQ("", FirstDifference(paint(TRUE, &bands), bandsInPlace, client)) << "three bands";
    }
}

// --- line colours

TEST_F(PaintTest, LineColourSetFollowsFlagsMarkerAreaAndCurrentLine)
{
    PaintView& v = ShowPaint({L"a", L"b"});
    // This value stands for "no colour of its own": the line then keeps the ordinary colours.
    const COLORREF none = CCrystalTextView::kNoColour;
    const COLORREF normal = view->m_colors[STextColors::NormalText];
    struct Case
    {
        DWORD flags;
        BOOL markerArea;
        BOOL markCurrentLine;
        COLORREF background;
        COLORREF text;
        BOOL whitespace;
    };
    // The rows pin the order of precedence. The modified flag wins over the saved one, a bookmark
    // wins over the current line, and with the marker area shown neither bookmarks nor edit marks
    // colour the line.
    const Case cases[] = {
        {LineFlagBookmark, FALSE, FALSE, 0xFFFF00, normal, TRUE},
        {LineFlagBookmark, TRUE, FALSE, none, none, FALSE},
        {LineFlagModified | LineFlagModifiedSaved, FALSE, FALSE, view->m_colors[STextColors::EditMarkModified], normal, TRUE},
        {LineFlagModifiedSaved, FALSE, FALSE, view->m_colors[STextColors::EditMarkSaved], normal, TRUE},
        {LineFlagModified, TRUE, FALSE, none, none, FALSE},
        {0x2000, TRUE, FALSE, normal, normal, TRUE},
        {0, TRUE, TRUE, view->m_colors[STextColors::CurrentLine], none, TRUE},
        {LineFlagBookmark, FALSE, TRUE, 0xFFFF00, normal, TRUE},
        {0, FALSE, FALSE, none, none, FALSE},
    };
    for (const Case& c : cases)
    {
        buffer.ChangeLineFlags(0, 0xFFFFFFFF, FALSE);
        buffer.ChangeLineFlags(0, c.flags, TRUE);
        v.m_bMarkerArea = c.markerArea;
        view->SetMarkCurrentLine(c.markCurrentLine);
        COLORREF background = 1;
        COLORREF text = 1;
        // The value 2 is neither TRUE nor FALSE, so an output the call forgets to write fails the
        // comparison.
        BOOL whitespace = 2;
        view->GetLineColourSet(0, background, text, whitespace);
        EXPECT_EQ(c.background, background) << "flags " << c.flags << " marker area " << c.markerArea;
        EXPECT_EQ(c.text, text) << "flags " << c.flags;
        EXPECT_EQ(c.whitespace, whitespace) << "flags " << c.flags;
        // The background must not depend on the text colour asked for: a keyword gets the same
        // answer as the whole line, including the "no colour" value.
        EXPECT_EQ(background, view->GetLineBackground(0, TextColourKeyword1));
    }
}

TEST_F(PaintTest, CurrentLineGetsItsBackground)
{
    ShowPaint({L"first", L"caret here"});
    view->SetMarkCurrentLine(TRUE);
    view->GoToTextPos(1, 3);
    Paint();
    EXPECT_EQ(view->m_colors[STextColors::CurrentLine], CellBackground(0, 1));
    // The text is ten characters long, so column 30 tests the fill after it.
    EXPECT_EQ(view->m_colors[STextColors::CurrentLine], CellBackground(30, 1)) << "past the line's end";
    EXPECT_EQ(view->m_colors[STextColors::Background], CellBackground(0, 0));
}

// --- text

TEST_F(PaintTest, SelectedEmptyLineAndSelectedLineBreakShowTheOneCellBox)
{
    ShowPaint({L"abc", L"", L"def"});
    Select(CPoint(1, 0), CPoint(1, 2));
    Paint();
    const COLORREF selection = view->m_colors[STextColors::SelBackground];
    const COLORREF background = view->m_colors[STextColors::Background];
    EXPECT_EQ(background, CellBackground(0, 0));
    EXPECT_EQ(selection, CellBackground(1, 0));
    EXPECT_EQ(selection, CellBackground(2, 0));
    EXPECT_EQ(selection, CellBackground(3, 0)) << "the line break of line 0";
    // The box for the line break is one cell wide: "abc" ends at column 3, that cell is selected,
    // and column 4 is plain again.
    EXPECT_EQ(background, CellBackground(4, 0));
    EXPECT_EQ(selection, CellBackground(0, 1)) << "the empty line";
    // The bottom right pixel of the cell shows that the box fills the cell completely.
    EXPECT_EQ(selection, Pixel(CellX(1) - 1, RowY(1) + rh - 1));
    EXPECT_EQ(background, CellBackground(1, 1));
    EXPECT_EQ(selection, CellBackground(0, 2));
    EXPECT_EQ(background, CellBackground(1, 2));
    EXPECT_EQ(background, CellBackground(3, 2)) << "the last line's end is not selected";
}

TEST_F(PaintTest, ColumnBlockIsFilledPastTheEndOfShortLines)
{
    PaintView& v = ShowPaint({L"abcdefgh", L"ab", L"", L"abcdefgh"});
    view->SetColumnMode(TRUE);
    Select(CPoint(2, 0), CPoint(6, 3));
    Paint();
    const COLORREF selection = view->m_colors[STextColors::SelBackground];
    const COLORREF background = view->m_colors[STextColors::Background];
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ(background, CellBackground(1, row)) << "row " << row;
        for (int column = 2; column < 6; ++column)
            EXPECT_EQ(selection, CellBackground(column, row)) << "row " << row << " column " << column;
        // Column 6 also shows that a block, unlike a running selection, adds no extra cell for the
        // line break.
        EXPECT_EQ(background, CellBackground(6, row)) << "row " << row;
    }
    EXPECT_TRUE(v.m_bColumnMode);
}

TEST_F(PaintTest, EmptyColumnBlockShowsItsLeftEdge)
{
    ShowPaint({L"abcdefgh", L"ab", L"abcdefgh", L"last"});
    view->SetColumnMode(TRUE);
    // Both corners are on column 4, so the block has no width and would be invisible without a
    // mark of its own.
    Select(CPoint(4, 0), CPoint(4, 2));
    Paint();
    const COLORREF selection = view->m_colors[STextColors::SelBackground];
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ(selection, Pixel(CellX(4), RowY(row) + rh / 2)) << "row " << row;
        // The edge is a single pixel wide, so the pixel next to it must already have another
        // colour. Row 1 checks this past the end of "ab".
        EXPECT_NE(selection, Pixel(CellX(4) + 1, RowY(row) + rh / 2)) << "row " << row;
    }
    EXPECT_NE(selection, Pixel(CellX(4), RowY(3) + rh / 2));
}

TEST_F(PaintTest, BracketInsideAColouredRunIsNotHighlighted)
{
    // f ( " ) " )   with the quotes' run coloured as a string.
    struct Case
    {
        int match;
        bool highlighted;
    };
    // Column 1 is the opening bracket in the plain run; column 3 is the bracket between the
    // quotes, inside the run that covers columns 2 to 4.
    for (const Case c : {Case{1, true}, Case{3, false}})
    {
        PaintView& v = ShowPaint({L"f(\")\")", L"next"});
        v.fixedRuns = {{0, TextColourNormal}, {2, TextColourString}, {5, TextColourNormal}};
        // A colour of its own makes the highlight distinguishable from the plain background in
        // both cases.
        view->m_colors[STextColors::BracketBackground] = RGB(255, 0, 255);
        view->GoToTextPos(0, 6);
        // The match is set by hand after the caret has moved, so the paint starts from this
        // position.
        v.m_ptMatchBracket = CPoint(c.match, 0);
        Paint();
        const COLORREF highlight = c.highlighted ? RGB(255, 0, 255) : view->m_colors[STextColors::Background];
        EXPECT_EQ(highlight, CellBackground(c.match, 0)) << "match at " << c.match;
        EXPECT_EQ(highlight, CellBackground(5, 0)) << "the bracket before the caret, match at " << c.match;
        EXPECT_EQ(view->m_colors[STextColors::Background], CellBackground(0, 0));
        // Painting drops a match that turns out to lie in the coloured run: its line becomes -1,
        // and the bracket before the caret loses its highlight as well.
        EXPECT_EQ(c.highlighted ? 0 : -1, static_cast<int>(v.m_ptMatchBracket.y));
        // The next pass shows a new view, so this one is destroyed and the fixture's pointer
        // cleared first.
        view->DestroyWindow();
        view = nullptr;
    }
}

TEST_F(PaintTest, FindMarksTakeTheirColourOrTheDefaultOne)
{
    ShowPaint({L"find marks here", L"plain"});
    // A mark has a start (column, line), a length and a colour. The colour 0 asks for the default,
    // so this one covers columns 1 and 2 in the find-mark colour, the next columns 6 to 8 in red.
    buffer.AddFindMark(POINT{1, 0}, 2, 0);
    buffer.AddFindMark(POINT{6, 0}, 3, RGB(255, 0, 0));
    Paint();
    const COLORREF background = view->m_colors[STextColors::Background];
    const COLORREF findMark = view->m_colors[STextColors::FindMark];
    ASSERT_EQ(0xCCFFCCu, findMark);
    const COLORREF expected[] = {background, findMark, findMark, background, background, background,
                                 RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0), background};
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(expected[column], CellBackground(column, 0)) << "column " << column;
    EXPECT_EQ(background, CellBackground(1, 1));
}

TEST_F(PaintTest, ExpandLineForDisplayShowsTabsAndSpaces)
{
    ShowPaint({L""});
    const std::wstring tab(1, CCrystalTextView::kTabSymbol);
    const std::wstring dot(1, CCrystalTextView::kSpaceSymbol);
    struct Case
    {
        const wchar_t* text;
        int start;
        int count;
        BOOL tabs;
        BOOL spaces;
        std::wstring expected;
    };
    // Tab stops are four columns apart and counted from the line's start, not from the first
    // character asked for. In "ab\tc" from 2 the tab stands at column 2 and fills two cells, a
    // symbol and a space. In "a b\t" it stands at column 3 and fills one, so just the symbol
    // remains. A count of zero or less gives an empty text.
    const Case cases[] = {
        {L"a\tb", 0, 3, FALSE, FALSE, L"a   b"},
        {L"a\tb", 0, 3, TRUE, FALSE, L"a" + tab + L"  b"},
        {L"ab\tc", 2, 2, TRUE, FALSE, tab + L" c"},
        {L"\t\tx", 1, 2, FALSE, FALSE, L"    x"},
        {L"a b  c", 0, 6, FALSE, TRUE, L"a" + dot + L"b" + dot + dot + L"c"},
        {L"a b\t", 1, 3, TRUE, TRUE, dot + L"b" + tab},
        {L"abc", 1, 0, TRUE, TRUE, L""},
        {L"abc", 0, -2, TRUE, TRUE, L""},
    };
    for (const Case& c : cases)
    {
        view->SetShowTabs(c.tabs);
        view->SetShowSpaces(c.spaces);
        CString out;
        const int length = view->ExpandLineForDisplay(c.text, c.start, c.count, out);
        EXPECT_EQ(CString(c.expected.c_str()), out) << "text " << CStringA(c.text).GetString() << " from " << c.start;
        // The result is the length of the expanded text, which exceeds the count asked for when a
        // tab fills several cells.
        EXPECT_EQ(static_cast<int>(c.expected.size()), length);
    }
}

TEST_F(PaintTest, TabAndSpaceSymbolsHaveGlyphsInTheViewFont)
{
    ShowPaint({L""});
    CClientDC dc(nullptr);
    // The lookup uses the font selected into the DC, so the view's font has to be in place before
    // the call.
    CSelectObject select(dc, *view->GetFont());
    // The third character is a counter-check: it proves that the lookup does report a glyph the
    // font does not have.
    const wchar_t symbols[] = {CCrystalTextView::kTabSymbol, CCrystalTextView::kSpaceSymbol, 0x0095};
    WORD glyphs[3] = {};
    // With this flag a missing glyph is returned as 0xFFFF; the result is the number of characters
    // handled.
    ASSERT_EQ(3u, ::GetGlyphIndicesW(dc.m_hDC, symbols, 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS));
    EXPECT_NE(0xFFFF, glyphs[0]);
    EXPECT_NE(0xFFFF, glyphs[1]);
    EXPECT_EQ(0xFFFF, glyphs[2]) << "the control character U+0095 would show nothing";
}

TEST_F(PaintTest, TabsAndSpacesDrawTheirSymbolsInTheirCells)
{
    ShowPaint({L"\tx y"});
    Paint();
    // The tab fills columns 0 to 3, so the x is at column 4 and the space at column 5.
    const CRect tabCell(CellX(0), RowY(0), CellX(1), RowY(1));
    const CRect spaceCell(CellX(5), RowY(0), CellX(6), RowY(1));
    // Both cells must be empty before the symbols are switched on, or the ink counted later would
    // prove nothing.
    EXPECT_EQ(0, CountPixels(tabCell, IsDark));
    EXPECT_EQ(0, CountPixels(spaceCell, IsDark));
    EXPECT_GT(CountPixels(CRect(CellX(4), RowY(0), CellX(5), RowY(1)), IsDark), 0) << "the x after the tab";

    view->SetShowTabs(TRUE);
    view->SetShowSpaces(TRUE);
    Paint();
    EXPECT_GT(CountPixels(tabCell, IsDark), 0);
    EXPECT_GT(CountPixels(spaceCell, IsDark), 0);
    // The symbol belongs to the tab's first cell; the three others remain blank.
    EXPECT_EQ(0, CountPixels(CRect(CellX(1), RowY(0), CellX(4), RowY(1)), IsDark)) << "the tab's other cells";
}

TEST_F(PaintTest, WrapMarkOnlyOnWrappedRows)
{
    PaintView& v = ShowPaint({L"short", L""});
    // The width is set before the long text is inserted and wrapped, so the rows break at 20
    // columns.
    SetClientSize(ClientWidthForWrap(20), 10 * rh);
    int endLine = 0;
    int endChar = 0;
    buffer.InsertText(nullptr, 1, 0, L"alpha beta gamma delta epsilon zeta eta theta", endLine, endChar);
    view->SetWordWrap(TRUE);
    // Three rows are the least that give two wrapped rows, screen rows 1 and 2, and a last one
    // without a mark.
    ASSERT_GE(view->GetRowCount(1), 3);
    Paint();
    CRect client;
    view->GetClientRect(&client);
    // The mark is looked for in a strip one cell wide that ends two pixels before the right edge.
    auto markInk = [&](int screenRow) {
        return CountPixels(CRect(client.right - 2 - cw, RowY(screenRow), client.right - 2, RowY(screenRow + 1)), IsDark);
    };
    EXPECT_EQ(0, markInk(0)) << "a line of one row";
    EXPECT_GT(markInk(1), 3);
    EXPECT_GT(markInk(2), 3);
    EXPECT_EQ(0, markInk(view->GetRowCount(1))) << "the last row of the wrapped line";

    view->SetWordWrapMarksVisible(FALSE);
    Paint();
    EXPECT_EQ(0, markInk(1));
    // Hiding the marks must leave the wrapping itself on.
    EXPECT_TRUE(v.GetWordWrap());
}

namespace
{
// A view in the colours of the C-like test definition that counts the whole-line parses of
// each line.
class SyntaxPaintView : public PaintView
{
public:
    SyntaxPaintView() : m_source(*this) { qvtest::MakeCLike(m_syntax); }
    std::vector<int> rowsParsed;
    LineParseState ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count) override
    {
        // Records the line for each call, so a test can tell whether a line went through this
        // path. The two overrides below record nothing.
        rowsParsed.push_back(line);
        return m_syntax.ParseLine(state, line, row, runs, count, &m_source);
    }
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override
    {
        // The row -1 takes the place of a particular row, so the parse is for the line as a whole.
        return m_syntax.ParseLine(state, line, -1, runs, count, &m_source);
    }
    BOOL ColourLineFrom(const SParseMark& from, int stopAt, int line, SColourRun* runs, int* count, SParseMarks* marks,
                        LineParseState& state, BOOL& ended) override
    {
        // Resumes at a given mark and may stop before the line's end. The new state and whether
        // the end was reached go back through the references, and TRUE tells the caller that this
        // way of parsing is supported.
        state = m_syntax.ParseLineFrom(from, stopAt, line, runs, count, &m_source, marks, &ended);
        return TRUE;
    }

private:
    CSyntaxColoring m_syntax;
    CViewSyntaxSource m_source;
};

class SyntaxPaintTest : public PaintTest
{
protected:
    viewtest::ProbeView* MakeView() override { return new SyntaxPaintView; }
    // The first row's text area drawn by hand: the characters from column first on, in the
    // colour, one cell each.
    void ExpectFirstRow(const std::wstring& line, int first, COLORREF colour)
    {
        CRect client;
        view->GetClientRect(&client);
        CMemDC expected(nullptr, client.Width(), client.Height());
        const int left = view->GetMarginWidth();
        const CRect row(left, 0, client.right, rh);
        expected.FillSolidRect(&row, view->m_colors[STextColors::Background]);
        CSelectObject select(expected, *view->GetFont());
        expected.SetTextColor(colour);
        expected.SetBkMode(TRANSPARENT);
        // One cell more than fits, so that a cell cut off by the right edge is drawn too. The line
        // must have that many characters from column first on.
        const int cells = client.Width() / cw + 1;
        // Fixed advances put every glyph on the cell grid, whatever widths the font itself
        // reports.
        std::vector<INT> advances(static_cast<size_t>(cells), cw);
        expected.ExtTextOut(left, 0, ETO_CLIPPED, &row, line.c_str() + first, static_cast<UINT>(cells), advances.data());
        // Each differing pixel adds one. The comparison starts at the margin's right edge, so
        // margin symbols play no part.
        int differences = 0;
        for (int y = 0; y < rh; ++y)
            for (int x = left; x < client.right; ++x)
                differences += Pixel(x, y) != expected.GetPixel(x, y);
        EXPECT_EQ(0, differences);
    }
};
}

// A long line is parsed only from a mark near the columns shown, never whole, and a change
// of the line before those columns is seen there: a comment opened at its start colours the
// far end, closed halfway it no longer does, opened again it does.
TEST_F(SyntaxPaintTest, LongLineInColoursIsParsedFromTheMarkBeforeTheColumnsShown)
{
    // The two characters that open the comment and 2998 letters make 3000, which leaves 500
    // characters to the right of column 2500.
    std::wstring line = L"/*" + std::wstring(2998, L'a');
    ShowPaint({line.c_str(), L"short"});
    // A colour of its own for comments, so that the far end shows whether the comment is still
    // open.
    view->m_colors[STextColors::Comment] = RGB(200, 0, 0);
    auto& v = static_cast<SyntaxPaintView&>(*view);
    view->ScrollToColumn(2500);
    ASSERT_EQ(2500, view->GetFirstColumn());
    Paint();
    ExpectFirstRow(line, 2500, RGB(200, 0, 0));

    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 1000, L"*/", endLine, endChar);
    // The local copy gets the same edit as the buffer, because the expected row is drawn from it.
    line.insert(1000, L"*/");
    Paint();
    ExpectFirstRow(line, 2500, view->m_colors[STextColors::NormalText]);

    // Column 2200 lies after the closing at 1000 but still left of the columns shown, so the
    // change can be seen only through the parse state.
    buffer.InsertText(nullptr, 0, 2200, L"/*", endLine, endChar);
    line.insert(2200, L"/*");
    Paint();
    ExpectFirstRow(line, 2500, RGB(200, 0, 0));
    EXPECT_EQ(0, std::count(v.rowsParsed.begin(), v.rowsParsed.end(), 0)) << "the long line was parsed whole";
}

// An empty line inside a block comment keeps the comment for the lines below it, also while
// a column block with a width covers it (its row is then drawn through the rows' loop).
TEST_F(SyntaxPaintTest, EmptyLineUnderAColumnBlockKeepsTheCommentOpen)
{
    ShowPaint({L"int /* open", L"", L"still", L"end */ int", L"int"});
    view->SetColumnMode(TRUE);
    // The block covers columns 1 and 2 on every line, so the empty line has selected cells to
    // draw.
    Select(CPoint(1, 0), CPoint(3, 4));
    Paint();
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(ParseBlockComment, view->GetLineStartState(line)) << "line " << line;
    EXPECT_EQ(0u, view->GetLineStartState(3));
}

TEST_F(PaintTest, LongLineScrolledFarRightShowsItsVisiblePart)
{
    std::wstring line;
    // Steps of 7 through 26 letters repeat only after 26 characters (a, h, o, v, c and so on), so
    // a picture shifted by a column or two cannot match.
    for (int i = 0; i < 10000; ++i)
        line += static_cast<wchar_t>(L'a' + (i * 7) % 26);
    ShowPaint({line.c_str(), L"short"});
    view->ScrollToColumn(9000);
    ASSERT_EQ(9000, view->GetFirstColumn());
    Paint();

    // The same characters drawn by hand in their cells, beside each other.
    CRect client;
    view->GetClientRect(&client);
    CMemDC expected(nullptr, client.Width(), client.Height());
    const int left = view->GetMarginWidth();
    const CRect row(left, 0, client.right, rh);
    expected.FillSolidRect(&row, view->m_colors[STextColors::Background]);
    CSelectObject select(expected, *view->GetFont());
    expected.SetTextColor(view->m_colors[STextColors::NormalText]);
    expected.SetBkMode(TRANSPARENT);
    // Starting at column 9000 of 10000, there are enough characters left for the visible cells and
    // the cut-off one.
    const int cells = client.Width() / cw + 1;
    std::vector<INT> advances(static_cast<size_t>(cells), cw);
    expected.ExtTextOut(left, 0, ETO_CLIPPED, &row, line.c_str() + 9000, static_cast<UINT>(cells), advances.data());
    int differences = 0;
    for (int y = 0; y < rh; ++y)
        for (int x = left; x < client.right; ++x)
            differences += Pixel(x, y) != expected.GetPixel(x, y);
    EXPECT_EQ(0, differences);
    // Two blank rows would agree as well; this makes sure that text was really drawn.
    EXPECT_GT(CountPixels(row, IsDark), 100);
}

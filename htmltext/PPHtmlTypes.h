// The records of the HTML drawer (CPPHtmlDrawer): the style record and its stack entries, the
// line, link, animation, image, cell and table records of a layout, the callback target, one
// entry of the draw log, and the bounds that keep hostile markup within limits.
#pragma once

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <vector>

// The limits every text is held to, whatever its markup asks for.
namespace HtmlBounds
{
constexpr int kMaxTextLength = 1000000;  // characters; the rest of a text is ignored
constexpr int kMaxStyleDepth = 256;      // saved styles of tags; deeper opening tags are skipped
constexpr int kMaxTableNesting = 8;      // tables inside tables; deeper ones are skipped whole
constexpr int kMaxTableRows = 4096;      // larger tables are skipped whole
constexpr int kMaxTableColumns = 256;
constexpr int kMaxCount = 256;           // spans and the counts of "br" and "t": 1 to this
constexpr int kMaxFontSize = 1000;       // pixels; font sizes run from 1
constexpr int kMaxLength = 8192;         // pixels (and percentages) of every other length
constexpr int kMaxImageSize = 2048;      // pixels in each direction
constexpr int kMaxCoordinate = 1 << 28;  // positions and sizes saturate here

// A position or size computed wide, saturated at kMaxCoordinate either way.
constexpr int SaturateCoordinate(long long value)
{
    return static_cast<int>(value < -kMaxCoordinate ? -kMaxCoordinate : value > kMaxCoordinate ? kMaxCoordinate : value);
}
}

// The style in force at a point of the text.
struct PPHtmlStyle
{
    CString strName;            // label: class name of the tag that made this style current
    int nFontSize = 16;         // pixels, the font's cell height
    int nWeight = 400;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    bool bOverline = false;     // drawn as a line over the text
    CString strFontName = L"Verdana";
    COLORREF crText = 0;
    COLORREF crBkgnd = 0xFFFFFF;
    COLORREF crBorderLight = 0;
    COLORREF crBorderDark = 0;
    COLORREF crMidBkgnd = 0xFFFFFF;
    COLORREF crEndBkgnd = 0xFFFFFF;
    int nBkMode = TRANSPARENT;  // TRANSPARENT or OPAQUE
    int nBkEffect = -1;         // background effect number; -1 none
    CString strBkImage;         // tiled picture of a table: "idres:N" or "file:path"
    int nHorzAlign = 0;         // 0 left, 1 centre, 2 right, 3 justify
    int nVertAlign = 3;         // 0 top, 1 middle, 2 bottom, 3 baseline
    int nBorderStyle = 0;       // 0 none, 1 solid, 2 dashed, 3 dotted, 6 double
    int nBorderWidth = 0;
    int nWidth = 0;             // requested size of a table cell
    int nHeight = 0;
    int nTextTransform = 0;     // 0 none, 1 upper, 2 lower, 3 capitalise
    int nPadding = 2;           // inside a cell's frame
    int nSpacing = 0;           // between cells
    int nTypeLink = 0;          // 0 none, 1 URL, 2 message
    CString strLink;            // the enclosing link's URL or message text
};

// One line of the text, as the measure pass found it.
struct PPHtmlLine
{
    int nWidth = 0;
    int nHeight = 0;
    int nDescent = 0;
    int nAddPercentWidth = 0;   // the percentages of the rules on the line
    int nHorzAlign = 0;
    int nSpaceChars = 0;
};

// One drawn piece of a link: the hot area of the last draw pass.
struct PPHtmlLink
{
    CRect rcArea;
    int nTypeLink = 0;          // 1 URL, 2 message
    int nIndexLink = 0;         // the number of its "a" tag in the pass, from 0
    CString sLinkValue;
};

// An animated image-strip picture.
struct PPHtmlAnimation
{
    int nIndex = 0;             // current frame
    int nMaxImages = 0;
    int nTimerCount = 0;
    int nSpeed = 0;             // timer ticks per frame
};

// A window and message the drawer sends to; a null window sends nothing.
struct PPHtmlCallback
{
    HWND hWnd = nullptr;
    UINT nMessage = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The attributes of a "bmp", "icon" or "ilst" tag.
struct PPHtmlImage
{
    int nIndex = 0;
    int nIdRes = 0;
    int nIdDll = 0;
    UINT_PTR nHandle = 0;
    int cx = 0;
    int cy = 0;
    int nWidth = 100;
    int nHeight = 100;
    int nSpeed = 0;
    DWORD nStyles = 0;
    DWORD nHotStyles = 0;
    bool bUseMask = false;
    bool bPercentWidth = true;
    bool bPercentHeight = true;
    COLORREF crMask = 0xFF00FF;
    CString strSrcFile;
    CString strPathDll;
};

// One position of a table; colspan and rowspan -1 where another cell's span covers it.
struct PPHtmlCell
{
    int nColSpan = 1;
    int nRowSpan = 1;
    int nContentWidth = 0;
    int nContentHeight = 0;
    int nOuterWidth = 0;
    int nOuterHeight = 0;
    bool bFixed = false;
    bool IsCovered() const { return nColSpan < 0; }
};

// One table of the text, in reading order (an enclosing table before those nested in it).
struct PPHtmlTable
{
    int nRows = 0;
    int nColumns = 0;
    bool bSkipped = false;      // over the bounds: drawn as nothing
    std::vector<PPHtmlCell> cells; // rows x columns, by row
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    std::vector<bool> fixedColumns;
    PPHtmlCell& Cell(int row, int column) { return cells[static_cast<size_t>(row) * nColumns + column]; }
};

// One piece the last draw pass placed: text, a picture or a rule, where and in which style.
struct PPHtmlDrawLogEntry
{
    enum Kind
    {
        Text,
        Image,
        Rule,
    };
    Kind kind = Text;
    CString strText;            // the text drawn; the tag name for pictures and rules
    CRect rcArea;
    int nWeight = 400;
    bool bItalic = false;
    bool bUnderline = false;
    bool bStrikeOut = false;
    int nFontSize = 0;
    CString strFontName;
    COLORREF crColor = 0;       // text colour; a rule's colour
    int nLink = -1;             // the link number when the piece lies in a link
};

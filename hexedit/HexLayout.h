// The geometry of the hexadecimal view as pure functions of one metrics record: the number
// of address digits, where the panes start, how many rows a page holds and how far the view
// can scroll, the texts of the header and of each row, and the mapping of rows onto the
// scroll bar's signed 32-bit range. The view keeps one record (CHexEditView::m_layout) and
// recomputes it when its metrics are marked dirty; caret placement, hit testing and printing
// read the same record.
//
// A row is a line of bytesPerRow bytes; rows count from 0 at offset 0. The row that holds the
// end of the data (length / bytesPerRow) is always reachable, so that the caret can stand
// after the last byte. Row numbers are 64-bit: a 4 GB file at one byte per row has 2^32 rows.
// Pure functions: no window, no GDI, nothing fails or throws.
#pragma once

#include "framework/base/String.h"

struct SHexLayout
{
    // --- what the view knows
    UINT length = 0;          // bytes of data
    int bytesPerRow = 16;     // at least 1
    BOOL showAddress = TRUE;  // the address column and the header line
    BOOL hexAddresses = FALSE; // addresses and column numbers in hexadecimal, else decimal
    int charWidth = 0;        // pixels: advance of "0" in the view font; 0 until measured
    int lineHeight = 0;       // pixels: height of "0"; 0 until measured
    int horzScroll = 0;       // first shown column of the horizontal scroll bar
    int clientWidth = 0;
    int clientHeight = 0;

    // --- derived by ComputeHexLayout
    int addressDigits = 8;
    int pageRows = 1;   // whole lines in the client height, the header line included
    int horzOffset = 0; // pixels: -horzScroll x charWidth
    int hexPaneX = 0;   // pixels: left of the hexadecimal pane (scroll included)
    int charPaneX = 0;  // pixels: left of the character pane (scroll included)
};

// 8; 9 above 99,999,999 bytes; 10 above 999,999,999.
int HexAddressDigits(UINT length);
// Fills the derived fields from the others.
void ComputeHexLayout(SHexLayout& layout);

// 1 with the header line, else 0.
inline int HexHeaderLines(const SHexLayout& layout) { return layout.showAddress ? 1 : 0; }
// Data rows a page shows (at least 1).
int HexDataRowsOnPage(const SHexLayout& layout);
// Rows that hold bytes: (length + bytesPerRow - 1) / bytesPerRow.
ULONGLONG HexRowCount(const SHexLayout& layout);
// The row of the end of the data (length / bytesPerRow): the last row the view shows.
ULONGLONG HexEndRow(const SHexLayout& layout);
// The highest top row: the one whose page ends with the end row; 0 when everything fits.
ULONGLONG HexMaxTopRow(const SHexLayout& layout);
// The rows a page-up or page-down moves and the scroll bar's page: page rows less one (the
// header line, or the row kept in view without it), at least 1.
ULONGLONG HexPageStep(const SHexLayout& layout);
// Columns of a whole row: the address and its blank, three per byte, one character per byte.
int HexTotalColumns(const SHexLayout& layout);

// A column's number as the header shows it over the column's two-character cell: "%2X" or
// "%2d", and from 0x100 or 100 on the last two digits ("00", "01"...), so that every label
// fits its cell at any row width.
CString HexColumnLabel(int column, BOOL hexAddresses);
// The header line: (digits + 1) blanks, then each column's label and a blank.
CString HexHeaderText(const SHexLayout& layout);
// A row's address, zero-padded to the address digits, upper-case hexadecimal or decimal.
CString HexAddressText(UINT offset, const SHexLayout& layout);
// The character-pane form of a byte: itself when printable (0x20 to 0x7E), else ".".
wchar_t HexDisplayChar(BYTE value);
// Two upper-case hexadecimal digits and a blank per byte.
CString HexBytesText(const BYTE* bytes, int count);

// Where a point of the client area falls: the caret offset and pane (0 address column,
// 1 character pane, 2 high nibble, 3 low nibble) under it, and its character cell.
struct SHexHit
{
    int column = -1;
    int row = -1;
    UINT caret = 0;
    int pane = 0;
};
// The hit of (x, y) pixels in a view whose page starts at topOffset; FALSE off the panes
// (negative coordinates, the header line, right of the character pane). A blank between two
// bytes belongs to the byte after it, the blank before the character pane to its first
// character; a point past the data lands on its end.
BOOL HexHitTest(const SHexLayout& layout, UINT topOffset, int x, int y, SHexHit& hit);

// The vertical scroll bar of a view whose top row may go from 0 to maxTopRow, a page being
// pageRows rows. Row counts beyond the bar's signed range are scaled into it: each bar unit
// then stands for `factor` rows, and the bar's last position stands for maxTopRow exactly.
// Given the bar's track (the pixels between its arrows) and a least thumb length, the page
// in bar units grows until the system draws the thumb at least that long: in a long file a
// page of rows would make a thumb too thin to see or grip. Positions keep their rows.
struct SHexScrollBar
{
    ULONGLONG factor = 1; // rows per bar unit
    int maxPos = 0;       // bar position of maxTopRow
    int page = 1;         // bar units of a page
    int rangeMax = 0;     // the bar's range is 0..rangeMax (maxPos + page - 1)
};
SHexScrollBar MakeHexScrollBar(ULONGLONG maxTopRow, ULONGLONG pageRows, int trackPixels = 0,
                               int minThumbPixels = 0);
int HexBarPosOfRow(const SHexScrollBar& bar, ULONGLONG maxTopRow, ULONGLONG row);
ULONGLONG HexRowOfBarPos(const SHexScrollBar& bar, ULONGLONG maxTopRow, int pos);

/*
 * Turns the metrics in an SHexLayout into pane positions, row counts and row texts, and turns
 * pixels and scroll positions back into offsets and rows. ComputeHexLayout has to run after a
 * metric changes and before the paging, address text and hit test functions, which read the
 * pageRows and addressDigits it stores. The scroll bar functions form a second group:
 * MakeHexScrollBar chooses a scale, and the two conversions need that same bar and the same
 * maxTopRow to agree with each other.
 */
#include "hexedit/HexLayout.h"

#include <algorithm>

// The limits are those of decimal numbers: 100,000,000 is the first with nine digits. The largest
// UINT has ten, and in hexadecimal eight are enough.
int HexAddressDigits(UINT length)
{
    if (length > 999999999u)
        return 10;
    if (length > 99999999u)
        return 9;
    return 8;
}

void ComputeHexLayout(SHexLayout& layout)
{
    // Corrected in the record itself, so later readers get a row width of at least 1 too.
    layout.bytesPerRow = std::max(1, layout.bytesPerRow);
    layout.addressDigits = HexAddressDigits(layout.length);
    layout.horzOffset = -layout.horzScroll * layout.charWidth;
    const int addressWidth = layout.showAddress ? (layout.addressDigits + 1) * layout.charWidth : 0;
    layout.hexPaneX = addressWidth + layout.horzOffset;
    // With 8 address digits, 16 bytes per row and 8-pixel characters the address takes 72 pixels
    // and this pane starts at 72 + 384 = 456. Scrolling by 2 columns moves both panes 16 pixels
    // left.
    layout.charPaneX = addressWidth + 3 * layout.bytesPerRow * layout.charWidth + layout.horzOffset;
    layout.pageRows = layout.lineHeight > 0 ? std::max(1, layout.clientHeight / layout.lineHeight) : 1;
}

int HexDataRowsOnPage(const SHexLayout& layout)
{
    return std::max(1, layout.pageRows - HexHeaderLines(layout));
}

// Rounds up: 33 bytes at 16 per row make 3 rows, 32 make 2. HexEndRow gives 2 for both, as the
// caret after byte 31 stands at the start of row 2.
ULONGLONG HexRowCount(const SHexLayout& layout)
{
    const ULONGLONG perRow = static_cast<ULONGLONG>(std::max(1, layout.bytesPerRow));
    return (layout.length + perRow - 1) / perRow;
}

ULONGLONG HexEndRow(const SHexLayout& layout)
{
    return layout.length / static_cast<ULONGLONG>(std::max(1, layout.bytesPerRow));
}

ULONGLONG HexMaxTopRow(const SHexLayout& layout)
{
    const ULONGLONG endRow = HexEndRow(layout);
    const ULONGLONG rows = static_cast<ULONGLONG>(HexDataRowsOnPage(layout));
    // With end row 62 and 20 data rows the top row is at most 43, showing rows 43 to 62. The
    // comparison keeps the unsigned subtraction from wrapping when the data is short.
    return endRow >= rows ? endRow - rows + 1 : 0;
}

ULONGLONG HexPageStep(const SHexLayout& layout)
{
    return static_cast<ULONGLONG>(std::max(1, layout.pageRows - 1));
}

int HexTotalColumns(const SHexLayout& layout)
{
    return (layout.showAddress ? layout.addressDigits + 1 : 0) + 4 * layout.bytesPerRow;
}

CString HexColumnLabel(int column, BOOL hexAddresses)
{
    // A byte's cell is two characters wide: wider numbers show their last two digits.
    CString label;
    if (hexAddresses)
        label.Format(column < 0x100 ? L"%2X" : L"%02X", column % 0x100);
    else
        label.Format(column < 100 ? L"%2d" : L"%02d", column % 100);
    return label;
}

CString HexHeaderText(const SHexLayout& layout)
{
    CString text(L' ', layout.addressDigits + 1);
    for (int column = 0; column < layout.bytesPerRow; ++column)
        text += HexColumnLabel(column, layout.hexAddresses) + L" ";
    return text;
}

CString HexAddressText(UINT offset, const SHexLayout& layout)
{
    CString text;
    text.Format(layout.hexAddresses ? L"%0*X" : L"%0*u", layout.addressDigits, offset);
    return text;
}

wchar_t HexDisplayChar(BYTE value)
{
    return value >= 0x20 && value < 0x7F ? static_cast<wchar_t>(value) : L'.';
}

CString HexBytesText(const BYTE* bytes, int count)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    CString text;
    wchar_t* out = text.GetBuffer(3 * count);
    for (int i = 0; i < count; ++i)
    {
        *out++ = digits[bytes[i] >> 4];
        *out++ = digits[bytes[i] & 0xF];
        *out++ = L' ';
    }
    // The length is passed because the loop writes no terminator.
    text.ReleaseBuffer(3 * count);
    return text;
}

BOOL HexHitTest(const SHexLayout& layout, UINT topOffset, int x, int y, SHexHit& hit)
{
    hit = SHexHit();
    if (x < 0 || y < 0 || layout.charWidth <= 0 || layout.lineHeight <= 0)
        return FALSE;
    if (layout.showAddress)
    {
        if (y < layout.lineHeight)
            return FALSE;
        y -= layout.lineHeight;
    }
    const int perRow = std::max(1, layout.bytesPerRow);
    const int column = x / layout.charWidth;
    const int row = y / layout.lineHeight;
    // Client column of the blank after the address: 8 with eight digits and no scrolling. Without
    // addresses it is -1, so that column 0 is still the first digit of a byte.
    const int addressEnd = (layout.showAddress ? layout.addressDigits : -1) - layout.horzScroll;
    const int hexEnd = addressEnd + 3 * perRow;
    const ULONGLONG rowStart = static_cast<ULONGLONG>(topOffset) + static_cast<ULONGLONG>(row) * perRow;
    const ULONGLONG lastRow = HexEndRow(layout) - topOffset / static_cast<ULONGLONG>(perRow);
    hit.column = column;
    hit.row = row;
    if (column <= addressEnd)
    {
        hit.column = 0;
        hit.pane = 0;
        // An offset equal to the length is valid: it is the caret position after the last byte.
        if (rowStart > layout.length)
        {
            hit.caret = layout.length;
            hit.row = static_cast<int>(lastRow);
        }
        else
            hit.caret = static_cast<UINT>(rowStart);
        return TRUE;
    }
    if (column < hexEnd)
    {
        const int inHex = column - addressEnd; // 1, 2: the first byte's digits; 3: the blank after it
        // With addressEnd 8, columns 9 and 10 give byte 0, while the blank at 11 has inHex 3 and
        // gives byte 1, high nibble.
        const ULONGLONG caret = rowStart + static_cast<ULONGLONG>(inHex / 3);
        hit.pane = inHex % 3 == 2 ? 3 : 2;
        if (caret > layout.length)
        {
            hit.caret = layout.length;
            hit.pane = 2;
            hit.row = static_cast<int>(lastRow);
            hit.column = addressEnd + 1 + 3 * static_cast<int>(layout.length % perRow);
        }
        else
            hit.caret = static_cast<UINT>(caret);
        return TRUE;
    }
    if (column < hexEnd + perRow + 1)
    {
        const ULONGLONG caret = rowStart + static_cast<ULONGLONG>(std::max(0, column - hexEnd - 1));
        hit.pane = 1;
        hit.caret = static_cast<UINT>(std::min<ULONGLONG>(caret, layout.length));
        return TRUE;
    }
    // Column and row were already filled in above; a miss must not leave them set.
    hit = SHexHit();
    return FALSE;
}

namespace
{
// The bar's range stays far below INT_MAX, so that every sum of position and page fits.
constexpr ULONGLONG kBarLimit = 1ull << 30;
}

SHexScrollBar MakeHexScrollBar(ULONGLONG maxTopRow, ULONGLONG pageRows, int trackPixels, int minThumbPixels)
{
    SHexScrollBar bar;
    pageRows = std::max<ULONGLONG>(1, pageRows);
    // Keeps maxPos within kBarLimit. A maxTopRow of 2^32 gives factor 5 and maxPos 858993460,
    // rounded up; up to 2^30 - 1 the factor is 1 and a unit is one row.
    bar.factor = maxTopRow / kBarLimit + 1;
    bar.maxPos = static_cast<int>((maxTopRow + bar.factor - 1) / bar.factor);
    ULONGLONG page = std::max<ULONGLONG>(1, pageRows / bar.factor);
    if (minThumbPixels > 0 && trackPixels > minThumbPixels)
    {
        // The system draws a thumb of track x page / (maxPos + page) pixels.
        const ULONGLONG room = static_cast<ULONGLONG>(trackPixels - minThumbPixels);
        // The thumb formula solved for page, rounded up. A track of 400, a least thumb of 20 and
        // maxPos 100000 need a page of 5264.
        const ULONGLONG least = (static_cast<ULONGLONG>(minThumbPixels) * bar.maxPos + room - 1) / room;
        page = std::min(std::max(page, least), kBarLimit / 2 - 1);
    }
    bar.page = static_cast<int>(page);
    // A Windows scroll bar stops at its maximum less page plus 1, which is maxPos here.
    bar.rangeMax = bar.maxPos + bar.page - 1;
    return bar;
}

int HexBarPosOfRow(const SHexScrollBar& bar, ULONGLONG maxTopRow, ULONGLONG row)
{
    // The division could fall one short of the last position: 2^32 / 5 gives 858993459, not
    // 858993460.
    if (row >= maxTopRow)
        return bar.maxPos;
    return static_cast<int>(row / bar.factor);
}

ULONGLONG HexRowOfBarPos(const SHexScrollBar& bar, ULONGLONG maxTopRow, int pos)
{
    if (pos <= 0)
        return 0;
    if (pos >= bar.maxPos)
        return maxTopRow;
    // Scaled rows come back rounded down: with factor 5, row 12 gives position 2, and that gives
    // row 10.
    return std::min(maxTopRow, static_cast<ULONGLONG>(pos) * bar.factor);
}

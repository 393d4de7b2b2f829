// The hexadecimal view on the program's real template: painted through OnDraw into a memory
// bitmap (header, addresses, both panes, the colour of each byte and of the blank after it),
// and scrolled through a sparse 4 GB file by the scroll bar's codes and the wheel.
#include "HexShellSupport.h"

#include "core/MouseWheel.h"
#include "framework/gdi/Gdi.h"
#include "hexedit/BinaryBuffer.h"

#include <memory>

namespace apptest
{
namespace
{
constexpr COLORREF kBk = RGB(255, 255, 255);
constexpr COLORREF kAddressBk = RGB(255, 255, 224);
constexpr COLORREF kHighlightBk = RGB(0, 0, 128);
constexpr COLORREF kBookmarkBk = RGB(0, 255, 255);
constexpr COLORREF kModifiedBk = RGB(255, 224, 224);
constexpr COLORREF kFindmarkBk = RGB(204, 255, 204);
constexpr COLORREF kDisabledBk = RGB(192, 192, 192);

// The view painted into a bitmap of its client size.
class HexPicture
{
public:
    explicit HexPicture(CHexEditView* view)
    {
        CRect client;
        view->GetClientRect(&client);
        CClientDC screen(view);
        m_dc.CreateCompatibleDC(&screen);
        m_bitmap.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
        m_select = std::make_unique<CSelectObject>(m_dc, m_bitmap);
        view->OnDraw(&m_dc);
        m_layout = view->GetLayout();
    }
    // Data rows count from 0 under the header line.
    int RowY(int row) const { return (row + HexHeaderLines(m_layout)) * m_layout.lineHeight; }
    // The background at the top left of a byte's hexadecimal digits, of the blank after them
    // (its middle), and of its character.
    COLORREF HexBk(int row, int column) const { return At(m_layout.hexPaneX + 3 * column * Cw(), RowY(row)); }
    COLORREF BlankBk(int row, int column) const
    {
        return At(m_layout.hexPaneX + (3 * column + 2) * Cw() + Cw() / 2, RowY(row) + m_layout.lineHeight / 2);
    }
    COLORREF CharBk(int row, int column) const { return At(m_layout.charPaneX + column * Cw(), RowY(row)); }
    // The pixels of one character cell (x in cells from the left edge, y a pixel row).
    std::vector<COLORREF> Cell(int cellX, int y) const
    {
        std::vector<COLORREF> pixels;
        for (int dy = 0; dy < m_layout.lineHeight; ++dy)
            for (int dx = 0; dx < Cw(); ++dx)
                pixels.push_back(At(cellX * Cw() + dx, y + dy));
        return pixels;
    }
    // Whether anything is drawn on the cell's background.
    bool Inked(int cellX, int y) const
    {
        const std::vector<COLORREF> pixels = Cell(cellX, y);
        return std::any_of(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != pixels.front(); });
    }
    int Cw() const { return m_layout.charWidth; }
    const SHexLayout& Layout() const { return m_layout; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }

private:

    CDC m_dc;
    CBitmap m_bitmap;
    std::unique_ptr<CSelectObject> m_select;
    SHexLayout m_layout;
};

class HexViewTest : public HexShellTest
{
protected:
    HexViewTest()
    {
        const struct
        {
            const wchar_t* name;
            COLORREF color;
        } colors[] = {{L"BkColor", kBk},
                      {L"AddressBkColor", kAddressBk},
                      {L"HighlightBkColor", kHighlightBk},
                      {L"BookmarkBkColor", kBookmarkBk},
                      {L"ModifiedBkColor", kModifiedBk},
                      {L"FindmarkBkColor", kFindmarkBk},
                      {L"DisabledBkColor", kDisabledBk}};
        for (const auto& c : colors)
            SetHexSetting(c.name, c.color);
    }
    // The document's view at a size that shows a few rows of 16 bytes whole.
    CHexEditView* SizedView(CDocument* doc)
    {
        CHexEditView* view = ViewOf(doc);
        if (view)
            ::MoveWindow(view->m_hWnd, 0, 0, 900, 300, FALSE);
        return view;
    }
};

// 32 bytes: letters, with 0x00, 0x7F and "." at offsets 1 to 3.
std::string Letters32()
{
    std::string bytes(32, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    bytes[1] = '\0';
    bytes[2] = '\x7F';
    bytes[3] = '.';
    return bytes;
}
}

TEST_F(HexViewTest, EachByteTakesTheFirstColourThatAppliesAndTheBlankAfterItFollowsTheRun)
{
    CHexEditDoc* doc = OpenBinary(L"data.bin", Letters32());
    ASSERT_NE(nullptr, doc);
    CHexEditView* view = SizedView(doc);
    ASSERT_NE(nullptr, view);
    CBinaryBuffer* buffer = doc->GetBuffer();
    const BYTE z = 'Z';
    buffer->ToggleBookmark(5);
    ASSERT_TRUE(buffer->OverwriteData(6, &z, 1));
    buffer->ToggleBookmark(8);
    ASSERT_TRUE(buffer->OverwriteData(8, &z, 1));
    buffer->ToggleBookmark(17);
    buffer->AddFindMark(24, 2);
    buffer->ToggleBookmark(24);

    // Without a selection the caret's byte shows in the other pane.
    {
        HexPicture picture(view);
        const struct
        {
            int offset;
            COLORREF hex, blank, chars;
        } cells[] = {
            {0, kBk, kBk, kHighlightBk},               // the caret, in the hexadecimal pane
            {4, kBk, kBk, kBk},                        // plain
            {5, kBookmarkBk, kBk, kBookmarkBk},        // bookmark
            {6, kModifiedBk, kBk, kModifiedBk},        // edited
            {8, kBookmarkBk, kBk, kBookmarkBk},        // a bookmark before the edit
            {24, kFindmarkBk, kFindmarkBk, kFindmarkBk}, // a find mark before the bookmark...
            {25, kFindmarkBk, kBk, kFindmarkBk},       // ...whose blank ends with the mark
        };
        for (const auto& c : cells)
        {
            SCOPED_TRACE(c.offset);
            EXPECT_EQ(c.hex, picture.HexBk(c.offset / 16, c.offset % 16));
            EXPECT_EQ(c.blank, picture.BlankBk(c.offset / 16, c.offset % 16));
            EXPECT_EQ(c.chars, picture.CharBk(c.offset / 16, c.offset % 16));
        }
        view->m_nCaretPane = CHexEditView::PaneChars;
        HexPicture inChars(view);
        EXPECT_EQ(kHighlightBk, inChars.HexBk(0, 0));
        EXPECT_EQ(kBk, inChars.CharBk(0, 0));
    }

    // A selection (made backwards) over two rows beats every mark; its blanks join the run up
    // to its last byte and the row's end.
    view->SetSelection(19, 14);
    HexPicture picture(view);
    const struct
    {
        int offset;
        COLORREF hex, blank;
    } cells[] = {{0, kBk, kBk},
                 {14, kHighlightBk, kHighlightBk},
                 {15, kHighlightBk, kBk},
                 {16, kHighlightBk, kHighlightBk},
                 {17, kHighlightBk, kHighlightBk},
                 {18, kHighlightBk, kBk},
                 {19, kBk, kBk}};
    for (const auto& c : cells)
    {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(c.hex, picture.HexBk(c.offset / 16, c.offset % 16));
        EXPECT_EQ(c.blank, picture.BlankBk(c.offset / 16, c.offset % 16));
        EXPECT_EQ(c.hex, picture.CharBk(c.offset / 16, c.offset % 16));
    }
    EXPECT_EQ(kBk, picture.CharBk(0, 0)) << "no caret byte while there is a selection";

    // A disabled view shows everything in the disabled colours.
    view->EnableWindow(FALSE);
    HexPicture disabled(view);
    EXPECT_EQ(kDisabledBk, disabled.HexBk(1, 1));
    EXPECT_EQ(kDisabledBk, disabled.CharBk(0, 5));
    EXPECT_EQ(kDisabledBk, disabled.HexBk(-1, 0)) << "the header";
    view->EnableWindow(TRUE);
}

TEST_F(HexViewTest, RowsHeaderAddressesAndCharactersAreDrawnWhereTheLayoutSays)
{
    for (DWORD hexAddresses : {0u, 1u})
    {
        SCOPED_TRACE(hexAddresses);
        SetHexSetting(L"ShowHexAddress", hexAddresses);
        CHexEditDoc* doc = OpenBinary(L"data.bin", Letters32());
        ASSERT_NE(nullptr, doc);
        CHexEditView* view = SizedView(doc);
        ASSERT_NE(nullptr, view);
        view->SetCaretOffset(31);
        HexPicture picture(view);
        const SHexLayout& layout = picture.Layout();
        ASSERT_EQ(8, layout.addressDigits);
        const int cw = picture.Cw();
        ASSERT_EQ(9 * cw, layout.hexPaneX);
        ASSERT_EQ((9 + 48) * cw, layout.charPaneX);

        // The header's column 10: "10", or " A" with its first cell blank.
        const int column10 = 9 + 3 * 10;
        EXPECT_EQ(hexAddresses == 0, picture.Inked(column10, 0));
        EXPECT_TRUE(picture.Inked(column10 + 1, 0));
        EXPECT_EQ(kAddressBk, picture.HexBk(-1, 0)) << "the header has the address colours";

        // 32 bytes: rows 0, 16 and 32, the last with its address only. The last digit of row
        // 16 is "0" in hexadecimal (as in row 0), "6" in decimal.
        EXPECT_EQ(kAddressBk, picture.Cell(0, picture.RowY(0))[0]) << "the addresses have their colours";
        EXPECT_EQ(hexAddresses != 0, picture.Cell(7, picture.RowY(0)) == picture.Cell(7, picture.RowY(1)));
        EXPECT_TRUE(picture.Inked(7, picture.RowY(2)));
        EXPECT_FALSE(picture.Inked(9, picture.RowY(2)));
        EXPECT_FALSE(picture.Inked(7, picture.RowY(3)));

        // 0x00 and 0x7F show as "."; letters do not.
        const int chars = layout.charPaneX / cw;
        const std::vector<COLORREF> dot = picture.Cell(chars + 3, picture.RowY(0));
        EXPECT_EQ(dot, picture.Cell(chars + 1, picture.RowY(0)));
        EXPECT_EQ(dot, picture.Cell(chars + 2, picture.RowY(0)));
        EXPECT_NE(dot, picture.Cell(chars + 4, picture.RowY(0)));
        doc->OnCloseDocument();
    }

    // Empty data: the header and the address 00000000, nothing after it.
    CHexEditDoc* empty = OpenBinary(L"empty.bin", "");
    ASSERT_NE(nullptr, empty);
    HexPicture picture(SizedView(empty));
    EXPECT_TRUE(picture.Inked(10, 0));
    EXPECT_TRUE(picture.Inked(0, picture.RowY(0)));
    EXPECT_FALSE(picture.Inked(0, picture.RowY(1)));
}

// Only the text is drawn opaque: every place beside and below it must still get the page's
// background (the view paints into a fresh bitmap each time, black until painted).
TEST_F(HexViewTest, EverythingBesideAndBelowTheTextHasTheBackground)
{
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        // 20 bytes end inside row 1; 32 bytes end with a row of its address only.
        for (const size_t length : {size_t{20}, size_t{32}})
        {
            SCOPED_TRACE(length);
            CHexEditDoc* doc = OpenBinary(L"data.bin", Letters32().substr(0, length));
            ASSERT_NE(nullptr, doc);
            CHexEditView* view = SizedView(doc);
            ASSERT_NE(nullptr, view);
            view->EnableWindow(enabled ? TRUE : FALSE);
            HexPicture picture(view);
            const SHexLayout& layout = picture.Layout();
            const COLORREF bk = enabled ? kBk : kDisabledBk;
            const int cw = picture.Cw();
            CRect client;
            view->GetClientRect(&client);
            const int contentEnd = layout.charPaneX + 16 * cw;
            EXPECT_EQ(bk, picture.At(contentEnd + cw / 2, 1)) << "right of the header";
            EXPECT_EQ(bk, picture.At(contentEnd + cw / 2, picture.RowY(0) + 1)) << "right of a full row";
            EXPECT_EQ(bk, picture.At(client.right - 1, picture.RowY(1) + 1));
            if (length == 20)
            {
                EXPECT_EQ(bk, picture.HexBk(1, 4)) << "after the last byte's digits";
                EXPECT_EQ(bk, picture.HexBk(1, 15));
                EXPECT_EQ(bk, picture.CharBk(1, 4)) << "after the last character";
                EXPECT_EQ(bk, picture.At(layout.hexPaneX + cw, picture.RowY(2) + 1)) << "below the last row";
            }
            else
            {
                EXPECT_EQ(bk, picture.HexBk(2, 0)) << "beside an address-only row";
                EXPECT_EQ(bk, picture.At(layout.hexPaneX + cw, picture.RowY(3) + 1)) << "below the last row";
            }
            EXPECT_EQ(bk, picture.At(client.left, client.bottom - 1)) << "the bottom edge";
            EXPECT_EQ(bk, picture.At(client.right - 1, client.bottom - 1));
            doc->OnCloseDocument();
        }
    }
}

TEST_F(HexViewTest, AddressesGrowToNineAndTenDigitsWithTheLength)
{
    const struct
    {
        ULONGLONG length;
        int digits;
    } cases[] = {{99999999, 8}, {100000000, 9}, {1000000000, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        const CString path = dir / L"sparse.bin";
        ASSERT_TRUE(qvtest::MakeSparseFile(path, c.length));
        CHexEditDoc* doc = OpenBinaryPath(path);
        ASSERT_NE(nullptr, doc);
        CHexEditView* view = SizedView(doc);
        const SHexLayout& layout = view->GetLayout();
        EXPECT_EQ(c.digits, layout.addressDigits);
        EXPECT_EQ((c.digits + 1) * layout.charWidth, layout.hexPaneX);
        doc->OnCloseDocument();
    }
}

TEST_F(HexViewTest, LinePageThumbAndWheelReachTheLastRowOfA4GBFile)
{
    const CString path = dir / L"huge.bin";
    ASSERT_TRUE(qvtest::MakeSparseFile(path, 0xFFFFFFFFull));
    const int wheelLines = GetMouseWheelScrollLines();
    for (DWORD perRow : {1u, 16u})
    {
        SCOPED_TRACE(perRow);
        SetHexSetting(L"BytePerRow", perRow);
        CHexEditDoc* doc = OpenBinaryPath(path);
        ASSERT_NE(nullptr, doc);
        CHexEditView* view = SizedView(doc);
        const SHexLayout layout = view->GetLayout();
        const ULONGLONG maxTop = HexMaxTopRow(layout);
        const ULONGLONG step = HexPageStep(layout);
        auto top = [&] { return view->m_nTopOffset / static_cast<ULONGLONG>(perRow); };
        auto scroll = [&](UINT code) { view->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0)); };
        auto wheel = [&](short delta) { view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta))); };

        scroll(SB_LINEDOWN);
        EXPECT_EQ(1u, top());
        scroll(SB_PAGEDOWN);
        EXPECT_EQ(1 + step, top());
        scroll(SB_BOTTOM);
        EXPECT_EQ(maxTop, top());
        EXPECT_EQ(HexEndRow(layout), top() + HexDataRowsOnPage(layout) - 1) << "the last page ends with the end row";
        scroll(SB_LINEDOWN);
        scroll(SB_PAGEDOWN);
        EXPECT_EQ(maxTop, top());

        // The bar's range stays signed; the thumb at its end is the last row, in the middle
        // about the middle row.
        SCROLLINFO info = {sizeof(info), SIF_ALL};
        ASSERT_TRUE(view->GetScrollInfo(SB_VERT, &info, SIF_ALL));
        EXPECT_GT(info.nMax, 0);
        EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, info.nPos);
        scroll(SB_TOP);
        EXPECT_EQ(0u, top());
        view->SetScrollPos(SB_VERT, info.nPos, FALSE);
        scroll(SB_THUMBPOSITION);
        EXPECT_EQ(maxTop, top());
        view->SetScrollPos(SB_VERT, info.nPos / 2, FALSE);
        scroll(SB_THUMBTRACK);
        EXPECT_NEAR(static_cast<double>(maxTop) / 2, static_cast<double>(top()), static_cast<double>(maxTop) / 100);

        // The wheel: the system's lines (a page for WHEEL_PAGESCROLL) a notch, stopping at
        // the last row.
        scroll(SB_TOP);
        wheel(-WHEEL_DELTA);
        const ULONGLONG notch = wheelLines < 0 ? step : static_cast<ULONGLONG>(wheelLines);
        EXPECT_EQ(notch, top());
        wheel(WHEEL_DELTA);
        EXPECT_EQ(0u, top());
        scroll(SB_BOTTOM);
        scroll(SB_LINEUP);
        wheel(-3 * WHEEL_DELTA);
        EXPECT_EQ(maxTop, top());
        doc->OnCloseDocument();
    }

    // Empty data scrolls nowhere, and the end of it is offset 0.
    SetHexSetting(L"BytePerRow", 16);
    CHexEditDoc* empty = OpenBinary(L"empty.bin", "");
    ASSERT_NE(nullptr, empty);
    CHexEditView* view = SizedView(empty);
    for (UINT code : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBPOSITION})
        view->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0));
    view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
    view->GoToOffset(100);
    EXPECT_EQ(0u, view->m_nTopOffset);
    EXPECT_EQ(0u, view->m_nCaretOffset);
}

TEST_F(HexViewTest, TheOptionsChangeRowsAndAddressesOfAnOpenViewKeepingCaretAndSelection)
{
    CHexEditDoc* doc = OpenBinary(L"rows.bin", BinaryBytes(4000));
    CHexEditView* view = SizedView(doc);
    ASSERT_NE(nullptr, view);
    view->SetInsertMode(TRUE, FALSE);
    view->GoToOffset(3000);
    view->SetSelection(2990, 3000);

    view->SetAddressAndRow(FALSE, TRUE, 8);
    const SHexLayout& layout = view->GetLayout();
    EXPECT_EQ(8, layout.bytesPerRow);
    EXPECT_FALSE(layout.showAddress);
    EXPECT_TRUE(layout.hexAddresses);
    EXPECT_EQ(3000u, view->m_nCaretOffset);
    EXPECT_EQ(2990, view->m_nSelAnchor);
    EXPECT_EQ(3000, view->m_nSelEnd);
    EXPECT_TRUE(view->m_bInsertMode);
    // The top is a row start and the caret's row is on the page.
    EXPECT_EQ(0u, view->m_nTopOffset % 8);
    const UINT rows = static_cast<UINT>(HexDataRowsOnPage(layout));
    EXPECT_LE(view->m_nTopOffset / 8, 3000u / 8);
    EXPECT_GT(view->m_nTopOffset / 8 + rows, 3000u / 8);

    // A width the view cannot draw reads like a stored one: 16.
    view->SetAddressAndRow(TRUE, FALSE, 0);
    EXPECT_EQ(16, view->GetLayout().bytesPerRow);
    EXPECT_TRUE(view->GetLayout().showAddress);
    doc->OnCloseDocument();
}
}

// What the hexadecimal view repaints after edits, keys and mouse moves: only the rows an edit
// changed (an insert or delete: every row after it, the whole page of a view below it) and
// those whose caret or selection colours changed; a scroll repaints the page. Each step must
// leave the window's pixels as a whole paint draws them, and the keys' steps may repaint no
// more rows than they changed. The views are shown (a hidden window keeps no region to
// repaint) without being activated.
#include "HexTestSupport.h"

#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"
#include "hexedit/HexEditView.h"
#include "hexedit/HexLayout.h"

#include <functional>
#include <vector>

namespace hextest
{
namespace
{
constexpr int kWidth = 700;
constexpr int kHeight = 260;

// A shown view over a buffer, destroyed with the scope.
class ShownView
{
public:
    explicit ShownView(CBinaryBuffer& buffer) : view(new CHexEditView)
    {
        if (!view->CreateEx(WS_EX_NOACTIVATE, nullptr, L"shown", WS_POPUP, 0, 0, kWidth, kHeight, nullptr, nullptr))
        {
            delete view;
            view = nullptr;
            return;
        }
        view->AttachBuffer(&buffer);
        view->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        view->UpdateWindow();
    }
    ~ShownView()
    {
        if (view)
            view->DestroyWindow(); // deletes the view
    }
    ShownView(const ShownView&) = delete;
    ShownView& operator=(const ShownView&) = delete;

    // The window's pixels as the paints so far left them.
    std::vector<DWORD> OnScreen() const
    {
        CClientDC screen(view);
        return Read([&](CDC& dc) { dc.BitBlt(0, 0, Width(), Height(), &screen, 0, 0, SRCCOPY); });
    }
    // The view painted whole, as a first paint draws it.
    std::vector<DWORD> Whole() const
    {
        return Read([&](CDC& dc) { view->OnDraw(&dc); });
    }
    // Paints what is invalid; the window then must show what a whole paint draws.
    testing::AssertionResult ShowsWhole() const
    {
        view->UpdateWindow();
        return Matches(OnScreen());
    }
    // Runs act over a window whose pixels were overdrawn with a colour the view never paints:
    // what is left of it was not repainted, and there the old pixels stand. Those must make
    // what a whole paint draws; rows tells how many text rows act repainted.
    testing::AssertionResult RepaintsToWhole(const std::function<void()>& act, int& rows) const
    {
        view->UpdateWindow();
        const std::vector<DWORD> before = OnScreen();
        {
            CClientDC screen(view);
            screen.FillSolidRect(0, 0, Width(), Height(), kUnpainted);
        }
        // The colour as the window's surface holds it (its depth may round it).
        const DWORD unpainted = OnScreen().at(0) & 0xFFFFFF;
        act();
        view->UpdateWindow();
        std::vector<DWORD> after = OnScreen();
        if (after.size() != before.size())
            return testing::AssertionFailure() << "the window cannot be read";
        int repaintedLines = 0;
        for (int y = 0; y < Height(); ++y)
        {
            bool repainted = true;
            for (int x = 0; x < Width(); ++x)
            {
                DWORD& pixel = after[static_cast<size_t>(y) * Width() + x];
                if ((pixel & 0xFFFFFF) == unpainted)
                {
                    pixel = before[static_cast<size_t>(y) * Width() + x];
                    repainted = false;
                }
            }
            repaintedLines += repainted ? 1 : 0;
        }
        const int lineHeight = view->GetLayout().lineHeight;
        rows = lineHeight > 0 ? (repaintedLines + lineHeight - 1) / lineHeight : 0;
        // The window painted whole again: what is left of the colour must not reach the next step.
        view->Invalidate(FALSE);
        view->UpdateWindow();
        return Matches(after);
    }

    CHexEditView* view;

private:
    static constexpr COLORREF kUnpainted = RGB(255, 0, 255);
    // The window's pixels against a whole paint.
    testing::AssertionResult Matches(const std::vector<DWORD>& screen) const
    {
        const std::vector<DWORD> whole = Whole();
        if (whole.empty())
            return testing::AssertionFailure() << "no bitmap";
        if (screen.size() != whole.size())
            return testing::AssertionFailure() << "the window cannot be read";
        size_t differ = 0;
        size_t first = 0;
        for (size_t i = 0; i < whole.size(); ++i)
        {
            if (screen[i] != whole[i] && differ++ == 0)
                first = i;
        }
        if (differ)
            return testing::AssertionFailure() << "the window differs from a whole paint in " << differ
                                               << " pixels, the first at (" << first % Width() << ", "
                                               << first / Width() << ")";
        return testing::AssertionSuccess();
    }
    // The client area's size (the view has scroll bars).
    int Width() const { return Client().Width(); }
    int Height() const { return Client().Height(); }
    CRect Client() const
    {
        CRect client;
        view->GetClientRect(&client);
        return client;
    }
    std::vector<DWORD> Read(const std::function<void(CDC&)>& draw) const
    {
        CClientDC screen(view);
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        void* bits = nullptr;
        if (!bitmap.CreateDIBSection32(Width(), Height(), &bits) || !bits)
            return {};
        {
            CSelectObject select(dc, bitmap);
            draw(dc);
            ::GdiFlush();
        }
        const DWORD* pixels = static_cast<const DWORD*>(bits);
        return std::vector<DWORD>(pixels, pixels + Width() * Height());
    }
};

class HexViewRepaintTest : public BufferOverFileTest
{
protected:
    CWinApp app{L"QuilvernHexRepaintTest"};
};

// Sets a key's state as held down or let go, for the keys' handlers to read.
void HoldKey(BYTE key, bool down)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[key] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

struct SStep
{
    const char* name;
    std::function<void()> act;
};
}

TEST_F(HexViewRepaintTest, WhatAnEditRepaintsLeavesTheWindowAsAWholePaintDrawsIt)
{
    Open(1000);
    ShownView shown(buffer);
    CHexEditView* view = shown.view;
    ASSERT_NE(nullptr, view);
    auto type = [&](wchar_t c) { view->SendMessage(WM_CHAR, c); };
    auto at = [&](UINT offset, int pane) {
        view->GoToOffset(offset);
        view->m_nCaretPane = pane;
        view->UpdateWindow();
    };
    const UINT lastOnPage = view->m_nTopOffset + HexDataRowsOnPage(view->GetLayout()) * 16 - 1;
    const SStep steps[] = {
        {"high nibble", [&] { at(5, CHexEditView::PaneHighNibble), type(L'4'); }},
        {"low nibble", [&] { type(L'1'); }},
        {"a row's last byte: the caret goes to the next row", [&] { at(31, CHexEditView::PaneLowNibble), type(L'7'); }},
        {"character pane", [&] { at(47, CHexEditView::PaneChars), type(L'x'); }},
        {"insert: the rows after it move",
         [&] {
             view->m_bInsertMode = TRUE; // as SetInsertMode does, without taking the focus
             at(40, CHexEditView::PaneHighNibble);
             type(L'a');
         }},
        {"backspace", [&] { type(L'\b'); }},
        {"undo", [&] { buffer.Undo(); }},
        {"typing over a selection clears it", [&] { view->SetSelection(3, 40), type(L'5'); }},
        {"the page's last byte: the page scrolls", [&] { at(lastOnPage, CHexEditView::PaneChars), type(L'y'); }},
        {"overwrite again",
         [&] {
             view->m_bInsertMode = FALSE;
             at(600, CHexEditView::PaneLowNibble);
             type(L'c');
         }},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE(shown.ShowsWhole());
    }
}

// Caret keys, Shift selections, Delete, Backspace and a mouse drag repaint the rows whose
// colours or bytes they change: the caret's old and new rows, the selection's changed ends,
// from a delete to the page's end; a scroll the page.
TEST_F(HexViewRepaintTest, KeysRepaintOnlyTheRowsTheyChange)
{
    Open(1000);
    ShownView shown(buffer);
    CHexEditView* view = shown.view;
    ASSERT_NE(nullptr, view);
    const SHexLayout& layout = view->GetLayout();
    const int pageRows = HexDataRowsOnPage(layout);
    ASSERT_GT(pageRows, 6);
    auto at = [&](UINT offset, int pane) {
        view->SetSelection(-1, -1);
        view->SetTopOffset(0);
        view->GoToOffset(offset);
        view->m_nCaretPane = pane;
        view->Invalidate(FALSE);
    };
    auto key = [&](UINT vk, int times = 1) {
        for (int i = 0; i < times; ++i)
            view->SendMessage(WM_KEYDOWN, vk);
    };
    auto with = [&](BYTE modifier, UINT vk, int times = 1) {
        HoldKey(modifier, true);
        key(vk, times);
        HoldKey(modifier, false);
    };
    // The client point of a byte's high nibble on the first page.
    auto cellOf = [&](UINT offset) {
        const int row = static_cast<int>(offset / 16) + HexHeaderLines(layout);
        return MAKELPARAM(layout.hexPaneX + 3 * static_cast<int>(offset % 16) * layout.charWidth + 1,
                          row * layout.lineHeight + 1);
    };
    auto drag = [&](UINT offset) { view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, cellOf(offset)); };
    const int anyRows = 1000;
    struct SKeyStep
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
        int maxRows;
    };
    const std::function<void()> asItIs = [] {};
    const SKeyStep steps[] = {
        {"Right to the low nibble", [&] { at(20, CHexEditView::PaneHighNibble); }, [&] { key(VK_RIGHT); }, 0},
        {"Right to the next byte", asItIs, [&] { key(VK_RIGHT); }, 1},
        {"Down", asItIs, [&] { key(VK_DOWN); }, 2},
        {"Up", asItIs, [&] { key(VK_UP); }, 2},
        {"Left over a row's start", [&] { at(32, CHexEditView::PaneHighNibble); }, [&] { key(VK_LEFT); }, 2},
        {"End", asItIs, [&] { key(VK_END); }, 1},
        {"Home", asItIs, [&] { key(VK_HOME); }, 1},
        {"Shift+Right three times", [&] { at(40, CHexEditView::PaneHighNibble); },
         [&] { with(VK_SHIFT, VK_RIGHT, 3); }, 1},
        {"Shift+Down", asItIs, [&] { with(VK_SHIFT, VK_DOWN); }, 2},
        {"Shift+Up back", asItIs, [&] { with(VK_SHIFT, VK_UP); }, 2},
        {"Right without Shift clears the selection", asItIs, [&] { key(VK_RIGHT); }, 2},
        {"the character pane: Right, Down", [&] { at(100, CHexEditView::PaneChars); },
         [&] { key(VK_RIGHT), key(VK_DOWN); }, 2},
        {"Page Up at the top puts the caret on 0", [&] { at(40, CHexEditView::PaneHighNibble); },
         [&] { key(VK_PRIOR); }, 2},
        {"Page Down scrolls", asItIs, [&] { key(VK_NEXT); }, anyRows},
        {"Page Up scrolls back", asItIs, [&] { key(VK_PRIOR); }, anyRows},
        {"Down on the page's last row scrolls",
         [&] { at(static_cast<UINT>(pageRows - 1) * 16 + 3, CHexEditView::PaneHighNibble); },
         [&] { key(VK_DOWN); }, anyRows},
        {"Ctrl+End scrolls to the end", asItIs, [&] { with(VK_CONTROL, VK_END); }, anyRows},
        {"Ctrl+Home scrolls to the top", asItIs, [&] { with(VK_CONTROL, VK_HOME); }, anyRows},
        {"Delete in overwrite mode changes nothing", [&] { at(50, CHexEditView::PaneHighNibble); },
         [&] { key(VK_DELETE); }, 0},
        {"Delete in insert mode: its row to the page's end",
         [&] {
             view->m_bInsertMode = TRUE; // as SetInsertMode does, without taking the focus
             at(50, CHexEditView::PaneHighNibble);
         },
         [&] { key(VK_DELETE); }, pageRows - 3},
        {"Backspace at a row's start: the row before it on", [&] { at(48, CHexEditView::PaneHighNibble); },
         [&] { view->SendMessage(WM_CHAR, L'\b'); }, pageRows - 2},
        {"Delete of a selection", [&] { at(40, CHexEditView::PaneHighNibble), view->SetSelection(70, 20); },
         [&] { key(VK_DELETE); }, pageRows - 1},
        {"Backspace of a selection", [&] { at(40, CHexEditView::PaneHighNibble), view->SetSelection(60, 90); },
         [&] { view->SendMessage(WM_CHAR, L'\b'); }, pageRows - 3},
        {"Delete at the end only beeps", [&] { at(buffer.GetLength(), CHexEditView::PaneHighNibble); },
         [&] { key(VK_DELETE); }, 0},
        {"a drag selects down to a byte",
         [&] {
             at(20, CHexEditView::PaneHighNibble);
             view->m_nSelAnchor = view->m_nSelEnd = 20; // as a button press that starts a drag
         },
         [&] { drag(40); }, 2},
        {"the drag goes on", asItIs, [&] { drag(70); }, 3},
        {"and back above its start", asItIs, [&] { drag(3); }, 5},
    };
    for (const SKeyStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.prepare();
        int rows = -1;
        EXPECT_TRUE(shown.RepaintsToWhole(step.act, rows));
        EXPECT_LE(rows, step.maxRows);
    }
    HoldKey(VK_SHIFT, false);
    HoldKey(VK_CONTROL, false);
}

// A second view of the same file, scrolled to its end: an insert or delete before its top
// moves every byte it shows, and bookmarks set or cleared from elsewhere change its colours,
// also when the buffer last read another part of the file.
TEST_F(HexViewRepaintTest, ASecondViewBelowAnEditIsRepaintedWhole)
{
    Open(12000);
    ShownView typing(buffer);
    ShownView below(buffer);
    ASSERT_NE(nullptr, typing.view);
    ASSERT_NE(nullptr, below.view);
    below.view->SetTopOffset(11000);
    below.view->UpdateWindow();
    const UINT belowTop = below.view->m_nTopOffset;
    ASSERT_GT(belowTop, 8192u); // beyond what the buffer reads for the typing view's page
    typing.view->m_bInsertMode = TRUE;
    auto type = [&](wchar_t c) { typing.view->SendMessage(WM_CHAR, c); };
    // The buffer's window goes back to the typing view's page.
    auto readTop = [&] { ASSERT_FALSE(typing.Whole().empty()); };
    const SStep steps[] = {
        {"insert before its top", [&] { typing.view->GoToOffset(40), type(L'a'); }},
        {"backspace before its top", [&] { type(L'\b'); }},
        {"undo", [&] { buffer.Undo(); }},
        {"redo", [&] { buffer.Redo(); }},
        {"a selection deleted", [&] { typing.view->SetSelection(10, 50), type(L'\b'); }},
        {"overwrite before its top", [&] { typing.view->m_bInsertMode = FALSE, type(L'7'); }},
        {"bookmark set on its page", [&] { readTop(), buffer.ToggleBookmark(belowTop + 20); }},
        {"bookmarks cleared",
         [&] {
             below.view->Invalidate(FALSE); // it shows the bookmark whatever the step before did
             below.view->UpdateWindow();
             readTop();
             buffer.ClearBookmarks();
         }},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE(typing.ShowsWhole()) << "typing";
        EXPECT_TRUE(below.ShowsWhole()) << "below";
        EXPECT_EQ(belowTop, below.view->m_nTopOffset);
    }
}

// The view keeps its client size from WM_SIZE rather than asking the window on every key: after
// the window is resized, or its frame changes while its size stays (a scroll bar taken away),
// the layout holds the client area the window now has, a typed byte on the page's last row is
// repainted in place, and Page Down and the scroll bar's page count the rows now shown.
TEST_F(HexViewRepaintTest, TheLayoutFollowsTheClientAreaAfterAResize)
{
    Open(4000);
    ShownView shown(buffer);
    CHexEditView* view = shown.view;
    ASSERT_NE(nullptr, view);
    auto resize = [&](int width, int height) {
        view->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    auto takeAway = [&](DWORD style) {
        ::SetWindowLongPtrW(view->m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(view->m_hWnd, GWL_STYLE) & ~style);
        view->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    };
    const SStep steps[] = {
        {"narrower and shorter", [&] { resize(420, 150); }},
        {"taller", [&] { resize(kWidth, 500); }},
        {"the horizontal scroll bar taken away", [&] { takeAway(WS_HSCROLL); }},
        {"back to the first size", [&] { resize(kWidth, kHeight); }},
    };
    CRect previous;
    view->GetClientRect(&previous);
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.act();
        CRect client;
        view->GetClientRect(&client);
        EXPECT_NE(previous, client); // each step changes the client area
        previous = client;
        const SHexLayout& layout = view->GetLayout();
        EXPECT_EQ(client.Width(), layout.clientWidth);
        EXPECT_EQ(client.Height(), layout.clientHeight);
        ASSERT_GT(layout.lineHeight, 0);
        const int rows = client.Height() / layout.lineHeight - HexHeaderLines(layout);
        ASSERT_GT(rows, 1);
        EXPECT_TRUE(shown.ShowsWhole());

        view->SetSelection(-1, -1);
        view->SetTopOffset(0);
        view->GoToOffset(static_cast<UINT>(rows - 1) * 16 + 5);
        view->m_nCaretPane = CHexEditView::PaneHighNibble;
        EXPECT_EQ(0u, view->m_nTopOffset); // the page's last row shows without a scroll
        view->SendMessage(WM_CHAR, L'4');
        EXPECT_TRUE(shown.ShowsWhole());
        SCROLLINFO bar = {sizeof(bar)};
        ASSERT_TRUE(view->GetScrollInfo(SB_VERT, &bar, SIF_PAGE));
        // The bar's page is the page of rows, or more where that would draw a thumb too short
        // to grip (a short window over many rows).
        SCROLLBARINFO drawn = {sizeof(drawn)};
        ASSERT_TRUE(::GetScrollBarInfo(view->m_hWnd, OBJID_VSCROLL, &drawn));
        const int thumb = drawn.xyThumbBottom - drawn.xyThumbTop;
        const int least = ::GetSystemMetrics(SM_CYVTHUMB) - 1;
        if (bar.nPage != static_cast<UINT>(rows))
        {
            EXPECT_GT(bar.nPage, static_cast<UINT>(rows));
            EXPECT_GE(thumb, least);
            EXPECT_LE(thumb, least + 2) << "no longer than it needs to be";
        }
        else
            EXPECT_GE(thumb, least);
        view->SendMessage(WM_KEYDOWN, VK_NEXT);
        EXPECT_EQ(static_cast<UINT>(rows) * 16, view->m_nTopOffset);
        EXPECT_TRUE(shown.ShowsWhole());
    }
}

// With the focus, the system caret stands on the caret's cell after each key (the keys place
// it once, at their end): in the nibble or character it stands in, on the page as it scrolled.
TEST_F(HexViewRepaintTest, TheSystemCaretFollowsTheKeys)
{
    Open(4000);
    ShownView shown(buffer);
    CHexEditView* view = shown.view;
    ASSERT_NE(nullptr, view);
    const SHexLayout& layout = view->GetLayout();
    auto focus = [&] {
        qvtest::FocusWithin(view->m_hWnd);
        view->SetFocus();
        return ::GetFocus() == view->m_hWnd;
    };
    auto at = [&](UINT offset, int pane) {
        view->SetSelection(-1, -1);
        view->SetTopOffset(0);
        view->GoToOffset(offset);
        view->m_nCaretPane = pane;
    };
    auto key = [&](UINT vk) { view->SendMessage(WM_KEYDOWN, vk); };
    auto type = [&](wchar_t c) { view->SendMessage(WM_CHAR, c); };
    // Where the caret's cell is on the page as it stands.
    auto expected = [&] {
        const int perRow = layout.bytesPerRow;
        const int column = static_cast<int>(view->m_nCaretOffset % perRow);
        const int row = static_cast<int>((view->m_nCaretOffset - view->m_nTopOffset) / perRow) + HexHeaderLines(layout);
        int x = layout.charPaneX + column * layout.charWidth;
        if (view->m_nCaretPane == CHexEditView::PaneHighNibble)
            x = layout.hexPaneX + 3 * column * layout.charWidth;
        else if (view->m_nCaretPane == CHexEditView::PaneLowNibble)
            x = layout.hexPaneX + (3 * column + 1) * layout.charWidth;
        return CPoint(x, row * layout.lineHeight);
    };
    const std::function<void()> asItIs = [] {};
    struct SCaretStep
    {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> act;
    };
    const SCaretStep steps[] = {
        {"Right to the low nibble", [&] { at(20, CHexEditView::PaneHighNibble); }, [&] { key(VK_RIGHT); }},
        {"Right to the next byte", asItIs, [&] { key(VK_RIGHT); }},
        {"Down", asItIs, [&] { key(VK_DOWN); }},
        {"a high nibble typed", asItIs, [&] { type(L'4'); }},
        {"its low nibble", asItIs, [&] { type(L'1'); }},
        {"a row's last byte typed: the next row", [&] { at(31, CHexEditView::PaneLowNibble); },
         [&] { type(L'7'); }},
        {"Page Down scrolls", asItIs, [&] { key(VK_NEXT); }},
        {"a selection, then Right clears it", [&] { at(40, CHexEditView::PaneHighNibble); },
         [&] {
             HoldKey(VK_SHIFT, true);
             key(VK_RIGHT);
             key(VK_RIGHT);
             HoldKey(VK_SHIFT, false);
             key(VK_RIGHT);
         }},
        {"the character pane", [&] { at(100, CHexEditView::PaneChars); }, [&] { key(VK_RIGHT), key(VK_DOWN); }},
        {"Ctrl+End", asItIs,
         [&] {
             HoldKey(VK_CONTROL, true);
             key(VK_END);
             HoldKey(VK_CONTROL, false);
         }},
    };
    for (const SCaretStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.prepare();
        ASSERT_TRUE(focus());
        step.act();
        GUITHREADINFO info = {sizeof(info)};
        ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &info));
        EXPECT_EQ(view->m_hWnd, info.hwndCaret);
        POINT caret{};
        ::GetCaretPos(&caret);
        EXPECT_EQ(expected(), CPoint(caret));
    }
    HoldKey(VK_SHIFT, false);
    HoldKey(VK_CONTROL, false);
}

TEST_F(HexViewRepaintTest, TheScrollBarLooksAsTheSystemDrawsItAfterKeysScroll)
{
    // A thumb that only moved is drawn by the view itself: the bar must look as the system's
    // own redraw of it, at both ends and in between.
    Open(100000);
    ShownView shown(buffer);
    CHexEditView* view = shown.view;
    ASSERT_NE(nullptr, view);
    ::SetCursorPos(5, 5); // over the bytes, not over the bar
    const struct
    {
        BYTE modifier;
        UINT vk;
        int times;
    } steps[] = {{0, VK_NEXT, 3}, {VK_CONTROL, VK_END, 1}, {0, VK_PRIOR, 1}, {VK_CONTROL, VK_HOME, 1}, {0, VK_DOWN, 40}};
    for (const auto& step : steps)
    {
        if (step.modifier)
            HoldKey(step.modifier, true);
        for (int i = 0; i < step.times; ++i)
            view->SendMessage(WM_KEYDOWN, step.vk);
        if (step.modifier)
            HoldKey(step.modifier, false);
        view->UpdateWindow();
        const std::vector<DWORD> bar = qvtest::ScrollBarPixels(view->m_hWnd, OBJID_VSCROLL);
        ASSERT_FALSE(bar.empty());
        view->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(bar == qvtest::ScrollBarPixels(view->m_hWnd, OBJID_VSCROLL)) << "key " << step.vk;
    }
}
}

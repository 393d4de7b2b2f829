// What the hexadecimal view repaints after edits: only the rows an edit changed (an insert or
// delete: every row after it, the whole page of a view below it) and the caret's. Each step
// must leave the window's pixels as a whole paint draws them. The views are shown (a hidden
// window keeps no region to repaint) without being activated.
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
        const std::vector<DWORD> whole = Whole();
        if (whole.empty())
            return testing::AssertionFailure() << "no bitmap";
        const std::vector<DWORD> screen = OnScreen();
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

    CHexEditView* view;

private:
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
}

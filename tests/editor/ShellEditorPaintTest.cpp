// The test shell's editor mode paints a C++ file in syntax colours with line numbers, and its
// set-up switches put bookmarks and a selection on the view: the shell opens the fixture in
// an MDI child and the view paints into a memory DC.
#include "ShellEditorTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/syntax/SyntaxColoring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
class ShellEditorPaintTest : public ShellEditorTest
{
protected:
    const wchar_t* FixturePath() const override { return L"fixtures\\shell\\sample.cc"; }

    void Paint()
    {
        CRect client;
        view->GetClientRect(&client);
        memory = std::make_unique<CMemDC>(nullptr, client.Width(), client.Height());
        view->OnDraw(memory.get());
    }
    // Pixels of the text area of the line (its first screen row) that pass the test.
    int CountInLine(int line, const std::function<bool(COLORREF)>& test)
    {
        CRect client;
        view->GetClientRect(&client);
        const int rh = view->GetLineHeight();
        const int top = (line - view->GetTopLine()) * rh;
        int count = 0;
        for (int y = top; y < top + rh; ++y)
            for (int x = view->GetMarginWidth(); x < client.right; ++x)
                count += test(memory->GetPixel(x, y)) ? 1 : 0;
        return count;
    }

    std::unique_ptr<CMemDC> memory;
};

bool IsGreen(COLORREF c)
{
    return GetGValue(c) > GetRValue(c) + 40 && GetGValue(c) > GetBValue(c) + 40;
}

bool IsBlue(COLORREF c)
{
    return GetBValue(c) > GetRValue(c) + 60 && GetBValue(c) > GetGValue(c) + 60;
}

bool IsDarkRed(COLORREF c)
{
    return GetRValue(c) > GetGValue(c) + 40 && GetRValue(c) > GetBValue(c) + 40;
}
}

TEST_F(ShellEditorPaintTest, CppFileIsPaintedInSyntaxColoursWithLineNumbers)
{
    ASSERT_NE(nullptr, view->GetSyntax());
    EXPECT_EQ(CString(L"C/C++"), view->GetSyntax()->m_strDescription);
    EXPECT_TRUE(view->GetShowLineNumbers());
    Paint();
    EXPECT_GT(view->GetMarginWidth(), CCrystalTextView::kMarkerAreaWidth + CCrystalTextView::kEditMarkWidth + 2 * view->GetCharWidth());
    // Line 1 is a comment, line 9 starts with the keyword "int", line 23 holds a string.
    EXPECT_GT(CountInLine(0, IsGreen), 20);
    EXPECT_EQ(0, CountInLine(0, IsBlue));
    EXPECT_GT(CountInLine(8, IsBlue), 10);
    EXPECT_EQ(0, CountInLine(8, IsGreen));
    view->ScrollToTopLine(20);
    Paint();
    EXPECT_GT(CountInLine(22, IsDarkRed), 20);
}

TEST_F(ShellEditorPaintTest, SetUpSwitchesPlaceBookmarksAndASelection)
{
    EXPECT_TRUE(ShellApplyEditorSwitch(*view, L"/bookmark=8"));
    EXPECT_TRUE(ShellApplyEditorSwitch(*view, L"/numbered=2:22"));
    EXPECT_TRUE(ShellApplyEditorSwitch(*view, L"/select=10:5-13:9"));
    EXPECT_TRUE(ShellApplyEditorSwitch(*view, L"/bookmark=999")) << "a line past the end is ignored";
    EXPECT_FALSE(ShellApplyEditorSwitch(*view, L"/unknown"));
    CCrystalTextBuffer& buffer = *doc->GetTextBuffer();
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(7) & LineFlagBookmarkMask);
    EXPECT_EQ(LineFlagNumberedBookmark(2), buffer.GetLineFlags(21) & LineFlagBookmarkMask);
    CPoint start;
    CPoint end;
    view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(4, 9), start);
    EXPECT_EQ(CPoint(8, 12), end);
    EXPECT_EQ(CPoint(8, 12), view->GetCaretTextPos());
}

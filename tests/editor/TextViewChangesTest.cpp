// How the text view follows changes of its buffer: positions moved by edits (also column
// positions), notifications that only repaint, and the cost rule of flag changes.
#include "TextViewTestSupport.h"

#include <vector>

using viewtest::TextViewTest;

TEST_F(TextViewTest, AnInsertAboveMovesCaretAnchorAndSelection)
{
    Show({L"zero", L"one", L"two", L"three"});
    view->SetSelectionAnchor(CPoint(1, 2));
    view->SetSelectionRange(CPoint(1, 2), CPoint(3, 3));
    view->SetCaretTextPos(CPoint(3, 3));
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 1, 0, L"new\r\nlines\r\n", endLine, endChar);
    EXPECT_EQ(CPoint(3, 5), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(1, 4), view->GetSelectionAnchor());
    CPoint start;
    CPoint end;
    view->GetSelectionRange(start, end);
    EXPECT_EQ(CPoint(1, 4), start);
    EXPECT_EQ(CPoint(3, 5), end);

    // On the same line, positions after the insertion point move right with their text.
    buffer.InsertText(nullptr, 5, 1, L"++", endLine, endChar);
    EXPECT_EQ(CPoint(5, 5), view->GetCaretTextPos());
}

TEST_F(TextViewTest, ColumnSelectionEndsStayOnTheirColumns)
{
    // Tabs make characters and columns differ: the ends must stay columns.
    Show({L"x", L"\tab\tcd", L"\t\tefgh", L"last"});
    view->SetColumnMode(TRUE);
    view->SetSelectionAnchor(CPoint(5, 1));
    view->SetSelectionRange(CPoint(5, 1), CPoint(9, 2));
    view->SetCaretTextPos(CPoint(9, 2));
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 0, 1, L"\r\nabove", endLine, endChar);
    EXPECT_EQ(CPoint(9, 3), view->GetCaretTextPos());
    EXPECT_EQ(CPoint(5, 2), view->GetSelectionAnchor());
    CString text;
    view->GetSelectedText(text);
    EXPECT_EQ(CString(L"b\tc\r\n\te"), text);

    // A tab typed before them on their own line pushes them to the next tab stop.
    buffer.InsertText(nullptr, 3, 0, L"\t", endLine, endChar);
    EXPECT_EQ(CPoint(13, 3), view->GetCaretTextPos());
    // Text deleted before them pulls them back by its width.
    buffer.DeleteText(nullptr, 2, 1, 2, 2);
    EXPECT_EQ(CPoint(4, 2), view->GetSelectionAnchor());
    // A position inside deleted lines goes to the deletion's start.
    buffer.DeleteText(nullptr, 1, 2, 3, 1);
    EXPECT_EQ(CPoint(2, 1), view->GetSelectionAnchor());
}

namespace
{
// Parses nothing; counts the lines it is asked to parse.
class ParseCountingView : public viewtest::ProbeView
{
public:
    std::vector<int> parsed;
    LineParseState ColourLine(LineParseState state, int line, SColourRun*, int*) override
    {
        parsed.push_back(line);
        return static_cast<LineParseState>(line + 1);
    }
};
}

TEST_F(TextViewTest, RepaintAndFlagNotificationsKeepTheCaches)
{
    qvtest::FillBuffer(buffer, {L"a", L"b", L"c", L"d", L"e"});
    ParseCountingView counting;
    counting.ConnectBuffer(&buffer);
    counting.GetLineStartState(4);
    counting.parsed.clear();

    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    buffer.AddFindMark(CPoint(0, 2), 1, 0);
    buffer.ClearFindMarks(); // a repaint request for every line
    buffer.SetModified(TRUE);
    EXPECT_EQ(5u, counting.GetLineStartState(4));
    EXPECT_TRUE(counting.parsed.empty());
    EXPECT_TRUE(counting.HasBookmarks());

    // A change of the document's colouring (flags 3, line -1) parses everything again.
    buffer.NotifyViews(nullptr, nullptr, UpdateHorzRange | UpdateVertRange, -1);
    counting.GetLineStartState(4);
    EXPECT_EQ(std::vector<int>({0, 1, 2, 3, 4}), counting.parsed);
    counting.DisconnectBuffer();
}

TEST_F(TextViewTest, MarkStatesFollowUndoOfTheChangedLines)
{
    Show({L"one", L"two"});
    EXPECT_FALSE(view->HasEditMarks());
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 1, 0, L"x\r\ny", endLine, endChar);
    EXPECT_TRUE(view->HasEditMarks());
    buffer.ChangeLineFlags(2, LineFlagBookmark, TRUE);
    EXPECT_TRUE(view->HasBookmarks());
    POINT cursor{};
    EXPECT_TRUE(buffer.Undo(cursor)); // the line with the bookmark goes
    EXPECT_FALSE(view->HasBookmarks());
    buffer.ClearAllEditMarks();
    EXPECT_FALSE(view->HasEditMarks());
}

namespace
{
// A parser whose state is the number of "{" met so far: a line with "{" changes the state
// every line below starts in. It colours nothing and counts the lines it is asked to parse.
class BraceCountingView : public viewtest::ProbeView
{
public:
    std::vector<int> parsed;
    LineParseState ColourLine(LineParseState state, int line, SColourRun*, int*) override
    {
        parsed.push_back(line);
        return Count(state, line);
    }
    LineParseState ColourRow(LineParseState state, int line, int, SColourRun*, int*) override
    {
        return Count(state, line);
    }

private:
    LineParseState Count(LineParseState state, int line)
    {
        const wchar_t* text = GetLineText(line);
        for (int i = 0; i < GetLineLength(line); ++i)
            state += text[i] == L'{' ? 1 : 0;
        return state;
    }
};

class RepaintTest : public TextViewTest
{
protected:
    viewtest::ProbeView* MakeView() override { return new BraceCountingView; }
    // The part of the client area waiting to be painted; empty when none.
    CRect Invalid() const
    {
        CRect rect;
        ::GetUpdateRect(shownWindow, &rect, FALSE);
        return rect;
    }
};
}

// A change inside one line repaints that line only; when the parse state at its end came out
// otherwise, the paint of the line asks for the lines below.
TEST_F(RepaintTest, AChangeInsideALineRepaintsItAndTheLinesBelowOnlyWhenItsEndStateChanged)
{
    ShowLines(30, 400, 10);
    view->ShowWindow(SW_SHOWNOACTIVATE);
    view->UpdateWindow();
    ASSERT_TRUE(Invalid().IsRectEmpty());
    CRect client;
    view->GetClientRect(&client);

    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 3, 0, L"x", endLine, endChar);
    EXPECT_EQ(CRect(0, 3 * rh, client.right, 4 * rh), Invalid());
    view->UpdateWindow();
    EXPECT_TRUE(Invalid().IsRectEmpty());

    buffer.InsertText(nullptr, 3, 0, L"{", endLine, endChar);
    EXPECT_EQ(CRect(0, 3 * rh, client.right, 4 * rh), Invalid());
    view->UpdateWindow(); // the line's end state changed: the rows below follow
    EXPECT_EQ(CRect(0, 4 * rh, client.right, client.bottom), Invalid());
    view->UpdateWindow();

    // A new line moves the lines below it: their rows are scrolled as they are, and only the
    // changed lines wait to be painted.
    buffer.InsertText(nullptr, 2, 0, L"\r\n", endLine, endChar);
    EXPECT_EQ(CRect(0, 2 * rh, client.right, 4 * rh), Invalid());
}

// Lines added or removed inside the window scroll the rows below them, unless the state those
// rows start in came out otherwise; repaints still waiting move with their rows.
TEST_F(RepaintTest, LinesAddedOrRemovedScrollTheRowsBelowThem)
{
    ShowLines(30, 400, 10);
    view->ShowWindow(SW_SHOWNOACTIVATE);
    view->UpdateWindow();
    CRect client;
    view->GetClientRect(&client);
    auto rows = [&](int first, int last) { return CRect(0, first * rh, client.right, (last + 1) * rh); };
    const CString below(buffer.GetLineText(4), buffer.GetLineLength(4));

    // Enter inside line 3: lines 3 and 4 are painted, the rows below only scroll.
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 3, 2, L"\r\n", endLine, endChar);
    EXPECT_EQ(rows(3, 4), Invalid());
    EXPECT_EQ(below, CString(buffer.GetLineText(5), buffer.GetLineLength(5)));
    view->UpdateWindow();
    EXPECT_TRUE(Invalid().IsRectEmpty());

    // The two lines joined again: line 3 is painted, and the row that scrolls in at the bottom.
    ASSERT_TRUE(buffer.DeleteText(nullptr, 3, 2, 4, 0));
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(NULLREGION, ::GetUpdateRgn(shownWindow, region, FALSE));
    const int middle = client.right / 2;
    EXPECT_TRUE(::PtInRegion(region, middle, 3 * rh + 1));
    EXPECT_TRUE(::PtInRegion(region, middle, 9 * rh + 1));
    for (int row = 4; row < 9; ++row)
        EXPECT_FALSE(::PtInRegion(region, middle, row * rh + 1)) << row;
    view->UpdateWindow();

    // A row still waiting to be painted moves down with the new line above it.
    view->InvalidateLineRange(6, 6);
    buffer.InsertText(nullptr, 1, 2, L"\r\n", endLine, endChar);
    region.SetRectRgn(0, 0, 0, 0);
    ASSERT_NE(NULLREGION, ::GetUpdateRgn(shownWindow, region, FALSE));
    for (int row : {1, 2, 7})
        EXPECT_TRUE(::PtInRegion(region, middle, row * rh + 1)) << row;
    for (int row : {0, 3, 4, 5, 8, 9})
        EXPECT_FALSE(::PtInRegion(region, middle, row * rh + 1)) << row;
    view->UpdateWindow();
    EXPECT_TRUE(Invalid().IsRectEmpty());

    // Two new lines before a paint: each scrolls the rows below it, the changed lines still
    // waiting move down with them.
    buffer.InsertText(nullptr, 1, 0, L"\r\n", endLine, endChar);
    buffer.InsertText(nullptr, 1, 0, L"\r\n", endLine, endChar);
    EXPECT_EQ(rows(1, 3), Invalid());
    view->UpdateWindow();

    // A new line that opens a brace: the lines below start in another state, which is known
    // at once, and are painted again with the new lines.
    buffer.InsertText(nullptr, 5, 0, L"{\r\n", endLine, endChar);
    EXPECT_EQ(CRect(0, 5 * rh, client.right, client.bottom), Invalid());
    view->UpdateWindow();
    EXPECT_TRUE(Invalid().IsRectEmpty());

    // With line numbers every row's number changes: everything below is painted again.
    view->SetShowLineNumbers(TRUE);
    view->UpdateWindow();
    buffer.InsertText(nullptr, 2, 0, L"\r\n", endLine, endChar);
    EXPECT_EQ(CRect(0, 2 * rh, client.right, client.bottom), Invalid());
}

// States known far below an edited line are kept when the state at the line's end came out as
// before, and computed again from the line when it did not.
TEST_F(RepaintTest, StatesBelowAChangedLineAreKeptWhenItsEndStateIsUnchanged)
{
    buffer.InitEmpty();
    for (int line = 1; line < 1000; ++line)
        buffer.AddLine(L"line");
    BraceCountingView counting;
    counting.ConnectBuffer(&buffer);
    EXPECT_EQ(0u, counting.GetLineStartState(900));
    counting.parsed.clear();

    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 10, 0, L"x", endLine, endChar);
    counting.GetLineStartState(10);
    counting.GetLineStartState(900);
    EXPECT_EQ(std::vector<int>({10}), counting.parsed);

    counting.parsed.clear();
    buffer.InsertText(nullptr, 20, 0, L"{", endLine, endChar);
    EXPECT_EQ(1u, counting.GetLineStartState(900));
    EXPECT_EQ(881u, counting.parsed.size()); // lines 20 to 900
    counting.DisconnectBuffer();
}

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
    buffer.Undo(cursor); // the line with the bookmark goes
    EXPECT_FALSE(view->HasBookmarks());
    buffer.ClearAllEditMarks();
    EXPECT_FALSE(view->HasEditMarks());
}

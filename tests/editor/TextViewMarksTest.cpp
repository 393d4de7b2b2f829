// The matching bracket, bookmarks, edit marks, the search entry points and the status panes
// of the text view.
#include "TextViewTestSupport.h"

#include "editor/search/SearchFlag.h"
#include "res/resource.h"

using viewtest::TextViewTest;

namespace
{
const CPoint kNoMatch(0, -1);
}

// --- matching bracket

class BracketTest : public TextViewTest
{
protected:
    // The match for the caret at (x, line) in a focused view.
    CPoint MatchAt(int x, int line)
    {
        view->m_bHasFocus = TRUE;
        view->GoToTextPos(line, x);
        return view->GetMatchingBracket();
    }
};

TEST_F(BracketTest, PartnersAreFoundInBothDirections)
{
    Show({L"f(a(b)c) [x] {", L"  y }"});
    const struct
    {
        int x;
        int line;
        CPoint match;
    } cases[] = {
        {8, 0, CPoint(1, 0)},  // after the last ")" of f(a(b)c)
        {2, 0, CPoint(7, 0)},  // after the first "("
        {4, 0, CPoint(5, 0)},  // the inner pair
        {6, 0, CPoint(3, 0)},
        {10, 0, CPoint(11, 0)}, // square brackets
        {14, 0, CPoint(4, 1)},  // braces across a line
        {5, 1, CPoint(13, 0)},
        {3, 0, kNoMatch},       // after a letter
        {0, 0, kNoMatch},       // nothing before the caret
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, MatchAt(c.x, c.line)) << "caret " << c.x << ", " << c.line;
}

TEST_F(BracketTest, QuotesBeforeTheBracketHideIt)
{
    Show({L"\"a(b)", L"'a(b)", L"\"s\"(b)", L"(\")\")"});
    EXPECT_EQ(kNoMatch, MatchAt(3, 0)); // an odd number of double quotes before it
    EXPECT_EQ(kNoMatch, MatchAt(3, 1)); // of apostrophes
    EXPECT_EQ(CPoint(5, 2), MatchAt(4, 2)); // after a closed pair
    EXPECT_EQ(CPoint(4, 3), MatchAt(1, 3)); // a quoted bracket is no partner
}

TEST_F(BracketTest, APartnerFarAwayIsFoundAndAnUnbalancedBracketClearsTheMatch)
{
    Show({L""}, 400, 200);
    buffer.InitEmpty();
    buffer.AppendToLine(0, L"((");
    for (int line = 1; line < 5000; ++line)
        buffer.AddLine(L"x");
    buffer.AddLine(L")");
    view->ConnectBuffer(&buffer);
    EXPECT_EQ(CPoint(0, 5000), MatchAt(2, 0));
    EXPECT_EQ(CPoint(1, 0), MatchAt(1, 5000));
    EXPECT_EQ(kNoMatch, MatchAt(1, 0)); // the outer "(" has no partner

    // A partner typed later is found for the same caret: the text changed.
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 5000, 1, L")", endLine, endChar);
    EXPECT_EQ(CPoint(1, 5000), view->GetMatchingBracket());
}

TEST_F(BracketTest, NoMatchWithoutFocusOrSyntaxColouring)
{
    Show({L"(x)"});
    EXPECT_EQ(CPoint(2, 0), MatchAt(1, 0));
    view->SendMessage(WM_KILLFOCUS); // the highlight goes with the focus
    EXPECT_EQ(kNoMatch, view->GetMatchingBracket());
    EXPECT_EQ(CPoint(2, 0), MatchAt(1, 0));
    view->m_bHasFocus = FALSE;
    view->HighlightMatchingBracket();
    EXPECT_EQ(kNoMatch, view->GetMatchingBracket());

    view->m_colors[STextColors::SyntaxHighlighting] = 0;
    EXPECT_EQ(kNoMatch, MatchAt(1, 0));

    // With bracket highlighting off the last match stays as it was.
    view->m_colors[STextColors::SyntaxHighlighting] = 1;
    EXPECT_EQ(CPoint(0, 0), MatchAt(3, 0));
    view->m_colors[STextColors::HighlightBrackets] = 0;
    EXPECT_EQ(CPoint(0, 0), MatchAt(1, 0));
}

TEST_F(BracketTest, InColumnModeTheMatchIsAVisualColumn)
{
    Show({L"\t(x)"});
    view->SetColumnMode(TRUE);
    EXPECT_EQ(CPoint(6, 0), MatchAt(5, 0)); // caret after "(" at column 5
    EXPECT_EQ(kNoMatch, MatchAt(9, 0));     // past the line's width
}

// --- bookmarks

TEST_F(TextViewTest, ANumberedBookmarkMovesToTheLineToggledLast)
{
    ShowLines(30, 400, 10);
    const UINT toggle3 = ID_EDIT_TOGGLE_BOOKMARK0 + 3;
    view->GoToTextPos(10, 2);
    Command(toggle3);
    EXPECT_EQ(LineFlagNumberedBookmark(3), buffer.GetLineFlags(10));
    view->GoToTextPos(20, 0);
    Command(toggle3);
    EXPECT_EQ(0u, buffer.GetLineFlags(10));
    EXPECT_EQ(LineFlagNumberedBookmark(3), buffer.GetLineFlags(20));

    view->GoToTextPos(0, 0);
    Command(ID_EDIT_GO_BOOKMARK0 + 3);
    EXPECT_EQ(CPoint(0, 20), view->GetCaretTextPos());
    Command(ID_EDIT_GO_BOOKMARK0 + 4); // not set: nothing happens
    EXPECT_EQ(CPoint(0, 20), view->GetCaretTextPos());

    Command(toggle3);
    EXPECT_EQ(0u, buffer.GetLineFlags(20));
    EXPECT_FALSE(view->HasBookmarks());
}

TEST_F(TextViewTest, APlainBookmarkReplacesANumberedOne)
{
    ShowLines(10, 400, 10);
    view->GoToTextPos(4, 0);
    Command(ID_EDIT_TOGGLE_BOOKMARK0 + 2);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(4));
    Command(ID_EDIT_TOGGLE_BOOKMARK0 + 2);
    EXPECT_EQ(LineFlagNumberedBookmark(2), buffer.GetLineFlags(4));
    // Edit marks stay with any bookmark.
    buffer.ChangeLineFlags(4, LineFlagModified, TRUE);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark | LineFlagModified), buffer.GetLineFlags(4));
}

TEST_F(TextViewTest, NextAndPreviousBookmarkWrapAround)
{
    ShowLines(20, 400, 10);
    EXPECT_FALSE(Update(ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
    for (int line : {3, 7, 15})
    {
        view->GoToTextPos(line, 0);
        Command(line == 7 ? ID_EDIT_TOGGLE_BOOKMARK0 + 5 : ID_EDIT_TOGGLE_BOOKMARK);
    }
    for (UINT id : {ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_GOTO_PREV_BOOKMARK, ID_EDIT_CLEAR_BOOKMARKS})
        EXPECT_TRUE(Update(id).m_bEnabled) << id;

    view->GoToTextPos(15, 2);
    Command(ID_EDIT_GOTO_NEXT_BOOKMARK);
    EXPECT_EQ(CPoint(0, 3), view->GetCaretTextPos());
    Command(ID_EDIT_GOTO_NEXT_BOOKMARK);
    EXPECT_EQ(CPoint(0, 7), view->GetCaretTextPos());
    Command(ID_EDIT_GOTO_PREV_BOOKMARK);
    Command(ID_EDIT_GOTO_PREV_BOOKMARK);
    EXPECT_EQ(CPoint(0, 15), view->GetCaretTextPos());

    Command(ID_EDIT_CLEAR_ALL_BOOKMARKS); // the numbered ones only
    EXPECT_EQ(0u, buffer.GetLineFlags(7));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(3));
    Command(ID_EDIT_CLEAR_BOOKMARKS);
    EXPECT_EQ(0u, buffer.GetLineFlags(3));
    EXPECT_EQ(0u, buffer.GetLineFlags(15));
    EXPECT_FALSE(Update(ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
}

TEST_F(TextViewTest, TheBookmarkStateFollowsTheLastMarkedLineAway)
{
    ShowLines(10, 400, 10);
    view->GoToTextPos(5, 0);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    ASSERT_TRUE(view->HasBookmarks());
    // The bookmarked line goes with a deletion, and comes back with its undo.
    buffer.DeleteText(nullptr, 4, 0, 6, 0);
    EXPECT_FALSE(view->HasBookmarks());
    EXPECT_FALSE(Update(ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
    // A reload clears it.
    view->GoToTextPos(1, 0);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    buffer.InitEmpty();
    EXPECT_FALSE(view->HasBookmarks());
}

TEST_F(TextViewTest, BookmarkCommandsWithoutABufferDoNothing)
{
    Show({L"x"});
    view->DisconnectBuffer();
    for (UINT id : {ID_EDIT_TOGGLE_BOOKMARK, ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_TOGGLE_BOOKMARK0,
                    ID_EDIT_GO_BOOKMARK0, ID_EDIT_CLEAR_ALL_BOOKMARKS, ID_EDIT_CLEAR_BOOKMARKS})
        Command(id);
    EXPECT_FALSE(view->HasBookmarks());
}

// --- edit marks

TEST_F(TextViewTest, EditMarkNavigationPassesWholeBlocks)
{
    ShowLines(20, 400, 10);
    for (int line : {1, 2, 3, 8, 9, 15})
        buffer.ChangeLineFlags(line, LineFlagModified, TRUE);
    ASSERT_TRUE(view->HasEditMarks());
    CTestCmdUI ui; // the edit view routes the update to this handler
    view->OnUpdateEditMarkNavigation(&ui);
    EXPECT_TRUE(ui.m_bEnabled);

    const struct
    {
        int from;
        bool next;
        int to;
    } cases[] = {
        {0, true, 8},   // the block right below the caret is passed over
        {2, true, 8},   // the rest of the caret's block too
        {8, true, 15},
        {15, true, 1},  // wrapping to the top
        {9, false, 3},  // the bottom line of the block above
        {3, false, 15}, // wrapping to the bottom
        {12, false, 9},
    };
    for (const auto& c : cases)
    {
        view->GoToTextPos(c.from, 0);
        if (c.next)
            view->GoToNextEditMark(ID_EDIT_NEXT_EDITMARK);
        else
            view->GoToPreviousEditMark(ID_EDIT_PREV_EDITMARK);
        EXPECT_EQ(c.to, view->GetCaretTextPos().y) << "from " << c.from << (c.next ? " next" : " previous");
    }
}

TEST_F(TextViewTest, ToggleAndClearEditMarks)
{
    ShowLines(10, 400, 10);
    view->GoToTextPos(4, 0);
    buffer.ChangeLineFlags(4, LineFlagBookmark, TRUE);
    view->ToggleEditMark(ID_EDIT_TOGGLE_EDITMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark | LineFlagEditMarkMask), buffer.GetLineFlags(4));
    EXPECT_TRUE(view->HasEditMarks());
    view->ToggleEditMark(ID_EDIT_TOGGLE_EDITMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(4));
    EXPECT_FALSE(view->HasEditMarks());

    buffer.ChangeLineFlags(2, LineFlagModifiedSaved, TRUE);
    buffer.ChangeLineFlags(7, LineFlagModified, TRUE);
    view->ClearAllMarks(ID_EDIT_CLEAR_EDITMARKS);
    EXPECT_EQ(0u, buffer.GetLineFlags(2));
    EXPECT_EQ(0u, buffer.GetLineFlags(7));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(4));
    EXPECT_FALSE(view->HasEditMarks());

    // Edit marks that are not shown enable no navigation.
    view->m_dwEditMarks = 0;
    buffer.ChangeLineFlags(7, LineFlagModified, TRUE);
    EXPECT_FALSE(view->HasEditMarks());
}

// --- search entry points

TEST_F(TextViewTest, SearchTextLooksThroughTheWholeDocument)
{
    Show({L"one two", L"three two"});
    CPoint start;
    CPoint end;
    EXPECT_TRUE(view->SearchText(L"two", CPoint(5, 0), 0, FALSE, &start, &end));
    EXPECT_EQ(CPoint(6, 1), start);
    EXPECT_EQ(CPoint(9, 1), end);
    // With wrap the search goes on from the document's start.
    EXPECT_TRUE(view->SearchText(L"one", CPoint(2, 1), 0, TRUE, &start, &end));
    EXPECT_EQ(CPoint(0, 0), start);
    EXPECT_FALSE(view->SearchText(L"one", CPoint(2, 1), 0, FALSE, &start, &end));
    EXPECT_TRUE(view->SearchInRange(L"T", CPoint(0, 0), CPoint(0, 0), CPoint(4, 1), SearchMatchCase, FALSE,
                                    &start, &end) == FALSE);
    EXPECT_TRUE(view->SearchInRange(L"t", CPoint(0, 0), CPoint(0, 0), CPoint(4, 1), 0, FALSE, &start, &end));
    EXPECT_EQ(CPoint(4, 0), start);
}

// --- status panes

TEST_F(TextViewTest, TheLineEndPaneNamesTheBuffersLineEnds)
{
    Show({L"x"});
    const struct
    {
        int mode;
        const wchar_t* text;
    } cases[] = {{LineEndCrLf, L" DOS         "}, {LineEndLf, L" UNIX         "}, {LineEndCr, L" MAC         "}};
    for (const auto& c : cases)
    {
        buffer.SetLineEndMode(c.mode);
        const CTestCmdUI ui = Update(ID_INDICATOR_LINEEND);
        EXPECT_EQ(CString(c.text), ui.m_strText);
        EXPECT_TRUE(ui.m_bEnabled);
    }
    buffer.SetLineEndMode(7);
    EXPECT_FALSE(Update(ID_INDICATOR_LINEEND).m_bEnabled);
    view->DisconnectBuffer();
    const CTestCmdUI none = Update(ID_INDICATOR_LINEEND);
    EXPECT_FALSE(none.m_bEnabled);
    EXPECT_TRUE(none.m_bTextSet);
    EXPECT_TRUE(none.m_strText.IsEmpty());
}

TEST_F(TextViewTest, ThePositionPaneCountsColumnsWithTabsExpanded)
{
    Show({L"\tabc", L"second line"});
    view->SetTabSize(4);
    view->GoToTextPos(0, 1);
    EXPECT_EQ(CString(L"Ln 1 / 2, Col 5 / 7, Ch 2 / 4"), Update(ID_INDICATOR_POSITION).m_strText);
    view->SetColumnMode(TRUE); // the caret becomes column 4
    EXPECT_EQ(CString(L"Ln 1 / 2, Col 5 / 7, Ch 2 / 4"), Update(ID_INDICATOR_POSITION).m_strText);
    view->SetColumnMode(FALSE);
    view->m_ptCaret = CPoint(9, 0); // past the line's end
    EXPECT_TRUE(Update(ID_INDICATOR_POSITION).m_strText.IsEmpty());
    view->m_ptCaret = CPoint(0, 5); // past the last line
    EXPECT_TRUE(Update(ID_INDICATOR_POSITION).m_strText.IsEmpty());
    EXPECT_EQ(CString(L"OVR"), Update(ID_INDICATOR_OVR).m_strText);
}

// The edit view's block commands: case changes, Increase and Decrease Indent, Adjust Lines
// and the line splitter, dates and times, Go To Last Change and the edit-mark switches.
#include "EditViewTestSupport.h"

#include "core/TimeCodes.h"
#include "res/resource.h"

#include <string>
#include <vector>

using viewtest::EditViewTest;

TEST_F(EditViewTest, CaseCommandsFollowTheirRules)
{
    // In the last row the comma after "END." takes away the capital the full stop would have
    // given, so NEXT becomes next. Title case also starts a word after a hyphen, and the first two
    // rows cover a letter outside ASCII.
    struct Case
    {
        UINT command;
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {ID_EDIT_UPPERCASE, L"abc d\x00E9", L"ABC D\x00C9"},
        {ID_EDIT_LOWERCASE, L"ABC D\x00C9", L"abc d\x00E9"},
        {ID_EDIT_INVERT_CASE, L"aBc", L"AbC"},
        {ID_EDIT_TITLE_CASE, L"hello wORLD-foo", L"Hello World-Foo"},
        {ID_EDIT_PHRASE_CASE, L"one. two, three! four", L"One. Two, three! Four"},
        {ID_EDIT_PHRASE_CASE, L"END., NEXT WORD", L"End., next word"},
    };
    for (const Case& c : cases)
    {
        Show({c.before});
        EXPECT_FALSE(Update(c.command).m_bEnabled);
        Select(CPoint(0, 0), CPoint(static_cast<int>(wcslen(c.before)), 0));
        EXPECT_TRUE(Update(c.command).m_bEnabled);
        Command(c.command);
        EXPECT_EQ(c.after, Text()) << c.command;
        EXPECT_EQ(L"<Case>", UndoName());
        // The selection survives the change, so another case command can follow at once.
        EXPECT_TRUE(view->IsSelection());
    }

    // Title format looks at the line: a selection starting inside a word keeps it lower.
    Show({L"hello world"});
    // The selection starts at the first l of hello. The e before it makes that l the middle of a
    // word, so world alone gets a capital.
    Select(CPoint(2, 0), CPoint(11, 0));
    Command(ID_EDIT_TITLE_CASE);
    EXPECT_EQ(L"hello World", Text());
}

TEST_F(EditViewTest, AColumnCaseChangeUndoesLineByLine)
{
    Show({L"abc", L"abc", L"abc"});
    view->SetColumnMode(TRUE);
    // A block of columns 0 to 2 over three lines. The command records one undo step per line and
    // undo goes backwards, so the bottom line returns first and the third undo empties the
    // history.
    Select(CPoint(0, 0), CPoint(2, 2));
    Command(ID_EDIT_UPPERCASE);
    EXPECT_EQ(L"ABc\nABc\nABc", Text());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"ABc\nABc\nabc", Text());
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"abc\nabc\nabc", Text());
    EXPECT_FALSE(buffer.CanUndo());
}

TEST_F(EditViewTest, TabIndentsTheSelectedLinesButNotALineSelectedAtItsStart)
{
    Show({L"line0", L"line1", L"line2", L"line3", L"line4", L"line5", L"line6"});
    Select(CPoint(3, 2), CPoint(0, 5));
    Command(ID_EDIT_TAB);
    EXPECT_EQ(L"line0\nline1\n\tline2\n\tline3\n\tline4\nline5\nline6", Text());
    EXPECT_EQ(std::make_pair(CPoint(0, 2), CPoint(0, 5)), Selection());
    EXPECT_EQ(L"<Indent>", UndoName());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"line0\nline1\nline2\nline3\nline4\nline5\nline6", Text());

    // A selection ending inside the last line takes it whole; spaces replace the tab.
    view->SetReplaceTabsWithSpaces(TRUE);
    Select(CPoint(1, 5), CPoint(1, 6));
    Command(ID_EDIT_INCREASE_INDENT);
    EXPECT_EQ(L"line0\nline1\nline2\nline3\nline4\n    line5\n    line6", Text());
    EXPECT_EQ(std::make_pair(CPoint(0, 5), CPoint(9, 6)), Selection());
}

TEST_F(EditViewTest, TabWithoutASelectionInsertsAtTheCaretAndOverwritesToTheTabStop)
{
    Show({L"abcdef"});
    view->GoToTextPos(0, 1);
    Command(ID_EDIT_TAB);
    EXPECT_EQ(L"a\tbcdef", Text());
    EXPECT_EQ(CPoint(2, 0), Caret());
    EXPECT_EQ(L"<Typing>", UndoName());
    Command(ID_EDIT_UNDO);

    view->SetOverwriteMode(TRUE);
    // In overwrite mode the tab covers what it spans on screen: from column 1 to the tab stop at 4
    // it replaces b, c and d. The caret still counts characters, so it stands at 2, behind the
    // tab.
    view->GoToTextPos(0, 1);
    Command(ID_EDIT_TAB);
    EXPECT_EQ(L"a\tef", Text());
    EXPECT_EQ(CPoint(2, 0), Caret());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"abcdef", Text());
}

TEST_F(EditViewTest, ShiftTabTakesOneLevelFromEachSelectedLine)
{
    // A level is four columns, however it is made up. Two spaces and a tab reach column 4 and go
    // together, six spaces leave two, and the line w has nothing to give. The selection ends at
    // the start of the line last, which is therefore left out.
    Show({L"  \tx", L"      y", L"\tz", L"w", L"last"});
    Select(CPoint(0, 0), CPoint(0, 4));
    Command(ID_EDIT_UNTAB);
    EXPECT_EQ(L"x\n  y\nz\nw\nlast", Text());
    EXPECT_EQ(std::make_pair(CPoint(0, 0), CPoint(0, 4)), Selection());
    EXPECT_EQ(L"<Indent>", UndoName());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"  \tx\n      y\n\tz\nw\nlast", Text());
}

TEST_F(EditViewTest, ShiftTabWithoutASelectionGoesBackToTheTabStop)
{
    Show({L"      x", L"a\tb", L"ab"});
    // Going back from column 6, the tab stop is 4, so two spaces go; from 4 it is 0, so the other
    // four go.
    view->GoToTextPos(0, 6);
    Command(ID_EDIT_DECREASE_INDENT);
    EXPECT_EQ(L"    x", qvtest::LineText(buffer, 0));
    EXPECT_EQ(CPoint(4, 0), Caret());
    EXPECT_EQ(L"<Indent>", UndoName());
    Command(ID_EDIT_DECREASE_INDENT);
    EXPECT_EQ(L"x", qvtest::LineText(buffer, 0));
    EXPECT_EQ(CPoint(0, 0), Caret());
    Command(ID_EDIT_DECREASE_INDENT); // at column 0: nothing
    EXPECT_EQ(L"x", qvtest::LineText(buffer, 0));

    view->GoToTextPos(1, 2); // right after a tab
    Command(ID_EDIT_UNTAB);
    EXPECT_EQ(L"ab", qvtest::LineText(buffer, 1));
    view->GoToTextPos(2, 1); // after a letter: nothing
    Command(ID_EDIT_UNTAB);
    EXPECT_EQ(L"ab", qvtest::LineText(buffer, 2));
}

TEST_F(EditViewTest, AdjustLinesBreaksLongLinesAtTheAskedWidthAndNeverJoins)
{
    Show({L"aaa bbb ccc ddd", L"short", L"x y"});
    // wrapWidth stands for the width the user would enter. With 10, the caret's line breaks behind
    // the second blank: "aaa bbb " takes 8 columns and ccc would end at 11. The blank stays on the
    // upper line, and the caret moves to the start of the adjusted line.
    view->wrapWidth = 10;
    view->GoToTextPos(0, 5);
    Command(ID_EDIT_ADJUST_LINE);
    EXPECT_EQ(L"aaa bbb \nccc ddd\nshort\nx y", Text());
    EXPECT_EQ(CPoint(0, 0), Caret());
    EXPECT_EQ(L"<Unknown>", UndoName());
    Command(ID_EDIT_UNDO);
    EXPECT_EQ(L"aaa bbb ccc ddd\nshort\nx y", Text());

    view->wrapAccepted = FALSE; // Cancel
    Command(ID_EDIT_ADJUST_ALL);
    EXPECT_EQ(L"aaa bbb ccc ddd\nshort\nx y", Text());

    view->wrapAccepted = TRUE;
    view->wrapWidth = 2;
    Select(CPoint(2, 1), CPoint(0, 2)); // the last line counts even from its column 0
    Command(ID_EDIT_ADJUST_SELECTION);
    EXPECT_EQ(L"aaa bbb ccc ddd\nshort\nx \ny", Text());
    EXPECT_EQ(CPoint(0, 1), Caret());
}

TEST_F(EditViewTest, SplitLineForAdjustCutsAfterTheLastBreakInsideEachPiece)
{
    // The pieces put together give the line again, with no blank dropped, and an empty line gives
    // one empty piece instead of none. Blanks may hang over the width: in "a\tb c" the tab reaches
    // column 4 and b ends at 5, the full width, yet the next blank still belongs to that piece.
    struct Case
    {
        const wchar_t* line;
        int width;
        std::vector<CString> pieces;
    } cases[] = {
        {L"", 10, {L""}},
        {L"aaa bbb ccc ddd", 10, {L"aaa bbb ", L"ccc ddd"}},
        {L"short", 10, {L"short"}},
        // Punctuation stays at the end of its piece; a word wider than the width stays whole.
        {L"ab,cd,ef", 4, {L"ab,", L"cd,", L"ef"}},
        {L"averyveryverylongword end", 5, {L"averyveryverylongword ", L"end"}},
        // A break is never looked for in an earlier piece: the long word after a short piece
        // does not send the cut back into it.
        {L"ab cdefgh ij", 3, {L"ab ", L"cdefgh ", L"ij"}},
        {L"a b c d e", 2, {L"a ", L"b ", L"c ", L"d ", L"e"}},
        // A tab counts to the next tab stop of its piece.
        {L"a\tb c", 5, {L"a\tb ", L"c"}},
        // A surrogate pair is never cut apart.
        {L"ab\xD83D\xDE00\xD83D\xDE00xy", 3, {L"ab\xD83D\xDE00\xD83D\xDE00xy"}},
        // A blank at the very end adds no empty piece.
        {L"aaaa ", 4, {L"aaaa "}},
    };
    for (const Case& c : cases)
    {
        Show({c.line});
        // A fresh vector for each case keeps pieces of the line before out of the comparison.
        std::vector<CString> pieces;
        view->SplitLineForAdjust(0, c.width, pieces);
        EXPECT_EQ(c.pieces, pieces) << CStringA(CString(c.line)).GetString();
    }
}

TEST_F(EditViewTest, TimeAndDatesAreInsertedAsInsertTimeSteps)
{
    Show({L""});
    // 13:05:09 on Monday 6 May 2024 (the fixture's clock).
    Command(ID_EDIT_INSERT_TIME_12);
    EXPECT_EQ(L"01:05:09 PM", Text());
    EXPECT_EQ(L"<Insert Time>", UndoName());
    // Each insertion is undone before the next, so the comparisons with the whole text start from
    // an empty line.
    Command(ID_EDIT_UNDO);
    Command(ID_EDIT_INSERT_TIME_24);
    EXPECT_EQ(L"13:05:09", Text());
    Command(ID_EDIT_UNDO);

    for (BOOL shortDate : {TRUE, FALSE})
    {
        wchar_t expected[256] = {};
        // The expected text comes from Windows with the same user locale, so the test does not
        // depend on the machine's date settings.
        ASSERT_GT(::GetDateFormatW(LOCALE_USER_DEFAULT, shortDate ? DATE_SHORTDATE : DATE_LONGDATE, &view->now,
                                   nullptr, expected, 256),
                  0);
        Command(shortDate ? ID_EDIT_INSERT_DATE_SHORT : ID_EDIT_INSERT_DATE_LONG);
        EXPECT_EQ(expected, Text());
        EXPECT_EQ(L"<Insert Time>", UndoName());
        Command(ID_EDIT_UNDO);
    }

    view->dateFormat = L"%Y-%m-%d, %A";
    Command(ID_EDIT_INSERT_DATE_CUSTOM);
    EXPECT_EQ(FormatTimeCodes(CTime(view->now), L"%Y-%m-%d, %A").Str(), Text());
    // The weekday's name may differ between locales, so the part made of digits is also checked
    // against fixed text, at the very start.
    EXPECT_EQ(0u, Text().find(L"2024-05-06, "));
    EXPECT_EQ(L"<Insert Time>", UndoName());
    Command(ID_EDIT_UNDO);
    view->dateFormat.Empty(); // Cancel
    Command(ID_EDIT_INSERT_DATE_CUSTOM);
    EXPECT_EQ(L"", Text());
}

namespace
{
// The user's long-date format for a scope; the former one comes back at its end.
class LongDateFormat
{
public:
    // The former format is read before the new one is set, because the setting belongs to the
    // Windows user and outlives the process.
    explicit LongDateFormat(const wchar_t* format)
    {
        wchar_t former[128] = {};
        if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, former, 128) > 0)
            m_former = former;
        m_set = ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, format) != FALSE;
    }
    // Nothing is written back when the new format was not taken, or when the former one could not
    // be read and there is nothing to restore.
    ~LongDateFormat()
    {
        if (m_set && !m_former.empty())
            ::SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, m_former.c_str());
    }
    bool Set() const { return m_set; }

private:
    std::wstring m_former;
    bool m_set = false;
};
}

TEST_F(EditViewTest, ALongDateLongerThanSixtyFourCharactersIsInsertedWhole)
{
    // The part in single quotes is copied into the date as it stands, which makes the result long
    // whatever the names of day and month.
    LongDateFormat format(L"dddd, d MMMM yyyy 'written out in full the way a long locale spells it'");
    ASSERT_TRUE(format.Set());
    Show({L""});
    wchar_t expected[256] = {};
    // The returned count includes the terminating null, so more than 65 means at least 65
    // characters, one past the sixty-four of the test's name.
    ASSERT_GT(::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &view->now, nullptr, expected, 256), 65);
    Command(ID_EDIT_INSERT_DATE_LONG);
    EXPECT_EQ(expected, Text());
}

TEST_F(EditViewTest, GoToLastChangeReturnsToWhereTheTextLastChanged)
{
    Show({L"abc", L"def", L"ghi"});
    EXPECT_FALSE(Update(ID_EDIT_GOTO_LAST_CHANGE).m_bEnabled);
    view->GoToTextPos(1, 2);
    Type(L"x");
    view->GoToTextPos(2, 0);
    // The anchor is put away from the caret, so the test can tell an anchor left alone from one
    // moved along with the caret.
    view->SetSelectionAnchor(CPoint(1, 2));
    EXPECT_TRUE(Update(ID_EDIT_GOTO_LAST_CHANGE).m_bEnabled);
    Command(ID_EDIT_GOTO_LAST_CHANGE);
    EXPECT_EQ(CPoint(2, 1), Caret());
    EXPECT_FALSE(view->IsSelection());
    EXPECT_EQ(CPoint(1, 2), view->GetSelectionAnchor()); // the anchor stays
}

TEST_F(EditViewTest, EditMarksSwitchedOffAreClearedAndTheirCommandsGrey)
{
    Show({L"abc", L"def"});
    view->GoToTextPos(1, 0);
    Type(L"x");
    ASSERT_TRUE(buffer.GetLineFlags(1) & LineFlagModified);
    EXPECT_TRUE(Update(ID_EDIT_TOGGLE_EDITMARK).m_bEnabled);
    EXPECT_TRUE(Update(ID_EDIT_NEXT_EDITMARK).m_bEnabled);
    Command(ID_EDIT_TOGGLE_EDITMARK); // routed to the text view's handler
    EXPECT_FALSE(buffer.GetLineFlags(1) & LineFlagEditMarkMask);
    // The second toggle puts a mark back, so that SetEditMarks below has one to clear.
    Command(ID_EDIT_TOGGLE_EDITMARK);
    EXPECT_TRUE(buffer.GetLineFlags(1) & LineFlagEditMarkMask);

    // The width is taken while the marks still have their strip, which the margin then gives up.
    const int margin = view->GetMarginWidth();
    view->SetEditMarks(0x2);
    EXPECT_EQ(0x2u, view->m_dwEditMarks);
    EXPECT_FALSE(buffer.GetLineFlags(1) & LineFlagEditMarkMask);
    EXPECT_EQ(margin - CCrystalTextView::kEditMarkWidth, view->GetMarginWidth());
    EXPECT_FALSE(Update(ID_EDIT_TOGGLE_EDITMARK).m_bEnabled);
    EXPECT_FALSE(view->HasEditMarks());
    EXPECT_FALSE(Update(ID_EDIT_NEXT_EDITMARK).m_bEnabled);
}

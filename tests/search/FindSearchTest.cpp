// Finding in open documents: Find All counts and rows, the cycle of interactive searching
// with its finished notice, the walk over all open documents, the selection scope with its
// column test, and what an invalid or runaway expression tells the user.
#include "FindTestSupport.h"

#include "editor/search/SearchFlag.h"

using findtest::FindTest;

namespace
{
struct FindAllCase
{
    const wchar_t* text;
    const wchar_t* find;
    DWORD flags;
    int rows;
};
}

TEST_F(FindTest, FindAllListsEveryMatchResumingAtEachMatchEnd)
{
    const FindAllCase cases[] = {
        {L"aaaa", L"aa", 0, 2},
        {L"Find FIND find", L"find", 0, 3},
        {L"Find FIND find", L"find", SearchMatchCase, 1},
        {L"ab_c ab", L"ab", SearchWholeWord, 1},
        {L"bbaab", L"a*", SearchRegExp, 1},
        {L"x=1\r\ny=2\r\nz", L"^\\w", SearchRegExp, 3},
        {L"one\r\ntwo\r\nthree", L"o\\r\\nt", SearchRegExp, 1},
    };
    for (const FindAllCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "find " << CStringA(c.find).GetString());
        OpenText(L"all.txt", c.text);
        search.SetRequest(Request(c.find, L"", c.flags));
        host.messages.clear();
        EXPECT_TRUE(search.FindAll());
        const auto* group = pane->GetModel().FindGroup(c.find);
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(c.rows, static_cast<int>(group->rows.size()));
        CString expected;
        expected.Format(L"The text was found %d times.", c.rows);
        EXPECT_EQ(expected, host.LastMessage());
        host.active->OnCloseDocument();
    }
    EXPECT_EQ(7, host.shownLists);
}

TEST_F(FindTest, FindAllOfNothingSaysSoAndLeavesAnEmptyGroup)
{
    OpenText(L"none.txt", L"alpha");
    search.SetRequest(Request(L"zeta"));
    EXPECT_FALSE(search.FindAll());
    EXPECT_EQ(std::vector<CString>{L"Cannot find the string."}, host.messages);
    EXPECT_EQ(0, RowCount());
    EXPECT_EQ(0, host.shownLists);
}

TEST_F(FindTest, SingleMatchSecondFindNextEndsTheCycleAndTheThirdStartsAgain)
{
    CTextEditDoc* doc = OpenText(L"one.txt", L"xx needle xx");
    CCrystalEditView& view = ViewOf(doc);
    search.SetRequest(Request(L"needle"));
    CDocument* found = nullptr;
    CPoint end;
    ASSERT_TRUE(search.FindNext(TRUE, nullptr, found, end, FindDirection::Forward));
    CPoint selStart, selEnd;
    view.GetSelectionRange(selStart, selEnd);
    EXPECT_EQ(CPoint(3, 0), selStart);
    EXPECT_EQ(CPoint(9, 0), selEnd);

    found = nullptr;
    EXPECT_FALSE(search.FindNext(TRUE, nullptr, found, end, FindDirection::Forward));
    EXPECT_EQ(1, host.finishedNotices);
    view.GetSelectionRange(selStart, selEnd);
    EXPECT_EQ(CPoint(3, 0), selStart) << "the selection stays where it was";

    // The next Find Next selects the old cycle's first match and starts a new cycle.
    found = nullptr;
    EXPECT_TRUE(search.FindNext(TRUE, nullptr, found, end, FindDirection::Forward));
    EXPECT_EQ(1, host.finishedNotices);
    found = nullptr;
    EXPECT_FALSE(search.FindNext(TRUE, nullptr, found, end, FindDirection::Forward));
    EXPECT_EQ(2, host.finishedNotices);
}

TEST_F(FindTest, ClickChangedOptionAndFindPreviousEachStartANewCycle)
{
    CTextEditDoc* doc = OpenText(L"cycle.txt", L"ab ab ab");
    CCrystalEditView& view = ViewOf(doc);
    CDocument* found = nullptr;
    CPoint end;
    auto next = [&](FindDirection direction = FindDirection::Forward) {
        found = nullptr;
        return search.FindNext(TRUE, nullptr, found, end, direction);
    };
    search.SetRequest(Request(L"ab"));
    ASSERT_TRUE(next()); // 0: the cycle starts here
    ASSERT_TRUE(next()); // 3
    // A click elsewhere: the next match starts a new cycle, so coming back to 0 ends nothing.
    view.SetSelectionRange(CPoint(1, 0), CPoint(1, 0));
    ASSERT_TRUE(next()); // 3, a new cycle
    ASSERT_TRUE(next()); // 6
    ASSERT_TRUE(next()); // 0 (wrapped)
    EXPECT_FALSE(next()); // back at 3
    EXPECT_EQ(1, host.finishedNotices);

    // A changed "Match case" starts a new cycle at once.
    ASSERT_TRUE(next());
    search.SetRequest(Request(L"ab", L"", SearchMatchCase));
    ASSERT_TRUE(next());
    ASSERT_TRUE(next());
    ASSERT_TRUE(next());
    EXPECT_FALSE(next());
    EXPECT_EQ(2, host.finishedNotices);

    // Find Previous right after Find Next: the flags differ by SearchBackward.
    ASSERT_TRUE(next());
    ASSERT_TRUE(next(FindDirection::Backward));
    EXPECT_EQ(2, host.finishedNotices);
}

TEST_F(FindTest, AllOpenDocumentsWrapsOnceWhenInteractiveNeverInFindAll)
{
    CTextEditDoc* first = OpenText(L"w1.txt", L"key one");
    CTextEditDoc* second = OpenText(L"w2.txt", L"two key");
    search.SetRequest(Request(L"key", L"", 0, ScopeAllDocuments));
    // From the match in the last document: on at the first match of the first document.
    CDocument* doc = second;
    CPoint pos(7, 0);
    CPoint end;
    ASSERT_TRUE(search.FindNext(TRUE, &pos, doc, end, FindDirection::Forward));
    EXPECT_EQ(first, doc);
    EXPECT_EQ(CPoint(0, 0), pos);
    // Not interactive, no second pass.
    doc = second;
    pos = CPoint(7, 0);
    search.m_bMessages = FALSE;
    EXPECT_FALSE(search.FindNext(FALSE, &pos, doc, end, FindDirection::Forward));
    search.m_bMessages = TRUE;

    host.active = second;
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ(2, RowCount());
    EXPECT_EQ(first->GetPathName(), pane->GetCellText(0, 0));
    EXPECT_EQ(second->GetPathName(), pane->GetCellText(1, 0));
}

TEST_F(FindTest, ColumnSelectionReportsOnlyMatchesWhollyInsideItsColumnsAndLines)
{
    CTextEditDoc* doc = OpenText(L"columns.txt",
                                 L"ab ab ab ab\r\nab ab ab ab\r\nxxxxab ab x\r\nxxxab abab\r\nxxxxxxab\r\nab ab ab ab");
    CCrystalEditView& view = ViewOf(doc);
    view.SetColumnMode(TRUE);
    // Columns 4 to 8 over lines 2 to 5 (indices 1 to 4).
    view.SetSelectionRange(CPoint(4, 1), CPoint(8, 4));
    search.SetRequest(Request(L"ab", L"", 0, ScopeSelection));
    EXPECT_TRUE(search.FindAll());
    std::vector<CString> positions;
    for (int row = 0; row < RowCount(); ++row)
        positions.push_back(pane->GetCellText(row, 1));
    // Line 2 "ab ab ab": 3-5 starts before column 4, 6-8 fits; line 3: 4-6 fits, 7-9 reaches
    // past 8; line 4: 3-5 no, 6-8 fits; line 5: 6-8 fits.
    EXPECT_EQ((std::vector<CString>{L"2,7", L"3,5", L"4,7", L"5,7"}), positions);
}

TEST_F(FindTest, FindAllInAReadOnlyDocumentListsItsMatches)
{
    CTextEditDoc* doc = OpenText(L"ro.txt", L"cat dog cat");
    doc->GetTextBuffer()->SetReadOnly(TRUE);
    search.SetRequest(Request(L"cat"));
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ(2, RowCount());
}

TEST_F(FindTest, InvalidExpressionNamesTheErrorOnceAndSelectsNothing)
{
    CTextEditDoc* doc = OpenText(L"bad.txt", L"ab ab");
    CCrystalEditView& view = ViewOf(doc);
    view.SetSelectionRange(CPoint(1, 0), CPoint(1, 0));
    search.SetRequest(Request(L"(ab", L"x", SearchRegExp));
    EXPECT_FALSE(search.FindAll());
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(0, host.messages[0].Find(L"The regular expression is not valid")) << CStringA(host.messages[0]).GetString();
    EXPECT_NE(-1, host.messages[0].Find(L"parenthes")) << "the engine's own words";
    EXPECT_TRUE(pane->GetModel().GetGroups().empty()) << "no group left behind";
    EXPECT_FALSE(search.ReplaceAll());
    EXPECT_EQ(2u, host.messages.size());
    EXPECT_EQ(L"ab ab", TextOf(doc));
    EXPECT_FALSE(doc->GetTextBuffer()->CanUndo());
    CPoint selStart, selEnd;
    view.GetSelectionRange(selStart, selEnd);
    EXPECT_EQ(CPoint(1, 0), selEnd);
}

TEST_F(FindTest, RunawayExpressionStopsWithItsReasonAndTheNextSearchWorks)
{
    CTextEditDoc* doc = OpenText(L"runaway.txt", std::wstring(20000, L'a') + L"\r\nab");
    search.SetRequest(Request(L"(a*)*b", L"", SearchRegExp));
    EXPECT_FALSE(search.FindAll());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(L"The regular expression is too complex for this text: the search stopped.", host.messages.front());
    host.messages.clear();

    search.SetRequest(Request(L"\\nab", L"", SearchRegExp));
    EXPECT_TRUE(search.FindAll());
    EXPECT_EQ(L"The text was found 1 times.", host.LastMessage());
    EXPECT_EQ(L"ab", TextOf(doc).substr(20002));
}

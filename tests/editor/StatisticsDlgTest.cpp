// Statistics: the counts over the whole text or a selection, and the rows the dialog shows
// (file times only for a document with a file).
#include "BufferTestSupport.h"
#include "EditDialogTestSupport.h"
#include "TestSupport.h"
#include "editor/dialogs/StatisticsDlg.h"
#include "editor/dialogs/TextStatistics.h"
#include "editor/view/CrystalTextView.h"
#include "framework/controls/ListTreeCtrl.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <vector>

using qvtest::Driven;
using qvtest::FillBuffer;

namespace
{
struct Counts
{
    int lines, empty, words, chars, nonBlank, blank, longest;
};

Counts CountsOf(const STextStatistics& s)
{
    return {s.m_nLines, s.m_nEmptyLines, s.m_nWords, s.m_nCharacters, s.m_nNonBlankCharacters,
            s.m_nBlankCharacters, s.m_nLongestLine};
}

bool operator==(const Counts& a, const Counts& b)
{
    return a.lines == b.lines && a.empty == b.empty && a.words == b.words && a.chars == b.chars &&
           a.nonBlank == b.nonBlank && a.blank == b.blank && a.longest == b.longest;
}

std::ostream& operator<<(std::ostream& out, const Counts& c)
{
    return out << "{" << c.lines << ", " << c.empty << ", " << c.words << ", " << c.chars << ", " << c.nonBlank
               << ", " << c.blank << ", " << c.longest << "}";
}

// The rows of the dialog's list as "label value".
std::vector<CString> RowsOf(HWND dialog)
{
    std::vector<CString> rows;
    HWND list = ::GetDlgItem(dialog, IDC_STATISTICS_LIST);
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i)
    {
        wchar_t label[128] = {}, value[128] = {};
        ListView_GetItemText(list, i, 0, label, 128);
        ListView_GetItemText(list, i, 1, value, 128);
        rows.push_back(CString(label) + L" " + value);
    }
    return rows;
}

// The rows the dialog shows for a view of the buffer whose selection runs from start to end.
std::vector<CString> ShownRows(CCrystalTextBuffer& buffer, POINT start, POINT end, int nSelection)
{
    qvtest::AnsweringApp app;
    CCrystalTextView view;
    view.ConnectBuffer(&buffer);
    view.SetSelectionRange(start, end);
    std::vector<CString> rows;
    Driven<CStatisticsDlg> dlg(&view, nSelection);
    dlg.onInit = [&](CWnd& d) {
        rows = RowsOf(d);
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    return rows;
}
}

TEST(TextStatistics, CountsWholeTextsAndSelections)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"int  main()", L"", L"\t{ return 0; }", L"}"});
    const struct
    {
        POINT start, end;
        Counts expected;
    } cases[] = {
        // lines, empty, words, characters, non-blank, blank, longest
        {{0, 0}, {1, 3}, {4, 1, 7, 26, 20, 6, 14}},
        {{5, 0}, {6, 2}, {3, 1, 3, 12, 10, 2, 14}},  // from "main()" to "\t{ ret"
        {{3, 0}, {3, 0}, {1, 1, 0, 0, 0, 0, 0}},     // an empty selection
        {{4, 0}, {2, 0}, {0, 0, 0, 0, 0, 0, 0}},     // a part of negative length is skipped
        {{0, 1}, {0, 2}, {2, 2, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        EXPECT_EQ(c.expected, CountsOf(CountTextStatistics(buffer, c.start, c.end)));
    }
}

TEST(StatisticsDlg, ShowsTheCountsOfAnUntitledDocumentWithoutTimes)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"a b", L""});
    const std::vector<CString> expected = {L"Lines: 2",           L"Empty Lines: 1",
                                           L"Words: 2",           L"Characters: 3",
                                           L"Characters (no blanks): 2", L"Blank Characters: 1",
                                           L"Larger Line: 3"};
    EXPECT_EQ(expected, ShownRows(buffer, {0, 0}, {0, 0}, 0));

    // The selection switch counts the selection only: here an empty one.
    const std::vector<CString> rows = ShownRows(buffer, {1, 0}, {1, 0}, 1);
    ASSERT_EQ(7u, rows.size());
    EXPECT_EQ(L"Lines: 1", rows[0]);
    EXPECT_EQ(L"Empty Lines: 1", rows[1]);
}

TEST(StatisticsDlg, DocumentWithAFileShowsItsTimesFirst)
{
    qvtest::ScratchDir dir;
    const CString path = dir / L"counted.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "x\r\n"));
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"x"});
    buffer.SetPath(path);

    const std::vector<CString> rows = ShownRows(buffer, {0, 0}, {0, 0}, 0);
    ASSERT_EQ(10u, rows.size());
    EXPECT_EQ(0, rows[0].Find(L"Creation Time: "));
    EXPECT_EQ(0, rows[1].Find(L"Last Access Time: "));
    EXPECT_EQ(0, rows[2].Find(L"Last Write Time: "));
    EXPECT_GT(rows[2].GetLength(), 20);
    EXPECT_EQ(L"Lines: 1", rows[3]);

    // A file that is gone gives no time rows.
    ::DeleteFileW(path);
    EXPECT_EQ(7u, ShownRows(buffer, {0, 0}, {0, 0}, 0).size());
}

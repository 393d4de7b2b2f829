// Marking hits in open documents, Show / Next / Previous, the copy commands, Include Lines
// and Clear All.
#include "ResultTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/CrystalTextView.h"
#include "res/resource.h"

using resulttest::ResultPaneTest;

namespace
{
// Returns the background colour of the line's first mark, and CLR_INVALID both when the buffer
// gives no list and when the list is empty. Colour 0 is a real mark colour in these tests, so it
// could not stand for "no mark". The optional count separates one mark from several.
COLORREF MarkColorAt(CCrystalTextBuffer& buffer, int line, int* count = nullptr)
{
    const CFindMarkList* marks = buffer.GetLineFindMarks(line);
    if (count)
        *count = marks ? static_cast<int>(marks->size()) : 0;
    return marks && !marks->empty() ? marks->front().crBack : CLR_INVALID;
}
}

TEST_F(ResultPaneTest, OneGroupMarksInTheDefaultColourTwoGroupsInTheirOwn)
{
    const CString path = MakeTextFile(L"m.txt", L"alpha\r\nbeta\r\ngamma\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    CCrystalTextBuffer& buffer = *doc->GetTextBuffer();

    pane->BeginGroup(L"a");
    AddText(L"a", path, 0, 1, 3, L"alpha");
    AddText(L"a", path, 9, 0, 1, L"past the end"); // skipped
    pane->EndGroup(L"a");
    pane->OnMarkBlocks();
    EXPECT_EQ(0, pane->colorDialogRuns);
    // The state is 1 after marking blocks, 2 after marking lines and 0 once nothing is marked.
    EXPECT_EQ(1, pane->GetMarkState());
    // A single group needs no choice of colours: its mark has colour 0, its row colour stays 0 and
    // the dialog does not run.
    EXPECT_EQ(0u, MarkColorAt(buffer, 0));
    EXPECT_EQ(0u, pane->GetModel().GetGroups().front()->rowColor);

    pane->BeginGroup(L"b");
    AddText(L"b", path, 2, 0, 5, L"gamma");
    pane->EndGroup(L"b");
    pane->OnMarkLines();
    EXPECT_EQ(1, pane->colorDialogRuns) << "two groups: the Mark Colors dialog first";
    EXPECT_EQ(2, pane->GetMarkState());
    // A COLORREF is laid out as 0x00BBGGRR, so 0xCCFFCC is light green for group a and 0xCCCCFF is
    // light red for group b.
    EXPECT_EQ(0xCCFFCCu, MarkColorAt(buffer, 0));
    EXPECT_EQ(0xCCCCFFu, MarkColorAt(buffer, 2));
    int count = 0;
    MarkColorAt(buffer, 1, &count);
    EXPECT_EQ(0, count);
    EXPECT_TRUE(pane->AreRowColorsShown());

    // Lines again: the tick clears.
    pane->OnMarkLines();
    EXPECT_EQ(0, pane->GetMarkState());
    MarkColorAt(buffer, 0, &count);
    EXPECT_EQ(0, count);

    // A cancelled dialog marks nothing.
    pane->colorDialogAnswer = IDCANCEL;
    pane->OnMarkBlocks();
    EXPECT_EQ(0, pane->GetMarkState());
}

TEST_F(ResultPaneTest, BookmarkBitsGoOnlyOnUnflaggedStartLinesAndComeOffExactlyThere)
{
    const CString path = MakeTextFile(L"b.txt", L"one\r\ntwo\r\nthree\r\nfour\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    CCrystalTextBuffer& buffer = *doc->GetTextBuffer();
    // The flag is set before marking, because marking decides by the flags it finds on the line.
    buffer.ChangeLineFlags(1, 0x4, TRUE); // the user's bookmark 2 on line 2

    pane->BeginGroup(L"k");
    AddText(L"k", path, 0, 0, 3, L"one");
    AddText(L"k", path, 1, 0, 3, L"two");
    AddText(L"k", path, 2, 0, 5, L"three");
    pane->EndGroup(L"k");
    pane->MarkMatches(TRUE, FALSE);
    EXPECT_EQ(0xFFFu, buffer.GetLineFlags(0));
    EXPECT_EQ(0x4u, buffer.GetLineFlags(1));
    EXPECT_EQ(0xFFFu, buffer.GetLineFlags(2));

    // The user moves bookmark 1 onto line 3 (no longer all of the bits): it survives.
    buffer.ChangeLineFlags(2, 0x2, FALSE);
    pane->MarkMatches(FALSE, FALSE);
    EXPECT_EQ(0u, buffer.GetLineFlags(0));
    EXPECT_EQ(0x4u, buffer.GetLineFlags(1));
    EXPECT_EQ(0xFFDu, buffer.GetLineFlags(2));
    EXPECT_EQ(0, pane->GetMarkState());
}

TEST_F(ResultPaneTest, ShowNextAndPreviousSelectTheMatchAndWrap)
{
    const CString path = MakeTextFile(L"s.txt", L"first line\r\nsecond line\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    auto* view = dynamic_cast<CCrystalTextView*>(doc->GetViews().front());
    ASSERT_NE(nullptr, view);

    pane->BeginGroup(L"line");
    // Positions are zero-based and the end is exclusive: in "first line" the characters from 6 up
    // to 10 are "line".
    AddText(L"line", path, 0, 6, 10, L"first line");
    AddText(L"line", path, 1, 7, 11, L"second line");
    AddText(L"line", path, 5, 0, 2, L"deleted since");
    pane->EndGroup(L"line");

    // Show works from the selected row, so the row has to be selected first.
    pane->SelectRows({0});
    pane->SendMessage(WM_COMMAND, ID_RESULTS_SHOW);
    CString selected;
    view->GetSelectedText(selected);
    EXPECT_EQ(L"line", selected);
    EXPECT_EQ(CPoint(6, 0), view->GetCaretTextPos());

    // Next moves the row selection and shows the match in one step, with the caret at the start of
    // the match.
    pane->OnNext();
    view->GetSelectedText(selected);
    EXPECT_EQ(L"line", selected);
    EXPECT_EQ(CPoint(7, 1), view->GetCaretTextPos());

    // Beyond the document: nothing selected.
    pane->OnNext();
    EXPECT_FALSE(view->IsSelection());
    // Next from the last wraps to the first; Previous from the first to the last.
    pane->OnNext();
    // The row beyond the document still counted as a step: selection went on to row 2 there, so
    // one more Next wraps to row 0.
    EXPECT_EQ(std::vector<int>{0}, pane->GetSelectedRows());
    pane->OnPrevious();
    EXPECT_EQ(std::vector<int>{2}, pane->GetSelectedRows());
}

TEST_F(ResultPaneTest, CopyCommandsCollectTheSelectedRows)
{
    pane->BeginGroup(L"c");
    for (int line = 0; line < 3; ++line)
        AddText(L"c", L"C:\\same.txt", line, 0, 1, L"text");
    pane->AddTextResult(L"c", L"C:\\other.txt", POINT{1, 4}, POINT{2, 4}, L"other", L"changed");
    pane->EndGroup(L"c");
    pane->SelectRows({0, 1, 2, 3});

    pane->OnCopyFilePath();
    // Three of the four selected rows share a path, which is copied once.
    EXPECT_EQ(L"C:\\same.txt\r\nC:\\other.txt\r\n", host.clipboard);
    pane->OnCopy();
    // The last field is the replaced line and stays empty for rows added without one, though its
    // separator is still written.
    EXPECT_EQ(L"C:\\same.txt|1,1|text|\r\nC:\\same.txt|2,1|text|\r\nC:\\same.txt|3,1|text|\r\n"
              L"C:\\other.txt|5,2|other|changed\r\n",
              host.clipboard);
    pane->OnCopyReplacedLine();
    // Rows without a replaced line still give an empty line, so the output keeps one line for each
    // selected row.
    EXPECT_EQ(L"\r\n\r\n\r\nchanged\r\n", host.clipboard);
    // Ctrl+C is Copy Origin Line while the list has the focus.
    pane->SetFocus();
    // This table is the thread's own key state, which GetKeyState reads; the high bit 0x80 means
    // the key is down.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(keys);
    // Posted rather than sent, so that the key passes through the application's message pump and
    // its PreTranslateMessage step.
    pane->PostMessage(WM_KEYDOWN, 'C', 1);
    Pump();
    // Ctrl is released only after the pump has handled the key. The state belongs to the thread,
    // so without this later tests would run with Ctrl held down.
    memset(keys, 0, sizeof(keys));
    ::SetKeyboardState(keys);
    EXPECT_EQ(L"text\r\ntext\r\ntext\r\nother\r\n", host.clipboard);
}

TEST_F(ResultPaneTest, IncludeLinesBuildsADocumentOfTheMatchedLines)
{
    const size_t before = app.GetOpenDocumentCount();
    pane->BeginGroup(L"i");
    AddText(L"i", L"C:\\one.txt", 4, 0, 1, L"line five \x4E2D");
    AddText(L"i", L"C:\\one.txt", 1, 0, 1, L"line two");
    AddText(L"i", L"C:\\one.txt", 1, 3, 4, L"line two");
    pane->EndGroup(L"i");
    pane->OnIncludeLines();
    ASSERT_EQ(before + 1, static_cast<size_t>(app.GetOpenDocumentCount()));
    // The new document is reached as the active one of the main frame, since the command does not
    // hand it back.
    auto* doc = dynamic_cast<CTextEditDoc*>(
        dynamic_cast<CFrameWnd*>(frame)->GetActiveFrame()->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    CCrystalTextBuffer& buffer = *doc->GetTextBuffer();
    ASSERT_EQ(2, buffer.GetLineCount());
    EXPECT_EQ(L"line two", CString(buffer.GetLineText(0), buffer.GetLineLength(0)));
    EXPECT_EQ(L"line five \x4E2D", CString(buffer.GetLineText(1), buffer.GetLineLength(1)));
    EXPECT_TRUE(doc->IsModified());

    // Two files: each block headed by its bracketed path, an empty line between.
    pane->AddTextResult(L"j", L"C:\\two.txt", POINT{0, 0}, POINT{1, 0}, L"other", nullptr);
    pane->EndGroup(L"j");
    pane->OnIncludeLines();
    doc = dynamic_cast<CTextEditDoc*>(dynamic_cast<CFrameWnd*>(frame)->GetActiveFrame()->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    CCrystalTextBuffer& both = *doc->GetTextBuffer();
    std::vector<CString> lines;
    for (int line = 0; line < both.GetLineCount(); ++line)
        lines.emplace_back(both.GetLineText(line), both.GetLineLength(line));
    // The block of the group added last comes first, while the lines within a block stay in
    // ascending order.
    EXPECT_EQ((std::vector<CString>{L"[C:\\two.txt]", L"other", L"", L"[C:\\one.txt]", L"line two",
                                    L"line five \x4E2D"}),
              lines);
}

TEST_F(ResultPaneTest, ClearAllRemovesRowsGroupsMarksAndNames)
{
    const CString path = MakeTextFile(L"c.txt", L"abc\r\n");
    CTextEditDoc* doc = Open(path);
    ASSERT_NE(nullptr, doc);
    pane->BeginGroup(L"k");
    AddText(L"k", path, 0, 0, 2, L"abc");
    pane->EndGroup(L"k");
    pane->MarkMatches(TRUE, FALSE);
    // Checked before clearing, so that a zero afterwards means the bits were removed and not that
    // they were never set.
    ASSERT_EQ(0xFFFu, doc->GetTextBuffer()->GetLineFlags(0));
    pane->OnClearAll();
    EXPECT_EQ(0u, doc->GetTextBuffer()->GetLineFlags(0));
    EXPECT_TRUE(pane->GetModel().GetGroups().empty());
    EXPECT_TRUE(pane->GetMarkColors().GetNames().empty());
    EXPECT_EQ(0, pane->GetMarkState());
    EXPECT_EQ(0, pane->GetItemCount());
    // Ids start again.
    EXPECT_EQ(1, pane->GetGroup(L"new"));
}

// Lines, line flags, find marks and the attached views of CCrystalTextBuffer.
#include "BufferTestSupport.h"

#include "framework/base/Exception.h"

#include <gtest/gtest.h>

using qvtest::BufferText;
using qvtest::CRecordingView;
using qvtest::FillBuffer;
using qvtest::LineText;

TEST(TextBufferLines, InitEmptyHoldsOneEmptyLineAndResetsViews)
{
    CCrystalTextBuffer buffer;
    EXPECT_EQ(0, buffer.GetLineCount());
    CRecordingView view;
    buffer.RegisterView(&view);
    // Read-only is switched on first so that the check further down shows InitEmpty clearing it.
    buffer.SetReadOnly(TRUE);
    EXPECT_TRUE(buffer.InitEmpty(LineEndLf));
    EXPECT_EQ(1, buffer.GetLineCount());
    EXPECT_EQ(0, buffer.GetLineLength(0));
    EXPECT_EQ(LineEndLf, buffer.GetLineEndMode());
    EXPECT_FALSE(buffer.IsReadOnly());
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(-1, buffer.GetLastEditPos().x);
    // The count of one also shows that neither attaching the view nor SetReadOnly sent it
    // anything.
    ASSERT_EQ(1u, view.calls.size());
    EXPECT_EQ(static_cast<DWORD>(UpdateReset), view.calls[0].flags);
    EXPECT_EQ(-1, view.calls[0].line);
    // The view is declared after the buffer and so destroyed before it; detaching it keeps the
    // buffer from holding a pointer to a dead view.
    buffer.UnregisterView(&view);
}

TEST(TextBufferLines, LongLinesStayWhole)
{
    // Lines far beyond 32,767 characters keep every character, whether built as a line,
    // grown by appending or made by an insertion.
    for (int length : {32767, 32768, 100000})
    {
        std::wstring text(static_cast<size_t>(length), L'x');
        // A different last character makes a lost or shifted tail show up in the comparison, which
        // a run of equal letters could hide.
        text.back() = L'!';
        CCrystalTextBuffer buffer;
        buffer.InitEmpty();
        buffer.AddLine(text.c_str());
        EXPECT_EQ(length, buffer.GetLineLength(1));
        EXPECT_EQ(text, LineText(buffer, 1));

        int endLine = 0, endChar = 0;
        const std::wstring inserted = L"a\r\n" + text + L"\r\nb";
        ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, inserted.c_str(), endLine, endChar));
        EXPECT_EQ(text, LineText(buffer, 1));

        buffer.AppendToLine(2, text.c_str());
        EXPECT_EQ(length + 1, buffer.GetLineLength(2));
    }
}

TEST(TextBufferLines, AddLineInsertsBeforePositionAndTakesLength)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"one", L"three"});
    // Length 3 takes only "two" from the text, and position 1 puts it before "three".
    buffer.AddLine(L"two and more", 3, 1);
    // A null text adds an empty line at the end, which is why the expected text closes with a line
    // break.
    buffer.AddLine(nullptr, -1);
    EXPECT_EQ(L"one\ntwo\nthree\n", BufferText(buffer));
    EXPECT_EQ(0u, buffer.GetLineFlags(1));
    EXPECT_EQ(nullptr, buffer.GetLineFindMarks(1));
    buffer.AppendToLine(0, L"", 0);
    buffer.AppendToLine(0, nullptr);
    EXPECT_EQ(L"one", LineText(buffer, 0));
}

TEST(TextBufferLines, GetTextJoinsWithSeparator)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"abcdef", L"ghi", L"jkl"});
    CString text;
    buffer.GetText(0, 2, 0, 2, text);
    EXPECT_EQ(L"", text.Str());
    buffer.GetText(0, 6, 1, 0, text);
    EXPECT_EQ(L"\r\n", text.Str());
    buffer.GetText(0, 4, 2, 1, text);
    EXPECT_EQ(L"ef\r\nghi\r\nj", text.Str());
    buffer.GetText(0, 4, 2, 1, text, L"|");
    EXPECT_EQ(L"ef|ghi|j", text.Str());
    // The end column is exclusive: 1 to 3 of "ghi" is "hi", and a range within one line gets no
    // separator.
    buffer.GetText(1, 1, 1, 3, text);
    EXPECT_EQ(L"hi", text.Str());
}

TEST(TextBufferLines, TextLengthCountsLineEndsByMode)
{
    CCrystalTextBuffer buffer;
    EXPECT_EQ(0, buffer.GetTextLength());
    FillBuffer(buffer, {L"abc", L"", L"de"});
    // Five characters plus two breaks of two characters each make 9; the last line has no break
    // after it. With LF the same text counts 5 + 2 = 7.
    EXPECT_EQ(9, buffer.GetTextLength());
    buffer.SetLineEndMode(LineEndLf);
    EXPECT_EQ(7, buffer.GetTextLength());
    int endLine = 0, endChar = 0;
    // The lines become "abc", "xy", "z" and "de": 8 characters and 3 breaks, 11 in all, and the
    // deletion below takes one off. The inserted CR LF counts as one character because the
    // buffer's mode decides, not the text that came in.
    buffer.InsertText(nullptr, 1, 0, L"xy\r\nz", endLine, endChar);
    buffer.DeleteText(nullptr, 0, 1, 0, 2);
    EXPECT_EQ(10, buffer.GetTextLength());
}

TEST(TextBufferLines, GetTextEndsAtNul)
{
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    // The explicit length carries the NUL and the characters behind it into the line; a length
    // found by scanning would end at "ab".
    buffer.AppendToLine(0, L"ab\0cd", 5);
    CString text;
    buffer.GetText(0, 0, 0, 5, text);
    EXPECT_EQ(L"ab", text.Str());
}

TEST(TextBufferLines, LineOutsideBufferRaisesInvalidArgument)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"a", L"b"});
    EXPECT_THROW(buffer.GetLineLength(2), CInvalidArgException);
    EXPECT_THROW(buffer.GetLineText(-1), CInvalidArgException);
    EXPECT_THROW(buffer.GetLineFlags(5), CInvalidArgException);
    EXPECT_THROW(buffer.ChangeLineFlags(2, LineFlagBookmark, TRUE), CInvalidArgException);
    int endLine = 0, endChar = 0;
    EXPECT_THROW(buffer.InsertText(nullptr, 2, 0, L"x", endLine, endChar), CInvalidArgException);
    // Position 2, equal to the line count, would still append, so 3 is the first position refused.
    EXPECT_THROW(buffer.AddLine(L"x", -1, 3), CInvalidArgException);
}

TEST(TextBufferLines, NumberedBookmarkMovesWithTwoNotifications)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"});
    const DWORD bookmark3 = LineFlagNumberedBookmark(3);
    ASSERT_EQ(0x8u, bookmark3);
    buffer.ChangeLineFlags(2, bookmark3, TRUE);
    CRecordingView view;
    buffer.RegisterView(&view);
    buffer.ChangeLineFlags(7, bookmark3, TRUE, TRUE);
    EXPECT_EQ(0u, buffer.GetLineFlags(2));
    EXPECT_EQ(bookmark3, buffer.GetLineFlags(7));
    ASSERT_EQ(2u, view.calls.size());
    EXPECT_EQ(2, view.calls[0].line);
    EXPECT_EQ(7, view.calls[1].line);
    for (const auto& call : view.calls)
    {
        EXPECT_EQ(0x300u, call.flags);
        EXPECT_EQ(nullptr, call.source);
        EXPECT_FALSE(call.hasContext);
    }
    buffer.UnregisterView(&view);
}

TEST(TextBufferLines, ChangeLineFlagsWithoutChangeOrFlagsSendsNothing)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"a", L"b", L"c"});
    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    CRecordingView view;
    buffer.RegisterView(&view);
    // Setting a flag that is there, clearing one that is not and passing no flags at all must each
    // leave the views alone.
    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    buffer.ChangeLineFlags(0, LineFlagBookmark, FALSE);
    buffer.ChangeLineFlags(0, 0, TRUE);
    EXPECT_TRUE(view.calls.empty());
    // Line -1: the first line that has the flag.
    buffer.ChangeLineFlags(-1, LineFlagBookmark, FALSE);
    EXPECT_EQ(0u, buffer.GetLineFlags(1));
    ASSERT_EQ(1u, view.calls.size());
    EXPECT_EQ(1, view.calls[0].line);
    buffer.UnregisterView(&view);
}

TEST(TextBufferLines, FindsFlaggedAndMarkedLines)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"0", L"1", L"2", L"3", L"4"});
    EXPECT_EQ(-1, buffer.FindNextMarkedLine(0, TRUE));
    EXPECT_EQ(-1, buffer.FindPrevMarkedLine(4, TRUE));
    // Flags of 0 match no line, although every line here has flags equal to 0; the same holds
    // below, once some lines are marked.
    EXPECT_EQ(-1, buffer.FindFlaggedLine(0));

    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    buffer.ChangeLineFlags(3, LineFlagNumberedBookmark(9), TRUE);
    buffer.ChangeLineFlags(4, LineFlagModifiedSaved, TRUE);
    EXPECT_EQ(3, buffer.FindFlaggedLine(LineFlagNumberedBookmark(9)));
    EXPECT_EQ(-1, buffer.FindFlaggedLine(0));

    // Both searches wrap around and try the starting line last. From 3 the next bookmark is 1,
    // past the end; from 0 the previous is 3, past the start; from 4 with FALSE the answer is 4
    // itself, the only edit mark.
    struct Case
    {
        int from;
        BOOL bookmarks;
        int next;
        int previous;
    } cases[] = {
        {0, TRUE, 1, 3}, {1, TRUE, 3, 3}, {2, TRUE, 3, 1}, {3, TRUE, 1, 1},
        {4, TRUE, 1, 3}, {0, FALSE, 4, 4}, {4, FALSE, 4, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.next, buffer.FindNextMarkedLine(c.from, c.bookmarks)) << "from " << c.from;
        EXPECT_EQ(c.previous, buffer.FindPrevMarkedLine(c.from, c.bookmarks)) << "from " << c.from;
    }
    // A start behind the last line gives -1 instead of wrapping or raising an exception, even
    // though marked lines exist.
    EXPECT_EQ(-1, buffer.FindNextMarkedLine(5, TRUE));
    EXPECT_EQ(-1, buffer.FindNextMarkedLine(100, FALSE));
}

TEST(TextBufferLines, ClearAllEditMarksNotifiesChangedLinesOnly)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"0", L"1", L"2"});
    buffer.ChangeLineFlags(0, LineFlagModified | LineFlagBookmark, TRUE);
    buffer.ChangeLineFlags(2, LineFlagModifiedSaved, TRUE);
    CRecordingView view;
    buffer.RegisterView(&view);
    buffer.ClearAllEditMarks();
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(0));
    EXPECT_EQ(0u, buffer.GetLineFlags(2));
    ASSERT_EQ(2u, view.calls.size());
    EXPECT_EQ(0, view.calls[0].line);
    EXPECT_EQ(2, view.calls[1].line);
    buffer.UnregisterView(&view);
}

TEST(TextBufferLines, FindMarksAreAddedClearedAndDiscardedByEdits)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"abc abc", L"abc"});
    buffer.AddFindMark(POINT{0, 0}, 3, 0);
    buffer.AddFindMark(POINT{4, 0}, 3, RGB(1, 2, 3));
    buffer.AddFindMark(POINT{0, 1}, 3, 0);
    buffer.AddFindMark(POINT{0, -1}, 3, 0);
    buffer.AddFindMark(POINT{0, 2}, 3, 0);
    const CFindMarkList* marks = buffer.GetLineFindMarks(0);
    ASSERT_NE(nullptr, marks);
    ASSERT_EQ(2u, marks->size());
    EXPECT_EQ(4, (*marks)[1].nStart);
    EXPECT_EQ(3, (*marks)[1].nLength);
    EXPECT_EQ(RGB(1, 2, 3), (*marks)[1].crBack);

    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 1, 0, L"x", endLine, endChar);
    EXPECT_EQ(nullptr, buffer.GetLineFindMarks(1));
    EXPECT_NE(nullptr, buffer.GetLineFindMarks(0));

    CRecordingView view;
    buffer.RegisterView(&view);
    buffer.ClearFindMarks();
    EXPECT_EQ(nullptr, buffer.GetLineFindMarks(0));
    // Clearing sends one notification for the whole buffer, with line -1, not one for each line.
    ASSERT_EQ(1u, view.calls.size());
    EXPECT_EQ(0u, view.calls[0].flags);
    EXPECT_EQ(-1, view.calls[0].line);
    buffer.UnregisterView(&view);
}

TEST(TextBufferLines, CopyFromTakesLinesPathAndLineEndsOnly)
{
    CCrystalTextBuffer source;
    FillBuffer(source, {L"first", L"second"}, LineEndCr);
    source.SetPath(L"C:\\x\\file.txt");
    source.SetEncoding(TextEncodingUtf8);
    source.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    source.AddFindMark(POINT{0, 0}, 2, 0);

    CCrystalTextBuffer copy;
    FillBuffer(copy, {L"old"});
    int endLine = 0, endChar = 0;
    // The edit gives the copy an undo history and a modified state of its own, so the checks below
    // show that CopyFrom discards them.
    copy.InsertText(nullptr, 0, 0, L"x", endLine, endChar);
    CRecordingView view;
    copy.RegisterView(&view);
    copy.CopyFrom(source);
    EXPECT_EQ(L"first\nsecond", BufferText(copy));
    EXPECT_EQ(LineEndCr, copy.GetLineEndMode());
    EXPECT_EQ(L"C:\\x\\file.txt", copy.GetPath().Str());
    // The encoding stays that of the copy, although the source was set to UTF-8.
    EXPECT_EQ(TextEncodingAnsi, copy.GetEncoding());
    EXPECT_EQ(0u, copy.GetLineFlags(1));
    EXPECT_EQ(nullptr, copy.GetLineFindMarks(0));
    EXPECT_FALSE(copy.CanUndo());
    EXPECT_FALSE(copy.IsModified());
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(static_cast<DWORD>(UpdateReset), view.calls.back().flags);
    copy.UnregisterView(&view);
}

TEST(TextBufferLines, ManyLinesKeepTheirOrderThroughBlockSplitsAndMerges)
{
    // Enough lines for many storage blocks; lines go in and out in the middle, in bulk and
    // one by one, and every line must still be where it belongs.
    CCrystalTextBuffer buffer;
    buffer.InitEmpty();
    std::vector<std::wstring> expected{L""};
    for (int i = 0; i < 5000; ++i)
    {
        const std::wstring text = L"line " + std::to_wstring(i);
        // The position runs from 0 up to and including the line count, so appending is covered
        // too: for i = 1 it is 7919 % 3 = 2, with two lines in the buffer.
        const int at = (i * 7919) % static_cast<int>(expected.size() + 1);
        buffer.AddLine(text.c_str(), -1, at);
        expected.insert(expected.begin() + at, text);
    }
    std::wstring bulk;
    for (int i = 0; i < 3000; ++i)
        bulk += L"bulk " + std::to_wstring(i) + L"\r\n";
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 2500, 0, bulk.c_str(), endLine, endChar));
    EXPECT_EQ(5500, endLine);
    // Of 5001 + 3000 = 8001 lines this takes out 4000, and the loop after it 500 more one by one,
    // leaving 3501.
    EXPECT_TRUE(buffer.DeleteText(nullptr, 100, 0, 4100, 0));
    for (int i = 0; i < 500; ++i)
        buffer.DeleteText(nullptr, 1000, 0, 1001, 0);
    ASSERT_TRUE(buffer.CanUndo());
    POINT cursor{};
    // AddLine leaves nothing to undo, so undoing everything must stop at the 5001 lines built by
    // the first loop, which is what expected holds.
    while (buffer.CanUndo())
        EXPECT_TRUE(buffer.Undo(cursor));
    ASSERT_EQ(static_cast<int>(expected.size()), buffer.GetLineCount());
    for (int i = 0; i < buffer.GetLineCount(); ++i)
        ASSERT_EQ(expected[static_cast<size_t>(i)], LineText(buffer, i)) << "line " << i;
}

TEST(TextBufferViews, NotifyReachesEveryViewInOrderAndAViewMayDetach)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"a"});
    CRecordingView first, second, third;
    std::vector<int> order;
    // Views detach from inside the notification, so NotifyViews must cope with its list of views
    // changing while it walks through it.
    first.onChanged = [&] { order.push_back(1); buffer.UnregisterView(&first); };
    second.onChanged = [&] { order.push_back(2); buffer.UnregisterView(&third); };
    third.onChanged = [&] { order.push_back(3); };
    buffer.RegisterView(&first);
    buffer.RegisterView(&second);
    buffer.RegisterView(&third);
    // The view passed as the source is notified like the others and finds itself in the call.
    buffer.NotifyViews(&second, nullptr, 3, -1);
    // The first detached itself and the second detached the third before its turn.
    EXPECT_EQ((std::vector<int>{1, 2}), order);
    ASSERT_EQ(1u, second.calls.size());
    EXPECT_EQ(&second, second.calls[0].source);
    EXPECT_EQ(3u, second.calls[0].flags);
    // Only the second view is left. Its handler detaches the third once more, so detaching a view
    // that is already gone must do no harm.
    buffer.NotifyViews(nullptr, nullptr, 0, -1);
    EXPECT_EQ((std::vector<int>{1, 2, 2}), order);
    buffer.UnregisterView(&second);
}

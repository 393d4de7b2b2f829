// Insertion, deletion, undo groups and limit, the modified state, menu texts and case
// changes of CCrystalTextBuffer.
#include "BufferTestSupport.h"
#include "framework/base/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using qvtest::BufferText;
using qvtest::CRecordingView;
using qvtest::FillBuffer;
using qvtest::LineText;

namespace
{
// A buffer with a recording view attached for the length of a test.
class TextBufferEdit : public testing::Test
{
protected:
    // Called after the buffer is filled, so that view.calls holds only what the tested edits send.
    void Attach() { buffer.RegisterView(&view); }
    // The view is declared after the buffer and so is destroyed first; unregistering here keeps
    // the buffer from holding a pointer to a dead view. It also runs for tests that never called
    // Attach.
    void TearDown() override { buffer.UnregisterView(&view); }

    // Edits without a source view. The end of the inserted text lands in endLine and endChar,
    // which the tests check afterwards.
    BOOL Insert(int line, int pos, const wchar_t* text, int action = EditActionTyping)
    {
        return buffer.InsertText(nullptr, line, pos, text, endLine, endChar, action);
    }
    // Appends at the end of the last line, so tests of the undo list need no positions of their
    // own.
    void Type(const wchar_t* text)
    {
        // One recording per call, as typing records one step per key.
        const int line = buffer.GetLineCount() - 1;
        Insert(line, buffer.GetLineLength(line), text);
    }

    CCrystalTextBuffer buffer;
    CRecordingView view;
    // Receive the results of the last insertion. They start at -1, which no insertion returns, so
    // a result that was not set shows up.
    int endLine = -1;
    int endChar = -1;
    POINT cursor{-1, -1};
};
}

TEST_F(TextBufferEdit, InsertingCrLfSplitsTheLine)
{
    FillBuffer(buffer, {L"abcdef"});
    Attach();
    ASSERT_TRUE(Insert(0, 3, L"\r\n"));
    EXPECT_EQ(L"abc\ndef", BufferText(buffer));
    EXPECT_EQ(1, endLine);
    EXPECT_EQ(0, endChar);
    const auto calls = view.TextCalls();
    ASSERT_EQ(1u, calls.size());
    // In these tests an edit that changes the number of lines is told with 3, one inside a line
    // with 0x101, unless a word-wrapping source view is given.
    EXPECT_EQ(3u, calls[0].flags);
    EXPECT_EQ(0, calls[0].line);
    EXPECT_TRUE(calls[0].hasContext);
    EXPECT_TRUE(buffer.GetLineFlags(0) & LineFlagModified);
    EXPECT_TRUE(buffer.GetLineFlags(1) & LineFlagModified);
    // A POINT holds the character in x and the line in y. The last edit position is where the
    // insertion began, not where it ended.
    EXPECT_EQ((POINT{3, 0}), buffer.GetLastEditPos());
    // The undo step keeps the text as given.
    ASSERT_TRUE(buffer.CanUndo());
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"abcdef", BufferText(buffer));
    EXPECT_EQ((POINT{3, 0}), cursor);
    ASSERT_TRUE(buffer.Redo(cursor));
    EXPECT_EQ(L"abc\ndef", BufferText(buffer));
    EXPECT_EQ((POINT{0, 1}), cursor);
}

// Empty lines put in without text moving (the comparison's filler rows): before a line, at
// the end, many at once; a caret behind them moves as it would for typed line breaks; the
// lines keep their flags; no undo record, no edit mark; a read-only buffer refuses.
TEST_F(TextBufferEdit, EmptyLinesGoInWithoutMovingText)
{
    FillBuffer(buffer, {L"one", L"two", L"three"});
    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    const DWORD bookmarked = buffer.GetLineFlags(1);
    Attach();
    view.caret = POINT{2, 1};
    ASSERT_TRUE(buffer.InsertEmptyLinesCore(1, 2));
    EXPECT_EQ(L"one\n\n\ntwo\nthree", BufferText(buffer));
    // Only the line changes, 1 + 2 = 3; the character position stays 2.
    EXPECT_EQ((POINT{2, 3}), view.caret);
    EXPECT_EQ(bookmarked, buffer.GetLineFlags(3));
    // Joining the flags with OR checks both new lines at once: the result is 0 only if neither has
    // a bit set.
    EXPECT_EQ(0u, buffer.GetLineFlags(1) | buffer.GetLineFlags(2));
    const auto calls = view.TextCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_TRUE(calls[0].hasContext);
    EXPECT_EQ(1, calls[0].line);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.HasMarkedLines(FALSE));
    EXPECT_TRUE(buffer.IsModified());

    // The end of "three", the last line. The insertion position is the line count itself, the
    // highest one allowed.
    view.caret = POINT{5, 4};
    ASSERT_TRUE(buffer.InsertEmptyLinesCore(buffer.GetLineCount(), 1000));
    EXPECT_EQ(1005, buffer.GetLineCount());
    EXPECT_EQ(L"three", LineText(buffer, 4));
    EXPECT_EQ(0, buffer.GetLineLength(1004));
    EXPECT_EQ((POINT{5, 4}), view.caret) << "a caret at the end of the text stays before the new lines";
    // A count of 0 is accepted and changes nothing.
    ASSERT_TRUE(buffer.InsertEmptyLinesCore(0, 0));
    EXPECT_EQ(1005, buffer.GetLineCount());

    buffer.SetReadOnly(TRUE);
    EXPECT_FALSE(buffer.InsertEmptyLinesCore(0, 1));
    EXPECT_EQ(1005, buffer.GetLineCount());
}

// Many runs of empty lines put in at once give the lines a plain list of lines gets, and the
// view positions the runs put in one by one give: runs at the start, inside and between
// blocks, next to each other, at the end twice; positions at line starts, inside lines and at
// the text's end.
TEST(TextBufferEmptyLineRuns, MatchRunsPutInOneByOne)
{
    // The fixed seed makes each execution produce the same rounds, so a failing round can be
    // repeated.
    std::mt19937 random(46);
    for (int round = 0; round < 6; ++round)
    {
        // Round 0 takes the smallest text, a single line, where the first, middle and last line
        // are the same.
        const int lineCount = round == 0 ? 1 : 1 + static_cast<int>(random() % 5000);
        CCrystalTextBuffer one;
        CCrystalTextBuffer all;
        // Both buffers start out equal; one then gets the runs singly, the other all in one call.
        for (CCrystalTextBuffer* buffer : {&one, &all})
        {
            buffer->InitEmpty(0);
            buffer->AppendToLine(0, L"line 0");
            for (int i = 1; i < lineCount; ++i)
                buffer->AddLine(CString(L"line ") + std::to_wstring(i).c_str());
            buffer->ChangeLineFlags(lineCount / 2, LineFlagBookmark, TRUE);
        }
        std::vector<POINT> places{{0, 0}, {3, 0}, {0, lineCount - 1}, {6, lineCount - 1}};
        for (int i = 0; i < 20; ++i)
            places.push_back(POINT{static_cast<LONG>(random() % 7), static_cast<LONG>(random() % lineCount)});
        // Sized once and not changed afterwards, because the buffers keep pointers to the elements
        // and a reallocation would leave them dangling.
        std::vector<CRecordingView> viewsOne(places.size());
        std::vector<CRecordingView> viewsAll(places.size());
        for (size_t i = 0; i < places.size(); ++i)
        {
            viewsOne[i].caret = viewsAll[i].caret = places[i];
            one.RegisterView(&viewsOne[i]);
            all.RegisterView(&viewsAll[i]);
        }

        // What the lines must be: texts and flags, with the empty lines put in.
        std::vector<std::pair<std::wstring, DWORD>> model;
        // The flags of the bookmarked line are read from the buffer before any run goes in, so the
        // model relies on no particular bits.
        for (int i = 0; i < lineCount; ++i)
            model.emplace_back(L"line " + std::to_wstring(i), i == lineCount / 2 ? one.GetLineFlags(i) : 0);
        const auto putIntoModel = [&model](int at, int count) {
            model.insert(model.begin() + at, static_cast<size_t>(count), std::make_pair(std::wstring(), DWORD(0)));
        };

        std::vector<std::pair<int, int>> runs;
        int lines = lineCount;
        for (int at = 0; at <= lines;)
        {
            // The start of the text always gets a run, though its count may be 0; any other place
            // visited gets one in about a third of the cases.
            if (random() % 3 == 0 || at == 0)
            {
                const int count = static_cast<int>(random() % (random() % 4 == 0 ? 1500 : 4));
                runs.emplace_back(at, count);
                putIntoModel(at, count);
                ASSERT_TRUE(one.InsertEmptyLinesCore(at, count));
                lines += count;
                at += count;
            }
            // Moves on by at least one line, so the loop ends even when a run has a count of 0.
            at += 1 + static_cast<int>(random() % 600);
        }
        // Two runs at the end, the second starting right behind the two lines of the first. The
        // loop may already have put one there, which makes three in a row.
        runs.emplace_back(lines, 2);
        putIntoModel(lines, 2);
        ASSERT_TRUE(one.InsertEmptyLinesCore(lines, 2));
        runs.emplace_back(lines + 2, 1);
        putIntoModel(lines + 2, 1);
        ASSERT_TRUE(one.InsertEmptyLinesCore(lines + 2, 1));
        ASSERT_TRUE(all.InsertEmptyLineRuns(runs));
        // Runs with a count of 0 change nothing and are skipped in finding the first changed line.
        // The search cannot fail, as the two runs at the end have counts of 2 and 1.
        const auto firstRun = std::find_if(runs.begin(), runs.end(), [](const auto& run) { return run.second > 0; });

        for (const CCrystalTextBuffer* buffer : {&one, &all})
        {
            // Checked first, so that the loop below cannot index past the end of the model.
            ASSERT_EQ(static_cast<int>(model.size()), buffer->GetLineCount());
            for (int line = 0; line < buffer->GetLineCount(); ++line)
            {
                const auto& expected = model[static_cast<size_t>(line)];
                ASSERT_EQ(expected.first, LineText(*buffer, line)) << "line " << line << ", round " << round;
                ASSERT_EQ(expected.second, buffer->GetLineFlags(line)) << "line " << line;
            }
        }
        for (size_t i = 0; i < places.size(); ++i)
        {
            // The single insertions serve as the reference for the carets; no expected positions
            // are worked out here.
            EXPECT_EQ(viewsOne[i].caret, viewsAll[i].caret) << "position " << i << ", round " << round;
            // The whole batch sends a single text notice, however many runs it has.
            ASSERT_EQ(1u, viewsAll[i].TextCalls().size());
            EXPECT_EQ(std::min(firstRun->first, lineCount - 1), viewsAll[i].TextCalls()[0].line);
        }
        EXPECT_FALSE(all.CanUndo());
        EXPECT_TRUE(all.IsModified());
        // The store takes ordinary edits afterwards.
        int endLine = 0;
        int endChar = 0;
        ASSERT_TRUE(all.InsertText(nullptr, all.GetLineCount() / 2, 0, L"x\r\ny", endLine, endChar));
        // The inserted text holds one line break, and the other buffer did not get this edit.
        EXPECT_EQ(one.GetLineCount() + 1, all.GetLineCount());
        // The views are destroyed before the buffers, being declared later, so they have to be
        // taken out first.
        for (size_t i = 0; i < places.size(); ++i)
        {
            one.UnregisterView(&viewsOne[i]);
            all.UnregisterView(&viewsAll[i]);
        }
    }
}

TEST(TextBufferEmptyLineRuns, RefusesWhatItCannotDo)
{
    CCrystalTextBuffer buffer;
    FillBuffer(buffer, {L"one", L"two"});
    EXPECT_THROW(buffer.InsertEmptyLineRuns({{1, 1}, {0, 1}}), CInvalidArgException) << "out of order";
    // The first run makes three lines, so 3 would still be the end and 4 is beyond it. The first
    // run is valid by itself, yet it must not be applied when a later one is refused.
    EXPECT_THROW(buffer.InsertEmptyLineRuns({{0, 1}, {4, 1}}), CInvalidArgException) << "past the end";
    EXPECT_THROW(buffer.InsertEmptyLineRuns({{0, -1}}), CInvalidArgException);
    EXPECT_EQ(L"one\ntwo", BufferText(buffer)) << "a refused call changes nothing";
    // An empty list succeeds without marking the buffer as modified.
    EXPECT_TRUE(buffer.InsertEmptyLineRuns({}));
    EXPECT_FALSE(buffer.IsModified());
    buffer.SetReadOnly(TRUE);
    // A read-only buffer is answered with FALSE, not with an exception as bad arguments are.
    EXPECT_FALSE(buffer.InsertEmptyLineRuns({{0, 1}}));
    EXPECT_EQ(2, buffer.GetLineCount());
}

TEST_F(TextBufferEdit, LineBreaksOfEveryKind)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* result;
        int endLine;
        int endChar;
    } cases[] = {
        {L"x\ny", L"abx\nycd", 1, 1},
        {L"x\r\ny", L"abx\nycd", 1, 1},
        {L"x\ry", L"abx\rycd", 0, 5},  // a CR inside the text stays text
        {L"x\r", L"abxcd", 0, 3},      // a CR at the very end is dropped
        {L"\r\r\n", L"ab\r\ncd", 1, 0},
        {L"\n\n", L"ab\n\ncd", 2, 0},
        {L"", L"abcd", 0, 2},
    };
    for (const Case& c : cases)
    {
        FillBuffer(buffer, {L"abcd"});
        ASSERT_TRUE(Insert(0, 2, c.text));
        EXPECT_EQ(c.result, BufferText(buffer)) << "inserting " << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(c.endLine, endLine);
        EXPECT_EQ(c.endChar, endChar);
        ASSERT_TRUE(buffer.Undo(cursor));
        EXPECT_EQ(L"abcd", BufferText(buffer));
    }
}

// An insertion of no text still marks the buffer and the line and records an undo step, unlike
// InsertEmptyLineRuns with an empty list.
TEST_F(TextBufferEdit, EmptyInsertStillCountsAsAChange)
{
    FillBuffer(buffer, {L"abc"});
    ASSERT_TRUE(Insert(0, 1, L""));
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(buffer.GetLineFlags(0) & LineFlagModified);
    EXPECT_TRUE(buffer.CanUndo());
}

TEST_F(TextBufferEdit, SingleCharacterInsertMovesOnlyCaretsBehindIt)
{
    FillBuffer(buffer, {L"abcdef"});
    Attach();
    // The insertion is at character 3. A caret exactly there stays, one at 4 moves to 5, and one
    // before it is not touched.
    struct Case
    {
        POINT caret;
        POINT expected;
    } cases[] = {{{3, 0}, {3, 0}}, {{4, 0}, {5, 0}}, {{2, 0}, {2, 0}}};
    for (const Case& c : cases)
    {
        view.calls.clear();
        view.caret = c.caret;
        ASSERT_TRUE(Insert(0, 3, L"X"));
        EXPECT_EQ(c.expected, view.caret);
        const auto calls = view.TextCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(0x101u, calls[0].flags);
        // Brings back "abcdef" for the next case.
        EXPECT_TRUE(buffer.Undo(cursor));
    }
    // A word-wrapping source view makes every view recount its rows.
    CRecordingView wrapping;
    // This view is not registered, only named as the source; the notice is read from the
    // registered one.
    wrapping.wordWrap = TRUE;
    view.calls.clear();
    buffer.InsertText(&wrapping, 0, 3, L"X", endLine, endChar, EditActionTyping);
    EXPECT_EQ(3u, view.TextCalls()[0].flags);
    EXPECT_EQ(&wrapping, view.TextCalls()[0].source);
}

TEST_F(TextBufferEdit, DeletingAcrossLinesJoinsThemAndMovesCarets)
{
    FillBuffer(buffer, {L"line0", L"abcdef", L"ghijkl", L"mnopqrst", L"tail"});
    Attach();
    struct Case
    {
        POINT caret;
        POINT expected;
    } cases[] = {
        {{5, 3}, {6, 1}}, {{0, 2}, {2, 1}}, {{1, 3}, {2, 1}}, {{0, 3}, {2, 1}},
        {{1, 1}, {1, 1}}, {{4, 1}, {2, 1}}, {{3, 4}, {3, 2}}, {{2, 0}, {2, 0}},
    };
    for (const Case& c : cases)
    {
        view.calls.clear();
        view.caret = c.caret;
        ASSERT_TRUE(buffer.DeleteText(nullptr, 1, 2, 3, 1, EditActionDelete));
        EXPECT_EQ(L"line0\nabnopqrst\ntail", BufferText(buffer));
        EXPECT_EQ(c.expected, view.caret) << "caret " << c.caret;
        const auto calls = view.TextCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(3u, calls[0].flags);
        EXPECT_EQ(1, calls[0].line);
        EXPECT_EQ((POINT{2, 1}), buffer.GetLastEditPos());
        ASSERT_TRUE(buffer.Undo(cursor));
        EXPECT_EQ(L"line0\nabcdef\nghijkl\nmnopqrst\ntail", BufferText(buffer));
        // The cursor goes to the end of the text brought back.
        EXPECT_EQ((POINT{1, 3}), cursor);
    }
}

TEST_F(TextBufferEdit, DeletingWithinALineNotifiesThatLine)
{
    FillBuffer(buffer, {L"abcdef"});
    // A find mark refers to characters that the edit shifts; after the deletion the line must have
    // none left.
    buffer.AddFindMark(POINT{1, 0}, 2, 0);
    Attach();
    view.caret = POINT{5, 0};
    ASSERT_TRUE(buffer.DeleteText(nullptr, 0, 1, 0, 3, EditActionDelete));
    EXPECT_EQ(L"adef", BufferText(buffer));
    // Characters 1 and 2 are gone, so 5 becomes 3.
    EXPECT_EQ((POINT{3, 0}), view.caret);
    EXPECT_EQ(0x101u, view.TextCalls()[0].flags);
    EXPECT_EQ(nullptr, buffer.GetLineFindMarks(0));
}

TEST_F(TextBufferEdit, ReadOnlyBufferRefusesEveryEdit)
{
    FillBuffer(buffer, {L"abc"});
    // Leaves a step in the history, so that the refused Undo below is due to the read-only state
    // and not to an empty list.
    Insert(0, 0, L"x");
    buffer.SetReadOnly(TRUE);
    EXPECT_FALSE(Insert(0, 0, L"y"));
    EXPECT_FALSE(buffer.DeleteText(nullptr, 0, 0, 0, 1));
    EXPECT_FALSE(buffer.InsertTextCore(nullptr, 0, 0, L"y", endLine, endChar));
    EXPECT_FALSE(buffer.DeleteTextCore(nullptr, 0, 0, 0, 1));
    EXPECT_FALSE(buffer.Undo(cursor));
    // Returns no result, so only the unchanged text shows that it was refused.
    buffer.TransformSelection(nullptr, CaseUpper, POINT{0, 0}, POINT{4, 0});
    EXPECT_EQ(L"xabc", BufferText(buffer));
}

TEST_F(TextBufferEdit, SeparateStepsUndoSeparatelyAndGroupsUndoTogether)
{
    FillBuffer(buffer, {L""});
    Type(L"a");
    Type(L"b");
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"a", BufferText(buffer));
    EXPECT_EQ((POINT{1, 0}), cursor);

    buffer.OpenUndoGroup();
    Type(L"c");
    Type(L"d");
    buffer.CloseUndoGroup(nullptr);
    EXPECT_EQ(L"acd", BufferText(buffer));
    // One call takes back both "c" and "d", as they were recorded in one group.
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"a", BufferText(buffer));
    EXPECT_TRUE(buffer.CanRedo());
    ASSERT_TRUE(buffer.Redo(cursor));
    EXPECT_EQ(L"acd", BufferText(buffer));
    EXPECT_FALSE(buffer.CanRedo());
    // A new step drops what could have been redone.
    EXPECT_TRUE(buffer.Undo(cursor));
    Type(L"x");
    EXPECT_FALSE(buffer.CanRedo());
    EXPECT_EQ(L"ax", BufferText(buffer));
}

// Opened with TRUE, the group continues the step before it: "c" joins "b", and a single undo
// removes both while "a" remains.
TEST_F(TextBufferEdit, MergeOpensGroupThatJoinsTheLastOne)
{
    FillBuffer(buffer, {L""});
    Type(L"a");
    Type(L"b");
    buffer.OpenUndoGroup(TRUE);
    Type(L"c");
    buffer.CloseUndoGroup(nullptr);
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"a", BufferText(buffer));
}

TEST_F(TextBufferEdit, CloseUndoGroupHandsTheLastStepToTheViewWhoseStepsGroupApart)
{
    FillBuffer(buffer, {L"abc"});
    Attach();
    // The view indents after a typed line break, from inside the hook, as its own group.
    view.onAfterEdit = [this] {
        if (view.afterEdits.back().second == L"\r\n")
            buffer.InsertText(&view, endLine, endChar, L"    ", endLine, endChar, EditActionAutoIndent);
    };
    ASSERT_TRUE(buffer.InsertText(&view, 0, 3, L"\r\n", endLine, endChar, EditActionTyping));
    // The indent inserted from inside the hook is not handed to the view again, so only the typed
    // line break is counted.
    ASSERT_EQ(1u, view.afterEdits.size());
    EXPECT_EQ(EditActionTyping, view.afterEdits[0].first);
    EXPECT_EQ(L"abc\n    ", BufferText(buffer));
    EXPECT_FALSE(buffer.IsUndoGroupOpen());
    CString name;
    buffer.GetUndoMenuText(name);
    // The indent is a step of its own on top of the line break, so it is named first and undone
    // first.
    EXPECT_EQ(L"<Autoindent>", name.Str());
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"abc\n", BufferText(buffer));
    buffer.GetUndoMenuText(name);
    EXPECT_EQ(L"<Typing>", name.Str());
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"abc", BufferText(buffer));
    buffer.GetRedoMenuText(name);
    EXPECT_EQ(L"<Typing>", name.Str());
}

TEST_F(TextBufferEdit, AGroupThatRecordedNothingClosesWithoutHandingAnOlderStepToTheView)
{
    FillBuffer(buffer, {L"abc"});
    Attach();
    ASSERT_TRUE(buffer.InsertText(&view, 0, 3, L"\r\n", endLine, endChar, EditActionTyping));
    ASSERT_EQ(1u, view.afterEdits.size());
    // A drag that was cancelled: the group it opened holds no step.
    buffer.OpenUndoGroup(FALSE);
    // The last step in the history is still the earlier line break; closing the empty group must
    // not report it a second time.
    buffer.CloseUndoGroup(&view);
    EXPECT_EQ(1u, view.afterEdits.size());
    EXPECT_FALSE(buffer.IsUndoGroupOpen());
    buffer.OpenUndoGroup(FALSE);
    ASSERT_TRUE(buffer.InsertText(&view, 1, 0, L"x", endLine, endChar, EditActionTyping));
    buffer.CloseUndoGroup(&view);
    ASSERT_EQ(2u, view.afterEdits.size());
    EXPECT_EQ(L"x", view.afterEdits.back().second);
}

TEST_F(TextBufferEdit, ActionNamesComeFromTheStringTable)
{
    CString name;
    EXPECT_TRUE(buffer.GetUndoActionName(EditActionTyping, name));
    EXPECT_EQ(L"<Typing>", name.Str());
    EXPECT_TRUE(buffer.GetUndoActionName(EditActionUnknown, name));
    EXPECT_EQ(L"<Unknown>", name.Str());
    EXPECT_TRUE(buffer.GetUndoActionName(EditActionWrapText, name));
    EXPECT_EQ(L"<Wrap Text>", name.Str());
    // Numbers outside the known actions, above as well as below, return FALSE.
    EXPECT_FALSE(buffer.GetUndoActionName(17, name));
    EXPECT_FALSE(buffer.GetUndoActionName(-1, name));

    FillBuffer(buffer, {L"x"});
    // An action number without a name gives an empty menu text.
    Insert(0, 0, L"y", 42);
    buffer.GetUndoMenuText(name);
    EXPECT_EQ(L"", name.Str());
}

TEST_F(TextBufferEdit, LimitDropsTheOldestGroupAndKeepsTheListAtTheLimit)
{
    FillBuffer(buffer, {L""});
    // With the "b" that follows, this makes one step more than the limit, so the first "a" loses
    // its record but stays in the text. The count of undone steps shows that exactly one was
    // dropped.
    for (int i = 0; i < CUndoHistory::kDefaultLimit; ++i)
        Type(L"a");
    Type(L"b");
    int undone = 0;
    while (buffer.CanUndo())
    {
        EXPECT_TRUE(buffer.Undo(cursor));
        ++undone;
    }
    EXPECT_EQ(CUndoHistory::kDefaultLimit, undone);
    // The first "a" was dropped with its record and stays.
    EXPECT_EQ(L"a", BufferText(buffer));
}

TEST_F(TextBufferEdit, GroupBeingRecordedIsNeverCutAtTheLimit)
{
    FillBuffer(buffer, {L""});
    Type(L"x");
    buffer.OpenUndoGroup();
    // More insertions than the limit, all in one open group. They must remain whole, or a single
    // undo could not return to "x".
    for (int i = 0; i < CUndoHistory::kDefaultLimit + 100; ++i)
        Type(L"a");
    buffer.CloseUndoGroup(nullptr);
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"x", BufferText(buffer));
    EXPECT_TRUE(buffer.CanUndo()); // two steps are far below the limit of steps
    ASSERT_TRUE(buffer.Redo(cursor));
    // The "x" plus the limit and 100 more letters.
    EXPECT_EQ(static_cast<int>(CUndoHistory::kDefaultLimit + 101), buffer.GetLineLength(0));
    // The limit counts steps: the big group stays one step beside the next keystroke.
    Type(L"b");
    // The first undo takes "b", the second the whole group.
    ASSERT_TRUE(buffer.Undo(cursor));
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"x", BufferText(buffer));
}

TEST_F(TextBufferEdit, UndoToTheSavedPositionClearsModifiedAndPastItSetsIt)
{
    FillBuffer(buffer, {L""});
    Attach();
    Type(L"a");
    EXPECT_TRUE(buffer.IsModified());
    Type(L"b");
    // MarkSaved notes the position in the undo list, while SetModified clears the state itself;
    // the test needs both to stand for a save.
    buffer.MarkSaved();
    buffer.SetModified(FALSE);
    Type(L"c");
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(buffer.Redo(cursor));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_TRUE(buffer.Redo(cursor));
    EXPECT_TRUE(buffer.IsModified());
    // One entry for each change of state: "a" sets it, the save clears it, "c" sets it, and the
    // two undos and two redos each flip it. Typing "b" adds none, as the buffer was already
    // modified.
    EXPECT_EQ((std::vector<BOOL>{TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE}), view.modifiedStates);
}

TEST_F(TextBufferEdit, SavedStateCutOffWithTheRedoTailIsNeverReachedAgain)
{
    FillBuffer(buffer, {L""});
    Type(L"a");
    Type(L"b");
    // The saved position is 2. After two undos the position is 0, and typing "x" cuts off the redo
    // steps together with the saved state.
    buffer.MarkSaved();
    buffer.SetModified(FALSE);
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_TRUE(buffer.Undo(cursor));
    // Two new steps bring the undo position back to 2, but the text is not the saved one.
    Type(L"x");
    Type(L"y");
    // Leaving position 2 and coming back to it is what would clear the modified state if positions
    // alone were compared.
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_TRUE(buffer.Redo(cursor));
    EXPECT_EQ(L"xy", BufferText(buffer));
    EXPECT_TRUE(buffer.IsModified());
}

TEST_F(TextBufferEdit, SavedPositionFollowsRecordsDroppedAtTheLimit)
{
    // Saved after 10 steps, then enough steps that the oldest are dropped: undoing back to
    // the saved text must still report "not modified".
    FillBuffer(buffer, {L""});
    for (int i = 0; i < 10; ++i)
        Type(L"s");
    buffer.MarkSaved();
    buffer.SetModified(FALSE);
    // 10 + limit - 5 steps are 5 too many, so five "s" steps are dropped and the saved position
    // has to move from 10 to 5. The undone steps leave five records and all ten letters.
    const int extra = CUndoHistory::kDefaultLimit - 5;
    for (int i = 0; i < extra; ++i)
        Type(L"e");
    for (int i = 0; i < extra; ++i)
        EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"ssssssssss", BufferText(buffer));
    EXPECT_FALSE(buffer.IsModified());

    // Now drop the saved state itself: no position is "not modified" any more.
    for (int i = 0; i < CUndoHistory::kDefaultLimit + 20; ++i)
        Type(L"f");
    // The state is checked after every step in both directions, since a stale saved position could
    // match anywhere in the list.
    while (buffer.CanUndo())
    {
        EXPECT_TRUE(buffer.Undo(cursor));
        EXPECT_TRUE(buffer.IsModified());
    }
    while (buffer.CanRedo())
    {
        EXPECT_TRUE(buffer.Redo(cursor));
        EXPECT_TRUE(buffer.IsModified());
    }
}

TEST_F(TextBufferEdit, EditMarksAreForgottenWhenEveryChangeIsUndone)
{
    FillBuffer(buffer, {L"abc", L"def"});
    // With both bits set, undoing everything also clears the edit marks.
    view.editMarks = 0x3;
    Attach();
    Insert(1, 0, L"x");
    EXPECT_TRUE(buffer.GetLineFlags(1) & LineFlagModified);
    // Leaves only the notices of the undo to be searched below.
    view.calls.clear();
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_FALSE(buffer.GetLineFlags(1) & LineFlagModified);
    // The view was asked to repaint, naming itself as the source.
    bool repainted = false;
    for (const auto& call : view.calls)
        repainted |= call.source == &view && call.flags == 0 && call.line == -1;
    EXPECT_TRUE(repainted);

    // Without the second option bit the marks stay.
    view.editMarks = 0x1;
    // The same edit and undo again, so the option is the only difference.
    Insert(1, 0, L"x");
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_TRUE(buffer.GetLineFlags(1) & LineFlagModified);
}

TEST_F(TextBufferEdit, ALineChangedInAMarkedTextIsToldOnceWithItsMark)
{
    // The first mark is told apart (a view may have to show its margin); after it a changed
    // line's mark comes with the text's own notice, which repaints the line anyway.
    FillBuffer(buffer, {L"abc", L"def", L"ghi"});
    Attach();
    ASSERT_TRUE(Insert(0, 0, L"x"));
    bool firstMarkTold = false;
    for (const auto& call : view.calls)
        firstMarkTold |= (call.flags & UpdateFlagsOnly) != 0 && call.line == 0;
    EXPECT_TRUE(firstMarkTold);

    struct Case
    {
        const char* name;
        std::function<BOOL()> edit;
        int line;
    };
    const Case cases[] = {
        {"letter", [&] { return Insert(1, 1, L"y"); }, 1},
        {"line break", [&] { return Insert(1, 0, L"a\nb"); }, 1},
        {"delete", [&] { return buffer.DeleteText(nullptr, 3, 0, 3, 1, EditActionDelete); }, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        view.calls.clear();
        ASSERT_TRUE(c.edit());
        EXPECT_TRUE(buffer.GetLineFlags(c.line) & LineFlagModified);
        // Exactly one notice: the mark must not cause another one beside that for the text.
        ASSERT_EQ(1u, view.calls.size());
        EXPECT_FALSE(view.calls[0].flags & UpdateFlagsOnly);
        EXPECT_EQ(c.line, view.calls[0].line);
    }
}

TEST_F(TextBufferEdit, EditMarksStayWhenTheStartingTextIsBeyondTheLimit)
{
    // Once the oldest step is dropped, undoing everything left does not bring back the
    // loaded text, so its lines are still changed.
    FillBuffer(buffer, {L"abc", L"def"});
    view.editMarks = 0x3;
    Attach();
    Insert(0, 0, L"changed for good");
    for (int i = 0; i < CUndoHistory::kDefaultLimit; ++i)
        Insert(1, 0, L"x");
    // Stops one step short, so a single "x" is left for the last undo.
    for (int i = 0; i < CUndoHistory::kDefaultLimit - 1; ++i)
        EXPECT_TRUE(buffer.Undo(cursor));
    ASSERT_EQ(L"changed for goodabc\nxdef", BufferText(buffer));
    // Saved here, so that the last undo makes the buffer modified again.
    buffer.MarkSaved();
    buffer.SetModified(FALSE);
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(L"changed for goodabc\ndef", BufferText(buffer));
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(buffer.GetLineFlags(0) & LineFlagModified);
}

TEST_F(TextBufferEdit, UndoRestoresDeletedTextWithNulCharacters)
{
    buffer.InitEmpty();
    // The length is given because a NUL lies inside the text; reading up to the first NUL would
    // store only "ab".
    buffer.AppendToLine(0, L"ab\0cd", 5);
    buffer.AddLine(L"ef");
    ASSERT_TRUE(buffer.DeleteText(nullptr, 0, 1, 1, 1));
    EXPECT_EQ(L"af", BufferText(buffer));
    EXPECT_TRUE(buffer.Undo(cursor));
    // The count of 8 covers the NUL and the line break, for the same reason.
    EXPECT_EQ(std::wstring(L"ab\0cd\nef", 8), BufferText(buffer));
}

TEST_F(TextBufferEdit, CaseChanges)
{
    // Of the accented letters, E9 and F1 change with their capitals C9 and D1, while E2, E7 and C2
    // stay as they are. In a title, "-" and "_" start a new word but a digit does not, hence "X2b
    // A_B". In a phrase, a leading comma uses up the start, so "hello" stays small, and the digit
    // does the same in "1st".
    struct Case
    {
        int kind;
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {CaseUpper, L"abc \x00E9\x00E2\x00E7 xyz", L"ABC \x00C9\x00E2\x00E7 XYZ"},
        {CaseLower, L"ABC \x00C9\x00D1\x00C2 XYZ", L"abc \x00E9\x00F1\x00C2 xyz"},
        {CaseInvert, L"aBc \x00E9\x00C9", L"AbC \x00C9\x00E9"},
        {CaseTitle, L"hello wORLD-x", L"Hello World-X"},
        {CaseTitle, L"x2b a_b", L"X2b A_B"},
        {CasePhrase, L"one. two, three", L"One. Two, three"},
        {CasePhrase, L"  , hello! WHAT? 1st", L"  , hello! What? 1st"},
    };
    for (const Case& c : cases)
    {
        FillBuffer(buffer, {c.before});
        const int length = buffer.GetLineLength(0);
        buffer.TransformSelection(nullptr, c.kind, POINT{0, 0}, POINT{length, 0});
        EXPECT_EQ(c.after, BufferText(buffer)) << "kind " << c.kind;
    }
}

TEST_F(TextBufferEdit, CaseChangeIsOneUndoGroupAndRunsAcrossLines)
{
    FillBuffer(buffer, {L"first. line", L"second line", L"third"});
    Attach();
    buffer.TransformSelection(&view, CasePhrase, POINT{7, 0}, POINT{3, 2});
    EXPECT_EQ(L"first. Line\nsecond line\nthird", BufferText(buffer));
    EXPECT_TRUE(buffer.IsModified());
    buffer.TransformSelection(&view, CaseUpper, POINT{7, 0}, POINT{3, 2});
    EXPECT_EQ(L"first. LINE\nSECOND LINE\nTHIrd", BufferText(buffer));
    for (int line = 0; line < 3; ++line)
        EXPECT_TRUE(buffer.GetLineFlags(line) & LineFlagModified);
    CString name;
    buffer.GetUndoMenuText(name);
    EXPECT_EQ(L"<Case>", name.Str());
    // One undo brings back all three lines, so the change is a single step however many lines it
    // covers.
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"first. Line\nsecond line\nthird", BufferText(buffer));
    EXPECT_TRUE(buffer.Undo(cursor));
    EXPECT_EQ(L"first. line\nsecond line\nthird", BufferText(buffer));
    EXPECT_FALSE(buffer.CanUndo());
    // Nothing to change records nothing.
    buffer.TransformSelection(&view, CaseLower, POINT{0, 1}, POINT{6, 1});
    EXPECT_FALSE(buffer.CanUndo());
}

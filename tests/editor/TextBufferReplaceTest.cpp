// ReplaceText: one compact undo step that must behave exactly as DeleteText followed by
// InsertText in one group: the same text, end, view notifications and hook, and the same
// text and caret after Undo and after Redo.
#include "BufferTestSupport.h"

#include <gtest/gtest.h>

using qvtest::BufferText;
using qvtest::CRecordingView;

namespace
{
struct SReplaceCase
{
    const char* name;
    POINT start;
    POINT end;
    const wchar_t* text;
};

// Two buffers of the same lines, one line ending in a CR that is text and one holding a NUL.
void FillSample(CCrystalTextBuffer& buffer)
{
    buffer.InitEmpty();
    buffer.AppendToLine(0, L"alpha value beta");
    buffer.AddLine(L"second line");
    buffer.AddLine(L"cr\r");
    buffer.AddLine(L"");
    // The length is given because the NUL inside the text would end a string measured by its
    // terminator.
    buffer.AppendToLine(3, L"nu\0l", 4);
    buffer.AddLine(L"last");
}

struct SOutcome
{
    std::wstring text;
    POINT end{};
    POINT caret{};
    std::vector<std::pair<int, std::wstring>> hooks;
    std::wstring undone;
    POINT undoCursor{};
    BOOL modifiedAfterUndo = TRUE;
    std::wstring redone;
    POINT redoCursor{};
};

// Makes the same replacement in a fresh buffer, by ReplaceText or by DeleteText and InsertText,
// and notes what can be seen after the edit, after Undo and after Redo. The two ways are then
// compared field by field.
SOutcome RunReplace(const SReplaceCase& c, bool compact)
{
    CCrystalTextBuffer buffer;
    FillSample(buffer);
    CRecordingView view;
    // On the last line, so the caret lies behind the ranges that end further up, before the
    // insertion at {2, 4} and inside the range that covers the whole text.
    view.caret = POINT{1, 4};
    buffer.RegisterView(&view);
    SOutcome out;
    int endLine = -1;
    int endChar = -1;
    // The group makes the deletion and the insertion one step, so that a single Undo below takes
    // back both.
    buffer.OpenUndoGroup(FALSE);
    if (compact)
    {
        EXPECT_TRUE(buffer.ReplaceText(&view, c.start.y, c.start.x, c.end.y, c.end.x, c.text, endLine, endChar,
                                       EditActionReplace));
    }
    else
    {
        EXPECT_TRUE(buffer.DeleteText(&view, c.start.y, c.start.x, c.end.y, c.end.x, EditActionReplace));
        // DeleteText reports no end position. With nothing to insert, the start of the range is
        // the end of the edit.
        endLine = c.start.y;
        endChar = c.start.x;
        if (*c.text)
        {
            EXPECT_TRUE(buffer.InsertText(&view, c.start.y, c.start.x, c.text, endLine, endChar, EditActionReplace));
        }
    }
    buffer.CloseUndoGroup(&view);
    out.text = BufferText(buffer);
    out.end = POINT{endChar, endLine};
    out.caret = view.caret;
    out.hooks = view.afterEdits;
    POINT cursor{-1, -1};
    EXPECT_TRUE(buffer.Undo(cursor));
    out.undone = BufferText(buffer);
    out.undoCursor = cursor;
    out.modifiedAfterUndo = buffer.IsModified();
    EXPECT_TRUE(buffer.Redo(cursor));
    out.redone = BufferText(buffer);
    out.redoCursor = cursor;
    // The view is declared after the buffer and so destroyed before it; the buffer must not keep a
    // pointer to it.
    buffer.UnregisterView(&view);
    return out;
}
}

TEST(TextBufferReplace, OneStepUndoesAndRedoesAsDeleteThenInsert)
{
    const SReplaceCase cases[] = {
        {"within a line", {6, 0}, {11, 0}, L"amount"},
        {"across lines into two lines", {3, 0}, {2, 2}, L"one\r\ntwo"},
        {"across the CR and NUL lines", {1, 2}, {4, 3}, L"x\n"},
        {"nothing inserted", {0, 1}, {6, 1}, L""},
        {"nothing deleted", {2, 4}, {2, 4}, L"zz"},
        {"whole text by a final CR", {0, 0}, {4, 4}, L"end\r"},
    };
    CCrystalTextBuffer original;
    FillSample(original);
    const std::wstring originalText = BufferText(original);
    for (const SReplaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SOutcome expected = RunReplace(c, false);
        const SOutcome actual = RunReplace(c, true);
        EXPECT_EQ(expected.text, actual.text);
        EXPECT_EQ(expected.end, actual.end);
        EXPECT_EQ(expected.caret, actual.caret);
        EXPECT_EQ(expected.hooks, actual.hooks);
        EXPECT_EQ(originalText, actual.undone);
        EXPECT_EQ(expected.undoCursor, actual.undoCursor);
        EXPECT_FALSE(actual.modifiedAfterUndo);
        // Compared with the text right after the edit, so Redo has to rebuild that very result.
        EXPECT_EQ(expected.text, actual.redone);
        EXPECT_EQ(expected.redoCursor, actual.redoCursor);
    }
}

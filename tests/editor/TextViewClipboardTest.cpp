// Copy and Copy (Append) of the text view, its clipboard access and the drag data.
#include "TextViewTestSupport.h"

#include "framework/base/Handle.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "res/resource.h"

#include <string>

using viewtest::TextViewTest;

namespace
{
// What the clipboard holds in one format, as bytes up to the terminator.
std::string ClipboardAnsi()
{
    std::string text;
    // A failed open returns text that no test expects, so a busy clipboard shows up as a mismatch
    // and not as an empty clipboard.
    if (!::OpenClipboard(nullptr))
        return "(cannot open)";
    if (HANDLE data = ::GetClipboardData(CF_TEXT))
    {
        // The handle stays the clipboard's property and is valid only while it is open, so the
        // bytes are copied and the lock released before CloseClipboard.
        CGlobalLock lock(static_cast<HGLOBAL>(data));
        if (lock.Get())
            text = static_cast<const char*>(lock.Get());
    }
    ::CloseClipboard();
    return text;
}

CString ClipboardUnicodeText()
{
    CString text;
    // A failed read and an empty text both come back as an empty string.
    if (!AfxGetClipboardText(text))
        return CString();
    return text;
}

// The clipboard holds only data of a private format.
void PutNonText()
{
    const UINT format = ::RegisterClipboardFormatW(L"QuilvernTestNotText");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // SetClipboardData wants movable memory, and once it succeeds the system owns the block, so it
    // is not freed here.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ::SetClipboardData(format, memory);
    ::CloseClipboard();
    ASSERT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
}
}

TEST_F(TextViewTest, CopyPutsTheSelectionAndLeavesTheClipboardAloneWithoutOne)
{
    Show({L"abc def", L"ghi"});
    // Known text goes in first, so a command that emptied or replaced the clipboard without a
    // selection would be noticed.
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"kept"));
    EXPECT_FALSE(Update(ID_EDIT_COPY).m_bEnabled);
    EXPECT_FALSE(Update(ID_EDIT_COPY_APPEND).m_bEnabled);
    Command(ID_EDIT_COPY);
    Command(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(CString(L"kept"), ClipboardUnicodeText());

    Select(CPoint(4, 0), CPoint(2, 1));
    EXPECT_TRUE(Update(ID_EDIT_COPY).m_bEnabled);
    EXPECT_TRUE(Update(ID_EDIT_COPY_APPEND).m_bEnabled);
    Command(ID_EDIT_COPY);
    EXPECT_EQ(CString(L"def\r\ngh"), ClipboardUnicodeText());
    EXPECT_EQ("def\r\ngh", ClipboardAnsi());
    EXPECT_TRUE(view->IsClipboardFormatAvailable());
}

TEST_F(TextViewTest, CopyAppendJoinsTheClipboardsTextAndTheSelection)
{
    Show({L"abc def"});
    Select(CPoint(4, 0), CPoint(7, 0));
    ASSERT_TRUE(AfxSetClipboardText(nullptr, L"abc"));
    Command(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(CString(L"abcdef"), ClipboardUnicodeText());

    PutNonText();
    EXPECT_FALSE(view->IsClipboardFormatAvailable());
    // The old content proves that a failed read empties the string.
    CString read = L"stale";
    EXPECT_FALSE(view->ReadClipboardText(read));
    EXPECT_TRUE(read.IsEmpty());
    // With no text to join, the append leaves just the selection, "def".
    Command(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(CString(L"def"), ClipboardUnicodeText());
}

TEST_F(TextViewTest, AColumnBlockCopiesAsPiecesAndAppendsAsRunningText)
{
    Show({L"abcdef", L"ghijkl", L"mnopqr"});
    view->SetColumnMode(TRUE);
    Select(CPoint(1, 0), CPoint(3, 2));
    Command(ID_EDIT_COPY);
    EXPECT_EQ(CString(L"bc\r\nhi\r\nno"), ClipboardUnicodeText());

    ASSERT_TRUE(AfxSetClipboardText(nullptr, L">"));
    Command(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(CString(L">bcdef\r\nghijkl\r\nmno"), ClipboardUnicodeText());
}

TEST_F(TextViewTest, CharactersOutsideTheAnsiCodePageBecomeQuestionMarks)
{
    // U+4E2D has no mapping in the ANSI code page; U+0100 would have a best-fit "A".
    Show({L"a\x4E2D" L"b\x0100" L"c"});
    Select(CPoint(0, 0), CPoint(5, 0));
    Command(ID_EDIT_COPY);
    // A best-fit conversion would give "a?bAc" here.
    EXPECT_EQ("a?b?c", ClipboardAnsi());
    // The literals are split because "b" and "c" are hex digits and would otherwise be read into
    // the escape before them.
    EXPECT_EQ(CString(L"a\x4E2D" L"b\x0100" L"c"), ClipboardUnicodeText());

    CString read;
    EXPECT_TRUE(view->ReadClipboardText(read));
    EXPECT_EQ(CString(L"a\x4E2D" L"b\x0100" L"c"), read);
    EXPECT_FALSE(view->CopyTextToClipboard(L""));
}

TEST_F(TextViewTest, DragDataHoldTheSelectionInBothFormsAndRememberTheRange)
{
    Show({L"0\x4E2D" L"23", L"4567"});
    EXPECT_EQ(nullptr, view->MakeDragDataAnsi());
    EXPECT_EQ(nullptr, view->MakeDragDataUnicode());

    // The later position is given first; the text and the remembered range must still run from (1,
    // 0) to (3, 1).
    Select(CPoint(3, 1), CPoint(1, 0));
    CGlobalHandle ansi(view->MakeDragDataAnsi());
    CGlobalHandle unicode(view->MakeDragDataUnicode());
    ASSERT_TRUE(ansi && unicode);
    CString text;
    ASSERT_TRUE(AfxTextFromGlobal(unicode.Get(), CF_UNICODETEXT, text));
    EXPECT_EQ(CString(L"\x4E2D" L"23\r\n456"), text);
    {
        CGlobalLock lock(ansi.Get());
        EXPECT_STREQ("?23\r\n456", static_cast<const char*>(lock.Get()));
    }
    EXPECT_EQ(CPoint(1, 0), view->m_ptDraggedStart);
    EXPECT_EQ(CPoint(3, 1), view->m_ptDraggedEnd);
    EXPECT_FALSE(view->m_bDraggedColumn);
}

// Keyword case correction in the text view with the shipped C++ definition: a keyword typed
// in another case is corrected after the paint as an undo step of its own; text the user
// has not changed, read-only buffers and undone steps are never corrected.
#include "TextEditViewTestSupport.h"

#include "editor/IntelliSenseOptions.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "res/resource.h"

namespace
{
class KeywordCorrectionTest : public tevtest::TextEditViewTest
{
protected:
    KeywordCorrectionTest() : m_saved(g_IntelliSenseOptions)
    {
        g_IntelliSenseOptions = {};
        g_IntelliSenseOptions.m_bAutoCorrectKeywords = TRUE;
        g_IntelliSenseOptions.m_nNumberOfChars = 1;
    }
    ~KeywordCorrectionTest() override { g_IntelliSenseOptions = m_saved; }

    void Paint()
    {
        view->Invalidate(FALSE);
        view->SendMessage(WM_PAINT);
        Pump();
    }
    CString Line(int line) { return CString(view->GetLineText(line), view->GetLineLength(line)); }

    SIntelliSenseOptions m_saved;
};
}

TEST_F(KeywordCorrectionTest, CorrectsATypedKeywordAfterThePaintAsItsOwnUndoStep)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", "int x;\r\n"));
    Type(L"WHILE (");
    EXPECT_EQ(CString(L"WHILE (int x;"), Line(0)); // nothing changes while typing
    Paint();
    EXPECT_EQ(CString(L"while (int x;"), Line(0));
    EXPECT_TRUE(DocOf(view)->IsModified());

    Command(ID_EDIT_UNDO);
    Paint();
    EXPECT_EQ(CString(L"WHILE (int x;"), Line(0));
    Command(ID_EDIT_REDO);
    Paint();
    EXPECT_EQ(CString(L"while (int x;"), Line(0));
}

TEST_F(KeywordCorrectionTest, LeavesTextAloneWithoutTheOptionOnUnchangedLinesAndInReadOnlyBuffers)
{
    // A file that holds the word in capitals, painted and scrolled, stays as it is.
    ASSERT_NE(nullptr, Open(L"b.cpp", "WHILE (x);\r\nint y;\r\n"));
    Paint();
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    Paint();
    EXPECT_EQ(CString(L"WHILE (x);"), Line(0));
    EXPECT_FALSE(DocOf(view)->IsModified());

    // Read-only: nothing is corrected.
    view->SetCaretTextPos(CPoint(0, 1));
    Type(L"WHILE ");
    view->GetTextBuffer()->SetReadOnly(TRUE);
    Paint();
    EXPECT_EQ(CString(L"WHILE int y;"), Line(1));
    view->GetTextBuffer()->SetReadOnly(FALSE);

    // The option off: nothing either.
    g_IntelliSenseOptions.m_bAutoCorrectKeywords = FALSE;
    Paint();
    EXPECT_EQ(CString(L"WHILE int y;"), Line(1));
}

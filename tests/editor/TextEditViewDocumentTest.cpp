// The text document with its real views: reload keeps the views' places within the new text,
// a read-only state and a failed reload, edit marks after saving, bookmarks across sessions
// and the syntax an untitled document takes from its type.
#include "TextEditViewTestSupport.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/syntax/SyntaxColoring.h"
#include "res/resource.h"

#include <string>

using tevtest::CTestTextEditView;
using tevtest::TextEditViewTest;

using doctest::NumberedLines;

TEST_F(TextEditViewTest, ReloadClampsTheViewsPlaceToTheShorterText)
{
    ASSERT_NE(nullptr, Open(L"long.txt", NumberedLines(100)));
    CTextEditDoc* doc = DocOf(view);
    ITextDocumentView::SPosition place;
    place.caret = {5, 90};
    place.topLine = 80;
    view->SetPosition(place);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"long.txt", NumberedLines(50)));
    EXPECT_TRUE(doc->Reload(TRUE));
    // The view has to show the buffer the document holds after the reload, or it would go on
    // drawing the text from before.
    EXPECT_EQ(doc->GetTextBuffer(), view->GetTextBuffer());
    ASSERT_EQ(50, view->GetLineCount());
    const ITextDocumentView::SPosition after = view->GetPosition();
    EXPECT_EQ(49, after.caret.y);
    EXPECT_EQ(5, after.caret.x);
    // Only a bound is checked for the top line: the 80 set above must come down to a line that
    // exists.
    EXPECT_LE(after.topLine, 49);
    EXPECT_EQ(CPoint(5, 49), view->GetCaretTextPos());

    place.caret = {3, 10};
    view->SetPosition(place);
    EXPECT_TRUE(doc->Reload(FALSE));
    EXPECT_EQ(CPoint(3, 10), view->GetCaretTextPos());
}

TEST_F(TextEditViewTest, OpeningAnotherFileIntoTheDocumentMovesItsViewsAcross)
{
    ASSERT_NE(nullptr, Open(L"first.txt", "first\r\n"));
    CTextEditDoc* doc = DocOf(view);
    // Emptying the document leaves its views without a buffer, never on the freed one.
    doc->DeleteContents();
    EXPECT_EQ(nullptr, doc->GetTextBuffer());
    EXPECT_EQ(nullptr, view->GetTextBuffer());

    ASSERT_TRUE(qvtest::WriteBytes(dir / L"second.txt", NumberedLines(3)));
    // The same document object opens the second file, so the existing view has to attach itself to
    // the new buffer; nobody creates another view.
    ASSERT_TRUE(doc->OnOpenDocument(dir / L"second.txt"));
    EXPECT_EQ(doc->GetTextBuffer(), view->GetTextBuffer());
    EXPECT_EQ(3, view->GetLineCount());
}

TEST_F(TextEditViewTest, ReloadKeepsAUserMadeReadOnlyStateAndAFailedReloadKeepsTheText)
{
    ASSERT_NE(nullptr, Open(L"w.txt", "w\r\n"));
    CTextEditDoc* doc = DocOf(view);
    doc->SetReadOnly(TRUE);
    // Calling back() on an empty vector is undefined, hence the assertion first.
    ASSERT_FALSE(docHost.stateIcons.empty());
    EXPECT_EQ(3, docHost.stateIcons.back());
    EXPECT_TRUE(doc->Reload(TRUE));
    EXPECT_TRUE(doc->IsReadOnly());

    // The typed x gives the failed reload a change that it could lose.
    doc->SetReadOnly(FALSE);
    view->SetCaretTextPos(CPoint(1, 0));
    Type(L"x");
    ::DeleteFileW(dir / L"w.txt");
    // IDYES agrees to drop the change, so the reload goes on to the deleted file; the two IDOK are
    // there for messages after that.
    app.answers = {IDYES, IDOK, IDOK};
    EXPECT_FALSE(doc->Reload(TRUE));
    EXPECT_EQ(L"wx", Text());
    // Surviving undo steps show that the old buffer was kept, not merely the same text put back.
    EXPECT_TRUE(doc->GetTextBuffer()->CanUndo());
    EXPECT_TRUE(doc->IsModified());
    doc->SetModified(FALSE);
}

TEST_F(TextEditViewTest, SavingTurnsUnsavedEditMarksIntoSavedOnesOrClearsThem)
{
    const struct
    {
        DWORD options;
        // Both cases have bit 0x1 set. With 0x100 added, saving is expected to leave no edit mark
        // on the line instead of a saved one.
        DWORD expected;
    } cases[] = {{0x1, LineFlagModifiedSaved}, {0x101, 0}};
    int n = 0;
    for (const auto& c : cases)
    {
        const std::wstring name = L"m" + std::to_wstring(n++) + L".txt";
        SetSetting(L"EditMarks", c.options);
        ASSERT_NE(nullptr, Open(name.c_str(), "a\r\nb\r\n"));
        view->SetCaretTextPos(CPoint(1, 1));
        Type(L"c");
        CCrystalTextBuffer* buffer = view->GetTextBuffer();
        // Line flags also carry other bits, such as bookmarks, so the mask picks out the edit
        // marks before comparing.
        EXPECT_EQ(static_cast<DWORD>(LineFlagModified), buffer->GetLineFlags(1) & LineFlagEditMarkMask);
        ASSERT_TRUE(DocOf(view)->Save());
        EXPECT_EQ(c.expected, buffer->GetLineFlags(1) & LineFlagEditMarkMask) << "options " << c.options;
        EXPECT_FALSE(DocOf(view)->IsModified());
    }
}

TEST_F(TextEditViewTest, BookmarksSurviveClosingWhenTheSettingAsks)
{
    SetSetting(L"SaveBookmarks", 1);
    ASSERT_NE(nullptr, Open(L"b.txt", NumberedLines(5)));
    view->SetCaretTextPos(CPoint(0, 3));
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_TRUE(view->HasBookmarks());
    DocOf(view)->OnCloseDocument();
    Pump();

    CDocument* doc = textTemplate->OpenDocumentFile(dir / L"b.txt");
    ASSERT_NE(nullptr, doc);
    // Closing the document destroyed the old view, so the fixture's pointer must be moved to the
    // new one before it is used.
    view = dynamic_cast<CTestTextEditView*>(doc->GetViews().front());
    ASSERT_NE(nullptr, view);
    EXPECT_NE(0u, view->GetTextBuffer()->GetLineFlags(3) & LineFlagBookmark);
    EXPECT_TRUE(view->HasBookmarks());
    DocOf(view)->OnCloseDocument();
    Pump();

    SetSetting(L"SaveBookmarks", DWORD{0});
    ASSERT_NE(nullptr, Open(L"b.txt", NumberedLines(5)));
    EXPECT_EQ(0u, view->GetTextBuffer()->GetLineFlags(3) & LineFlagBookmark);
    EXPECT_FALSE(view->HasBookmarks());
}

// With no path there is no extension to choose a syntax by, so the view starts with none. Setting
// the type must reach the open view at once, and a plain type must take the colouring away again.
TEST_F(TextEditViewTest, UntitledDocumentTakesTheSyntaxOfItsType)
{
    CDocument* doc = textTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, doc);
    view = dynamic_cast<CTestTextEditView*>(doc->GetViews().front());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(nullptr, view->GetSyntaxColoring());
    static_cast<CTextEditDoc*>(doc)->SetDocType(L"cpp");
    ASSERT_NE(nullptr, view->GetSyntaxColoring());
    EXPECT_EQ(CString(L"C/C++"), view->GetSyntaxColoring()->m_strDescription);
    static_cast<CTextEditDoc*>(doc)->SetDocType(L"txt");
    EXPECT_EQ(nullptr, view->GetSyntaxColoring());
}

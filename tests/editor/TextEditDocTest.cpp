// The text document: new and saved text, reload, edit marks after saving, bookmarks across
// sessions, syntax choice and the switch to the hexadecimal editor.
#include "DocumentTestSupport.h"

#include "core/FileUtil.h"
#include "editor/document/SimpleMail.h"
#include "res/resource.h"

#include <string>

using namespace doctest;
using qvtest::ReadBytes;
using qvtest::WriteBytes;

namespace
{
using TextEditDocTest = DocumentTest;

std::string Lines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    return text;
}

TEST_F(TextEditDocTest, NewDocumentSavedUntouchedWritesOneLineEndInTheDefaultEncoding)
{
    struct Case
    {
        DWORD encoding;
        std::string bytes;
    } cases[] = {
        {0, "\r\n"},
        {3, "\xEF\xBB\xBF\r\n"},
        {1, std::string("\xFF\xFE\r\0\n\0", 6)},
    };
    for (const Case& c : cases)
    {
        SetSetting(L"DefaultEncoding", c.encoding);
        CTextEditDoc* doc = NewDoc();
        ASSERT_TRUE(doc->OnSaveDocument(dir / L"new.txt"));
        EXPECT_EQ(c.bytes, ReadBytes(dir / L"new.txt")) << "encoding " << c.encoding;
        doc->OnCloseDocument();
    }
}

TEST_F(TextEditDocTest, ReloadAnsweredNoKeepsTheTextAndRemembersTheFileTime)
{
    WriteBytes(dir / L"r.txt", "one\r\n");
    CTextEditDoc* doc = OpenDoc(dir / L"r.txt");
    Type(doc, L"+");
    WriteBytes(dir / L"r.txt", "two\r\n");
    doc->m_timeFileWrite = 1;
    app.answers = {IDNO};
    EXPECT_FALSE(doc->Reload(TRUE));
    EXPECT_EQ(L"one+", TextOf(doc));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(1, doc->m_timeFileWrite);

    app.answers = {IDYES};
    EXPECT_TRUE(doc->Reload(TRUE));
    EXPECT_EQ(L"two", TextOf(doc));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->GetTextBuffer()->CanUndo());
}

TEST_F(TextEditDocTest, ReloadClampsViewPositionsToTheShorterText)
{
    WriteBytes(dir / L"long.txt", Lines(100));
    CTextEditDoc* doc = OpenDoc(dir / L"long.txt");
    TestTextView* view = AddView(doc);
    view->ConnectBuffer(doc->GetTextBuffer());
    view->position.caret = {30, 90};
    view->position.topLine = 80;
    view->position.offsetChar = 40;
    WriteBytes(dir / L"long.txt", Lines(50));
    EXPECT_TRUE(doc->Reload(TRUE));
    EXPECT_EQ(doc->GetTextBuffer(), view->m_buffer);
    ASSERT_EQ(50, doc->GetTextBuffer()->GetLineCount());
    EXPECT_EQ(49, view->position.caret.y);
    EXPECT_EQ(7, view->position.caret.x) << "at most the end of \"line 49\"";
    EXPECT_EQ(49, view->position.topLine);
    EXPECT_EQ(6, view->position.offsetChar) << "at most the line's length minus 1";

    view->position.caret = {3, 10};
    EXPECT_TRUE(doc->Reload(FALSE));
    EXPECT_EQ(10, view->position.caret.y);
    EXPECT_EQ(3, view->position.caret.x);
}

TEST_F(TextEditDocTest, ReloadKeepsAUserMadeReadOnlyStateAndAFailedReloadKeepsTheText)
{
    WriteBytes(dir / L"w.txt", "w\r\n");
    CTextEditDoc* doc = OpenDoc(dir / L"w.txt");
    AddView(doc);
    doc->SetReadOnly(TRUE);
    ASSERT_FALSE(host.stateIcons.empty());
    EXPECT_EQ(3, host.stateIcons.back());
    EXPECT_TRUE(doc->Reload(TRUE));
    EXPECT_TRUE(doc->IsReadOnly());

    doc->SetReadOnly(FALSE);
    Type(doc, L"x");
    ::DeleteFileW(dir / L"w.txt");
    app.answers = {IDYES, IDOK, IDOK};
    EXPECT_FALSE(doc->Reload(TRUE));
    EXPECT_EQ(L"wx", TextOf(doc));
    EXPECT_TRUE(doc->GetTextBuffer()->CanUndo());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(TextEditDocTest, SavingTurnsUnsavedEditMarksIntoSavedOnesOrClearsThem)
{
    struct Case
    {
        DWORD options;
        DWORD expected;
    } cases[] = {{0x1, LineFlagModifiedSaved}, {0x101, 0}, {0x0, LineFlagModified}};
    for (const Case& c : cases)
    {
        WriteBytes(dir / L"m.txt", "a\r\nb\r\n");
        CTextEditDoc* doc = OpenDoc(dir / L"m.txt");
        TestTextView* view = AddView(doc);
        view->editMarks = c.options;
        CCrystalTextBuffer* buffer = doc->GetTextBuffer();
        buffer->ChangeLineFlags(1, LineFlagModified, TRUE);
        Type(doc, L"c");
        ASSERT_TRUE(doc->Save());
        EXPECT_EQ(c.expected, buffer->GetLineFlags(1) & LineFlagEditMarkMask) << "options " << c.options;
        EXPECT_FALSE(doc->IsModified());
        doc->OnCloseDocument();
    }
}

TEST_F(TextEditDocTest, BookmarksSurviveClosingWhenTheSettingAsks)
{
    WriteBytes(dir / L"b.txt", Lines(5));
    SetSetting(L"SaveBookmarks", 1);
    CTextEditDoc* doc = OpenDoc(dir / L"b.txt");
    doc->GetTextBuffer()->ChangeLineFlags(3, LineFlagBookmark, TRUE);
    doc->OnCloseDocument();

    doc = new CTextEditDoc;
    textTemplate->AddDocument(doc);
    TestTextView* view = AddView(doc);
    ASSERT_TRUE(doc->OnOpenDocument(dir / L"b.txt"));
    EXPECT_EQ(doc->GetTextBuffer(), view->m_buffer);
    EXPECT_NE(0u, doc->GetTextBuffer()->GetLineFlags(3) & LineFlagBookmark);
    EXPECT_EQ(1, view->bookmarkUpdates);

    SetSetting(L"SaveBookmarks", DWORD{0});
    CTextEditDoc* quiet = OpenDoc(dir / L"b.txt");
    EXPECT_EQ(0u, quiet->GetTextBuffer()->GetLineFlags(3) & LineFlagBookmark);
}

TEST_F(TextEditDocTest, UntitledDocumentChoosesSyntaxByItsType)
{
    CTextEditDoc* doc = NewDoc();
    TestTextView* view = AddView(doc);
    view->ConnectBuffer(doc->GetTextBuffer());
    EXPECT_EQ(nullptr, doc->m_pSyntaxColoring);
    doc->SetDocType(L"cpp");
    EXPECT_EQ(&host.cppSyntax, doc->m_pSyntaxColoring);
    EXPECT_GT(view->changes, 0);
    doc->SetDocType(L".h");
    EXPECT_EQ(&host.cppSyntax, doc->m_pSyntaxColoring);
    doc->SetDocType(L"txt");
    EXPECT_EQ(nullptr, doc->m_pSyntaxColoring);
}

TEST_F(TextEditDocTest, SwitchingToTheHexEditorCarriesTheDocumentOver)
{
    std::string opened;
    CQuilvernDoc* hex = nullptr;
    host.openHex = [&](const CString& path) -> CDocument* {
        opened = ReadBytes(path);
        hex = new CQuilvernDoc;
        hex->SetTitle(L"hex");
        return hex;
    };
    WriteBytes(dir / L"s.txt", "disk\r\n");

    // Unmodified: the file itself.
    CTextEditDoc* doc = OpenDoc(dir / L"s.txt");
    doc->OnCmdMsg(ID_FILE_SWITCH_TO_HEX, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(IsOpen(doc));
    EXPECT_EQ("disk\r\n", opened);
    ASSERT_NE(nullptr, hex);
    EXPECT_FALSE(hex->IsModified());
    delete hex;

    // Modified: a temporary copy of the text, shown under the document's own name.
    doc = OpenDoc(dir / L"s.txt");
    Type(doc, L"!");
    __time64_t openedAt = doc->m_timeOpened = 1234;
    doc->OnCmdMsg(ID_FILE_SWITCH_TO_HEX, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ("disk!\r\n", opened);
    EXPECT_EQ(CString(dir / L"s.txt"), hex->GetPathName());
    EXPECT_EQ(CString(L"s.txt"), hex->GetTitle());
    EXPECT_TRUE(hex->IsModified());
    EXPECT_EQ(openedAt, hex->m_timeOpened);
    EXPECT_FALSE(host.closing);
    EXPECT_EQ(0, host.keepOneCalls) << "the switch opens no untitled document";
    delete hex;

    // When the hexadecimal editor cannot open it, the text stays.
    host.openHex = [](const CString&) -> CDocument* { return nullptr; };
    doc = OpenDoc(dir / L"s.txt");
    Type(doc, L"?");
    doc->OnCmdMsg(ID_FILE_SWITCH_TO_HEX, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(IsOpen(doc));
    EXPECT_EQ(L"disk?", TextOf(doc));
}

TEST(SimpleMailText, CharactersTheCodePageLacksBecomeQuestionMarksNotLookAlikes)
{
    struct Case
    {
        LPCWSTR text;
        std::string bytes;
    } cases[] = {
        {L"a\u20AC\r\nb", "a\x80\r\nb"},
        {L"\u0101\u0436", "??"}, // a best-fit mapping would give "a?"
        {L"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bytes, MailTextToAnsi(c.text));
}
}

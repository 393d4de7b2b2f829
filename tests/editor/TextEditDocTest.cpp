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

// An ANSI document holding a character its code page lacks: a save nobody watches (the
// auto-save timer's) asks nothing and keeps the old file; the recovery copy holds every
// character. The user's own save asks (an unexpected question fails the test).
TEST_F(TextEditDocTest, UnattendedSaveKeepsTheFileTheRecoveryCopyHoldsEveryCharacter)
{
    WriteBytes(dir / L"a.txt", "caf\xE9\r\n");
    CTextEditDoc* doc = OpenDoc(dir / L"a.txt");
    Type(doc, L"\u65e5");
    EXPECT_FALSE(doc->SaveUnattended(dir / L"a.txt"));
    EXPECT_EQ("caf\xE9\r\n", ReadBytes(dir / L"a.txt"));
    EXPECT_TRUE(doc->IsModified());

    doc->WriteRecoveryCopy();
    ASSERT_FALSE(doc->m_strRecoveryPath.IsEmpty());
    EXPECT_EQ("\xEF\xBB\xBF" "caf\xC3\xA9\xE6\x97\xA5\r\n", ReadBytes(doc->m_strRecoveryPath));
    EXPECT_EQ(TextEncodingAnsi, doc->GetTextBuffer()->GetEncoding());

    app.answers = {IDYES};
    EXPECT_TRUE(doc->OnSaveDocument(nullptr));
    EXPECT_EQ("\xEF\xBB\xBF" "caf\xC3\xA9\xE6\x97\xA5\r\n", ReadBytes(dir / L"a.txt"));
    EXPECT_TRUE(app.answers.empty());
    doc->OnCloseDocument();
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

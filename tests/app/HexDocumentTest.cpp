// Binary documents on the program's real templates, edited through their buffers: New Binary
// File, saving (in place, through the writer, Save As, failures), the state icons, reload,
// bookmarks, recovery copies, the switches between the two editors and mail.
#include "HexShellSupport.h"
#include "SaveFilesDialogSupport.h"

#include "core/FileTimes.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/document/SimpleMail.h"
#include "editor/document/TextEditDoc.h"
#include "editor/frame/ChildFrame.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/CmdUI.h"
#include "framework/win/Menu.h"
#include "res/resource.h"

#include <mapi.h>

namespace apptest
{
namespace
{
const BYTE kX = 'X';

int IconOf(CDocument* doc)
{
    CView* view = doc->GetViews().front();
    return static_cast<CChildFrame*>(view->GetParentFrame())->GetStateIcon();
}

std::wstring HexTextOf(CTextEditDoc* doc)
{
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    const int last = buffer->GetLineCount() - 1;
    CString text;
    buffer->GetText(0, 0, last, buffer->GetLineLength(last), text);
    return text.GetString();
}

// The shell's document host with Save As answered and the text editor's opens refusable.
class AnsweringHost : public CShellDocumentHost
{
public:
    explicit AnsweringHost(CQuilvernApp& app) : CShellDocumentHost(app), m_previous(&CDocumentHost::Current())
    {
        CDocumentHost::Install(this);
    }
    ~AnsweringHost() override { CDocumentHost::Install(m_previous); }
    BOOL AskSaveAsPath(CDocument*, const CString&, CString& path) override
    {
        path = saveAsPath;
        return !path.IsEmpty();
    }
    CDocument* OpenInTextEditor(const CString& path) override
    {
        return refuseText ? nullptr : CShellDocumentHost::OpenInTextEditor(path);
    }
    CString saveAsPath;
    BOOL refuseText = FALSE;

private:
    CDocumentHost* m_previous;
};

// The mail system, recording what it is handed.
class RecordingMail : public CMailSystem
{
public:
    RecordingMail() { CMailSystem::Install(this); }
    ~RecordingMail() override { CMailSystem::Install(nullptr); }
    BOOL IsAvailable() override { return available; }
    UINT Load() override { return loadProblem; }
    ULONG Send(HWND owner, const SMailMessage& message) override
    {
        sent.push_back(message);
        attachmentBytes.push_back(qvtest::ReadBytes(CString(message.attachmentPath.c_str())));
        ownerDisabled = owner && !::IsWindowEnabled(owner);
        return result;
    }
    BOOL available = TRUE;
    UINT loadProblem = 0;
    ULONG result = SUCCESS_SUCCESS;
    std::vector<SMailMessage> sent;
    std::vector<std::string> attachmentBytes;
    BOOL ownerDisabled = FALSE;
};

class HexDocumentTest : public HexShellTest
{
protected:
    CString BookmarksKey() const { return reg.Path() + L"\\Bookmarks"; }
};
}

TEST_F(HexDocumentTest, NewBinaryFileMakesZerosOfTheAnsweredSize)
{
    // An untitled text document beside it takes the plain name.
    auto* text = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, text);
    Type(text, L"kept");

    CHexEditDoc* doc = NewBinary(L"16");
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(std::string(16, '\0'), DataOf(doc));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(CString(L"Untitled (2)"), doc->GetTitle());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(4, IconOf(doc));
    EXPECT_EQ(doc->GetBuffer(), ViewOf(doc)->GetBuffer());

    for (const wchar_t* answer : {L"abc", L"0", L"-1", L"4294967296"})
    {
        SCOPED_TRACE(CStringA(answer).GetString());
        app.prompts.clear();
        app.answers = {IDOK};
        EXPECT_EQ(nullptr, NewBinary(answer));
        EXPECT_EQ(std::vector<CString>{LoadStringById(IDS_HEX_SIZE_INVALID)}, app.prompts);
    }
    EXPECT_EQ(nullptr, NewBinary(nullptr)) << "cancelled";
    EXPECT_EQ(1u, DocumentsOf(app.m_pHexDocTemplate).size());

    // The largest size reads as zeros without memory for them.
    CHexEditDoc* huge = NewBinary(L"4294967295");
    ASSERT_NE(nullptr, huge);
    EXPECT_EQ(0xFFFFFFFFu, huge->GetBuffer()->GetLength());
    EXPECT_EQ(0, huge->GetBuffer()->GetByte(0xFFFFFFFE));
}

TEST_F(HexDocumentTest, SavesInPlaceThroughTheWriterAndAsAndKeepsTheFileWhenASaveFails)
{
    AnsweringHost host(app);
    std::string expected = BinaryBytes(10000);
    const CString path = MakeFile(L"data.bin", expected);
    CHexEditDoc* doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    CBinaryBuffer* buffer = doc->GetBuffer();
    EXPECT_EQ(4, IconOf(doc));

    // Overwritten bytes go into the file in place.
    ASSERT_TRUE(buffer->OverwriteData(5000, &kX, 1));
    expected[5000] = 'X';
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(5, IconOf(doc));
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(expected, qvtest::ReadBytes(path));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(4, IconOf(doc));

    // An insert goes through the writer; the file is the base again afterwards.
    ASSERT_TRUE(buffer->InsertData(0, reinterpret_cast<const BYTE*>("abc"), 3));
    expected.insert(0, "abc");
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(expected, qvtest::ReadBytes(path));
    EXPECT_EQ(0, GetFullFilePath(path).CompareNoCase(buffer->GetFilePath()));
    // The writer's copy was made beside the file and is gone.
    EXPECT_EQ(0, CountTempFiles(L"CRE", GetPathFolder(path)));

    // A file that another program holds keeps its bytes, and the document its edits.
    ASSERT_TRUE(buffer->DeleteData(0, 3));
    {
        CFileHandle held(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
        ASSERT_TRUE(held.IsValid());
        app.answers = {IDOK};
        EXPECT_FALSE(doc->Save());
        EXPECT_EQ(1u, app.prompts.size()) << "the failure is reported";
        EXPECT_EQ(expected, qvtest::ReadBytes(path));
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(5, IconOf(doc));
    }
    expected.erase(0, 3);

    // Save As writes the new file, which the document goes on with.
    host.saveAsPath = dir / L"copy.bin";
    EXPECT_TRUE(doc->SaveAs());
    EXPECT_EQ(expected, qvtest::ReadBytes(host.saveAsPath));
    EXPECT_EQ(host.saveAsPath, doc->GetPathName());
    EXPECT_FALSE(doc->IsModified());

    // Read-only shows 7 whatever the modified state.
    ASSERT_TRUE(buffer->OverwriteData(0, &kX, 1));
    doc->SetReadOnly(TRUE);
    EXPECT_EQ(7, IconOf(doc));
    doc->SetReadOnly(FALSE);
    EXPECT_EQ(5, IconOf(doc));
}

TEST_F(HexDocumentTest, AFileAnotherProgramWritesOpensReadOnlyAndOthersMayNotWriteOurs)
{
    const CString path = MakeFile(L"data.bin", BinaryBytes(100));
    {
        CFileHandle writer(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(writer.IsValid());
        CHexEditDoc* doc = OpenBinaryPath(path);
        ASSERT_NE(nullptr, doc);
        EXPECT_TRUE(doc->IsReadOnly());
        EXPECT_EQ(7, IconOf(doc));
        EXPECT_FALSE(doc->GetBuffer()->OverwriteData(0, &kX, 1));
        doc->OnCloseDocument();
    }
    CHexEditDoc* doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    EXPECT_FALSE(doc->IsReadOnly());
    CFileHandle writer(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     0, nullptr));
    EXPECT_FALSE(writer.IsValid()) << "no other program writes under pending edits";
    CFileHandle reader(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     0, nullptr));
    EXPECT_TRUE(reader.IsValid());
}

TEST_F(HexDocumentTest, ReloadAnsweredNoKeepsTheEditsAndAFailedReloadKeepsTheData)
{
    // The document's file is held against writes: it shows data.bin's name over a copy, so
    // that "another program" may change data.bin.
    const std::string original = BinaryBytes(300);
    const CString path = MakeFile(L"data.bin", original);
    CHexEditDoc* doc = OpenBinary(L"copy.bin", original);
    ASSERT_NE(nullptr, doc);
    ASSERT_TRUE(doc->GetBuffer()->OverwriteData(7, &kX, 1));
    std::string edited = original;
    edited[7] = 'X';
    doc->SetPathName(path);
    RewriteLater(path, "changed");
    CTime lastWrite;
    ASSERT_TRUE(GetFileTimes(path, nullptr, nullptr, &lastWrite));

    // Answered No: the edits stay, the new file time is taken (no second report).
    app.answers = {IDNO};
    EXPECT_FALSE(doc->Reload(TRUE));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(edited, DataOf(doc));
    EXPECT_EQ(lastWrite.GetTime(), doc->m_timeFileWrite);

    // A file that cannot be read: the data, the edits and the views stay, and the user is told.
    doc->SetPathName(dir / L"gone.bin");
    CBinaryBuffer* kept = doc->GetBuffer();
    app.prompts.clear();
    app.answers = {IDOK};
    EXPECT_FALSE(doc->Reload(FALSE));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"gone.bin"));
    EXPECT_EQ(kept, doc->GetBuffer());
    EXPECT_EQ(kept, ViewOf(doc)->GetBuffer());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(edited, DataOf(doc));

    // Without a question: the file's bytes, not modified, the view at its place.
    doc->SetPathName(path);
    ViewOf(doc)->SetCaretOffset(5);
    EXPECT_TRUE(doc->Reload(FALSE));
    EXPECT_EQ("changed", DataOf(doc));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetBuffer(), ViewOf(doc)->GetBuffer());
    EXPECT_EQ(5u, ViewOf(doc)->m_nCaretOffset);
}

TEST_F(HexDocumentTest, BookmarksComeBackAndOffsetsPastTheDataAreIgnored)
{
    SetSetting(L"SaveBookmarks", 1);
    const CString path = MakeFile(L"data.bin", BinaryBytes(100));
    CHexEditDoc* doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    doc->GetBuffer()->ToggleBookmark(3);
    doc->GetBuffer()->ToggleBookmark(99);
    doc->OnCloseDocument();
    doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(2, doc->GetBuffer()->GetBookmarkCount());
    EXPECT_TRUE(doc->GetBuffer()->IsBookmark(3));
    EXPECT_TRUE(doc->GetBuffer()->IsBookmark(99));
    doc->OnCloseDocument();

    // What the text editor stored (line 2 with bookmark bits 0x400): 2 is an offset, 1024 is
    // past the data.
    const BYTE textEditorValue[] = {2, 0, 0, 0, 0, 4, 0, 0};
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, BookmarksKey()));
    ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(path, textEditorValue, sizeof(textEditorValue)));
    doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(1, doc->GetBuffer()->GetBookmarkCount());
    EXPECT_TRUE(doc->GetBuffer()->IsBookmark(2));
}

TEST_F(HexDocumentTest, RecoveryCopiesLeaveTheDataAndItsUndoAlone)
{
    app.stateRoot = dir / L"state";
    ::CreateDirectoryW(app.stateRoot, nullptr);
    const struct
    {
        size_t length;
        bool copied;
    } cases[] = {{5242880, true}, {5242881, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        std::string expected = BinaryBytes(c.length);
        const CString path = MakeFile(L"big.bin", expected);
        CHexEditDoc* doc = OpenBinaryPath(path);
        ASSERT_NE(nullptr, doc);
        CBinaryBuffer* buffer = doc->GetBuffer();
        ASSERT_TRUE(buffer->OverwriteData(10, &kX, 1));
        doc->WriteRecoveryCopy();
        EXPECT_EQ(c.copied, !doc->m_strRecoveryPath.IsEmpty());
        if (c.copied)
        {
            std::string copy = expected;
            copy[10] = 'X';
            EXPECT_EQ(copy, qvtest::ReadBytes(doc->m_strRecoveryPath));
        }
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(0, GetFullFilePath(path).CompareNoCase(buffer->GetFilePath())) << "the file stays the base";

        // Undo brings the file's byte back; the next save writes only what stands.
        buffer->Undo();
        EXPECT_FALSE(doc->IsModified());
        ASSERT_TRUE(buffer->OverwriteData(20, &kX, 1));
        expected[20] = 'X';
        EXPECT_TRUE(doc->Save());
        EXPECT_EQ(expected, qvtest::ReadBytes(path));
        EXPECT_TRUE(doc->m_strRecoveryPath.IsEmpty()) << "the save took the copy away";
        doc->OnCloseDocument();
    }
}

TEST_F(HexDocumentTest, SwitchingToTheTextEditorOpensTheTextFirst)
{
    AnsweringHost host(app);
    const int qvdBefore = CountTempFiles(L"qvd");
    const std::string bytes = "line\r\n\x01\x02 end";
    const CString path = MakeFile(L"data.bin", bytes);

    // Unmodified: the text editor reads the file itself.
    CHexEditDoc* doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    doc->m_timeOpened = 1234;
    SendCommand(ID_FILE_SWITCH_TO_TEXT);
    EXPECT_TRUE(DocumentsOf(app.m_pHexDocTemplate).empty());
    auto* text = dynamic_cast<CTextEditDoc*>(Frame()->GetActiveEditorDoc());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(path, text->GetPathName());
    EXPECT_FALSE(text->IsModified());
    EXPECT_EQ(1234, text->m_timeOpened);
    text->OnCloseDocument();

    // Modified: a temporary copy, shown under the binary document's path and title.
    doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    ASSERT_TRUE(doc->GetBuffer()->OverwriteData(0, &kX, 1));
    SendCommand(ID_FILE_SWITCH_TO_TEXT);
    text = dynamic_cast<CTextEditDoc*>(Frame()->GetActiveEditorDoc());
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(path, text->GetPathName());
    EXPECT_EQ(CString(L"data.bin"), text->GetTitle());
    EXPECT_TRUE(text->IsModified());
    EXPECT_EQ(0u, HexTextOf(text).find(L"Xine\r\n"));
    text->SetModified(FALSE);
    text->OnCloseDocument();

    // Untitled: a copy too, under the title.
    doc = NewBinary(L"4");
    ASSERT_NE(nullptr, doc);
    const CString title = doc->GetTitle();
    SendCommand(ID_FILE_SWITCH_TO_TEXT);
    text = dynamic_cast<CTextEditDoc*>(Frame()->GetActiveEditorDoc());
    ASSERT_NE(nullptr, text);
    EXPECT_TRUE(text->GetPathName().IsEmpty());
    EXPECT_EQ(title, text->GetTitle());
    text->OnCloseDocument();

    // The text editor cannot open it: the binary document stays with its edits.
    host.refuseText = TRUE;
    doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    ASSERT_TRUE(doc->GetBuffer()->OverwriteData(1, &kX, 1));
    SendCommand(ID_FILE_SWITCH_TO_TEXT);
    ASSERT_EQ(std::vector<CDocument*>{doc}, DocumentsOf(app.m_pHexDocTemplate));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ('X', static_cast<char>(doc->GetBuffer()->GetByte(1)));
    EXPECT_EQ(qvdBefore, CountTempFiles(L"qvd")) << "no copy is left";
}

TEST_F(HexDocumentTest, ModifiedTextSwitchesToABinaryDocumentThatTakesOverItsCopy)
{
    const int qvdBefore = CountTempFiles(L"qvd");
    CTextEditDoc* text = OpenModified(L"a.txt", L"new ");
    ASSERT_NE(nullptr, text);
    const CString path = text->GetPathName();
    SendCommand(ID_FILE_SWITCH_TO_HEX);
    ASSERT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());
    auto* doc = dynamic_cast<CHexEditDoc*>(Frame()->GetActiveEditorDoc());
    ASSERT_NE(nullptr, doc);
    EXPECT_EQ(path, doc->GetPathName());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ("new text\r\n", DataOf(doc));
    EXPECT_EQ(qvdBefore + 1, CountTempFiles(L"qvd")) << "the copy is the data's base while it is read";

    EXPECT_TRUE(doc->Save());
    EXPECT_EQ("new text\r\n", qvtest::ReadBytes(path));
    EXPECT_EQ(qvdBefore, CountTempFiles(L"qvd")) << "the first save lets the copy go";
    doc->OnCloseDocument();

    // Closed without a save, the copy goes as well.
    text = OpenModified(L"b.txt", L"more ");
    ASSERT_NE(nullptr, text);
    SendCommand(ID_FILE_SWITCH_TO_HEX);
    doc = dynamic_cast<CHexEditDoc*>(Frame()->GetActiveEditorDoc());
    ASSERT_NE(nullptr, doc);
    doc->SetModified(FALSE);
    doc->OnCloseDocument();
    EXPECT_EQ(qvdBefore, CountTempFiles(L"qvd"));
}

TEST_F(HexDocumentTest, MailSendsTheFileOrACopyOfWhatTheDocumentHolds)
{
    RecordingMail mail;
    const int afxBefore = CountTempFiles(L"afx");
    const std::string bytes = BinaryBytes(50);
    const CString path = MakeFile(L"data.bin", bytes);
    CHexEditDoc* doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);

    const struct
    {
        const char* name;
        std::function<void()> arrange;
        bool copy;
        std::string attachmentName;
    } cases[] = {
        {"unmodified local file", [] {}, false, "data.bin"},
        {"modified", [&] { doc->GetBuffer()->OverwriteData(0, &kX, 1); }, true, "data.bin"},
        {"remote", [&] { doc->SetPathName(L"ftp://user:secret@example.test/dir/r.bin"); }, true, "r.bin"},
        {"untitled", [&] { doc->SetPathName(L""); doc->SetTitle(L"Untitled"); }, true, "Untitled.bin"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.arrange();
        mail.sent.clear();
        mail.attachmentBytes.clear();
        SendCommand(ID_FILE_SEND_MAIL);
        ASSERT_EQ(1u, mail.sent.size());
        EXPECT_EQ(DataOf(doc), mail.attachmentBytes[0]);
        EXPECT_EQ(c.attachmentName, mail.sent[0].attachmentName);
        if (c.copy)
            EXPECT_NE(CStringA(path).GetString(), mail.sent[0].attachmentPath);
        else
            EXPECT_EQ(CStringA(path).GetString(), mail.sent[0].attachmentPath);
        EXPECT_TRUE(mail.ownerDisabled) << "the program waits for the mail program";
        EXPECT_TRUE(Frame()->IsWindowEnabled());
        EXPECT_EQ(afxBefore, CountTempFiles(L"afx")) << "the copy goes afterwards";
    }

    // The mail system's own failures; a cancel or failed logon is quiet.
    const struct
    {
        UINT loadProblem;
        ULONG result;
        UINT message;
    } failures[] = {{IDS_MAIL_CANNOT_LOAD, 0, IDS_MAIL_CANNOT_LOAD},
                    {IDS_MAIL_DLL_INVALID, 0, IDS_MAIL_DLL_INVALID},
                    {0, MAPI_E_FAILURE, IDS_MAIL_SEND_FAILED},
                    {0, MAPI_USER_ABORT, 0},
                    {0, MAPI_E_LOGIN_FAILURE, 0}};
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.message);
        mail.loadProblem = f.loadProblem;
        mail.result = f.result;
        app.prompts.clear();
        app.answers = {IDOK};
        SendCommand(ID_FILE_SEND_MAIL);
        if (f.message)
            EXPECT_EQ(std::vector<CString>{LoadStringById(f.message)}, app.prompts);
        else
            EXPECT_TRUE(app.prompts.empty());
    }
    mail.loadProblem = 0;
    mail.result = SUCCESS_SUCCESS;

    // Without mail the menu item goes.
    mail.available = FALSE;
    CMenu menu;
    menu.Attach(::CreatePopupMenu());
    ::AppendMenuW(menu.GetSafeHmenu(), MF_STRING, ID_FILE_SEND_MAIL, L"E-Mail Recipient as Attachment...");
    CCmdUI state;
    state.m_nID = ID_FILE_SEND_MAIL;
    state.m_pMenu = &menu;
    state.DoUpdate(doc, FALSE);
    EXPECT_EQ(0, ::GetMenuItemCount(menu.GetSafeHmenu()));
}

TEST_F(HexDocumentTest, MailOfACopyThatCannotBeWrittenSendsNothing)
{
    RecordingMail mail;
    // Another program writes the file and cuts it short under the document.
    const CString path = MakeFile(L"data.bin", BinaryBytes(10000));
    CFileHandle writer(::CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     0, nullptr));
    ASSERT_TRUE(writer.IsValid());
    CHexEditDoc* doc = OpenBinaryPath(path);
    ASSERT_NE(nullptr, doc);
    doc->SetPathName(L"ftp://example.test/data.bin"); // remote: a copy is written
    ASSERT_NE(INVALID_SET_FILE_POINTER, ::SetFilePointer(writer.Get(), 100, nullptr, FILE_BEGIN));
    ASSERT_TRUE(::SetEndOfFile(writer.Get()));
    const int afxBefore = CountTempFiles(L"afx");
    app.answers = {IDOK, IDOK};
    SendCommand(ID_FILE_SEND_MAIL);
    EXPECT_FALSE(app.prompts.empty()) << "the failed copy is reported";
    EXPECT_TRUE(mail.sent.empty()) << "a cut copy is never sent";
    EXPECT_EQ(afxBefore, CountTempFiles(L"afx"));
}
}

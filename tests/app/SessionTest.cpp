// The open-files session ("LastFiles"), the favorites groups opened at start and the
// crash-recovery copies offered at start.
#include "AppTestSupport.h"

#include "app/AppDataFolder.h"
#include "app/LastFileState.h"
#include "core/FileUtil.h"
#include "core/PathString.h"
#include "core/RegKeyEx.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/docview/DocTemplate.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"

#include <cstddef>

namespace apptest
{
namespace
{
std::string Lines(int count, int width = 20)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(width, static_cast<char>('a' + i % 26)) + "\r\n";
    return text;
}

CTextEditView* TextViewOf(CDocument* doc)
{
    return doc && !doc->GetViews().empty() ? dynamic_cast<CTextEditView*>(doc->GetViews().front()) : nullptr;
}

CString SessionTextOf(CTextEditDoc* doc)
{
    CCrystalTextBuffer* buffer = doc->GetTextBuffer();
    CString text;
    for (int line = 0; line < buffer->GetLineCount(); ++line)
        text += CString(buffer->GetLineText(line), buffer->GetLineLength(line)) + L"|";
    return text;
}

class SessionTest : public ShellTest
{
protected:
    CString LastFilesKey() const { return reg.Path() + L"\\LastFiles"; }

    void WriteEntry(const CString& name, const LastFileState& state)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, LastFilesKey()));
        ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(name, &state, sizeof(state)));
    }

    // The value's bytes; empty when it is missing.
    std::string ReadEntry(const CString& name)
    {
        CRegKeyEx key;
        if (key.Open(HKEY_CURRENT_USER, LastFilesKey(), KEY_READ) != ERROR_SUCCESS)
            return std::string();
        char data[64] = {};
        ULONG size = sizeof(data);
        DWORD type = 0;
        if (key.QueryValue(name, &type, data, &size) != ERROR_SUCCESS || type != REG_BINARY)
            return std::string();
        return std::string(data, size);
    }

    BOOL LastFilesExists()
    {
        CRegKeyEx key;
        return key.Open(HKEY_CURRENT_USER, LastFilesKey(), KEY_READ) == ERROR_SUCCESS;
    }

    std::vector<CDocument*> AllDocuments()
    {
        std::vector<CDocument*> docs = DocumentsOf(app.m_pTextDocTemplate);
        for (CDocument* doc : DocumentsOf(app.m_pHexDocTemplate))
            docs.push_back(doc);
        return docs;
    }
};

LastFileState State(int caretChar, int caretLine, int topLine, int horzPos, int kind = kLastFileText)
{
    LastFileState state;
    state.nCaretChar = caretChar;
    state.nCaretLine = caretLine;
    state.nTopLine = topLine;
    state.nHorzPos = horzPos;
    state.nKind = kind;
    return state;
}
}

TEST(LastFileStateTest, IsFiveLittleEndianIntegersInTheirOrder)
{
    EXPECT_EQ(0u, offsetof(LastFileState, nCaretChar));
    EXPECT_EQ(4u, offsetof(LastFileState, nCaretLine));
    EXPECT_EQ(8u, offsetof(LastFileState, nTopLine));
    EXPECT_EQ(12u, offsetof(LastFileState, nHorzPos));
    EXPECT_EQ(16u, offsetof(LastFileState, nKind));
}

TEST(LastFileStateTest, PositionsArePulledIntoTheText)
{
    // Lines of lengths 5, 0, 7 (three lines).
    const int lengths[] = {5, 0, 7};
    const auto length = [&lengths](int line) { return lengths[line]; };
    const struct
    {
        const char* name;
        LastFileState stored;
        LastFileState expected;
    } cases[] = {
        {"inside stays", State(3, 2, 0, 4), State(3, 2, 0, 4)},
        {"caret line past the end goes to the last line", State(2, 10, 0, 0), State(2, 2, 0, 0)},
        {"caret past its line's end goes to the end", State(9, 0, 0, 0), State(5, 0, 0, 0)},
        {"caret at its line's end stays", State(7, 2, 0, 0), State(7, 2, 0, 0)},
        {"top line past the end becomes the last line", State(0, 0, 12, 0), State(0, 0, 2, 0)},
        {"horizontal past the top line is its length minus 1", State(0, 0, 0, 9), State(0, 0, 0, 4)},
        {"horizontal at the length is its length minus 1", State(0, 0, 0, 5), State(0, 0, 0, 4)},
        {"horizontal on an empty top line is not applied", State(0, 0, 1, 3), State(0, 0, 1, -1)},
    };
    for (const auto& test : cases)
    {
        LastFileState state = test.stored;
        ClampLastFileState(state, 3, length);
        EXPECT_EQ(test.expected.nCaretChar, state.nCaretChar) << test.name;
        EXPECT_EQ(test.expected.nCaretLine, state.nCaretLine) << test.name;
        EXPECT_EQ(test.expected.nTopLine, state.nTopLine) << test.name;
        EXPECT_EQ(test.expected.nHorzPos, state.nHorzPos) << test.name;
    }
}

TEST(AppDataFolderTest, FallsBackBesideTheProgramWithoutTheShellFolder)
{
    wchar_t user[256] = {};
    DWORD size = _countof(user);
    ASSERT_TRUE(::GetUserNameW(user, &size));
    const CString folder = MakeAppDataFolder(CString(), L"Recovery");
    EXPECT_EQ(CombinePath(CombinePath(CombinePath(GetModuleFolder(), L"AppData"), user), L"Recovery"), folder);
    EXPECT_TRUE(IsFolder(CombinePath(CombinePath(GetModuleFolder(), L"AppData"), user)));

    qvtest::ScratchDir dir;
    EXPECT_EQ(dir / L"Brasmoor\\Quilvern", MakeAppDataFolder(dir.Path(), nullptr));
    EXPECT_TRUE(IsFolder(dir / L"Brasmoor\\Quilvern"));
}

TEST_F(SessionTest, SavesEveryDocumentWithAPathAndTheActiveOne)
{
    SetSetting(L"OpenFilesOnInit", 1);
    const CString a = MakeFile(L"a.txt", Lines(40));
    std::string bytes(5000, 'x');
    bytes.back() = '\0';
    const CString bin = MakeFile(L"data.bin", bytes);
    CDocument* textDoc = app.OpenDocumentFile(a);
    ASSERT_NE(nullptr, textDoc);
    TextViewOf(textDoc)->GoToTextPos(11, 3);
    CDocument* hexDoc = app.OpenDocumentFile(bin);
    ASSERT_NE(nullptr, dynamic_cast<CHexEditDoc*>(hexDoc));
    auto* hexView = dynamic_cast<CHexEditView*>(hexDoc->GetViews().front());
    hexView->SetCaretOffset(1234);
    CDocument* untitled = app.m_pTextDocTemplate->OpenDocumentFile(nullptr, TRUE);
    ASSERT_NE(nullptr, untitled);
    app.OpenDocumentFile(a); // a.txt active again

    Frame()->GetSession().SaveSession();

    const std::string text = ReadEntry(a);
    ASSERT_EQ(20u, text.size());
    LastFileState state;
    memcpy(&state, text.data(), sizeof(state));
    EXPECT_EQ(3, state.nCaretChar);
    EXPECT_EQ(11, state.nCaretLine);
    EXPECT_EQ(TextViewOf(textDoc)->GetTopLine(), state.nTopLine);
    EXPECT_EQ(kLastFileText, state.nKind);

    const std::string binary = ReadEntry(bin);
    ASSERT_EQ(20u, binary.size());
    memcpy(&state, binary.data(), sizeof(state));
    EXPECT_EQ(1234, state.nCaretChar);
    EXPECT_EQ(0, state.nCaretLine);
    EXPECT_EQ(static_cast<int>(hexView->m_nTopOffset), state.nTopLine);
    EXPECT_EQ(kLastFileBinary, state.nKind);

    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, LastFilesKey(), KEY_READ));
    EXPECT_EQ(a, key.GetString(L"", L""));
    std::vector<CString> names;
    key.EnumValues(names);
    EXPECT_EQ(3u, names.size()) << "two documents and the active one; never the untitled one";
}

TEST_F(SessionTest, UrlPasswordsNeverReachTheRegistry)
{
    SetSetting(L"OpenFilesOnInit", 1);
    CDocument* doc = app.OpenDocumentFile(MakeFile(L"a.txt", Lines(2)));
    ASSERT_NE(nullptr, doc);
    doc->SetPathName(L"ftp://user:secret@host/dir/a.txt");
    Frame()->GetSession().SaveSession();
    EXPECT_EQ(20u, ReadEntry(L"ftp://user@host/dir/a.txt").size());
    EXPECT_TRUE(ReadEntry(L"ftp://user:secret@host/dir/a.txt").empty());
    EXPECT_EQ(CString(L"ftp://user@host/dir/a.txt"), ReadRegString(HKEY_CURRENT_USER, LastFilesKey(), L"", L""));
}

TEST_F(SessionTest, WithoutOpenFilesOnInitTheCloseStillDeletesTheList)
{
    WriteEntry(MakeFile(L"old.txt", Lines(2)), State(0, 0, 0, 0));
    ASSERT_TRUE(LastFilesExists());
    app.OpenDocumentFile(MakeFile(L"a.txt", Lines(2)));
    Frame()->GetSession().SaveSession();
    EXPECT_FALSE(LastFilesExists());
}

TEST_F(SessionTest, RestoresDocumentsAtTheirPositionsPulledIntoChangedFiles)
{
    SetSetting(L"OpenFilesOnInit", 1);
    const CString big = MakeFile(L"big.txt", Lines(60));
    const CString shrunk = MakeFile(L"shrunk.txt", Lines(3, 4));
    const CString gone = dir / L"gone.txt";
    const CString wrongSize = MakeFile(L"wrong.txt", Lines(3));
    std::string bytes(5000, 'x');
    bytes.back() = '\0';
    const CString bin = MakeFile(L"data.bin", bytes);
    WriteEntry(big, State(3, 11, 5, 0));
    WriteEntry(shrunk, State(50, 10, 0, 0)); // the file had more lines when it was saved
    WriteEntry(gone, State(0, 0, 0, 0));
    WriteEntry(bin, State(1234, 0, 0, 0, kLastFileBinary));
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, LastFilesKey()));
        const char shortData[12] = {};
        EXPECT_EQ(ERROR_SUCCESS, key.SetBinaryValue(wrongSize, shortData, sizeof(shortData)));
        EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(L"", big)); // active, though not the last one opened
    }

    app.RestoreSession();

    const std::vector<CDocument*> docs = AllDocuments();
    ASSERT_EQ(3u, docs.size());
    CTextEditView* bigView = TextViewOf(app.OpenDocumentFile(big));
    ASSERT_NE(nullptr, bigView);
    EXPECT_EQ(CPoint(3, 11), bigView->GetCaretTextPos());
    EXPECT_EQ(5, bigView->GetTopLine());
    EXPECT_EQ(CPoint(4, 2), TextViewOf(app.OpenDocumentFile(shrunk))->GetCaretTextPos());
    auto* hexDoc = dynamic_cast<CHexEditDoc*>(app.OpenDocumentFile(bin));
    ASSERT_NE(nullptr, hexDoc);
    EXPECT_EQ(1234u, dynamic_cast<CHexEditView*>(hexDoc->GetViews().front())->m_nCaretOffset);
    for (CDocument* doc : docs)
        EXPECT_NE(0, doc->GetPathName().CompareNoCase(wrongSize));
}

TEST_F(SessionTest, TheDefaultValuesDocumentIsActiveAfterTheRestore)
{
    SetSetting(L"OpenFilesOnInit", 1);
    const CString a = MakeFile(L"a.txt", Lines(3));
    const CString b = MakeFile(L"b.txt", Lines(3));
    WriteEntry(a, State(0, 0, 0, 0));
    WriteEntry(b, State(0, 0, 0, 0));
    for (const CString& active : {a, b})
    {
        EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, LastFilesKey(), L"", active));
        app.RestoreSession();
        ASSERT_NE(nullptr, Frame()->GetActiveEditorDoc());
        EXPECT_EQ(active, Frame()->GetActiveEditorDoc()->GetPathName());
        Frame()->GetShutdown().SetClosing(TRUE);
        app.CloseAllDocuments(FALSE);
        Frame()->GetShutdown().SetClosing(FALSE);
    }
}

TEST_F(SessionTest, ACommandLineFileSuppressesTheSessionAndTheFavorites)
{
    SetSetting(L"OpenFilesOnInit", 1);
    WriteEntry(MakeFile(L"last.txt", Lines(3)), State(0, 0, 0, 0));
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path() + L"\\Favorites\\Group", L"StartFolder", 1));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path() + L"\\Favorites\\Group", MakeFile(L"fav.txt", Lines(3)), L""));
    const CString given = MakeFile(L"given.txt", Lines(3));
    ASSERT_NE(nullptr, app.OpenDocumentFile(given));

    app.RestoreSession();

    const std::vector<CDocument*> docs = AllDocuments();
    ASSERT_EQ(1u, docs.size());
    EXPECT_EQ(given, docs.front()->GetPathName());
}

TEST_F(SessionTest, StartFolderGroupsOpenTheirOwnFilesOnly)
{
    const CString favKey = reg.Path() + L"\\Favorites";
    const CString one = MakeFile(L"one.txt", Lines(2));
    const CString two = MakeFile(L"two.txt", Lines(2));
    const CString deeper = MakeFile(L"deeper.txt", Lines(2));
    const CString off = MakeFile(L"off.txt", Lines(2));
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, favKey + L"\\Start", L"StartFolder", 1));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, favKey + L"\\Start", one, L""));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, favKey + L"\\Start", two, L""));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, favKey + L"\\Start\\Inner", deeper, L""));
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, favKey + L"\\Start\\Inner", L"StartFolder", 1));
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, favKey + L"\\Off", L"StartFolder", 0));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, favKey + L"\\Off", off, L""));

    app.RestoreSession(); // "OpenFilesOnInit" 0: no session, the favorites all the same

    std::vector<CString> paths;
    for (CDocument* doc : AllDocuments())
        paths.push_back(doc->GetPathName());
    EXPECT_EQ((std::vector<CString>{one, two}), paths);
}

TEST_F(SessionTest, WithNothingToRestoreStartUpEndsWithOneUntitledDocument)
{
    SetSetting(L"OpenFilesOnInit", 1);
    app.RestoreSession();
    const std::vector<CDocument*> docs = AllDocuments();
    ASSERT_EQ(1u, docs.size());
    EXPECT_TRUE(docs.front()->GetPathName().IsEmpty());
}

// --- recovery copies

class RecoveryTest : public SessionTest
{
protected:
    RecoveryTest()
    {
        app.stateRoot = dir / L"state";
        ::CreateDirectoryW(app.stateRoot, nullptr);
        recovery = app.GetAppDataFolder(L"Recovery");
        CreateFolderTree(recovery);
    }

    CString Copy(const wchar_t* name, const std::string& bytes)
    {
        const CString path = CombinePath(recovery, name);
        EXPECT_TRUE(qvtest::WriteBytes(path, bytes));
        return path;
    }

    CString recovery;
};

TEST_F(RecoveryTest, CopiesOpenAsUnsavedUntitledDocumentsAndStayUntilSaved)
{
    const CString a = Copy(L"a.txt", "recovered a\r\nsecond\r\n");
    const CString b = Copy(L"Untitled", "recovered untitled");
    app.answers = {IDYES};

    app.OpenRecoveryFiles();

    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts.front().Find(L"terminated suddenly"));
    const std::vector<CDocument*> docs = AllDocuments();
    ASSERT_EQ(2u, docs.size());
    auto* docA = dynamic_cast<CTextEditDoc*>(docs[0]);
    ASSERT_NE(nullptr, docA);
    EXPECT_TRUE(docA->GetPathName().IsEmpty());
    EXPECT_EQ(CString(L"a.txt"), docA->GetTitle());
    EXPECT_TRUE(docA->IsModified());
    EXPECT_EQ(CString(L"recovered a|second|"), SessionTextOf(docA));
    EXPECT_EQ(a, CString(docA->m_strRecoveryPath));
    EXPECT_TRUE(PathExists(a));
    EXPECT_TRUE(PathExists(b));

    // Closed with "OnClose" 1 and untitled files auto-saved: the edits land in the chosen
    // folder and the copy goes.
    const CString saveFolder = dir / L"saved";
    ASSERT_TRUE(::CreateDirectoryW(saveFolder, nullptr));
    SetSetting(L"OnClose", 1);
    SetSetting(L"AutoSaveUntitledFiles", 1);
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"AutoSaveUntitledFilesFolder", saveFolder));
    docA->Close();
    EXPECT_EQ("recovered a\r\nsecond\r\n", qvtest::ReadBytes(CombinePath(saveFolder, L"a.txt")));
    EXPECT_FALSE(PathExists(a));
    EXPECT_TRUE(PathExists(b));

    // A close answered No lets the copy go as well.
    SetSetting(L"OnClose", 2);
    SetSetting(L"AutoSaveUntitledFiles", 0);
    static_cast<CQuilvernDoc*>(AllDocuments().front())->Close();
    EXPECT_FALSE(PathExists(b));
}

TEST_F(RecoveryTest, ACopyThatDoesNotOpenIsKept)
{
    const CString locked = Copy(L"locked.txt", "text");
    CFileHandle holder(::CreateFileW(locked, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder.IsValid());
    app.answers = {IDYES, IDOK, IDOK, IDOK};

    app.OpenRecoveryFiles();

    holder.Reset();
    EXPECT_TRUE(PathExists(locked));
    // Nothing of it is open; the user is left with one untitled document.
    const std::vector<CDocument*> docs = AllDocuments();
    ASSERT_EQ(1u, docs.size());
    EXPECT_FALSE(docs.front()->IsModified());
    EXPECT_TRUE(CString(static_cast<CQuilvernDoc*>(docs.front())->m_strRecoveryPath).IsEmpty());
}

TEST_F(RecoveryTest, NoDeletesEveryCopy)
{
    const CString a = Copy(L"a.txt", "a");
    const CString b = Copy(L"b.txt", "b");
    app.answers = {IDNO};
    app.OpenRecoveryFiles();
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_FALSE(PathExists(a));
    EXPECT_FALSE(PathExists(b));
    EXPECT_TRUE(AllDocuments().empty());
}

TEST_F(RecoveryTest, WhileAnotherInstanceRunsItsCopiesAreLeftAlone)
{
    const CString a = Copy(L"a.txt", "a");
    app.m_bOtherInstanceRunning = TRUE;
    app.OpenRecoveryFiles();
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_TRUE(PathExists(a));
    EXPECT_TRUE(AllDocuments().empty());
}

TEST_F(RecoveryTest, AnEmptyFolderAsksNothing)
{
    app.OpenRecoveryFiles();
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(RecoveryTest, AWriteThatACrashCutShortIsNoCopy)
{
    // What a crash in the middle of writing a copy leaves: the temporary files of the text
    // buffer's writer, which writes the copies, and of the framework's default writer.
    const CString partial = Copy(L"CRE0a1b2c3d.tmp", "half");
    const CString framework = Copy(L"qv0a1b2c3f.tmp", "half");
    const CString old = Copy(L"QV0A1B2C3E.TMP.old", "older");
    app.OpenRecoveryFiles();
    EXPECT_TRUE(app.prompts.empty()) << "nothing to offer";
    EXPECT_TRUE(AllDocuments().empty());
    EXPECT_FALSE(PathExists(partial));
    EXPECT_FALSE(PathExists(framework));
    EXPECT_FALSE(PathExists(old));

    // Beside a real copy only the copy is offered and opened.
    const CString copy = Copy(L"notes.txt", "kept");
    const CString temp = Copy(L"qv00000001.tmp", "");
    app.answers = {IDYES};
    app.OpenRecoveryFiles();
    EXPECT_EQ(1u, app.prompts.size());
    const std::vector<CDocument*> docs = AllDocuments();
    ASSERT_EQ(1u, docs.size());
    EXPECT_EQ(copy, CString(static_cast<CQuilvernDoc*>(docs.front())->m_strRecoveryPath));
    EXPECT_FALSE(PathExists(temp));
    // Names that only look alike are copies of documents so named.
    EXPECT_FALSE(CAtomicFileWriter::IsTempFileName(L"qv0a1b2c3.tmp"));
    EXPECT_FALSE(CAtomicFileWriter::IsTempFileName(L"qv0a1b2c3g.tmp"));
    EXPECT_FALSE(CAtomicFileWriter::IsTempFileName(L"notes.tmp"));
}
}

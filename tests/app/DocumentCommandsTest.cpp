// The frame's commands over many documents: Close All with the ticks of "Documents not
// saved", untitled documents named in the auto-save folder without overwriting, saves that
// fail or are cancelled; Close All Files But This; Save All.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "core/FileUtil.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "res/resource.h"

namespace apptest
{
namespace
{
// The shell's document host, but Save As answers with a fixed path (empty: cancelled).
class SaveAsAnsweringHost : public CShellDocumentHost
{
public:
    // The current host is read in the initializer, before the body installs this one. In the other
    // order m_previous would point at this object, and the destructor would leave a dead host
    // installed.
    explicit SaveAsAnsweringHost(CQuilvernApp& app) : CShellDocumentHost(app), m_previous(&CDocumentHost::Current())
    {
        CDocumentHost::Install(this);
    }
    ~SaveAsAnsweringHost() override { CDocumentHost::Install(m_previous); }
    // Each request is counted, cancelled ones too, so a test can tell a cancelled Save As from one
    // that was not offered. With an empty answer the path is emptied and FALSE returned.
    BOOL AskSaveAsPath(CDocument*, const CString&, CString& path) override
    {
        ++asked;
        path = answer;
        return !answer.IsEmpty();
    }
    CString answer;
    int asked = 0;

private:
    CDocumentHost* m_previous;
};

class DocumentCommandsTest : public ShellTest
{
protected:
    // The check here is EXPECT, since ASSERT cannot be used in a function that returns a value. A
    // failed open therefore returns null, and the callers assert on it.
    CTextEditDoc* NewUntitled(const wchar_t* typed)
    {
        auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
        EXPECT_NE(nullptr, doc);
        if (doc)
            Type(doc, typed);
        return doc;
    }
    // Pointers are compared and doc is not dereferenced, so this may be asked about a document the
    // command has already destroyed.
    bool IsOpen(const CDocument* doc) const
    {
        for (CDocument* open : DocumentsOf(app.m_pTextDocTemplate))
            if (open == doc)
                return true;
        return false;
    }
    // Every document closed quietly, as if the program had just started.
    void CloseEverything()
    {
        Frame()->GetShutdown().SetClosing(TRUE);
        for (CDocument* doc : DocumentsOf(app.m_pTextDocTemplate))
            doc->SetModifiedFlag(FALSE);
        // The modified flags are cleared first, so nothing is left to save. Closing is switched
        // off again afterwards, so that the command under test starts from the normal state.
        app.CloseAllDocuments(TRUE);
        Frame()->GetShutdown().SetClosing(FALSE);
    }
    // SendMessage returns after the command has run, modal dialog included. WhenDialogShows
    // therefore has to be set up before this call.
    void SendCommand(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
};
}

TEST_F(DocumentCommandsTest, CloseAllSavesTheTickedDocumentsAndKeepsThoseItCouldNotSave)
{
    // The answer stays empty throughout this test, so each Save As offered here is cancelled.
    SaveAsAnsweringHost host(app);
    const CString folder = dir / L"untitled";
    ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"AutoSaveUntitledFilesFolder", folder));
    const CString untitledFile = folder + L"\\Untitled";

    enum class Kind
    {
        File,
        Untitled,
        HeldFile, // a file another program holds open: the save fails
    };
    const struct
    {
        const char* name;
        Kind kind;
        bool ticked;
        DWORD autoSaveUntitled;
        bool folderHoldsUntitled;
        // True for the rows where a ticked document could not be saved. It must then still be open
        // and modified, with its path unchanged.
        bool staysOpen;
        const wchar_t* savedAs; // in the folder, or nullptr
    } cases[] = {
        {"file ticked", Kind::File, true, 0, false, false, nullptr},
        {"file unticked", Kind::File, false, 0, false, false, nullptr},
        {"untitled unticked", Kind::Untitled, false, 1, false, false, nullptr},
        {"untitled, auto-save on", Kind::Untitled, true, 1, false, false, L"Untitled"},
        {"untitled, auto-save on, Untitled there", Kind::Untitled, true, 1, true, false, L"Untitled (2)"},
        {"untitled, auto-save off, Save As cancelled", Kind::Untitled, true, 0, false, true, nullptr},
        {"file whose save fails", Kind::HeldFile, true, 0, false, true, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rows leave things behind: a cancelled Save As leaves a modified document, an auto-save
        // leaves "Untitled" or "Untitled (2)". Both are cleared first, or the next row would list
        // an extra document or be given another free name.
        CloseEverything();
        ::DeleteFileW(untitledFile);
        ::DeleteFileW(folder + L"\\Untitled (2)");
        if (c.folderHoldsUntitled)
        {
            ASSERT_TRUE(qvtest::WriteBytes(untitledFile, "an earlier file"));
        }
        SetSetting(L"AutoSaveUntitledFiles", c.autoSaveUntitled);

        CTextEditDoc* doc = c.kind == Kind::Untitled ? NewUntitled(L"typed") : OpenModified(L"a.txt", L"typed");
        ASSERT_NE(nullptr, doc);
        // Copied now, because the command may destroy the document and doc must not be
        // dereferenced after that.
        const CString path = doc->GetPathName();
        CFileHandle held;
        if (c.kind == Kind::HeldFile)
        {
            // Share mode 0 refuses every other open of the file while this handle lives, which
            // makes the program's save fail.
            held.Reset(::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(held.IsValid());
            app.answers = {IDNO, IDNO, IDNO, IDNO}; // the failed save's own reports
        }
        const wchar_t* listed = c.kind == Kind::Untitled ? L"Untitled" : L"a.txt";
        // An empty list leaves everything ticked; naming the document unticks it, so it is closed
        // without a save. The lambda can capture the row by reference because it runs within
        // SendCommand below.
        WhenDialogShows(kSaveFilesCaption, [&](HWND dialog) {
            if (c.ticked)
                UntickAndConfirm(dialog, {});
            else
                UntickAndConfirm(dialog, {listed});
        });
        SendCommand(ID_FILE_CLOSE_ALL);
        // The handle must go before the file is read back further down, as it would shut out that
        // read too.
        held.Reset();
        app.answers.clear();

        if (!c.staysOpen)
        {
            // Only the fresh untitled document that replaces the last one closed is left.
            for (CDocument* open : DocumentsOf(app.m_pTextDocTemplate))
                EXPECT_TRUE(!open->IsModified() && open->GetPathName().IsEmpty());
        }
        else
        {
            EXPECT_TRUE(IsOpen(doc));
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(path, doc->GetPathName());
            if (c.kind == Kind::Untitled)
            {
                EXPECT_EQ(CString(L"Untitled"), doc->GetTitle());
            }
        }
        if (c.kind != Kind::Untitled)
        {
            // OpenModified types in front of the file's "text". A ticked file that closed holds
            // "typedtext"; an unticked one, or the held one whose save failed, still holds "text".
            EXPECT_EQ(c.ticked && !c.staysOpen ? "typedtext\r\n" : "text\r\n", qvtest::ReadBytes(path));
        }
        if (c.savedAs)
        {
            EXPECT_EQ("typed\r\n", qvtest::ReadBytes(folder + L"\\" + c.savedAs));
        }
        else if (c.kind == Kind::Untitled)
        {
            // No row that gets here put an "Untitled" file in the folder itself, so finding one
            // would mean the program had written it.
            EXPECT_EQ(0, PathExists(untitledFile));
        }
        if (c.folderHoldsUntitled)
        {
            EXPECT_EQ("an earlier file", qvtest::ReadBytes(untitledFile));
        }
        // This gives 1 for a single row, the ticked untitled document with auto-save off. The
        // count is reset below because the host outlives the row.
        EXPECT_EQ(c.autoSaveUntitled == 0 && c.kind == Kind::Untitled && c.ticked ? 1 : 0, host.asked);
        host.asked = 0;
    }
}

// Cancel has to stop the whole command: the document stays open and modified, and its file keeps
// the old text.
TEST_F(DocumentCommandsTest, CancelInTheDialogClosesNothing)
{
    CTextEditDoc* a = OpenModified(L"a.txt", L"A");
    ASSERT_NE(nullptr, a);
    WhenDialogShows(kSaveFilesCaption, [](HWND dialog) { ClickButton(dialog, IDCANCEL); });
    SendCommand(ID_FILE_CLOSE_ALL);
    EXPECT_TRUE(IsOpen(a));
    EXPECT_TRUE(a->IsModified());
    EXPECT_EQ("text\r\n", qvtest::ReadBytes(a->GetPathName()));
}

TEST_F(DocumentCommandsTest, CloseOthersKeepsTheActiveDocumentAndNamesNoUntitledOne)
{
    SaveAsAnsweringHost host(app);
    // Auto-save is on and has a folder, yet the untitled document is expected to go through Save
    // As below. That is how this command differs from Close All.
    SetSetting(L"AutoSaveUntitledFiles", 1);
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"AutoSaveUntitledFilesFolder", dir.Path()));
    CTextEditDoc* untitled = NewUntitled(L"U");
    CTextEditDoc* b = OpenModified(L"b.txt", L"B");
    // Opened last, so it is the active document that Close Others has to spare; the assertion
    // below makes sure of it.
    CTextEditDoc* active = OpenModified(L"active.txt", L"A");
    ASSERT_TRUE(untitled && b && active);
    ASSERT_EQ(static_cast<CQuilvernDoc*>(active), Frame()->GetActiveEditorDoc());

    CString shown;
    WhenDialogShows(kSaveFilesCaption, [&](HWND dialog) {
        // The dialog ticks its documents on a timer tick after it shows. Describing the tree
        // before that would record empty boxes.
        WaitForTicks(dialog);
        shown = DescribeTree(dialog);
        UntickAndConfirm(dialog, {});
    });
    SendCommand(ID_FILE_CLOSE_OTHERS);
    // active.txt is modified too but is missing from the list, because the command does not close
    // it.
    EXPECT_EQ(std::wstring(L"Modified Files[x]: Untitled[x] b.txt[x]"), shown.GetString());
    // The untitled document was offered Save As (cancelled): it stays, untitled.
    EXPECT_EQ(1, host.asked);
    EXPECT_TRUE(IsOpen(untitled));
    EXPECT_TRUE(untitled->GetPathName().IsEmpty());
    EXPECT_EQ(0, PathExists(dir / L"Untitled"));
    EXPECT_FALSE(IsOpen(b));
    EXPECT_EQ("Btext\r\n", qvtest::ReadBytes(dir / L"b.txt"));
    EXPECT_TRUE(IsOpen(active));
    EXPECT_TRUE(active->IsModified());
    EXPECT_EQ("text\r\n", qvtest::ReadBytes(dir / L"active.txt"));
}

TEST_F(DocumentCommandsTest, SaveAllSavesEveryModifiedDocumentWithoutTheDialog)
{
    SaveAsAnsweringHost host(app);
    // The untitled document has no path, so Save All has to ask the host for one and gets this.
    host.answer = dir / L"named.txt";
    CTextEditDoc* a = OpenModified(L"a.txt", L"A");
    CTextEditDoc* untouched = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"same.txt", "same\r\n")));
    CTextEditDoc* untitled = NewUntitled(L"U");
    CTextEditDoc* b = OpenModified(L"b.txt", L"B");
    ASSERT_TRUE(a && untouched && untitled && b);
    // The file is changed behind the program's back. Had Save All written the unmodified document
    // as well, its old "same" would have replaced this text.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"same.txt", "changed elsewhere\r\n"));

    SendCommand(ID_FILE_SAVE_ALL);
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_EQ("Atext\r\n", qvtest::ReadBytes(dir / L"a.txt"));
    EXPECT_EQ("Btext\r\n", qvtest::ReadBytes(dir / L"b.txt"));
    EXPECT_EQ("U\r\n", qvtest::ReadBytes(dir / L"named.txt"));
    EXPECT_EQ("changed elsewhere\r\n", qvtest::ReadBytes(dir / L"same.txt")) << "an unmodified document is not written";
    for (CTextEditDoc* doc : {a, untitled, b})
    {
        EXPECT_TRUE(IsOpen(doc));
        EXPECT_FALSE(doc->IsModified());
    }
}
}

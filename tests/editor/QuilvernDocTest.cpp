// The base document: untitled names, backups, recovery copies, the read-only questions, the
// close prompt and the automatic naming of untitled documents on close.
#include "DocumentTestSupport.h"

#include "core/FileUtil.h"
#include "res/resource.h"

using namespace doctest;
using qvtest::ReadBytes;
using qvtest::WriteBytes;

namespace
{
using QuilvernDocTest = DocumentTest;

TEST_F(QuilvernDocTest, NewDocumentsTakeTheFirstFreeUntitledName)
{
    CTextEditDoc* first = NewDoc();
    CTextEditDoc* second = NewDoc();
    CTextEditDoc* third = NewDoc();
    EXPECT_EQ(CString(L"Untitled"), first->GetTitle());
    EXPECT_EQ(CString(L"Untitled (2)"), second->GetTitle());
    EXPECT_EQ(CString(L"Untitled (3)"), third->GetTitle());
    EXPECT_EQ(first->m_nAutoSaveTimerId + 1, second->m_nAutoSaveTimerId);

    // A file called untitled.txt blocks the plain name too.
    first->OnCloseDocument();
    WriteBytes(dir / L"untitled.txt", "x");
    OpenDoc(dir / L"untitled.txt");
    // Closing the first document freed "Untitled", but the open file takes it, compared without
    // extension and case; (2) and (3) are still in use.
    EXPECT_EQ(CString(L"Untitled (4)"), NewDoc()->GetTitle());
}

TEST_F(QuilvernDocTest, BackupNameFollowsTheSetting)
{
    // For x.txt, mode 1 replaces the extension, 2 puts .bak before it, 3 appends .bak, and 4 keeps
    // the name but in the set folder. Mode 4 without a folder and the unknown mode 7 give an empty
    // name, which means no backup.
    struct Case
    {
        DWORD mode;
        LPCWSTR folder;
        LPCWSTR expected; // relative to the scratch folder; nullptr: no backup
    } cases[] = {
        {0, L"", nullptr},
        {1, L"", L"a\\x.bak"},
        {2, L"", L"a\\x.bak.txt"},
        {3, L"", L"a\\x.txt.bak"},
        {4, L"b", L"b\\x.txt"},
        {4, L"", nullptr},
        {7, L"", nullptr},
    };
    for (const Case& c : cases)
    {
        SetSetting(L"CreateBackup", c.mode);
        SetSetting(L"BackupFolder", *c.folder ? CString(dir / c.folder) : CString());
        CString expected = c.expected ? dir / c.expected : CString();
        EXPECT_EQ(expected, CString(GetBackupFileName(dir / L"a\\x.txt"))) << "mode " << c.mode;
    }
    EXPECT_TRUE(IsFolder(dir / L"b")) << "mode 4 creates its folder";
    EXPECT_TRUE(GetBackupFileName(L"").IsEmpty());
}

TEST_F(QuilvernDocTest, SavingOverItselfBacksUpTheOldFile)
{
    SetSetting(L"CreateBackup", 1);
    WriteBytes(dir / L"x.txt", "old\r\n");
    CTextEditDoc* doc = OpenDoc(dir / L"x.txt");
    Type(doc, L"new");
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ("old\r\n", ReadBytes(dir / L"x.bak"));
    EXPECT_EQ("oldnew\r\n", ReadBytes(dir / L"x.txt"));

    // Save As to a new name backs nothing up; over an existing file it backs that file up.
    Type(doc, L"!");
    host.saveAsPath = dir / L"y.txt";
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_FALSE(PathExists(dir / L"y.bak"));
    WriteBytes(dir / L"z.txt", "other\r\n");
    host.saveAsPath = dir / L"z.txt";
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_EQ("other\r\n", ReadBytes(dir / L"z.bak"));
    EXPECT_EQ(CString(dir / L"z.txt"), doc->GetPathName());
}

TEST_F(QuilvernDocTest, FailedSaveAsKeepsTextNameAndModifiedState)
{
    CTextEditDoc* doc = NewDoc();
    Type(doc, L"keep me");
    host.saveAsPath = dir / L"missing\\folder\\x.txt";
    app.answers = {IDOK, IDOK, IDOK}; // the buffer reports the failure
    // The target folder does not exist, so the write fails. Path, title and modified flag must
    // stay, or the document would look saved under a file that was never written.
    EXPECT_FALSE(doc->SaveAs());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(CString(L"Untitled"), doc->GetTitle());
    EXPECT_EQ(L"keep me", TextOf(doc));
    EXPECT_FALSE(app.prompts.empty());
}

TEST_F(QuilvernDocTest, RecoveryCopySkipsTakenNamesAndKeepsTheDocumentModified)
{
    const CString folder = dir / L"Recovery";
    ::CreateDirectoryW(folder, nullptr);
    // Two files take the names the first new document would try, so its copy has to be number 3.
    WriteBytes(folder + L"\\Untitled", "");
    WriteBytes(folder + L"\\Untitled (2)", "");
    CTextEditDoc* doc = NewDoc();
    doc->WriteRecoveryCopy();
    EXPECT_TRUE(doc->m_strRecoveryPath.IsEmpty()) << "nothing to recover while unmodified";

    Type(doc, L"abc");
    doc->WriteRecoveryCopy();
    EXPECT_EQ(folder + L"\\Untitled (3)", CString(doc->m_strRecoveryPath));
    EXPECT_EQ("abc\r\n", ReadBytes(doc->m_strRecoveryPath));
    // Writing the copy must not clear the modified flag, or closing would no longer ask and the
    // text could be lost.
    EXPECT_TRUE(doc->IsModified());
    Type(doc, L"d");
    // The document's own earlier copy now occupies (3); a second write reuses that path instead of
    // moving on to (4).
    doc->WriteRecoveryCopy();
    EXPECT_EQ(folder + L"\\Untitled (3)", CString(doc->m_strRecoveryPath));
    EXPECT_EQ("abcd\r\n", ReadBytes(doc->m_strRecoveryPath));
}

TEST_F(QuilvernDocTest, RecoveryCopyGoesOnlyOnceTheFileIsSaved)
{
    WriteBytes(dir / L"r.txt", "r\r\n");
    CTextEditDoc* doc = OpenDoc(dir / L"r.txt");
    Type(doc, L"x");
    doc->WriteRecoveryCopy();
    // Kept in a local, because the document clears its path once the save succeeds.
    const CString recovery = doc->m_strRecoveryPath;
    ASSERT_TRUE(PathExists(recovery));

    // A save that fails keeps the copy: the text exists nowhere else.
    ::SetFileAttributesW(dir / L"r.txt", FILE_ATTRIBUTE_READONLY);
    // Cancel at the read-only question makes Save fail; Yes further down clears the attribute and
    // goes on.
    app.answers = {IDCANCEL};
    EXPECT_FALSE(doc->Save());
    EXPECT_TRUE(PathExists(recovery));
    EXPECT_TRUE(doc->IsModified());

    app.answers = {IDYES}; // unprotect and save
    EXPECT_TRUE(doc->Save());
    EXPECT_FALSE(PathExists(recovery));
    EXPECT_TRUE(doc->m_strRecoveryPath.IsEmpty());
    EXPECT_EQ(0u, GetPathAttributes(dir / L"r.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ("rx\r\n", ReadBytes(dir / L"r.txt"));
}

TEST_F(QuilvernDocTest, ReadOnlySaveAnsweredNoRunsSaveAsButReportsFailure)
{
    WriteBytes(dir / L"ro.txt", "ro\r\n");
    ::SetFileAttributesW(dir / L"ro.txt", FILE_ATTRIBUTE_READONLY);
    app.answers = {IDNO}; // the read-only question on open
    CTextEditDoc* doc = OpenDoc(dir / L"ro.txt");
    ASSERT_NE(nullptr, doc);
    EXPECT_NE(0u, GetPathAttributes(dir / L"ro.txt") & FILE_ATTRIBUTE_READONLY);
    // The document's read-only flag is separate from the file's attribute: clearing it allows
    // typing, while the file on disk stays protected and Save has to ask.
    doc->SetReadOnly(FALSE);

    Type(doc, L"!");
    host.saveAsPath = dir / L"copy.txt";
    app.answers = {IDNO};
    // No leads to Save As, which writes the copy and moves the document to it. Save still returns
    // FALSE, as the original file was not saved: a caller cannot take FALSE to mean that nothing
    // was written.
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ("ro!\r\n", ReadBytes(dir / L"copy.txt"));
    EXPECT_EQ("ro\r\n", ReadBytes(dir / L"ro.txt"));
    EXPECT_EQ(CString(dir / L"copy.txt"), doc->GetPathName());
    ::SetFileAttributesW(dir / L"ro.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(QuilvernDocTest, OpeningAReadOnlyFileOffersToUnprotectIt)
{
    WriteBytes(dir / L"p.txt", "p\r\n");
    ::SetFileAttributesW(dir / L"p.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    app.answers = {IDYES};
    CTextEditDoc* doc = OpenDoc(dir / L"p.txt");
    ASSERT_NE(nullptr, doc);
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(CString(LoadStringById(IDS_DOC_READ_ONLY_OPEN)), app.prompts[0]);
    EXPECT_EQ(0u, GetPathAttributes(dir / L"p.txt") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(doc->IsReadOnly());
    // Unprotecting happens during the open, so the write time must still have been noted, and the
    // change of attribute must not count as an edit.
    EXPECT_NE(0, doc->m_timeFileWrite);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(QuilvernDocTest, ClosePromptFollowsOnCloseSetting)
{
    // Ask: Cancel keeps the document, No closes it, Yes saves and closes.
    CTextEditDoc* doc = NewDoc();
    Type(doc, L"a");
    app.answers = {IDCANCEL};
    doc->Close();
    // Asserted, not just expected: the next lines use the document again, which would be gone if
    // Cancel had closed it.
    ASSERT_TRUE(IsOpen(doc));
    EXPECT_EQ(CString(L"Do you want to save 'Untitled'?"), app.prompts.back());
    app.answers = {IDNO};
    doc->Close();
    EXPECT_FALSE(IsOpen(doc));
    EXPECT_EQ(1, host.keepOneCalls);

    doc = NewDoc();
    Type(doc, L"b");
    host.saveAsPath = dir / L"b.txt";
    app.answers = {IDYES};
    doc->Close();
    EXPECT_FALSE(IsOpen(doc));
    EXPECT_EQ("b\r\n", ReadBytes(dir / L"b.txt"));

    // Save automatically: a cancelled Save As keeps the document open.
    SetSetting(L"OnClose", 1);
    doc = NewDoc();
    Type(doc, L"c");
    // An empty path makes the host answer like a cancelled dialog. The automatic save then has no
    // file to write, so both Close and CanCloseFrame refuse.
    host.saveAsPath.Empty();
    doc->Close();
    EXPECT_TRUE(IsOpen(doc));
    EXPECT_FALSE(doc->CanCloseFrame(nullptr));

    // Close without saving.
    SetSetting(L"OnClose", 2);
    EXPECT_TRUE(doc->CanCloseFrame(nullptr));
    doc->Close();
    EXPECT_FALSE(IsOpen(doc));
}

TEST_F(QuilvernDocTest, ClosingAModifiedUntitledDocumentCanSaveItIntoTheAutoSaveFolder)
{
    const CString folder = dir / L"auto";
    ::CreateDirectoryW(folder, nullptr);
    SetSetting(L"AutoSaveUntitledFiles", 1);
    SetSetting(L"AutoSaveUntitledFilesFolder", folder);
    // Takes the plain name, so that the document under test is "Untitled (2)".
    NewDoc();
    CTextEditDoc* doc = NewDoc();
    Type(doc, L"two");

    // Cancel at the prompt: back to untitled under the old title.
    app.answers = {IDCANCEL};
    doc->Close();
    ASSERT_TRUE(IsOpen(doc));
    // Cancel must leave no trace: with an auto-save path kept on the document, a later save would
    // write there without asking for a name.
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(CString(L"Untitled (2)"), doc->GetTitle());
    EXPECT_FALSE(PathExists(folder + L"\\Untitled (2)"));

    app.answers = {IDYES};
    doc->Close();
    EXPECT_FALSE(IsOpen(doc));
    EXPECT_EQ("two\r\n", ReadBytes(folder + L"\\Untitled (2)"));
    EXPECT_TRUE(host.saveAsInitial.empty()) << "no Save As dialog";

    // A file left there earlier is not overwritten.
    SetSetting(L"OnClose", 1);
    CTextEditDoc* third = NewDoc();
    // Closing the second document freed its title, although its file still lies in the folder. The
    // title ignores that file; the file name does not, and gets a number of its own: "Untitled (2)
    // (2)".
    ASSERT_EQ(CString(L"Untitled (2)"), third->GetTitle());
    Type(third, L"three");
    third->Close();
    EXPECT_EQ("two\r\n", ReadBytes(folder + L"\\Untitled (2)"));
    EXPECT_EQ("three\r\n", ReadBytes(folder + L"\\Untitled (2) (2)"));
}

TEST_F(QuilvernDocTest, ClosingTheLastDocumentAsksForANewOneUnlessTheShellCloses)
{
    CTextEditDoc* doc = NewDoc();
    // Read before Close, which ends the document; the timer killed must be this one.
    UINT timer = doc->m_nAutoSaveTimerId;
    doc->Close();
    EXPECT_EQ(1, host.keepOneCalls);
    ASSERT_EQ(1u, host.killedTimers.size());
    EXPECT_EQ(timer, host.killedTimers[0]);
    host.closing = TRUE;
    // With the shell closing the count stays at 1: no replacement document is asked for during the
    // shutdown.
    NewDoc()->Close();
    EXPECT_EQ(1, host.keepOneCalls);
}

TEST_F(QuilvernDocTest, MatchFileTypesComparesWholeExtensions)
{
    CTextEditDoc* doc = NewDoc();
    // "c" begins and "pp" ends the listed "cpp", so a plain search within the list would wrongly
    // accept both. Case is ignored, and a title without an extension matches nothing.
    struct Case
    {
        LPCWSTR title;
        BOOL expected;
    } cases[] = {{L"a.CPP", TRUE}, {L"a.h", TRUE}, {L"a.c", FALSE}, {L"a.pp", FALSE}, {L"Untitled", FALSE}};
    for (const Case& c : cases)
    {
        doc->SetTitle(c.title);
        EXPECT_EQ(c.expected, doc->MatchFileTypes(L"cpp,h")) << CStringA(c.title).GetString();
    }
}

TEST_F(QuilvernDocTest, PathIsKeptAsGivenAndRenamingTheTitleRenamesIt)
{
    CTextEditDoc* doc = NewDoc();
    doc->SetPathName(L"sub/../a.txt");
    EXPECT_EQ(CString(L"sub/../a.txt"), doc->GetPathName());
    EXPECT_EQ(CString(L"a.txt"), doc->GetTitle());
    doc->SetTitle(L"b.cpp");
    // Only the part after the last separator is replaced; "sub/../" is neither resolved nor
    // rewritten with backslashes, and the buffer's path follows. The new .cpp extension also
    // brings in its syntax colouring.
    EXPECT_EQ(CString(L"sub/../b.cpp"), doc->GetPathName());
    EXPECT_EQ(CString(L"sub/../b.cpp"), doc->GetTextBuffer()->GetPath());
    EXPECT_EQ(&host.cppSyntax, doc->m_pSyntaxColoring);
}
}

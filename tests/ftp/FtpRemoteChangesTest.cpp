// Changes of remote names on workers: new folders count up past taken names, renames, new
// files that ask before replacing, file deletions that go on past a refusal, and the refusals
// of a reading user shown with the server's own text.
#include "FtpTestServers.h"
#include "FtpTestSupport.h"

#include "ftp/FtpLink.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpThread.h"
#include "ftp/FtpTransfers.h"

#include <gtest/gtest.h>

#include <memory>

using ftptest::FtpSettingsTest;

namespace
{
// Each test sets up files straight on the disk folder behind the server, logs a record in, runs
// the change through a worker and then looks at the disk again, so a result the client only
// reports is not enough to pass.
class FtpRemoteChangesTest : public FtpSettingsTest
{
protected:
    static void Login(CFtpServerDlg& record, const wchar_t* user) { ftptest::LoginAs(record, user); }
    static CString ServerFolder(const wchar_t* name) { return ftptest::FreshServerFolder(name); }
    // Answers for folders as well as files, since both have attributes.
    static bool Exists(const CString& path) { return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }
    // Runs one change; the error text when it failed.
    static CString Run(CFtpServerDlg& record, std::function<BOOL(CFtpLink&, CString&)> change)
    {
        CString error;
        const FtpRunResult result = RunFtpOperation(record, FtpWork(std::move(change)), &error);
        // Any result but Succeeded gives a non-empty string, even when the worker left no text, so
        // comparing with an empty string cannot pass on a silent failure.
        return result == FtpRunResult::Succeeded ? CString() : (error.IsEmpty() ? CString(L"failed") : error);
    }
};
} // namespace

TEST_F(FtpRemoteChangesTest, NewFolderNamesCountUpPastTakenNamesIgnoringCase)
{
    EXPECT_EQ(L"New Folder", NextNewFolderName({}, L"New Folder"));
    // A taken "(2)" does not matter while the plain name is free.
    EXPECT_EQ(L"New Folder", NextNewFolderName({L"Other", L"New Folder (2)"}, L"New Folder"));
    EXPECT_EQ(L"New Folder (2)", NextNewFolderName({L"new folder"}, L"New Folder"));
    // Both the plain name and "(2)" are taken in some casing, so the count goes on to 3.
    EXPECT_EQ(L"New Folder (3)", NextNewFolderName({L"New Folder", L"NEW FOLDER (2)"}, L"New Folder"));
}

TEST_F(FtpRemoteChangesTest, FoldersFilesAndNamesChangeOnTheServer)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"changes");
    // The one-byte content is a marker: it shows later that the rename carried the file over and
    // that answering No left it alone.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\a.txt", "a"));
    CFtpServerDlg record;
    Login(record, L"user");

    EXPECT_EQ(L"", Run(record, [](CFtpLink& l, CString& e) { return CreateFtpFolder(l, L"/changes/New Folder", e); }));
    EXPECT_TRUE(Exists(folder + L"\\New Folder"));
    EXPECT_EQ(L"", Run(record, [](CFtpLink& l, CString& e) { return RenameFtpPath(l, L"/changes/a.txt", L"/changes/b.txt", e); }));
    EXPECT_EQ("a", qvtest::ReadBytes(folder + L"\\b.txt"));
    EXPECT_FALSE(Exists(folder + L"\\a.txt"));

    EXPECT_EQ(FtpRunResult::Succeeded, NewFtpFile(record, L"/changes", L"n.txt"));
    EXPECT_TRUE(Exists(folder + L"\\n.txt"));
    EXPECT_EQ("", qvtest::ReadBytes(folder + L"\\n.txt"));

    // Over an existing file New File asks; No keeps it, Yes empties it.
    app.prompts.clear();
    app.onPrompt = [](const CString&) { return IDNO; };
    // The folder has a trailing slash here, yet the question below must show the path with a
    // single one.
    EXPECT_EQ(FtpRunResult::Cancelled, NewFtpFile(record, L"/changes/", L"b.txt"));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"'/changes/b.txt' already exists. Overwrite?"));
    EXPECT_EQ("a", qvtest::ReadBytes(folder + L"\\b.txt"));
    app.onPrompt = [](const CString&) { return IDYES; };
    EXPECT_EQ(FtpRunResult::Succeeded, NewFtpFile(record, L"/changes", L"b.txt"));
    EXPECT_EQ("", qvtest::ReadBytes(folder + L"\\b.txt"));

    app.prompts.clear();
    // Joined to the folder, this name would point to the server's root, which is why the root is
    // searched for the file below.
    EXPECT_EQ(FtpRunResult::Failed, NewFtpFile(record, L"/changes", L"../escape.txt"));
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_FALSE(Exists(ftptest::GetFtpTestServers().root + L"\\escape.txt"));

    // Three files of which the middle one cannot go: two go, one refusal.
    auto deleted = std::make_shared<std::vector<bool>>();
    auto refusals = std::make_shared<std::vector<CString>>();
    const std::vector<CString> paths = {L"/changes/b.txt", L"/changes/missing.txt", L"/changes/n.txt"};
    Run(record, [paths, deleted, refusals](CFtpLink& l, CString&) {
        DeleteFtpFiles(l, paths, *deleted, *refusals);
        return TRUE;
    });
    // The flags follow the order of the paths, one for each, while the refusals hold an entry only
    // for the path that failed.
    EXPECT_EQ((std::vector<bool>{true, false, true}), *deleted);
    ASSERT_EQ(1u, refusals->size());
    EXPECT_NE(-1, (*refusals)[0].Find(L"550")) << CStringA((*refusals)[0]).GetString();
}

TEST_F(FtpRemoteChangesTest, AReadingUsersRefusalsShowTheServersText)
{
    REQUIRE_FTP_SERVERS();
    const CString folder = ServerFolder(L"readonly");
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\keep.txt", "k"));
    CFtpServerDlg reader;
    Login(reader, L"reader");
    // All three changes run, in this order, while the list is built, before the first check. A
    // change that wrongly succeeded gives an empty string, in which "550" is not found.
    for (const CString& error :
         {Run(reader, [](CFtpLink& l, CString& e) { return RenameFtpPath(l, L"/readonly/keep.txt", L"/readonly/x.txt", e); }),
          Run(reader, [](CFtpLink& l, CString& e) { return CreateFtpFolder(l, L"/readonly/New Folder", e); }),
          Run(reader, [](CFtpLink& l, CString& e) { return CreateEmptyFtpFile(l, L"/readonly/new.txt", e); })})
    {
        EXPECT_NE(-1, error.Find(L"550")) << CStringA(error).GetString();
    }
    EXPECT_EQ("k", qvtest::ReadBytes(folder + L"\\keep.txt"));
    EXPECT_FALSE(Exists(folder + L"\\New Folder"));
    EXPECT_FALSE(Exists(folder + L"\\new.txt"));
}

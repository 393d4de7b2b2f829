// The options carried out before any window exists.
#include "TestSupport.h"
#include "app/ElevatedCopy.h"
#include "app/QuilvernApp.h"
#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Handle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Ends in a backslash, so that a subkey name can be appended directly.
const wchar_t kUserClasses[] = L"Software\\Classes\\";
const wchar_t* const kOpenWithKeys[] = {L".htm\\OpenWithList\\Quilvern.exe", L"Applications\\Quilvern.exe"};

// Any failure to open counts as absent, not just a missing key.
bool KeyExists(HKEY root, const CString& path)
{
    CRegKeyEx key;
    return key.Open(root, path, KEY_READ) == ERROR_SUCCESS;
}

CString DefaultOf(HKEY root, const CString& path)
{
    CRegKeyEx key;
    return key.Open(root, path, KEY_READ) == ERROR_SUCCESS ? key.GetString(nullptr, L"<none>") : CString(L"<none>");
}

// An application whose elevation the test decides.
class UninstallApp : public CQuilvernApp
{
public:
    // Stands in for the real check, so both outcomes can be tried in one process whatever rights
    // it runs with.
    BOOL IsElevated() override { return elevated; }
    BOOL elevated = FALSE;
};
}

TEST(ParseEarlyCommandLine, UninstallRemovesTheOpenWithEntriesInAnyCase)
{
    for (const wchar_t* commandLine : {L"quilvern.exe /u", L"quilvern.exe -U", L"quilvern.exe a.txt /U b.txt"})
    {
        UninstallApp app;
        // Registered anew for each command line, since the round before removed the entries. The
        // assertions below prove they were there to be removed.
        app.RegisterOpenWithEntries();
        for (const wchar_t* key : kOpenWithKeys)
            ASSERT_TRUE(KeyExists(HKEY_CURRENT_USER, kUserClasses + CString(key)));
        app.SetCommandLine(commandLine);
        EXPECT_TRUE(app.ParseEarlyCommandLine()) << CStringA(commandLine).GetString();
        EXPECT_EQ(0, app.m_nEarlyExitCode);
        for (const wchar_t* key : kOpenWithKeys)
            EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserClasses + CString(key))) << CStringA(key).GetString();
    }
}

// The stored choices registered and "/u" taking back exactly that: a kept opener comes back,
// the machine-wide settings go only when the process is elevated.
TEST(ParseEarlyCommandLine, UninstallWithdrawsTheStoredAssociations)
{
    UninstallApp app;
    app.InitSettings();
    const CString settings = app.m_strSettingsKey;
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kUserClasses + CString(L".qvtestu")));
    // This extension has an opener before the program takes it over, while .qvtestv has none.
    // After "/u" the first must therefore read "qvtestfile" again and the second must be gone.
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(nullptr, L"qvtestfile"));
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, settings));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"Associate", 1));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"AssociateExtensions", L".qvtestu|.qvtestv|"));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"AddToContextMenu", 1));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"MenuText_1033", L"QvTest Menu"));
    // The same key path is used under both roots. The icon number is stored machine-wide alone,
    // and the 2 must turn up as ",2" in DefaultIcon below.
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_LOCAL_MACHINE, settings));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"AssociateIcon", 2));
    key.Close();

    ASSERT_TRUE(app.ApplyShellAssociations());
    EXPECT_EQ(CString(L"Quilvern.Document"), DefaultOf(HKEY_CURRENT_USER, kUserClasses + CString(L".qvtestu")));
    EXPECT_EQ(CString(L"Quilvern.Document"), DefaultOf(HKEY_CURRENT_USER, kUserClasses + CString(L".qvtestv")));
    // Both parts are quoted, so that a program path or a document path with spaces stays one
    // argument.
    const CString command = L"\"" + GetModulePath() + L"\" \"%1\"";
    EXPECT_EQ(command, DefaultOf(HKEY_CURRENT_USER, kUserClasses + CString(L"*\\shell\\QvTest Menu\\command")));
    EXPECT_EQ(GetModulePath() + L",2",
              DefaultOf(HKEY_CURRENT_USER, kUserClasses + CString(L"Quilvern.Document\\DefaultIcon")));
    // .qvp is not among the stored extensions; it is registered along with them.
    EXPECT_EQ(CString(L"Quilvern.Project"), DefaultOf(HKEY_CURRENT_USER, kUserClasses + CString(L".qvp")));

    // The order matters: the elevated round deletes the machine-wide key, which the first round
    // must find still there. The second round also shows that "/u" succeeds when the associations
    // are already withdrawn, and that the restored opener is left alone.
    for (BOOL elevated : {FALSE, TRUE})
    {
        app.elevated = elevated;
        app.SetCommandLine(L"quilvern.exe /u");
        EXPECT_TRUE(app.ParseEarlyCommandLine());
        EXPECT_EQ(CString(L"qvtestfile"), DefaultOf(HKEY_CURRENT_USER, kUserClasses + CString(L".qvtestu")));
        for (const wchar_t* gone : {L".qvtestv", L"*\\shell\\QvTest Menu", L"Quilvern.Document", L".qvp", L".qvr",
                                    L"Quilvern.Project", L"Quilvern.SearchResult"})
            EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserClasses + CString(gone))) << CStringA(gone).GetString();
        EXPECT_EQ(!elevated, KeyExists(HKEY_LOCAL_MACHINE, settings));
        EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, settings)) << "the user's own choices stay";
    }

    CRegKeyEx classes;
    ASSERT_EQ(ERROR_SUCCESS, classes.Open(HKEY_CURRENT_USER, L"Software\\Classes"));
    classes.RecurseDeleteKey(L".qvtestu");
    // The values are deleted one by one, so that the settings key and anything else in it remain
    // for other tests.
    for (LPCWSTR name : {L"Associate", L"AssociateExtensions", L"AddToContextMenu", L"MenuText_1033"})
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, settings, name);
}

TEST(ParseEarlyCommandLine, SaveAsCopiesAndTellsWhetherTheCopyWasMade)
{
    qvtest::ScratchDir dir;
    const CString source = dir / L"source.txt";
    const CString target = dir / L"target.txt";
    ASSERT_TRUE(qvtest::WriteBytes(source, "new"));
    ASSERT_TRUE(qvtest::WriteBytes(target, "old"));

    // The second row names no target and the third a source that does not exist. Neither may touch
    // the target, which must still read "old".
    const struct
    {
        CString commandLine;
        bool copied;
    } cases[] = {
        {L"quilvern.exe /saveas \"" + source + L"\" \"" + target + L"\"", true},
        {L"quilvern.exe /saveas \"" + source + L"\"", false},
        {L"quilvern.exe /SAVEAS \"" + (dir / L"missing.txt") + L"\" \"" + target + L"\"", false},
    };
    for (const auto& c : cases)
    {
        // Written again for each row, because the first row's copy leaves "new" in it.
        ASSERT_TRUE(qvtest::WriteBytes(target, "old"));
        CQuilvernApp app;
        app.SetCommandLine(c.commandLine);
        // True means that the option was dealt with, even when the copy failed. Whether it was
        // made is told by the exit code, of which only zero or not zero is checked.
        EXPECT_TRUE(app.ParseEarlyCommandLine()) << CStringA(c.commandLine).GetString();
        EXPECT_EQ(c.copied, app.m_nEarlyExitCode == 0) << CStringA(c.commandLine).GetString();
        EXPECT_EQ(c.copied ? "new" : "old", qvtest::ReadBytes(target)) << CStringA(c.commandLine).GetString();
    }
}

// The elevated save's copy replaces the target whole or not at all, and leaves nothing of its
// own beside it.
TEST(ElevatedSaveCopy, ReplacesTheTargetWholeOrNotAtAll)
{
    qvtest::ScratchDir dir;
    const CString source = dir / L"source.bin";
    const CString target = dir / L"target.txt";
    // 0x30000 is 196608 bytes. The pattern repeats every 26, so blocks of 0x10000 start with
    // different letters ('a', 'q', 'g'), and swapped or repeated blocks would show.
    std::string bytes(0x30000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(qvtest::WriteBytes(source, bytes));
    ASSERT_TRUE(qvtest::WriteBytes(target, "old text"));
    // The names are sorted because the order of a folder listing is not something to rely on. A
    // temporary file left behind would appear as a third name.
    auto filesInFolder = [&] {
        std::vector<CString> names;
        ListFiles(dir / L"*", names, FALSE);
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<CString> bothFiles = {L"source.bin", L"target.txt"};

    {
        // Another program holds the target open for reading and writing but not for deleting:
        // a copy written into it would succeed; one that replaces it cannot, and leaves it be.
        CFileHandle holder(::CreateFileW(target, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        // Fewer and shorter retries make the expected failure come quickly. The setting is static,
        // so it is set again right after the call, or later saves in this process would give up
        // early too.
        CAtomicFileWriter::SetSharingRetries(2, 10);
        EXPECT_NE(0, CopyFileForElevatedSave(source, target));
        CAtomicFileWriter::SetSharingRetries(10, 50);
        EXPECT_TRUE(qvtest::ReadBytes(target) == "old text");
        EXPECT_EQ(bothFiles, filesInFolder());
    }

    // A hidden target is replaced and stays hidden.
    ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(0, CopyFileForElevatedSave(source, target));
    // Compared inside EXPECT_TRUE, so that a mismatch does not print all 196608 bytes.
    EXPECT_TRUE(qvtest::ReadBytes(target) == bytes);
    EXPECT_NE(0u, ::GetFileAttributesW(target) & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(bothFiles, filesInFolder());

    // So is a target with execute bits in its Unix mode (its permissions under Wine).
    ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(qvtest::SetUnixMode(target, "751"));
    // New content, so that the check below cannot be met by what the previous copy left in the
    // target.
    ASSERT_TRUE(qvtest::WriteBytes(source, "new mode"));
    EXPECT_EQ(0, CopyFileForElevatedSave(source, target));
    EXPECT_TRUE(qvtest::ReadBytes(target) == "new mode");
    EXPECT_EQ("751", qvtest::UnixMode(target));
    EXPECT_EQ(bothFiles, filesInFolder());

    // A read-only target is refused and keeps its content.
    const CString readOnly = dir / L"read-only.txt";
    ASSERT_TRUE(qvtest::WriteBytes(readOnly, "kept"));
    ASSERT_TRUE(::SetFileAttributesW(readOnly, FILE_ATTRIBUTE_READONLY));
    // The result is a Windows error code, with 0 for success. The attribute is taken off
    // afterwards because Windows does not delete a read-only file.
    EXPECT_EQ(ERROR_ACCESS_DENIED, CopyFileForElevatedSave(source, readOnly));
    EXPECT_TRUE(qvtest::ReadBytes(readOnly) == "kept");
    ::SetFileAttributesW(readOnly, FILE_ATTRIBUTE_NORMAL);
}

TEST(ParseEarlyCommandLine, IgnoresUnknownOptionsAndPaths)
{
    CQuilvernApp app;
    app.SetCommandLine(L"quilvern.exe /x f.txt -verbose \"d b\\b.txt:12\"");
    // False lets the normal start go on. The four arguments leave out the program name, and the
    // last one has lost its quotes but still carries its ":12".
    EXPECT_FALSE(app.ParseEarlyCommandLine());
    ASSERT_EQ(4u, app.GetCommandLineArguments().size());
    EXPECT_EQ(CString(L"d b\\b.txt:12"), app.GetCommandLineArguments()[3]);
}

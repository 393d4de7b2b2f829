// The shell registration on the prefix's real registry: the user's classes key, with the
// machine's classes read where the user has nothing. Every key the tests use is named
// ".qvtest*", "qvtest*" or "QvTest*" (and one verb under "*"), removed before and after.
#include "TestSupport.h"
#include "core/RegFile.h"
#include "core/RegKeyEx.h"
#include "core/ShellRegistrar.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const CString kUserClasses = L"Software\\Classes";
const CString kProgram = L"C:\\Program Files\\Quilvern\\quilvern.exe";
const wchar_t kProgId[] = L"QvTest.Document";
const wchar_t kMenu[] = L"QvTest Open";
const wchar_t* const kTestKeys[] = {L".qvtest1", L".qvtest2", L".qvtest3", L".qvtest4", L".qvtest5",
                                    L"qvtestfile", L"qvtestmachine", L"QvTest.Document", L"QvTest.Other",
                                    L"*\\shell\\QvTest Open", L"*\\shell\\open"};

// Clears both roots, since one test writes to the machine's classes too. A root that cannot be
// opened is passed over.
void DeleteTestKeys()
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    {
        CRegKeyEx classes;
        if (classes.Open(root, kUserClasses) != ERROR_SUCCESS)
            continue;
        for (const wchar_t* key : kTestKeys)
            if (CString(key) != L"*\\shell\\open")
                classes.RecurseDeleteKey(key);
    }
}

CString Path(const CString& sub)
{
    return kUserClasses + L"\\" + sub;
}

// The value's text, "<none>" when the key or the value is missing.
CString Read(HKEY root, const CString& sub, LPCWSTR name = nullptr)
{
    CRegKeyEx key;
    ULONG bytes = 0;
    if (key.Open(root, Path(sub), KEY_READ) != ERROR_SUCCESS || key.QueryValue(name, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return key.GetString(name);
}

bool Exists(HKEY root, const CString& sub)
{
    CRegKeyEx key;
    return key.Open(root, Path(sub), KEY_READ) == ERROR_SUCCESS;
}

void Write(HKEY root, const CString& sub, LPCWSTR name, LPCWSTR text)
{
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(root, Path(sub)));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(name, text));
}

// What the tests' keys hold, as a registry file's text.
std::string Snapshot(const qvtest::ScratchDir& dir)
{
    std::string text;
    for (const wchar_t* key : kTestKeys)
    {
        const CString file = dir / L"snapshot.reg";
        ExportRegFile(HKEY_CURRENT_USER, Path(key), file);
        text += qvtest::ReadBytes(file);
    }
    return text;
}

// Cleans before each test as well as after, so what a broken-off run left behind cannot change a
// result. TearDown also runs when an ASSERT has ended the test early.
class ShellRegistrarTest : public ::testing::Test
{
protected:
    void SetUp() override { DeleteTestKeys(); }
    void TearDown() override { DeleteTestKeys(); }

    CShellRegistrar m_registrar = CShellRegistrar::ForCurrentUser(kProgram);
};
}

// These names become parts of registry paths, so a backslash would lead to another key. The other
// refused characters are those that file names cannot hold.
TEST(ShellRegistrarNames, ExtensionsAndListsTakeOnlyPlainNames)
{
    for (LPCWSTR good : {L".txt", L".qvtest", L".a b", L".tar.gz"})
        EXPECT_TRUE(CShellRegistrar::IsValidExtension(good)) << CStringA(good).GetString();
    for (LPCWSTR bad : {L"", L".", L"txt", L".a\\b", L"..\\x", L".a/b", L".a:b", L".a*", L".a?", L".a\"",
                        L".a<", L".a>", L".a|b", L".a\tb"})
        EXPECT_FALSE(CShellRegistrar::IsValidExtension(bad)) << CStringA(bad).GetString();
    EXPECT_FALSE(CShellRegistrar::IsValidMenuText(L"a\\b"));
    // An empty menu text is valid because it stands for the open verb.
    EXPECT_TRUE(CShellRegistrar::IsValidMenuText(L""));

    using List = std::vector<CString>;
    // An entry counts only with its closing bar, so ".b" at the end is dropped. Joining therefore
    // writes a bar after the last entry too.
    EXPECT_EQ((List{L".a"}), CShellRegistrar::SplitExtensionList(L".a|.b"));
    // Bad entries are left out one by one and the good ones around them stay: "bad" has no dot,
    // the next two contain a slash and a backslash.
    EXPECT_EQ((List{L".a", L".e"}), CShellRegistrar::SplitExtensionList(L".a|bad|.c/d|..\\x|.e|"));
    EXPECT_EQ(List{}, CShellRegistrar::SplitExtensionList(L""));
    EXPECT_EQ(CString(L".a|.e|"), CShellRegistrar::JoinExtensionList({L".a", L".e"}));
}

// A null menu text asks for an association: the extension's default value becomes the ProgID, and
// the opener found there is kept in a value beside it until the association is undone.
TEST_F(ShellRegistrarTest, AnAssociationKeepsTheUsersOpenerOnceAndGivesItBack)
{
    Write(HKEY_CURRENT_USER, L".qvtest1", nullptr, L"qvtestfile");
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest1", nullptr, 3, kProgId, L"Text Document"));
    EXPECT_EQ(CString(kProgId), Read(HKEY_CURRENT_USER, L".qvtest1"));
    EXPECT_EQ(CString(L"qvtestfile"), Read(HKEY_CURRENT_USER, L".qvtest1", CShellRegistrar::kRestoreValue));
    EXPECT_EQ(CString(L"Text Document"), Read(HKEY_CURRENT_USER, kProgId));
    // The program's path contains a space, so the command has it in quotes, and "%1" as well for
    // the file's path. The icon entry is path, comma and index without quotes.
    EXPECT_EQ(L"\"" + kProgram + L"\" \"%1\"", Read(HKEY_CURRENT_USER, CString(kProgId) + L"\\shell\\open\\command"));
    EXPECT_EQ(kProgram + L",3", Read(HKEY_CURRENT_USER, CString(kProgId) + L"\\DefaultIcon"));

    // A second association keeps the first kept value, not the program's own ProgID.
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest1", nullptr, 3, kProgId, L"Text Document"));
    EXPECT_EQ(CString(L"qvtestfile"), Read(HKEY_CURRENT_USER, L".qvtest1", CShellRegistrar::kRestoreValue));

    // Undoing moves the kept opener back and removes the value that held it.
    ASSERT_TRUE(m_registrar.UnregisterExtension(L".qvtest1", nullptr, kProgId));
    EXPECT_EQ(CString(L"qvtestfile"), Read(HKEY_CURRENT_USER, L".qvtest1"));
    EXPECT_EQ(CString(L"<none>"), Read(HKEY_CURRENT_USER, L".qvtest1", CShellRegistrar::kRestoreValue));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kProgId)) << "no extension names the ProgID any more";
}

// Runs the kinds of registration together and undoes them in reverse order, then compares the
// whole content of the test keys, not single values.
TEST_F(ShellRegistrarTest, UndoingLeavesTheUsersClassesAsTheyWere)
{
    qvtest::ScratchDir dir;
    Write(HKEY_CURRENT_USER, L".qvtest1", nullptr, L"qvtestfile");
    Write(HKEY_CURRENT_USER, L"qvtestfile\\shell\\edit\\command", nullptr, L"other.exe \"%1\"");
    // The same verb already belongs to another program. Registering over it must keep this command
    // so that it can come back.
    Write(HKEY_CURRENT_USER, L"*\\shell\\QvTest Open\\command", nullptr, L"other.exe \"%1\"");
    const std::string before = Snapshot(dir);

    // Two associations (one extension new), an entry for an extension with an opener and
    // one without, and one for all files over another program's verb.
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest1", nullptr, 1, kProgId, L"Text Document"));
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest2", nullptr, 1, kProgId, L"Text Document"));
    // By now .qvtest2 is opened by the ProgID, so its menu entry goes below the ProgID's key. The
    // extension .qvtest4 has no opener, and its entry goes below the extension itself. A null
    // extension stands for all files, the "*" key.
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest2", kMenu, 0, kProgId, L"Text Document"));
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest4", kMenu, 0, kProgId, L"Text Document"));
    ASSERT_TRUE(m_registrar.RegisterExtension(nullptr, kMenu, 0, kProgId, L"Text Document"));
    EXPECT_EQ(L"\"" + kProgram + L"\" \"%1\"", Read(HKEY_CURRENT_USER, L"*\\shell\\QvTest Open\\command"));
    EXPECT_EQ(L"\"" + kProgram + L"\" \"%1\"", Read(HKEY_CURRENT_USER, L".qvtest4\\shell\\QvTest Open\\command"));
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, CString(kProgId) + L"\\shell\\QvTest Open\\command"));
    // Shows that the snapshot does see the registrations; without this, a blind snapshot would let
    // the final comparison pass.
    EXPECT_NE(before, Snapshot(dir));

    EXPECT_TRUE(m_registrar.UnregisterExtension(nullptr, kMenu, kProgId));
    EXPECT_TRUE(m_registrar.UnregisterExtension(L".qvtest4", kMenu, kProgId));
    // The menu entry goes while .qvtest2 still names the ProgID under which it was put; the
    // association is undone only after it.
    EXPECT_TRUE(m_registrar.UnregisterExtension(L".qvtest2", kMenu, kProgId));
    EXPECT_TRUE(m_registrar.UnregisterExtension(L".qvtest2", nullptr, kProgId));
    EXPECT_TRUE(m_registrar.UnregisterExtension(L".qvtest1", nullptr, kProgId));
    EXPECT_EQ(CString(L"other.exe \"%1\""), Read(HKEY_CURRENT_USER, L"*\\shell\\QvTest Open\\command"));
    EXPECT_EQ(before, Snapshot(dir));
}

TEST_F(ShellRegistrarTest, AnExtensionTakenOverSinceStaysAsItIs)
{
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest2", nullptr, 1, kProgId, L"Text Document"));
    // Another program takes the extension after the registration. Undoing must see that the
    // default value is no longer the own ProgID and leave it, yet still succeed and remove the
    // ProgID that nothing uses any more.
    Write(HKEY_CURRENT_USER, L".qvtest2", nullptr, L"QvTest.Other");
    EXPECT_TRUE(m_registrar.UnregisterExtension(L".qvtest2", nullptr, kProgId));
    EXPECT_EQ(CString(L"QvTest.Other"), Read(HKEY_CURRENT_USER, L".qvtest2"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kProgId));
}

TEST_F(ShellRegistrarTest, AMenuEntryForAMachineProgIdGoesUnderTheUsersKeyAndAway)
{
    // The extension is known to the machine only. Writing there needs administrator rights on
    // Windows.
    Write(HKEY_LOCAL_MACHINE, L".qvtest3", nullptr, L"qvtestmachine");
    EXPECT_EQ(CString(L"qvtestmachine"), m_registrar.GetCurrentProgId(L".qvtest3"));
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest3", kMenu, 0, kProgId, L"Text Document"));
    // The entry goes under a key of the machine's ProgID name in the user's classes, which Windows
    // merges over the machine's. The machine's own classes stay unwritten.
    EXPECT_EQ(L"\"" + kProgram + L"\" \"%1\"", Read(HKEY_CURRENT_USER, L"qvtestmachine\\shell\\QvTest Open\\command"));
    EXPECT_FALSE(Exists(HKEY_LOCAL_MACHINE, L"qvtestmachine"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, L".qvtest3")) << "the extension itself is not touched";

    ASSERT_TRUE(m_registrar.UnregisterExtension(L".qvtest3", kMenu, kProgId));
    // The user's key of that name existed only for the menu entry, so it goes with it, while the
    // machine's association is left alone.
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, L"qvtestmachine"));
    EXPECT_EQ(CString(L"qvtestmachine"), Read(HKEY_LOCAL_MACHINE, L".qvtest3"));
}

TEST_F(ShellRegistrarTest, AnEmptyMenuTextIsTheOpenVerbAndFoldersOfOtherKeysAreRefused)
{
    // An empty text differs from a null one: it adds the open verb and does not associate the
    // extension.
    ASSERT_TRUE(m_registrar.RegisterExtension(L".qvtest5", L"", 0, kProgId, L"Text Document"));
    EXPECT_EQ(L"\"" + kProgram + L"\" \"%1\"", Read(HKEY_CURRENT_USER, L".qvtest5\\shell\\open\\command"));
    ASSERT_TRUE(m_registrar.UnregisterExtension(L".qvtest5", L"", kProgId));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, L".qvtest5"));

    // One bad argument per call: menu text, extension, then ProgID, each with a backslash. The
    // check below shows that a refused call leaves no half-made extension key behind.
    EXPECT_FALSE(m_registrar.RegisterExtension(L".qvtest5", L"..\\..\\x", 0, kProgId, L"Text Document"));
    EXPECT_FALSE(m_registrar.RegisterExtension(L"..\\qvtest5", nullptr, 0, kProgId, L"Text Document"));
    EXPECT_FALSE(m_registrar.RegisterExtension(L".qvtest5", nullptr, 0, L"a\\b", L"Text Document"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, L".qvtest5"));
}

// The result tells whether anything was changed, not whether the call succeeded: repeating the
// same switch on, or off when already off, gives false.
TEST_F(ShellRegistrarTest, OwnTypesComeAndGoWithTheirSwitch)
{
    EXPECT_TRUE(m_registrar.SetOwnType(L".qvtest4", TRUE, -243, kProgId, L"Quilvern Project"));
    EXPECT_EQ(kProgram + L",-243", Read(HKEY_CURRENT_USER, CString(kProgId) + L"\\DefaultIcon"));
    EXPECT_FALSE(m_registrar.SetOwnType(L".qvtest4", TRUE, -243, kProgId, L"Quilvern Project")) << "nothing changed";
    EXPECT_TRUE(m_registrar.SetOwnType(L".qvtest4", FALSE, 0, kProgId, nullptr));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, L".qvtest4"));
    EXPECT_FALSE(Exists(HKEY_CURRENT_USER, kProgId));
    EXPECT_FALSE(m_registrar.SetOwnType(L".qvtest4", FALSE, 0, kProgId, nullptr));
}

TEST_F(ShellRegistrarTest, OpenWithEntriesQuoteTheProgramAndGoAgain)
{
    // A test key plays the part of the user's classes, so the entries for common extensions such
    // as .htm land below it and not in the user's real ones. DeleteTestKeys then removes them even
    // if the test stops early.
    CShellRegistrar registrar(HKEY_CURRENT_USER, kUserClasses + L"\\.qvtest1", HKEY_LOCAL_MACHINE, kUserClasses, kProgram);
    ASSERT_TRUE(registrar.RegisterOpenWithEntries());
    // Registry key names ignore case, so the capital in the name does not matter for finding the
    // key.
    EXPECT_TRUE(Exists(HKEY_CURRENT_USER, L".qvtest1\\.htm\\OpenWithList\\Quilvern.exe"));
    EXPECT_EQ(L"\"" + kProgram + L"\" \"%1\"",
              Read(HKEY_CURRENT_USER, L".qvtest1\\Applications\\Quilvern.exe\\shell\\edit\\command"));
    registrar.RemoveOpenWithEntries();
    CRegKeyEx root;
    ASSERT_EQ(ERROR_SUCCESS, root.Open(HKEY_CURRENT_USER, Path(L".qvtest1"), KEY_READ));
    std::vector<CString> left;
    root.EnumSubKeys(left);
    EXPECT_TRUE(left.empty());
}

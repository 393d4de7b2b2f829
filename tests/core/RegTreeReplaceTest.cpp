// A key tree replaced by a registry file as one step (the settings import), the check that
// comes first, and an export that leaves named values out.
#include "ScratchRegKey.h"
#include "TestSupport.h"
#include "core/RegFile.h"

#include <gtest/gtest.h>

using qvtest::ScratchRegKey;

namespace
{
// Turns the file text into the byte vector the registry functions take, in the ANSI code page that
// a REGEDIT4 file uses. No terminating null is added.
std::vector<BYTE> Bytes(const CString& text)
{
    // Both iterators below must come from the same string object, so the result is kept in a
    // variable first.
    const std::string ansi = qvtest::AnsiBytes(text);
    return std::vector<BYTE>(ansi.begin(), ansi.end());
}

// One key section of a registry file: the bracketed full path, the value lines and a closing blank
// line. Values must bring their own line ends; without values the section only names the key,
// which is enough to have it created.
CString Block(HKEY root, const CString& path, const CString& values = CString())
{
    return L"[" + GetRootKeyName(root) + L"\\" + path + L"]\r\n" + values + L"\r\n";
}
}

// Runs the check alone, which takes the data and the scope and gives a yes or no. A file passes
// when it names the tree's own key, compared without regard to case, and when its other keys lie
// below that key.
TEST(RegTreeReplace, OnlyAFileHoldingTheTreesOwnKeyAndNothingElsePasses)
{
    ScratchRegKey scratch;
    const SRegKeyScope tree{HKEY_CURRENT_USER, scratch / L"App"};
    const CString header = L"REGEDIT4\r\n\r\n";
    // The sibling case guards the comparison at the name's end: "AppX" begins with "App" but is
    // not below it, so a bare prefix test would let it through. The machine case has the right
    // path under the wrong root.
    const struct
    {
        const char* what;
        CString text;
        bool passes;
    } cases[] = {
        {"the key and a subkey", header + Block(HKEY_CURRENT_USER, tree.path, L"\"A\"=dword:1\r\n") +
                                     Block(HKEY_CURRENT_USER, tree.path + L"\\Sub"), true},
        {"the key in other case", header + Block(HKEY_CURRENT_USER, scratch.Path() + L"\\APP"), true},
        {"the header alone", header, false},
        {"only a subkey", header + Block(HKEY_CURRENT_USER, tree.path + L"\\Sub"), false},
        {"a sibling with the key's name as prefix", header + Block(HKEY_CURRENT_USER, tree.path) +
                                                        Block(HKEY_CURRENT_USER, tree.path + L"X"), false},
        {"the start-up programs", header + Block(HKEY_CURRENT_USER, tree.path) +
                                      Block(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                                            L"\"x\"=\"evil.exe\"\r\n"), false},
        {"the same path of the machine", header + Block(HKEY_LOCAL_MACHINE, tree.path), false},
        {"a malformed line", header + Block(HKEY_CURRENT_USER, tree.path, L"\"A\"=word:1\r\n"), false},
        {"no header", Block(HKEY_CURRENT_USER, tree.path), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.passes, CheckRegDataFor(Bytes(c.text), tree) != FALSE) << c.what;
}

// First a refused replacement, then an accepted one on the same tree, so the second part also
// starts from a tree that the first must have left whole.
TEST(RegTreeReplace, TheTreeBecomesTheFilesContentAndARefusedFileChangesNothing)
{
    ScratchRegKey scratch;
    const SRegKeyScope tree{HKEY_CURRENT_USER, scratch / L"App"};
    // Three kinds of old content: a value the file will change, a value and a subkey it does not
    // name, and a neighbour key outside the tree.
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, tree.path, L"Changed", 5));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, tree.path, L"Added", 1));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, tree.path + L"\\AddedKey", L"X", 1));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch / L"Beside", L"Kept", 1));
    // The dump starts at the scratch key and not at App, so it covers Beside as well.
    const CString before = qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path());

    // A file naming a key outside: refused, and nothing changed.
    const CString header = L"REGEDIT4\r\n\r\n";
    // The tree's own key comes first and the foreign one second. An import that worked line by
    // line would already have touched App when it met Beside, and the comparison below would show
    // it.
    EXPECT_FALSE(ReplaceRegTreeWithData(
        Bytes(header + Block(HKEY_CURRENT_USER, tree.path) + Block(HKEY_CURRENT_USER, scratch / L"Beside")), tree));
    EXPECT_EQ(before, qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path()));

    // Changed goes from 5 to 2, New is added with a default value, and Added and AddedKey are
    // absent from the file, so they must go: this is a replacement, not a merge.
    ASSERT_TRUE(ReplaceRegTreeWithData(Bytes(header + Block(HKEY_CURRENT_USER, tree.path, L"\"Changed\"=dword:2\r\n") +
                                             Block(HKEY_CURRENT_USER, tree.path + L"\\New", L"@=\"v\"\r\n")),
                                       tree));
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, tree.path, KEY_READ));
    EXPECT_EQ(2, key.GetInt(L"Changed", 0));
    // The default of -1 differs from the stored 1, so getting it back proves the value is gone.
    EXPECT_EQ(-1, key.GetInt(L"Added", -1));
    EXPECT_TRUE(qvtest::DumpRegTree(HKEY_CURRENT_USER, tree.path + L"\\AddedKey").IsEmpty());
    EXPECT_FALSE(qvtest::DumpRegTree(HKEY_CURRENT_USER, tree.path + L"\\New").IsEmpty());
    EXPECT_EQ(1, ReadRegDword(HKEY_CURRENT_USER, scratch / L"Beside", L"Kept", 0));
}

// An exclusion names a key relative to the exported root and a value name. It holds for that key
// and the keys below it, and both names are compared without regard to case.
TEST(RegTreeReplace, AnExportLeavesTheNamedValuesOutBelowTheirKeyOnly)
{
    ScratchRegKey scratch;
    const CString root = scratch / L"App";
    // Both excluded texts begin with "secret", so one search further down finds either of them,
    // whatever the case of the value's name. The Password under Other lies outside the excluded
    // key and must stay.
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, root + L"\\FTP\\Site", L"Password", L"secret-1"));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, root + L"\\FTP\\Site", L"User", L"me"));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, root + L"\\FTP", L"PASSWORD", L"secret-2"));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, root + L"\\Other", L"Password", L"kept"));
    SRegExportExclusions excluded;
    excluded.values.push_back({L"ftp", L"Password"});
    const std::vector<BYTE> bytes = ExportRegData(HKEY_CURRENT_USER, root, excluded);
    const std::string text(bytes.begin(), bytes.end());
    // Position 0 means that the header opens the file, with no byte-order mark before it.
    EXPECT_EQ(0u, text.find("REGEDIT4\r\n\r\n"));
    EXPECT_EQ(std::string::npos, text.find("secret")) << text;
    EXPECT_NE(std::string::npos, text.find("\"User\"=\"me\"")) << text;
    EXPECT_NE(std::string::npos, text.find("\"Password\"=\"kept\"")) << text;

    // What the export writes, the import takes back.
    EXPECT_TRUE(CheckRegDataFor(bytes, {HKEY_CURRENT_USER, root}));
    // A missing key: the header lines alone.
    const std::vector<BYTE> none = ExportRegData(HKEY_CURRENT_USER, scratch / L"Missing", excluded);
    EXPECT_EQ("REGEDIT4\r\n\r\n", std::string(none.begin(), none.end()));
}

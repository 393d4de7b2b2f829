/*
 * Checks that importing a .reg file is all or nothing. The tests write a file into a scratch
 * folder, import it with a list of permitted keys, and then read or dump the scratch key. They
 * cover both file forms, keys outside the permitted list, malformed text, names over the
 * registry's limits, and a write that fails after others have succeeded. In the refusal tests a
 * harmless value or key usually comes before the bad line, so that a parser writing as it reads
 * would leave a trace.
 */
#include "ScratchRegKey.h"
#include "TestSupport.h"
#include "core/RegFile.h"

#include <gtest/gtest.h>

using qvtest::ScratchDir;
using qvtest::ScratchRegKey;

namespace
{
// Ends the line itself, so callers can append value lines directly. The path must not start with a
// backslash.
CString UserKeyLine(const CString& path)
{
    return L"[HKEY_CURRENT_USER\\" + path + L"]\r\n";
}
}

TEST(ImportRegFile, ReadsRegistryEditorFilesOfBothForms)
{
    ScratchRegKey scratch;
    ScratchDir dir;
    // Old and Stale must exist beforehand, or the two deletions in the file would prove nothing.
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch / L"Old", L"Gone", 1));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch.Path(), L"Stale", 1));
    // Mixes the line endings \r\n and \n, a comment, escaped names and a hex value continued on
    // the next line after a backslash. In this form hex(2) holds one byte for each character, so
    // 25,54,4d,50,25,00 is %TMP%. The qword is hexadecimal: a 1 and ten zeros is 16 to the power
    // 10, or 2 to the power 40.
    const CString ansi = L"REGEDIT4\r\n\r\n; a comment\r\n" + UserKeyLine(scratch.Path()) +
                         L"@=\"default\"\r\n"
                         L"\"Back\\\\slash \\\"q\\\"\"=\"C:\\\\dir \\\"x\\\"\"\n"
                         L"\"Count\"=dword:0000001A\r\n"
                         L"\"Big\"=qword:10000000000\r\n"
                         L"\"Colors\"=hex:0a,ff,\\\r\n  00\r\n"
                         L"\"Exp\"=hex(2):25,54,4d,50,25,00\r\n"
                         L"\"Stale\"=-\r\n\r\n"
                         L"[-HKEY_CURRENT_USER\\" + scratch.Path() + L"\\Old]\r\n" +
                         UserKeyLine(scratch / L"New\\Deep") + L"\"None\"=hex(0):\r\n";
    CString file = dir / L"ansi.reg";
    ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::AnsiBytes(ansi)));
    ASSERT_TRUE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch.Path()}}));

    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, scratch.Path(), KEY_READ));
    EXPECT_STREQ(L"default", key.GetString(L"").GetString());
    EXPECT_STREQ(L"C:\\dir \"x\"", key.GetString(L"Back\\slash \"q\"").GetString());
    EXPECT_EQ(26, key.GetInt(L"Count", 0));
    ULONGLONG big = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryQWORDValue(L"Big", big));
    EXPECT_EQ(1ULL << 40, big);
    BYTE colors[8];
    // Holds the room in the buffer on the way in and the bytes read on the way out; three are
    // expected, the last of them from the continued line.
    ULONG size = sizeof(colors);
    ASSERT_EQ(ERROR_SUCCESS, key.QueryBinaryValue(L"Colors", colors, &size));
    EXPECT_EQ(std::string("\x0a\xff\x00", 3), std::string(reinterpret_cast<char*>(colors), size));
    DWORD type = 0;
    CString exp;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryString(L"Exp", exp));
    EXPECT_STREQ(L"%TMP%", exp.GetString());
    // The value was 1 before the import, so getting the default back shows that the line with the
    // minus sign removed it.
    EXPECT_EQ(-1, key.GetInt(L"Stale", -1));
    EXPECT_TRUE(qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Old").IsEmpty());
    CRegKeyEx deep;
    ASSERT_EQ(ERROR_SUCCESS, deep.Open(HKEY_CURRENT_USER, scratch / L"New\\Deep", KEY_READ));
    // Without a data buffer the query returns just the type and the size. An empty hex(0) must
    // still create the value, with no bytes.
    size = 0;
    EXPECT_EQ(ERROR_SUCCESS, deep.QueryValue(L"None", &type, nullptr, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_NONE), type);
    EXPECT_EQ(0u, size);

    // The UTF-16 form keeps the bytes of hex(n) text types as they are.
    const CString unicode = CString(L"Windows Registry Editor Version 5.00\r\n\r\n") + UserKeyLine(scratch.Path()) +
                            L"\"Greek \x03a9\"=\"\x03b1\x03b2\"\r\n\"Multi\"=hex(7):61,00,00,00,00,00\r\n";
    file = dir / L"unicode.reg";
    ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::Utf16Bytes(unicode)));
    ASSERT_TRUE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch.Path()}}));
    // The key opened before the second import is still good and sees the new values, since
    // importing into it does not replace it.
    EXPECT_STREQ(L"\x03b1\x03b2", key.GetString(L"Greek \x03a9").GetString());
    size = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryValue(L"Multi", &type, nullptr, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);
    EXPECT_EQ(6u, size);
}

TEST(ImportRegFile, FileNamingAForeignKeyIsRefusedWhole)
{
    ScratchRegKey scratch;
    ScratchDir dir;
    // Permitted on its own and placed before each foreign line, so it would be written if keys
    // were checked one at a time.
    const CString inside = UserKeyLine(scratch / L"Allowed") + L"\"Written\"=dword:00000001\r\n\r\n";
    const CString foreign[] = {
        UserKeyLine(scratch / L"Other"),                                   // a sibling of the scope
        UserKeyLine(scratch.Path() + L"Evil"),                             // same prefix, other name
        L"[HKEY_LOCAL_MACHINE\\" + scratch / L"Allowed" + L"]\r\n",        // same path, other root
        L"[-HKEY_CURRENT_USER\\" + scratch.Path() + L"]\r\n",              // deletes the parent
        L"[HKEY_CURRENT_USER]\r\n",
        L"[HKEY_CURRENT_USER\\Software\\QuilvernTests]\r\n",
    };
    CString file = dir / L"foreign.reg";
    for (const CString& line : foreign)
    {
        ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::AnsiBytes(L"REGEDIT4\r\n\r\n" + inside + line + L"\"x\"=\"y\"\r\n")));
        // Only the Allowed subkey is permitted, not the scratch key above it, which is why
        // deleting the parent counts as foreign.
        EXPECT_FALSE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch / L"Allowed"}})) << qvtest::AnsiBytes(line);
        // This dump is that of a key with neither values nor subkeys; a half-done import would
        // show Allowed in it.
        EXPECT_STREQ(L"[.]\n", qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path()).GetString()) << qvtest::AnsiBytes(line);
    }
    // The program's own import allows only its settings key.
    ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::AnsiBytes(L"REGEDIT4\r\n\r\n" + inside)));
    EXPECT_FALSE(ImportRegFile(file, TRUE));
    EXPECT_STREQ(L"[.]\n", qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path()).GetString());
    // The same file goes in once its key is permitted, so the refusals above came from the scope.
    // The lower-case spelling shows that key names are compared without regard to case.
    EXPECT_TRUE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch / L"allowed"}}));
}

TEST(ImportRegFile, MalformedFilesWriteNothing)
{
    ScratchRegKey scratch;
    ScratchDir dir;
    const CString key = UserKeyLine(scratch.Path());
    // Faults after the key line show that reading must finish before writing starts. Among them,
    // dword has nine digits where eight fill 32 bits, 1,,2 has an empty byte, and the doubled
    // backslash makes an empty key name. The null in the last name is added as a character of its
    // own, because inside a literal it would end the text there.
    const CString cases[] = {
        L"\r\n",                                                     // no header
        L"REGEDIT5\r\n\r\n" + key,                                   // unknown header
        L"REGEDIT4\r\n\"a\"=\"b\"\r\n" + key,                        // value before any key
        L"REGEDIT4\r\n" + key + L"\"a\"=\"unterminated\r\n",
        L"REGEDIT4\r\n" + key + L"\"a\"=\"b\" tail\r\n",
        L"REGEDIT4\r\n" + key + L"\"a\"=dword:123456789\r\n",
        L"REGEDIT4\r\n" + key + L"\"a\"=hex:0g\r\n",
        L"REGEDIT4\r\n" + key + L"\"a\"=hex:1,,2\r\n",
        L"REGEDIT4\r\n" + key + L"\"a\"=text\r\n",
        L"REGEDIT4\r\n" + key + L"a=\"b\"\r\n",
        L"REGEDIT4\r\n[HKEY_CURRENT_USER\\" + scratch.Path() + L"\\\\x]\r\n",
        L"REGEDIT4\r\n" + key + L"\"a\"=\"b\"\r\n\"n" + CString(L'\0') + L"ul\"=\"c\"\r\n",
    };
    CString file = dir / L"bad.reg";
    for (const CString& text : cases)
    {
        std::string bytes = qvtest::AnsiBytes(text);
        ASSERT_TRUE(qvtest::WriteBytes(file, bytes));
        EXPECT_FALSE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch.Path()}})) << bytes;
        EXPECT_STREQ(L"[.]\n", qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path()).GetString()) << bytes;
    }
    // A file that cannot be opened gives FALSE here, whereas ExportRegFile throws.
    EXPECT_FALSE(ImportRegFileWithin(dir / L"missing.reg", {{HKEY_CURRENT_USER, scratch.Path()}}));
}

// Names the registry would refuse are found before the first write: a file that sets a
// value and then deletes a key with a 300-character name writes nothing.
TEST(ImportRegFile, NamesTheRegistryRefusesAreFoundBeforeTheFirstWrite)
{
    ScratchRegKey scratch;
    ScratchDir dir;
    const CString setsAValue = UserKeyLine(scratch.Path()) + L"\"Written\"=dword:00000001\r\n\r\n";
    // A key name may have 255 characters and a value name 16383, so the second and third cases are
    // each one too long. The first would only delete, and must be refused all the same.
    const CString cases[] = {
        L"[-HKEY_CURRENT_USER\\" + scratch.Path() + L"\\" + CString(L'k', 300) + L"]\r\n",
        UserKeyLine(scratch / L"a\\" + CString(L'k', 256)),
        UserKeyLine(scratch.Path()) + L"\"" + CString(L'v', 16384) + L"\"=dword:00000001\r\n",
    };
    CString file = dir / L"names.reg";
    for (const CString& text : cases)
    {
        ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::AnsiBytes(L"REGEDIT4\r\n\r\n" + setsAValue + text)));
        EXPECT_FALSE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch.Path()}}));
        EXPECT_STREQ(L"[.]\n", qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path()).GetString());
    }
    // The longest names the registry takes are imported.
    ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::AnsiBytes(L"REGEDIT4\r\n\r\n" + UserKeyLine(scratch / CString(L'k', 255)) +
                                                          L"\"" + CString(L'v', 16383) + L"\"=dword:00000001\r\n")));
    EXPECT_TRUE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch.Path()}}));
}

// A write that fails part-way (here a key made volatile by another program, under which no
// lasting key can be made) leaves the registry as it was: set and deleted values come back,
// deleted trees are written again, created keys go.
TEST(ImportRegFile, WriteFailingPartWayPutsBackWhatTheImportChanged)
{
    ScratchRegKey scratch;
    ScratchDir dir;
    // Each item seeded here is there for one kind of undo: Count is overwritten, Gone is deleted,
    // Doomed is removed with its subkey and default value, and Existing gains a subkey but must
    // itself survive.
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch.Path(), L"Count", 1));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, scratch.Path(), L"Gone", L"old text"));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch / L"Doomed\\Inner", L"Deep", 7));
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, scratch / L"Doomed", L"", L"default"));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch / L"Existing", L"Kept", 3));
    HKEY volatileKey = nullptr;
    // Closing the handle does not remove a volatile key; it stays for the rest of the session, so
    // the import finds it.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, scratch / L"Volatile", 0, nullptr,
                                               REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &volatileKey, nullptr));
    ::RegCloseKey(volatileKey);
    // Taken after the volatile key is made, since that key must be there in both dumps.
    const CString before = qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path());

    // The key that cannot be made comes last, so every other change is already in place when the
    // import fails. Fresh\Deeper makes two new levels, both of which must go. Doomed\Again makes a
    // new Doomed after the old one was deleted, so undoing must take away Again as well as bring
    // back Inner and the default value.
    const CString text = L"REGEDIT4\r\n\r\n" + UserKeyLine(scratch.Path()) +
                         L"\"Count\"=dword:00000002\r\n\"New\"=\"x\"\r\n\"Gone\"=-\r\n\r\n"
                         L"[-HKEY_CURRENT_USER\\" + scratch.Path() + L"\\Doomed]\r\n\r\n" +
                         UserKeyLine(scratch / L"Fresh\\Deeper") + L"\"a\"=\"b\"\r\n\r\n" +
                         UserKeyLine(scratch / L"Existing\\Sub") + L"\r\n" +
                         UserKeyLine(scratch / L"Doomed\\Again") + L"\"c\"=\"d\"\r\n\r\n" +
                         UserKeyLine(scratch / L"Volatile\\Lasting") + L"\"e\"=\"f\"\r\n";
    const CString file = dir / L"partway.reg";
    ASSERT_TRUE(qvtest::WriteBytes(file, qvtest::AnsiBytes(text)));
    // The failing key lies inside the permitted scope and its name is valid, so nothing can refuse
    // it before writing begins.
    EXPECT_FALSE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, scratch.Path()}}));
    EXPECT_STREQ(before.GetString(), qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch.Path()).GetString());
}

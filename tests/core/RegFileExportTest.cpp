/*
 * Checks ExportRegFile against a registry tree built under a scratch key. The first test fixes the
 * exact bytes of the ANSI form, including what is written for a missing key and what happens when
 * the file cannot be made. The second exports a tree, deletes it, imports the file and compares
 * dumps taken before and after, once in the ANSI form and once with Greek text that needs UTF-16.
 */
#include "ScratchRegKey.h"
#include "TestSupport.h"
#include "core/RegFile.h"
#include "framework/base/Exception.h"

#include <gtest/gtest.h>

using qvtest::ScratchDir;
using qvtest::ScratchRegKey;

namespace
{
// The size is in bytes and counts the terminating null. A failed ASSERT here leaves only this
// helper, so the calling test goes on.
void SetString(CRegKeyEx& key, LPCWSTR name, const std::wstring& text, DWORD type = REG_SZ)
{
    ASSERT_EQ(ERROR_SUCCESS, key.SetValue(name, type, text.c_str(), static_cast<ULONG>((text.size() + 1) * 2)));
}
}

TEST(ExportRegFile, WritesTheFixtureTreeByteForByte)
{
    ScratchRegKey scratch;
    ScratchDir dir;
    const CString root = scratch / L"Fix";
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, root));
    // Made in name order, so that the registry's index order is the same everywhere.
    EXPECT_EQ(ERROR_SUCCESS, key.SetBinary("\x01\x02", 2, L""));
    // SetString takes the text first and the name second, the reverse of SetStringValue and
    // SetMultiStringValue. Here the name is a\b and the text is a\"b, so both need escaping in the
    // file.
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"a\\\"b", L"a\\b"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetQWORDValue(L"Big", 0x100000000ULL));
    EXPECT_EQ(ERROR_SUCCESS, key.SetDword(26, L"Count"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetBinary("", 0, L"Empty"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Exp", L"%T%", REG_EXPAND_SZ));
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"x\r\ny", L"Lines"));
    // The literal's own closing null is the second terminator: a, 0, b, 0, 0 gives the five bytes
    // expected below.
    EXPECT_EQ(ERROR_SUCCESS, key.SetMultiStringValue(L"Multi", L"a\0b\0"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"", L"Q\"uote"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetQWORDValue(L"Small", 5));
    // B is made before A, yet the export lists A first, followed by its subkey C, so a key's whole
    // subtree precedes its next sibling.
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, root + L"\\B"));
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, root + L"\\A\\C"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"x", L"deep"));
    key.Close();

    const CString file = dir / L"export.reg";
    ExportRegFile(HKEY_CURRENT_USER, root, file);
    const CString head = L"[HKEY_CURRENT_USER\\" + root;
    // Value lines end in a bare \n, key lines and blank lines after them in \r\n. Numbers are
    // hexadecimal, so 26 becomes 0000001A, and a qword is padded to eight digits but may be
    // longer. Text with a line break cannot stand in quotes and is written as hex(1), one ANSI
    // byte for each character, as are the hex(2) and hex(7) texts.
    const CString expected = L"REGEDIT4\r\n\r\n" + head + L"]\r\n"
                             L"@=hex:01,02\n"
                             L"\"a\\\\b\"=\"a\\\\\\\"b\"\n"
                             L"\"Big\"=qword:100000000\n"
                             L"\"Count\"=dword:0000001A\n"
                             L"\"Empty\"=hex:\n"
                             L"\"Exp\"=hex(2):25,54,25,00\n"
                             L"\"Lines\"=hex(1):78,0d,0a,79,00\n"
                             L"\"Multi\"=hex(7):61,00,62,00,00\n"
                             L"\"Q\\\"uote\"=\"\"\n"
                             L"\"Small\"=qword:00000005\n"
                             L"\r\n" +
                             head + L"\\A]\r\n\r\n" + head + L"\\A\\C]\r\n\"deep\"=\"x\"\n\r\n" + head + L"\\B]\r\n\r\n";
    EXPECT_EQ(qvtest::AnsiBytes(expected), qvtest::ReadBytes(file));

    // A missing key is not an error: the earlier file is replaced by one that holds only the
    // header.
    ExportRegFile(HKEY_CURRENT_USER, scratch / L"Missing", file);
    EXPECT_EQ("REGEDIT4\r\n\r\n", qvtest::ReadBytes(file));
    EXPECT_THROW(ExportRegFile(HKEY_CURRENT_USER, root, dir / L"no\\such\\folder.reg"), CFileException);
}

TEST(ExportRegFile, ImportRestoresEveryValueExactly)
{
    struct Case
    {
        const wchar_t* greek; // non-ANSI names and texts force the UTF-16 form
        // The UTF-16 header is given with its length because the zero bytes would otherwise end
        // the string at once. The 22 bytes are the byte order mark and the first ten characters.
        std::string header;
    };
    const Case cases[] = {
        {nullptr, "REGEDIT4\r\n\r\n["},
        {L"\x03b1\x03b2\x03b3", std::string("\xFF\xFEW\0i\0n\0d\0o\0w\0s\0 \0R\0e\0g\0", 22)},
    };
    for (const Case& c : cases)
    {
        ScratchRegKey scratch;
        ScratchDir dir;
        const CString root = scratch / L"Tree";
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, root));
        SetString(key, L"", L"default \"quoted\" C:\\path\\");
        SetString(key, L"Lines", L"one\r\ntwo\nthree\r");
        SetString(key, L"Exp", L"%SystemRoot%\\x", REG_EXPAND_SZ);
        EXPECT_EQ(ERROR_SUCCESS, key.SetMultiStringValue(L"Multi", L"first\0second line\0\0"));
        EXPECT_EQ(ERROR_SUCCESS, key.SetDword(0xFFFFFFFF, L"Dword"));
        EXPECT_EQ(ERROR_SUCCESS, key.SetQWORDValue(L"Qword", 0xFEDCBA9876543210ULL));
        EXPECT_EQ(ERROR_SUCCESS, key.SetBinary("\x00\xff\x10", 3, L"Bin"));
        EXPECT_EQ(ERROR_SUCCESS, key.SetValue(L"None", REG_NONE, "\x01", 1));
        // A dword line always stands for four bytes, so this two-byte value can only come back
        // exactly if its real length is kept.
        EXPECT_EQ(ERROR_SUCCESS, key.SetValue(L"ShortDword", REG_DWORD, "\x01\x02", 2));
        // Two bytes are the letter alone, without its null.
        EXPECT_EQ(ERROR_SUCCESS, key.SetValue(L"Link", REG_LINK, L"x", 2));
        if (c.greek)
        {
            SetString(key, c.greek, c.greek);
            EXPECT_EQ(ERROR_SUCCESS, key.SetValue(L"OddText", REG_SZ, "abc", 3)); // no whole character: UTF-16 form too
            ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, root + L"\\Sub " + c.greek));
            EXPECT_EQ(ERROR_SUCCESS, key.SetMultiStringValue(L"m", L"\x03c9\0\0"));
        }
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, root + L"\\A\\Deep"));
        EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"v", L"n"));
        key.Close();
        const CString before = qvtest::DumpRegTree(HKEY_CURRENT_USER, root);

        const CString file = dir / L"tree.reg";
        ExportRegFile(HKEY_CURRENT_USER, root, file);
        // Position 0 means that the file starts with the header, which shows which of the two
        // forms was chosen.
        EXPECT_EQ(0u, qvtest::ReadBytes(file).find(c.header));
        CRegKeyEx parent;
        ASSERT_EQ(ERROR_SUCCESS, parent.Open(HKEY_CURRENT_USER, scratch.Path()));
        // With the tree gone, whatever the second dump shows must have come from the file.
        ASSERT_EQ(ERROR_SUCCESS, parent.RecurseDeleteKey(L"Tree"));
        ASSERT_TRUE(ImportRegFileWithin(file, {{HKEY_CURRENT_USER, root}}));
        EXPECT_STREQ(before.GetString(), qvtest::DumpRegTree(HKEY_CURRENT_USER, root).GetString());
    }
}

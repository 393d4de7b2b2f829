/*
 * Checks CRegKeyEx and the free functions that read and write single registry values, by key path
 * or by the resource id of a path. The read tests fix what a caller gets when a value is missing,
 * of the wrong type or too long for the buffer; the state tests cover a closed key and a failed
 * open. The tree tests share MakeSourceTree and compare dumps to show that copying and moving lose
 * nothing. Values are placed under a scratch key or under the test path behind the id.
 */
#include "ScratchRegKey.h"
#include "SettingsTestIds.h"

#include <gtest/gtest.h>

using qvtest::ScratchRegKey;

TEST(CRegKeyExRead, NeverWrittenSettingGivesTheDefault)
{
    // The id stands for Software\QuilvernTests\ById, so neither value may be left there from
    // elsewhere when this runs.
    EXPECT_EQ(80, ReadRegDwordById(HKEY_CURRENT_USER, IDS_TEST_REG_KEY, L"WrapTextWidth", 80));
    EXPECT_STREQ(L"def", ReadRegStringById(HKEY_CURRENT_USER, IDS_TEST_REG_KEY, L"Name", L"def").GetString());

    ScratchRegKey scratch;
    CRegKeyEx key;
    // Opens without creating, which works because making the scratch object has already made its
    // key.
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, scratch.Path()));
    EXPECT_EQ(80, key.GetInt(L"WrapTextWidth", 80));
    EXPECT_STREQ(L"def", key.GetString(L"Name", L"def").GetString());
    EXPECT_EQ(7, ReadRegDword(HKEY_CURRENT_USER, scratch.Path(), L"Missing", 7));
}

TEST(CRegKeyExRead, ValueOfAnotherTypeGivesDefaultOrEmptyText)
{
    ScratchRegKey scratch;
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch.Path()));
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Text", L"12"));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"Number", 26));
    // Three bytes are one and a half characters, so this cannot be whole text.
    ASSERT_EQ(ERROR_SUCCESS, key.SetValue(L"Odd", REG_SZ, "abc", 3));
    // The size is in bytes: four of them store "ab" without a null, though the type says it is
    // text.
    ASSERT_EQ(ERROR_SUCCESS, key.SetValue(L"NoNul", REG_SZ, L"abc", 4));
    ASSERT_EQ(ERROR_SUCCESS, key.SetValue(L"Short", REG_DWORD, "\x01\x02", 2));

    EXPECT_EQ(5, key.GetInt(L"Text", 5));
    EXPECT_EQ(5, key.GetInt(L"Short", 5));
    // Text and numbers differ here. A number of the wrong type or size gives the caller's default,
    // but a value that is present and unusable as text gives an empty string; the default text is
    // only for a missing value.
    EXPECT_STREQ(L"", key.GetString(L"Number", L"def").GetString());
    EXPECT_STREQ(L"", key.GetString(L"Odd", L"def").GetString());
    EXPECT_STREQ(L"", key.GetString(L"NoNul", L"def").GetString());
    EXPECT_EQ(5, ReadRegDword(HKEY_CURRENT_USER, scratch.Path(), L"Text", 5));
    EXPECT_STREQ(L"", ReadRegString(HKEY_CURRENT_USER, scratch.Path(), L"Number", L"def").GetString());

    DWORD dw = 99;
    EXPECT_EQ(ERROR_INVALID_DATA, key.QueryDWORDValue(L"Text", dw));
    // On failure the output keeps what it held, so a caller may set its default there beforehand.
    EXPECT_EQ(99u, dw);
    ULONGLONG qw = 0;
    EXPECT_EQ(ERROR_INVALID_DATA, key.QueryQWORDValue(L"Number", qw));
    BYTE bytes[8];
    ULONG size = sizeof(bytes);
    EXPECT_EQ(ERROR_INVALID_DATA, key.QueryBinaryValue(L"Number", bytes, &size));

    // The two failures treat the output differently: a wrong type leaves it as it was, while a
    // missing value empties it. A caller that wants a default must therefore look at the result
    // code.
    CString text = L"kept";
    EXPECT_EQ(ERROR_INVALID_DATA, key.QueryString(L"Number", text));
    EXPECT_STREQ(L"kept", text.GetString());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.QueryString(L"Missing", text));
    EXPECT_STREQ(L"", text.GetString());
}

TEST(CRegKeyExRead, StringBufferTooSmallReportsMoreDataAndNoLength)
{
    ScratchRegKey scratch;
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch.Path()));
    // Expandable text is read like plain text.
    ASSERT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Path", L"C:\\long\\path", REG_EXPAND_SZ));
    wchar_t small[4];
    ULONG chars = _countof(small);
    EXPECT_EQ(ERROR_MORE_DATA, key.QueryStringValue(L"Path", small, &chars));
    // The count is set to 0, not to the size needed, so it cannot be used to allocate a larger
    // buffer.
    EXPECT_EQ(0u, chars);
    wchar_t big[32];
    // Must be set again, because the failed call left it at 0.
    chars = _countof(big);
    EXPECT_EQ(ERROR_SUCCESS, key.QueryStringValue(L"Path", big, &chars));
    // Counts characters with the null: 12 for the path and one more.
    EXPECT_EQ(13u, chars);
    EXPECT_STREQ(L"C:\\long\\path", key.GetString(L"Path").GetString());
}

TEST(CRegKeyExState, ClosedKeyReportsInvalidFunctionAndDefaults)
{
    // Never opened, so each call must stop before it reaches the registry. The readers with a
    // default still return it, which lets callers skip checking the open.
    CRegKeyEx key;
    DWORD dw = 0;
    CString text = L"kept";
    ULONG size = 0;
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.QueryDWORDValue(L"x", dw));
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.QueryString(L"x", text));
    EXPECT_STREQ(L"kept", text.GetString());
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.QueryValue(L"x", nullptr, nullptr, &size));
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.SetDWORDValue(L"x", 1));
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.DeleteValue(L"x"));
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.CopyKey(L"a", L"b"));
    EXPECT_EQ(ERROR_INVALID_FUNCTION, key.RecurseDeleteKey(L"a"));
    EXPECT_EQ(3, key.GetInt(L"x", 3));
    EXPECT_STREQ(L"d", key.GetString(L"x", L"d").GetString());
    // On a closed key the list is left alone, whereas on an open key old entries are replaced, as
    // the last test shows. An unchanged list is thus no proof of existing subkeys.
    std::vector<CString> names{L"untouched"};
    key.EnumSubKeys(names);
    EXPECT_EQ(1u, names.size());
    CRegKeyEx child;
    // A closed key used as the parent must fail; it must not be taken for some root.
    EXPECT_NE(ERROR_SUCCESS, child.Open(key, L"x"));
}

TEST(CRegKeyExState, FailedOpenKeepsTheKeyHeldBefore)
{
    ScratchRegKey scratch;
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch.Path()));
    // Comparing handles shows that the old key is swapped only after the new one has opened; the
    // write below shows that it was not closed either.
    HKEY before = key.GetHandle();
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_CURRENT_USER, scratch / L"Missing"));
    EXPECT_EQ(before, key.GetHandle());
    EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"StillUsable", 1));
    EXPECT_EQ(1, key.GetInt(L"StillUsable", 0));
}

TEST(CRegKeyExValues, DefaultValueByEmptyNameAndAt)
{
    ScratchRegKey scratch;
    CRegKeyEx source, target;
    ASSERT_EQ(ERROR_SUCCESS, source.Create(HKEY_CURRENT_USER, scratch / L"S"));
    ASSERT_EQ(ERROR_SUCCESS, target.Create(HKEY_CURRENT_USER, scratch / L"T"));
    // Text first, name second: the empty name is the key's default value, which a null name also
    // reads.
    ASSERT_EQ(ERROR_SUCCESS, source.SetString(L"default text", L""));
    EXPECT_STREQ(L"default text", source.GetString(nullptr).GetString());
    std::vector<CString> names;
    source.EnumValues(names);
    ASSERT_EQ(1u, names.size());
    // Enumeration reports the default value under an empty name, so callers must not take that for
    // the end of the list.
    EXPECT_TRUE(names[0].IsEmpty());
    // CopyValue accepts @ for the default value, as .reg files write it, and the target receives
    // it under the empty name.
    EXPECT_EQ(ERROR_SUCCESS, source.CopyValue(L"@", target));
    EXPECT_STREQ(L"default text", target.GetString(L"").GetString());
}

TEST(CRegKeyExValues, WritersStoreWhatTheyAreGiven)
{
    ScratchRegKey scratch;
    // A flag is stored as the number given: 2 stays 2 and does not become 1, so readers should
    // test for non-zero.
    EXPECT_TRUE(WriteRegBool(HKEY_CURRENT_USER, scratch.Path(), L"Flag", 2));
    // Neither New nor Deep exists yet; writing creates both levels.
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, scratch / L"New\\Deep", L"Name", L"value"));
    EXPECT_EQ(2, ReadRegDword(HKEY_CURRENT_USER, scratch.Path(), L"Flag", 0));
    EXPECT_STREQ(L"value", ReadRegString(HKEY_CURRENT_USER, scratch / L"New\\Deep", L"Name", L"").GetString());

    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, scratch.Path()));
    // Null is refused, unlike empty text, which is a valid value.
    EXPECT_EQ(ERROR_INVALID_DATA, key.SetStringValue(L"NoText", nullptr));
    EXPECT_EQ(ERROR_SUCCESS, key.SetMultiStringValue(L"Multi", L"ab\0c\0"));
    DWORD type = 0;
    ULONG size = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryValue(L"Multi", &type, nullptr, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_MULTI_SZ), type);
    // The characters are a, b, 0, c, 0 and the literal's closing 0, which makes six, or twelve
    // bytes.
    EXPECT_EQ(6u * sizeof(wchar_t), size);
    EXPECT_EQ(ERROR_SUCCESS, key.SetQWORDValue(L"Q", 0x1122334455667788ULL));
    ULONGLONG qw = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryQWORDValue(L"Q", qw));
    EXPECT_EQ(0x1122334455667788ULL, qw);
}

TEST(CRegKeyExValues, ByIdFunctionsUseTheProgramsOwnKeyPath)
{
    ScratchRegKey cleanup; // removes Software\QuilvernTests when the test ends
    EXPECT_TRUE(WriteRegDwordById(HKEY_CURRENT_USER, IDS_TEST_REG_KEY, L"Width", 120));
    EXPECT_TRUE(WriteRegStringById(HKEY_CURRENT_USER, IDS_TEST_REG_KEY, L"Name", L"x"));
    // Reading by the written-out path proves where the id leads; reading by id alone would also
    // pass if both sides used the same wrong key.
    EXPECT_EQ(120, ReadRegDword(HKEY_CURRENT_USER, L"Software\\QuilvernTests\\ById", L"Width", 0));
    EXPECT_STREQ(L"x", ReadRegStringById(HKEY_CURRENT_USER, IDS_TEST_REG_KEY, L"Name", L"").GetString());
    // An id without text must not fall back to the root key itself.
    EXPECT_FALSE(WriteRegDwordById(HKEY_CURRENT_USER, IDS_TEST_MISSING, L"QuilvernTestValue", 1));
    // An empty path reads the root key, which is where a failed lookup of the id would have put
    // the value.
    EXPECT_EQ(-1, ReadRegDword(HKEY_CURRENT_USER, L"", L"QuilvernTestValue", -1));
    CRegKeyEx software;
    ASSERT_EQ(ERROR_SUCCESS, software.Open(HKEY_CURRENT_USER, L"Software\\QuilvernTests"));
    EXPECT_EQ(ERROR_SUCCESS, software.RecurseDeleteKey(L"ById"));
}

namespace
{
// A tree with nested subkeys and values of several types below scratch\Src.
void MakeSourceTree(const ScratchRegKey& scratch)
{
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch / L"Src"));
    // The enumeration test counts on this layout: six values on Src, this default one included,
    // and exactly the subkeys A and B. Adding to Src changes its result.
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"top", L""));
    EXPECT_EQ(ERROR_SUCCESS, key.SetDword(26, L"Count"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetBinary("\x10\xff\x00", 3, L"Colors"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetQWORDValue(L"Big", 1ULL << 40));
    EXPECT_EQ(ERROR_SUCCESS, key.SetMultiStringValue(L"List", L"a\0b\0"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(L"Exp", L"%TEMP%\\x", REG_EXPAND_SZ));
    // Makes A on the way to C, so A is a key without values, which a copy must not skip. The same
    // object now holds C in place of Src.
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch / L"Src\\A\\C"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetString(L"deep", L"Name"));
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch / L"Src\\B"));
    EXPECT_EQ(ERROR_SUCCESS, key.SetBinary("", 0, L"Empty"));
}
}

TEST(CRegKeyExTree, MoveLeavesIdenticalTreeAndNoSource)
{
    ScratchRegKey scratch;
    MakeSourceTree(scratch);
    const CString before = qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Src");
    CRegKeyEx parent;
    ASSERT_EQ(ERROR_SUCCESS, parent.Open(HKEY_CURRENT_USER, scratch.Path()));
    // Both names are relative to the open parent, and Dst does not exist yet.
    EXPECT_EQ(ERROR_SUCCESS, parent.MoveKey(L"Src", L"Dst"));
    EXPECT_STREQ(before.GetString(), qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Dst").GetString());
    EXPECT_TRUE(qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Src").IsEmpty());
}

TEST(CRegKeyExTree, CopyKeepsExistingDestinationAndRefusesItsOwnSubtree)
{
    ScratchRegKey scratch;
    MakeSourceTree(scratch);
    // Count also exists in Src with 26, and Own only here. Copying merges: the first is
    // overwritten and the second stays.
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch / L"Dst", L"Count", 1));
    ASSERT_TRUE(WriteRegDword(HKEY_CURRENT_USER, scratch / L"Dst\\Own", L"Kept", 1));
    CRegKeyEx parent;
    ASSERT_EQ(ERROR_SUCCESS, parent.Open(HKEY_CURRENT_USER, scratch.Path()));
    EXPECT_EQ(ERROR_SUCCESS, parent.CopyKey(L"Src", L"Dst"));
    EXPECT_EQ(26, ReadRegDword(HKEY_CURRENT_USER, scratch / L"Dst", L"Count", 0));
    EXPECT_EQ(1, ReadRegDword(HKEY_CURRENT_USER, scratch / L"Dst\\Own", L"Kept", 0));
    EXPECT_STREQ(L"deep", ReadRegString(HKEY_CURRENT_USER, scratch / L"Dst\\A\\C", L"Name", L"").GetString());

    const CString before = qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Src");
    // The destination lies inside the source despite the small s, so the copy would keep meeting
    // its own output. Moving a key onto itself is refused as well, since deleting the source would
    // delete the result.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, parent.CopyKey(L"Src", L"src\\Inner"));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, parent.MoveKey(L"Src", L"Src"));
    // An empty name would mean the open key itself, with everything below it.
    EXPECT_EQ(ERROR_INVALID_PARAMETER, parent.RecurseDeleteKey(L""));
    EXPECT_STREQ(before.GetString(), qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Src").GetString());
}

TEST(CRegKeyExTree, MoveThatFailsHalfWayKeepsTheSource)
{
    ScratchRegKey scratch;
    MakeSourceTree(scratch);
    const CString before = qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Src");
    // A volatile destination cannot take the copied (non-volatile) subkeys.
    CRegKeyEx blocker;
    // Dst can be opened and can take values, but creating A below it fails, so the move breaks
    // after it has begun.
    ASSERT_EQ(ERROR_SUCCESS, blocker.Create(HKEY_CURRENT_USER, scratch / L"Dst", nullptr, REG_OPTION_VOLATILE));
    blocker.Close();
    CRegKeyEx parent;
    ASSERT_EQ(ERROR_SUCCESS, parent.Open(HKEY_CURRENT_USER, scratch.Path()));
    EXPECT_NE(ERROR_SUCCESS, parent.MoveKey(L"Src", L"Dst"));
    // The source may be deleted only after the whole copy has succeeded. The check covers the
    // source alone and says nothing about what is left in Dst.
    EXPECT_STREQ(before.GetString(), qvtest::DumpRegTree(HKEY_CURRENT_USER, scratch / L"Src").GetString());
}

TEST(CRegKeyExTree, EnumerationReplacesALongerArray)
{
    ScratchRegKey scratch;
    MakeSourceTree(scratch);
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, scratch / L"Src", KEY_READ));
    // Longer than either result, so leftover entries would show in the count.
    std::vector<CString> names{L"x", L"y", L"z", L"w", L"v"};
    key.EnumSubKeys(names);
    ASSERT_EQ(2u, names.size());
    EXPECT_STREQ(L"A", names[0].GetString());
    EXPECT_STREQ(L"B", names[1].GetString());
    names.assign(9, CString(L"old"));
    key.EnumValues(names);
    EXPECT_EQ(6u, names.size());
}

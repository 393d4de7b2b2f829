/*
 * Checks reading and writing of settings described by constants, against raw registry values of
 * right and wrong type, size and range. The tables store one raw value per case under a fresh
 * scratch key, read it through a setting and compare the result with the value or the default. A
 * fresh key per case keeps a value from reaching the next one. Number and record reads are also
 * made through an already open section key, which must exist for that, so the store helper creates
 * it even when it stores nothing.
 */
#include "ScratchRegKey.h"
#include "core/SettingsCatalogue.h"

#include <gtest/gtest.h>

using qvtest::ScratchRegKey;

namespace
{
// Default 4, allowed from 1 to 64, both ends included.
constexpr SSetting kTabSize = IntSetting(L"Editor", L"TabSize", 4, 1, 64);
constexpr SSetting kWordWrap = BoolSetting(L"Editor", L"WordWrap", false);
// The 5 is the longest text allowed, counted without the terminating null: "abcde" is read,
// "abcdef" gives the default "def".
constexpr SSetting kFolder = StringSetting(L"Editor", L"Folder", L"def", 5);

// The raw value a test stores before the read: type and bytes as others might write them.
struct SStored
{
    const char* what;
    DWORD type; // REG_NONE: nothing stored
    std::wstring text;
    DWORD number;
    ULONG bytes; // not 0: store this many bytes of number (under any type)
};

// Writes the value past the catalogue's own checks, so that wrong types and sizes can get into the
// registry. A failed ASSERT here leaves only this helper, and the calling test goes on.
void Store(const CString& section, LPCWSTR name, const SStored& stored)
{
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, section));
    if (stored.type == REG_NONE)
        return;
    // With a byte count, the low bytes of number are stored in little-endian order: 0x44332211
    // with 2 bytes gives 11 22.
    if (stored.bytes != 0)
        ASSERT_EQ(ERROR_SUCCESS, key.SetValue(name, stored.type, &stored.number, stored.bytes));
    else
        ASSERT_EQ(ERROR_SUCCESS, key.SetValue(name, stored.type, stored.text.c_str(),
                                              static_cast<ULONG>(stored.text.size() * sizeof(wchar_t))));
}

// Adds the terminating null to the counted text, since a REG_SZ value is stored with it and the
// size is taken from the string's length.
std::wstring Sz(const wchar_t* text)
{
    return std::wstring(text) + L'\0';
}
}

// One stored value is read as a number and as a switch. The number must be a four-byte DWORD
// within its range; the switch takes any nonzero DWORD as 1, so 65 gives the default 4 for the one
// and 1 for the other. The wrongly stored values are 12, which is in range, so only the type or
// size can be what turns them down.
TEST(SettingsCatalogue, NumberReadChecksTypeAndRange)
{
    const struct
    {
        SStored stored;
        int tabSize;
        int wordWrap;
    } cases[] = {
        {{"missing", REG_NONE, L"", 0, 0}, 4, 0},
        {{"text", REG_SZ, Sz(L"12"), 0, 0}, 4, 0},
        {{"two bytes", REG_DWORD, L"", 12, 2}, 4, 0},
        {{"binary", REG_BINARY, L"", 12, 4}, 4, 0},
        {{"below range", REG_DWORD, L"", 0, 4}, 4, 0},
        {{"above range", REG_DWORD, L"", 65, 4}, 4, 1},
        {{"negative", REG_DWORD, L"", 0xFFFFFFFF, 4}, 4, 1},
        {{"lowest", REG_DWORD, L"", 1, 4}, 1, 1},
        {{"highest", REG_DWORD, L"", 64, 4}, 64, 1},
    };
    for (const auto& c : cases)
    {
        ScratchRegKey scratch;
        Store(scratch / L"Editor", L"TabSize", c.stored);
        Store(scratch / L"Editor", L"WordWrap", c.stored);
        EXPECT_EQ(c.tabSize, ReadSetting(kTabSize, scratch.Path())) << c.stored.what;
        EXPECT_EQ(c.wordWrap, ReadSetting(kWordWrap, scratch.Path())) << c.stored.what;
        CRegKeyEx section;
        ASSERT_EQ(ERROR_SUCCESS, section.Open(HKEY_CURRENT_USER, scratch / L"Editor", KEY_READ));
        EXPECT_EQ(c.tabSize, ReadSetting(kTabSize, section)) << c.stored.what << " (open key)";
    }
}

// A text that is too long is replaced by the default, not cut. The odd size stores the three bytes
// 61 62 63, one and a half wide characters. An empty stored text is a value of its own and does
// not fall back, and an expandable text comes back with its percent signs.
TEST(SettingsCatalogue, TextReadChecksTypeAndLength)
{
    const struct
    {
        SStored stored;
        const wchar_t* expected;
    } cases[] = {
        {{"missing", REG_NONE, L"", 0, 0}, L"def"},
        {{"number", REG_DWORD, L"", 7, 4}, L"def"},
        {{"too long", REG_SZ, Sz(L"abcdef"), 0, 0}, L"def"},
        {{"odd size", REG_SZ, L"", 0x00636261, 3}, L"def"},
        {{"longest", REG_SZ, Sz(L"abcde"), 0, 0}, L"abcde"},
        {{"empty", REG_SZ, Sz(L""), 0, 0}, L""},
        {{"unexpanded", REG_EXPAND_SZ, Sz(L"%A%"), 0, 0}, L"%A%"},
    };
    for (const auto& c : cases)
    {
        ScratchRegKey scratch;
        Store(scratch / L"Editor", L"Folder", c.stored);
        EXPECT_STREQ(c.expected, ReadSettingText(kFolder, scratch.Path(), nullptr).GetString()) << c.stored.what;
    }
}

TEST(SettingsCatalogue, MissingRootOrSectionGivesTheDefault)
{
    ScratchRegKey scratch;
    EXPECT_EQ(4, ReadSetting(kTabSize, scratch.Path()));
    EXPECT_EQ(4, ReadSetting(kTabSize, scratch / L"Gone"));
    EXPECT_EQ(4, ReadSetting(kTabSize, L""));
    EXPECT_STREQ(L"def", ReadSettingText(kFolder, L"", nullptr).GetString());
    // A default passed by the caller takes precedence over the setting's own "def"; nullptr above
    // asks for the latter.
    EXPECT_STREQ(L"C:\\t", ReadSettingText(kFolder, scratch.Path(), L"C:\\t").GetString()) << "the caller's default";
}

TEST(SettingsCatalogue, WrittenValueReadsBack)
{
    ScratchRegKey scratch;
    EXPECT_TRUE(WriteSetting(kTabSize, 8, scratch.Path()));
    EXPECT_TRUE(WriteSetting(kWordWrap, 1, scratch.Path()));
    EXPECT_TRUE(WriteSettingText(kFolder, L"C:\\a", scratch.Path()));
    EXPECT_EQ(8, ReadSetting(kTabSize, scratch.Path()));
    EXPECT_EQ(1, ReadSetting(kWordWrap, scratch.Path()));
    EXPECT_STREQ(L"C:\\a", ReadSettingText(kFolder, scratch.Path(), nullptr).GetString());
    // The value went to its section as a plain DWORD, where other readers find it.
    EXPECT_EQ(8, ReadRegDword(HKEY_CURRENT_USER, scratch / L"Editor", L"TabSize", 0));

    // A number is not stored as text nor text as a number.
    EXPECT_FALSE(WriteSetting(kFolder, 3, scratch.Path()));
    EXPECT_FALSE(WriteSettingText(kTabSize, L"3", scratch.Path()));
    EXPECT_EQ(8, ReadSetting(kTabSize, scratch.Path()));
}

// The first setting takes a record of exactly 4 bytes, the second also a shorter one. The return
// value is the number of bytes taken, 0 when the stored value is turned down.
TEST(SettingsCatalogue, RecordReadChecksTypeAndSize)
{
    constexpr SSetting kWhole = BinarySetting(L"Editor", L"Whole", 4);
    constexpr SSetting kPrefix = BinarySetting(L"Editor", L"Prefix", 4, true);
    const struct
    {
        SStored stored;
        int wholeBytes;
        int prefixBytes;
    } cases[] = {
        {{"missing", REG_NONE, L"", 0, 0}, 0, 0},
        {{"number", REG_DWORD, L"", 0x44332211, 4}, 0, 0},
        {{"short", REG_BINARY, L"", 0x44332211, 2}, 0, 2},
        {{"exact", REG_BINARY, L"", 0x44332211, 4}, 4, 4},
    };
    for (const auto& c : cases)
    {
        ScratchRegKey scratch;
        Store(scratch / L"Editor", L"Whole", c.stored);
        Store(scratch / L"Editor", L"Prefix", c.stored);
        CRegKeyEx section;
        ASSERT_EQ(ERROR_SUCCESS, section.Open(HKEY_CURRENT_USER, scratch / L"Editor", KEY_READ));
        // A fill pattern that no case stores, so untouched bytes can be told from read ones.
        DWORD whole = 0xAAAAAAAA;
        DWORD prefix = 0xAAAAAAAA;
        EXPECT_EQ(c.wholeBytes, ReadSettingBytes(kWhole, section, &whole)) << c.stored.what;
        EXPECT_EQ(c.prefixBytes, ReadSettingBytes(kPrefix, section, &prefix)) << c.stored.what;
        // Only the stored bytes change the record.
        EXPECT_EQ(c.wholeBytes == 4 ? 0x44332211u : 0xAAAAAAAAu, whole) << c.stored.what;
        // Two stored bytes replace the low half only: 11 22 over 0xAAAAAAAA gives 0xAAAA2211.
        const DWORD expected = c.prefixBytes == 4 ? 0x44332211u : c.prefixBytes == 2 ? 0xAAAA2211u : 0xAAAAAAAAu;
        EXPECT_EQ(expected, prefix) << c.stored.what;
    }
    ScratchRegKey scratch;
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, scratch / L"Editor"));
    // One byte more than the record holds: even the setting that allows short values refuses it
    // whole instead of copying the first four.
    const BYTE tooLong[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(L"Prefix", tooLong, sizeof(tooLong)));
    DWORD record = 0xAAAAAAAA;
    EXPECT_EQ(0, ReadSettingBytes(kPrefix, key, &record));
    EXPECT_EQ(0xAAAAAAAAu, record);
}

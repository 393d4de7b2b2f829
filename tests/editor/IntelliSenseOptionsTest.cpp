/*
 * Checks how the options get their values: first the global as the program starts with it, then
 * LoadIntelliSenseOptionsFrom on a registry key that is absent, empty or partly filled. Each load
 * goes into a local copy of kFilled, so the global stays as it was and a field that was not
 * written still shows 7. ScratchSettingsKey supplies the path and deletes the tree when the test
 * ends. An opened key handle is declared after it and is therefore destroyed first.
 */
#include "editor/IntelliSenseOptions.h"
#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <gtest/gtest.h>

namespace
{
// A settings key of its own under HKEY_CURRENT_USER, removed with its subkeys afterwards.
class ScratchSettingsKey
{
public:
    // The process id keeps test programs running at the same time apart. Tests within one process
    // share the path, so each depends on the one before having removed its key.
    ScratchSettingsKey() { m_path.Format(L"Software\\Brasmoor\\QuilvernTest-%lu", ::GetCurrentProcessId()); }
    ~ScratchSettingsKey() { ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path); }
    const CString& Path() const { return m_path; }

    // Creates the "IntelliSense" subkey.
    CRegKeyHandle CreateIntelliSense() const
    {
        HKEY key = nullptr;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, m_path + L"\\IntelliSense", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr);
        return CRegKeyHandle(key);
    }

private:
    CString m_path;
};

void SetDWORD(HKEY key, const wchar_t* name, DWORD value)
{
    ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// 7 differs from the defaults 0 and 1 and from every value stored below, so it can only mean "left
// alone".
const SIntelliSenseOptions kFilled = {7, 7, 7, 7, 7, 7};
}

TEST(IntelliSenseOptions, ProgramStartValues)
{
    EXPECT_FALSE(g_IntelliSenseOptions.m_bAutoCorrectKeywords);
    EXPECT_TRUE(g_IntelliSenseOptions.m_bFormatAfterPaste);
    EXPECT_TRUE(g_IntelliSenseOptions.m_bAutoCompleteTemplates);
    EXPECT_TRUE(g_IntelliSenseOptions.m_bSuggestionsForKeywords);
    EXPECT_TRUE(g_IntelliSenseOptions.m_bSuggestionsForTemplates);
    EXPECT_EQ(1, g_IntelliSenseOptions.m_nNumberOfChars);
}

// No subkey is created here, so the load finds nothing to open and must not fall back to defaults.
TEST(IntelliSenseOptions, MissingKeyKeepsTheValues)
{
    ScratchSettingsKey settings;
    SIntelliSenseOptions options = kFilled;
    LoadIntelliSenseOptionsFrom(options, settings.Path());
    EXPECT_EQ(7, options.m_bFormatAfterPaste);
    EXPECT_EQ(7, options.m_nNumberOfChars);
}

// The subkey exists but is empty. That is a different case from the missing key: every field is
// overwritten, none keeps its 7.
TEST(IntelliSenseOptions, MissingValuesTakeTheirDefaults)
{
    ScratchSettingsKey settings;
    CRegKeyHandle key = settings.CreateIntelliSense();
    ASSERT_TRUE(key.IsValid());
    SIntelliSenseOptions options = kFilled;
    LoadIntelliSenseOptionsFrom(options, settings.Path());
    EXPECT_EQ(0, options.m_bAutoCorrectKeywords);
    EXPECT_EQ(0, options.m_bFormatAfterPaste); // unlike at program start
    EXPECT_EQ(1, options.m_bAutoCompleteTemplates);
    EXPECT_EQ(1, options.m_bSuggestionsForKeywords);
    EXPECT_EQ(1, options.m_bSuggestionsForTemplates);
    EXPECT_EQ(1, options.m_nNumberOfChars);
}

TEST(IntelliSenseOptions, ReadsStoredDwords)
{
    ScratchSettingsKey settings;
    CRegKeyHandle key = settings.CreateIntelliSense();
    SetDWORD(key.Get(), L"AutoCorrectKeywords", 1);
    SetDWORD(key.Get(), L"FormatAfterPaste", 1);
    // Stored as the opposite of its default 1, so a result of 0 shows that the registry was read.
    // FormatAfterPaste does the same the other way round.
    SetDWORD(key.Get(), L"SuggestionsForTemplates", 0);
    SetDWORD(key.Get(), L"NumberOfChars", 3);
    ::RegSetValueExW(key.Get(), L"AutoCompleteTemplates", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"0"), 4);
    SIntelliSenseOptions options = kFilled;
    LoadIntelliSenseOptionsFrom(options, settings.Path());
    EXPECT_EQ(1, options.m_bAutoCorrectKeywords);
    EXPECT_EQ(1, options.m_bFormatAfterPaste);
    // The stored L"0" with its terminator takes 4 bytes, as many as a DWORD, so the type must rule
    // it out and not the size.
    EXPECT_EQ(1, options.m_bAutoCompleteTemplates); // not a DWORD: the default
    EXPECT_EQ(1, options.m_bSuggestionsForKeywords);
    EXPECT_EQ(0, options.m_bSuggestionsForTemplates);
    EXPECT_EQ(3, options.m_nNumberOfChars);
}

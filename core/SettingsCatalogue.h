// The settings catalogue: every value the program stores is described once, in a table of
// its subsystem (SSetting constants in a header of that area), with its key, name, type,
// default and the range or length it may take. Every read goes through the functions
// below, which check the stored value where it is read: a value that is missing, of
// another type, out of range or too long gives the default. Writes go back the same way.
//
// Where a value lives: HKEY_CURRENT_USER\<settings root>\<section>\<name>. The settings
// root is the application's key (CWinApp::GetSettingsKey) unless the caller names another
// one; a caller that holds the section's key open passes that key instead.
// Threads: no shared state; any thread may read and write.
// Failures: nothing throws or shows a message. Reads give the default; writes report
// failure by their result.
#pragma once

#include "framework/base/String.h"

#include <climits>

class CRegKeyEx;

enum class SettingType
{
    Bool,   // a DWORD; any value other than 0 reads as 1
    Int,    // a DWORD read as int, within [nMin, nMax]
    String, // REG_SZ or REG_EXPAND_SZ (unexpanded), at most nMaxLength characters
    Binary, // REG_BINARY of nMin to nMaxLength bytes (a record such as a LOGFONTW)
};

struct SSetting
{
    LPCWSTR section; // the key below the settings root; "" for the root itself
    LPCWSTR name;
    SettingType type;
    int nDefault; // Bool and Int
    int nMin;
    int nMax;
    LPCWSTR strDefault; // String
    int nMaxLength;
};

// The table entries. A default outside its own range does not compile.
constexpr SSetting BoolSetting(LPCWSTR section, LPCWSTR name, bool bDefault)
{
    return {section, name, SettingType::Bool, bDefault ? 1 : 0, 0, 1, L"", 0};
}

constexpr SSetting IntSetting(LPCWSTR section, LPCWSTR name, int nDefault, int nMin = INT_MIN, int nMax = INT_MAX)
{
    return nDefault < nMin || nDefault > nMax ? throw "default out of range"
                                              : SSetting{section, name, SettingType::Int, nDefault, nMin, nMax, L"", 0};
}

// Texts that name folders or files take up to the longest Windows path.
constexpr int kMaxPathSetting = 32767;

constexpr SSetting StringSetting(LPCWSTR section, LPCWSTR name, LPCWSTR strDefault, int nMaxLength = kMaxPathSetting)
{
    return {section, name, SettingType::String, 0, 0, 0, strDefault, nMaxLength};
}

// A record of exactly nBytes bytes, or (bPrefix) of 1 to nBytes bytes whose first bytes
// replace those of the record.
constexpr SSetting BinarySetting(LPCWSTR section, LPCWSTR name, int nBytes, bool bPrefix = false)
{
    return {section, name, SettingType::Binary, 0, bPrefix ? 1 : nBytes, 0, L"", nBytes};
}

// --- reading and writing below the application's settings key
int ReadSetting(const SSetting& setting);
[[nodiscard]] BOOL WriteSetting(const SSetting& setting, int nValue);
// strDefault overrides the table's default where it is only known at run time (a folder).
CString ReadSettingText(const SSetting& setting, LPCWSTR strDefault = nullptr);
[[nodiscard]] BOOL WriteSettingText(const SSetting& setting, LPCWSTR value);

// --- the same below another settings root (a key path under HKEY_CURRENT_USER)
int ReadSetting(const SSetting& setting, LPCWSTR rootKey);
[[nodiscard]] BOOL WriteSetting(const SSetting& setting, int nValue, LPCWSTR rootKey);
CString ReadSettingText(const SSetting& setting, LPCWSTR rootKey, LPCWSTR strDefault);
[[nodiscard]] BOOL WriteSettingText(const SSetting& setting, LPCWSTR value, LPCWSTR rootKey);

// --- the same from a key the caller holds open: the setting's section is that key.
int ReadSetting(const SSetting& setting, const CRegKeyEx& sectionKey);
CString ReadSettingText(const SSetting& setting, const CRegKeyEx& sectionKey, LPCWSTR strDefault = nullptr);
[[nodiscard]] LONG WriteSetting(const SSetting& setting, int nValue, CRegKeyEx& sectionKey);
[[nodiscard]] LONG WriteSettingText(const SSetting& setting, LPCWSTR value, CRegKeyEx& sectionKey);
// Copies the stored bytes to the start of record (nMaxLength bytes) and gives their count;
// 0, with the record untouched, for a value that is missing, not binary or of a size the
// table does not allow.
int ReadSettingBytes(const SSetting& setting, const CRegKeyEx& sectionKey, void* record);

// --- values of one kind whose names are made at run time (one per window, tool or
// language): the table gives section, type, default and range; name replaces its name.
int ReadSettingNamed(const SSetting& kind, LPCWSTR name, int nDefault);
[[nodiscard]] BOOL WriteSettingNamed(const SSetting& kind, LPCWSTR name, int nValue);
CString ReadSettingTextNamed(const SSetting& kind, LPCWSTR name, LPCWSTR strDefault);
int ReadSettingBytesNamed(const SSetting& kind, LPCWSTR name, void* record);
[[nodiscard]] BOOL WriteSettingBytesNamed(const SSetting& kind, LPCWSTR name, const void* record);

// --- values the program only remembers for next time (a window's place, a pane's state,
// the last width typed, a switch the user flipped): written as WriteSetting and
// WriteSettingNamed write them, but a registry that refuses one costs the user no more than
// the default next time, so the failure stops here without a message.
void RememberSetting(const SSetting& setting, int nValue);
void RememberSetting(const SSetting& setting, int nValue, LPCWSTR rootKey);
void RememberSetting(const SSetting& setting, int nValue, CRegKeyEx& sectionKey);
void RememberSettingNamed(const SSetting& kind, LPCWSTR name, int nValue);

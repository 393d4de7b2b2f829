/*
 * Reads and writes settings in the registry, guided by the SSetting that describes each one.
 * Functions without a root fetch the application's key and call those with a root; these open or
 * create the section and call those that take an open key. Once a section is open, reads end in
 * CheckedInt, CheckedText or CheckedBytes, which turn an unsuitable stored value into a default or
 * a count of 0. The functions for run-time names open the section themselves and pass their own
 * name to the same checks.
 */
#include "core/SettingsCatalogue.h"

#include "core/RegKeyEx.h"
#include "framework/win/WinApp.h"

#include <cstring>
#include <vector>

namespace
{
// Without an application object the path is empty. OpenSection and CreateSection refuse an empty
// root, so reads then give their default and writes fail.
CString AppSettingsKey()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetSettingsKey() : CString();
}

// Root "Software\App" and section "View" give "Software\App\View". An empty or null section adds
// no backslash, so the path names the root itself.
CString SectionPath(const SSetting& setting, LPCWSTR rootKey)
{
    CString path(rootKey ? rootKey : L"");
    if (setting.section && *setting.section)
        path += CString(L"\\") + setting.section;
    return path;
}

// Opens the setting's section for reading; false when there is no root or no such key.
bool OpenSection(const SSetting& setting, LPCWSTR rootKey, CRegKeyEx& key)
{
    // An empty root must stop here: the path would otherwise start with a backslash or, with an
    // empty section too, name HKEY_CURRENT_USER itself. KEY_READ lets a read succeed where writing
    // is not permitted.
    return rootKey && *rootKey && key.Open(HKEY_CURRENT_USER, SectionPath(setting, rootKey), KEY_READ) == ERROR_SUCCESS;
}

// Create makes the missing keys on the path, so the first write to a new section works.
bool CreateSection(const SSetting& setting, LPCWSTR rootKey, CRegKeyEx& key)
{
    return rootKey && *rootKey && key.Create(HKEY_CURRENT_USER, SectionPath(setting, rootKey)) == ERROR_SUCCESS;
}

int CheckedInt(const SSetting& setting, LPCWSTR name, int nDefault, const CRegKeyEx& key)
{
    DWORD stored = 0;
    if (key.QueryDWORDValue(name, stored) != ERROR_SUCCESS)
        return nDefault;
    // The bits are taken as a signed number: a stored 0xFFFFFFFF is compared with the range as -1.
    const int value = static_cast<int>(stored);
    switch (setting.type)
    {
    case SettingType::Bool:
        return value != 0 ? 1 : 0;
    case SettingType::Int:
        // An outlying value is not moved to the nearest limit: with range 1 to 10 and default 4, a
        // stored 12 gives 4, while 1 and 10 pass.
        return value < setting.nMin || value > setting.nMax ? nDefault : value;
    case SettingType::String:
    case SettingType::Binary:
        break;
    }
    return nDefault;
}

CString CheckedText(const SSetting& setting, LPCWSTR name, LPCWSTR strDefault, const CRegKeyEx& key)
{
    // Only a null strDefault selects the table's default; an empty text is a default in its own
    // right.
    const CString fallback(strDefault ? strDefault : setting.strDefault);
    if (setting.type != SettingType::String)
        return fallback;
    CString text;
    // A text of exactly nMaxLength characters passes, and a longer one is dropped whole, not cut.
    // A stored empty text counts as a value and is returned as it is.
    if (key.QueryString(name, text) != ERROR_SUCCESS || text.GetLength() > setting.nMaxLength)
        return fallback;
    return text;
}

int CheckedBytes(const SSetting& setting, LPCWSTR name, const CRegKeyEx& key, void* record)
{
    if (setting.type != SettingType::Binary)
        return 0;
    // One byte more than allowed tells a value that is too long from one that fits.
    std::vector<BYTE> bytes(static_cast<size_t>(setting.nMaxLength) + 1);
    DWORD type = REG_NONE;
    ULONG size = static_cast<ULONG>(bytes.size());
    // With a limit of 92 the buffer holds 93 bytes: a stored value of 93 is read and fails the
    // size test, while a longer one already fails in QueryValue with ERROR_MORE_DATA.
    if (key.QueryValue(name, &type, bytes.data(), &size) != ERROR_SUCCESS || type != REG_BINARY ||
        static_cast<int>(size) < setting.nMin || static_cast<int>(size) > setting.nMaxLength)
        return 0;
    // The record is touched only after every check has passed. Bytes beyond size keep what the
    // caller put there, which is how a shorter stored record leaves later fields at their
    // defaults.
    std::memcpy(record, bytes.data(), size);
    return static_cast<int>(size);
}
}

// --- from an open key

int ReadSetting(const SSetting& setting, const CRegKeyEx& sectionKey)
{
    return CheckedInt(setting, setting.name, setting.nDefault, sectionKey);
}

CString ReadSettingText(const SSetting& setting, const CRegKeyEx& sectionKey, LPCWSTR strDefault)
{
    return CheckedText(setting, setting.name, strDefault, sectionKey);
}

LONG WriteSetting(const SSetting& setting, int nValue, CRegKeyEx& sectionKey)
{
    if (setting.type == SettingType::String)
        return ERROR_INVALID_DATA;
    // The range is applied when reading, not here, so a value outside it is stored and then reads
    // back as the default.
    return sectionKey.SetDWORDValue(setting.name, static_cast<DWORD>(nValue));
}

LONG WriteSettingText(const SSetting& setting, LPCWSTR value, CRegKeyEx& sectionKey)
{
    if (setting.type != SettingType::String)
        return ERROR_INVALID_DATA;
    return sectionKey.SetStringValue(setting.name, value ? value : L"");
}

int ReadSettingBytes(const SSetting& setting, const CRegKeyEx& sectionKey, void* record)
{
    return CheckedBytes(setting, setting.name, sectionKey, record);
}

// --- below a named root

int ReadSetting(const SSetting& setting, LPCWSTR rootKey)
{
    CRegKeyEx key;
    return OpenSection(setting, rootKey, key) ? ReadSetting(setting, key) : setting.nDefault;
}

BOOL WriteSetting(const SSetting& setting, int nValue, LPCWSTR rootKey)
{
    CRegKeyEx key;
    // The inner overload returns a LONG where 0 means success, this one a BOOL where 0 means
    // failure, so the comparison is needed to turn one into the other.
    return CreateSection(setting, rootKey, key) && WriteSetting(setting, nValue, key) == ERROR_SUCCESS;
}

CString ReadSettingText(const SSetting& setting, LPCWSTR rootKey, LPCWSTR strDefault)
{
    CRegKeyEx key;
    if (!OpenSection(setting, rootKey, key))
        return CString(strDefault ? strDefault : setting.strDefault);
    return ReadSettingText(setting, key, strDefault);
}

BOOL WriteSettingText(const SSetting& setting, LPCWSTR value, LPCWSTR rootKey)
{
    CRegKeyEx key;
    return CreateSection(setting, rootKey, key) && WriteSettingText(setting, value, key) == ERROR_SUCCESS;
}

// --- below the application's key

int ReadSetting(const SSetting& setting)
{
    // The temporary CString lives until the call returns, so the pointer passed as rootKey stays
    // valid throughout.
    return ReadSetting(setting, AppSettingsKey());
}

BOOL WriteSetting(const SSetting& setting, int nValue)
{
    return WriteSetting(setting, nValue, AppSettingsKey());
}

CString ReadSettingText(const SSetting& setting, LPCWSTR strDefault)
{
    return ReadSettingText(setting, AppSettingsKey(), strDefault);
}

BOOL WriteSettingText(const SSetting& setting, LPCWSTR value)
{
    return WriteSettingText(setting, value, AppSettingsKey());
}

// --- names made at run time

int ReadSettingNamed(const SSetting& kind, LPCWSTR name, int nDefault)
{
    CRegKeyEx key;
    if (!OpenSection(kind, AppSettingsKey(), key))
        return nDefault;
    // The caller's nDefault stands in for kind.nDefault and is not checked against the range.
    return CheckedInt(kind, name, nDefault, key);
}

BOOL WriteSettingNamed(const SSetting& kind, LPCWSTR name, int nValue)
{
    CRegKeyEx key;
    return kind.type != SettingType::String && CreateSection(kind, AppSettingsKey(), key) &&
           key.SetDWORDValue(name, static_cast<DWORD>(nValue)) == ERROR_SUCCESS;
}

CString ReadSettingTextNamed(const SSetting& kind, LPCWSTR name, LPCWSTR strDefault)
{
    CRegKeyEx key;
    if (!OpenSection(kind, AppSettingsKey(), key))
        return CString(strDefault);
    return CheckedText(kind, name, strDefault, key);
}

int ReadSettingBytesNamed(const SSetting& kind, LPCWSTR name, void* record)
{
    CRegKeyEx key;
    return OpenSection(kind, AppSettingsKey(), key) ? CheckedBytes(kind, name, key, record) : 0;
}

BOOL WriteSettingBytesNamed(const SSetting& kind, LPCWSTR name, const void* record)
{
    CRegKeyEx key;
    // Exactly nMaxLength bytes are read from record, so it must be at least that large even for a
    // kind that accepts shorter values on reading.
    return kind.type == SettingType::Binary && CreateSection(kind, AppSettingsKey(), key) &&
           key.SetBinaryValue(name, record, static_cast<ULONG>(kind.nMaxLength)) == ERROR_SUCCESS;
}

// A failure is the documented quiet stop of these (see the header): nothing to report.
void RememberSetting(const SSetting& setting, int nValue)
{
    // The cast is needed because WriteSetting is marked nodiscard.
    static_cast<void>(WriteSetting(setting, nValue));
}

void RememberSetting(const SSetting& setting, int nValue, LPCWSTR rootKey)
{
    static_cast<void>(WriteSetting(setting, nValue, rootKey));
}

void RememberSetting(const SSetting& setting, int nValue, CRegKeyEx& sectionKey)
{
    static_cast<void>(WriteSetting(setting, nValue, sectionKey));
}

void RememberSettingNamed(const SSetting& kind, LPCWSTR name, int nValue)
{
    static_cast<void>(WriteSettingNamed(kind, name, nValue));
}

// CRegKeyEx: the settings store. One object holds at most one open registry key and reads,
// writes, lists, copies, moves and deletes the values and subkeys below it. The one-shot
// functions at the end read or write a single value in one call.
//
// Ownership: the object owns its key handle (closed by Close, by a successful Open/Create
// that replaces it, and by the destructor); it is neither copied nor shared.
// Threads: an object belongs to the thread that made it; the one-shot functions keep no
// shared state and may be called from any thread.
// Failures: nothing throws or shows a message. Operations return Windows error codes:
// 0 on success, the registry's own code on its failure, ERROR_INVALID_FUNCTION (1) when
// no key is open, ERROR_INVALID_DATA (13) when a value has another type than asked for.
// GetString/GetInt and the one-shot readers give their default instead; the one-shot
// writers give FALSE.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <vector>

class CRegKeyEx
{
public:
    // Read and write access, as every settings writer uses.
    static const REGSAM kReadWrite = KEY_READ | KEY_WRITE;

    CRegKeyEx() = default;
    virtual ~CRegKeyEx();
    CRegKeyEx(const CRegKeyEx&) = delete;
    CRegKeyEx& operator=(const CRegKeyEx&) = delete;

    // --- keys. Paths are relative to the root or parent and have no leading backslash.
    // On failure the key held before stays open and unchanged.
    LONG Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = kReadWrite);
    LONG Open(CRegKeyEx& parent, LPCWSTR lpszKeyName, REGSAM samDesired = kReadWrite);
    // Opens the key or creates it with every missing key on the path.
    LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass = nullptr,
                DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = kReadWrite,
                LPSECURITY_ATTRIBUTES lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr);
    LONG Create(CRegKeyEx& parent, LPCWSTR lpszKeyName, LPWSTR lpszClass = nullptr,
                DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = kReadWrite,
                LPSECURITY_ATTRIBUTES lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr);
    LONG Close();
    HKEY GetHandle() const { return m_key.Get(); }

    // --- reading values; an empty or null name is the key's default value.
    // The text of a REG_SZ/REG_EXPAND_SZ value (unexpanded); the default when the key is
    // closed or the value is missing; empty when the value exists but is no readable text.
    CString GetString(LPCWSTR name, LPCWSTR lpszDefault = L"") const;
    // A REG_DWORD value; the default on any failure.
    int GetInt(LPCWSTR name, int nDefault) const;
    DWORD GetDword(LPCWSTR name, DWORD dwDefault) const { return static_cast<DWORD>(GetInt(name, static_cast<int>(dwDefault))); }
    // The bytes of a value of any type; ERROR_MORE_DATA with the needed size when too small.
    LONG GetBinary(void* pData, ULONG* pnBytes, LPCWSTR name) const { return QueryValue(name, nullptr, pData, pnBytes); }

    // A missing value empties the text; a value that is no readable string leaves it as it was.
    LONG QueryString(LPCWSTR name, CString& text) const;
    // REG_SZ/REG_EXPAND_SZ ending in NUL (or empty); *pnChars in: buffer size, out: length
    // including the NUL (0 with ERROR_MORE_DATA when the buffer is too small).
    LONG QueryStringValue(LPCWSTR name, LPWSTR pszValue, ULONG* pnChars) const;
    LONG QueryDWORDValue(LPCWSTR name, DWORD& dwValue) const;
    LONG QueryQWORDValue(LPCWSTR name, ULONGLONG& qwValue) const;
    LONG QueryBinaryValue(LPCWSTR name, void* pValue, ULONG* pnBytes) const;
    LONG QueryValue(LPCWSTR name, DWORD* pdwType, void* pData, ULONG* pnBytes) const;

    // --- writing and deleting values. A write's result is checked: a setting the registry
    // refuses is reported, or dropped on purpose (RememberSetting for values only remembered).
    [[nodiscard]] LONG SetStringValue(LPCWSTR name, LPCWSTR pszValue, DWORD dwType = REG_SZ);
    [[nodiscard]] LONG SetString(LPCWSTR pszValue, LPCWSTR name) { return SetStringValue(name, pszValue, REG_SZ); }
    [[nodiscard]] LONG SetDWORDValue(LPCWSTR name, DWORD dwValue);
    [[nodiscard]] LONG SetDword(DWORD dwValue, LPCWSTR name) { return SetDWORDValue(name, dwValue); }
    [[nodiscard]] LONG SetQWORDValue(LPCWSTR name, ULONGLONG qwValue);
    [[nodiscard]] LONG SetBinaryValue(LPCWSTR name, const void* pValue, ULONG nBytes);
    [[nodiscard]] LONG SetBinary(const void* pValue, ULONG nBytes, LPCWSTR name)
    {
        return SetValue(name, REG_BINARY, pValue, nBytes);
    }
    // pszValue: NUL-terminated texts, the list ended by an empty text.
    [[nodiscard]] LONG SetMultiStringValue(LPCWSTR name, LPCWSTR pszValue);
    [[nodiscard]] LONG SetValue(LPCWSTR name, DWORD dwType, const void* pValue, ULONG nBytes);
    LONG DeleteValue(LPCWSTR name);
    // The registry-file line of one value (name part, '=', data part, LF); empty when the
    // value cannot be read. bUnicode: the line is for a UTF-16 file (see RegFile.h).
    CString FormatRegFileLine(LPCWSTR name, BOOL bUnicode = FALSE) const;

    // --- lists, copies and deletion of keys
    // Replaces the array with the direct subkey names in index order (closed key: untouched).
    void EnumSubKeys(std::vector<CString>& names) const;
    // Replaces the array with the value names in index order; the default value is "".
    void EnumValues(std::vector<CString>& names) const;
    // Copies one value ("@" or "" for the default value) with its type and bytes.
    LONG CopyValue(LPCWSTR name, CRegKeyEx& destination) const;
    // Copies the source key with all its values and subkeys to the destination, both below
    // this key. An existing destination keeps what the source does not overwrite. A
    // destination equal to the source or below it is refused (ERROR_INVALID_PARAMETER):
    // the copy would never end, and a move would delete what it just wrote.
    LONG CopyKey(LPCWSTR source, LPCWSTR destination);
    // CopyKey, then, only when everything was copied, RecurseDeleteKey of the source.
    LONG MoveKey(LPCWSTR source, LPCWSTR destination);
    // Deletes the subkey with everything below it.
    LONG RecurseDeleteKey(LPCWSTR lpszKey);

private:
    CRegKeyHandle m_key;
    REGSAM m_viewBits = 0; // KEY_WOW64_32KEY/64KEY of the open, reused for deletes

    LONG Adopt(HKEY key, REGSAM sam);
    LONG QueryFixedValue(LPCWSTR name, DWORD wantedType, void* pValue, ULONG nBytes) const;
};

// --- one-shot functions; each opens its own key, uses it and closes it.
CString ReadRegString(HKEY root, LPCWSTR keyPath, LPCWSTR name, LPCWSTR lpszDefault);
int ReadRegDword(HKEY root, LPCWSTR keyPath, LPCWSTR name, int nDefault);
[[nodiscard]] BOOL WriteRegString(HKEY root, LPCWSTR keyPath, LPCWSTR name, LPCWSTR text);
[[nodiscard]] BOOL WriteRegDword(HKEY root, LPCWSTR keyPath, LPCWSTR name, DWORD value);
[[nodiscard]] BOOL WriteRegBool(HKEY root, LPCWSTR keyPath, LPCWSTR name, BOOL flag);

// The same with the key path taken from string-table id keyPathId. The path is always the
// program's own string-table text, never a language pack's: a pack must not be able to
// send settings to another key.
CString ReadRegStringById(HKEY root, UINT keyPathId, LPCWSTR name, LPCWSTR lpszDefault);
int ReadRegDwordById(HKEY root, UINT keyPathId, LPCWSTR name, int nDefault);
[[nodiscard]] BOOL WriteRegStringById(HKEY root, UINT keyPathId, LPCWSTR name, LPCWSTR text);
[[nodiscard]] BOOL WriteRegDwordById(HKEY root, UINT keyPathId, LPCWSTR name, DWORD value);
[[nodiscard]] BOOL WriteRegBoolById(HKEY root, UINT keyPathId, LPCWSTR name, BOOL flag);

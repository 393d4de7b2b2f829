/*
 * Holds one open registry key and gives typed access to its values and subkeys, mostly with
 * Windows error codes as results. Open and Create both end in Adopt, which stores the handle
 * together with the registry view it was opened in; the reading, writing and deleting methods work
 * on that handle and do nothing without one. The free functions at the end open or create a key
 * for a single read or write and turn errors into a default or FALSE. Those ending in ById take
 * the key's path from a string resource.
 */
#include "core/RegKeyEx.h"

#include "framework/base/Resources.h"

namespace
{
// The flags that choose the 32-bit or 64-bit view of the registry. Adopt keeps just these from the
// access rights, because RecurseDeleteKey needs them again.
const REGSAM kViewBits = KEY_WOW64_32KEY | KEY_WOW64_64KEY;

bool IsSingleStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

// True when path equals ancestor or lies below it (registry names ignore case).
bool IsSameOrBelow(const CString& path, const CString& ancestor)
{
    if (ancestor.IsEmpty()) // the key itself: everything lies below it
        return true;
    if (path.GetLength() < ancestor.GetLength())
        return false;
    if (path.Left(ancestor.GetLength()).CompareNoCase(ancestor) != 0)
        return false;
    // The prefix must end at a whole name: AB begins with A but does not lie below it, while A\B
    // does.
    return path.GetLength() == ancestor.GetLength() || path[ancestor.GetLength()] == L'\\';
}

// Empty when the id has no text: the caller must not fall back to the root key itself.
CString KeyPathFromId(UINT id)
{
    CString path;
    AfxLoadStringFromModule(AfxGetResourceHandle(), id, path);
    return path;
}
}

CRegKeyEx::~CRegKeyEx() = default;

// Open and Create come here only after Windows has returned a valid handle. The fixed result lets
// them end with this call.
LONG CRegKeyEx::Adopt(HKEY key, REGSAM sam)
{
    m_key.Reset(key);
    m_viewBits = sam & kViewBits;
    return ERROR_SUCCESS;
}

LONG CRegKeyEx::Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired)
{
    HKEY key = nullptr;
    LONG rc = ::RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired, &key);
    // Adopt has not run, so after a failure the object still holds the key and view it had before.
    if (rc != ERROR_SUCCESS)
        return rc;
    return Adopt(key, samDesired);
}

LONG CRegKeyEx::Open(CRegKeyEx& parent, LPCWSTR lpszKeyName, REGSAM samDesired)
{
    // A closed parent is reported here instead of passing a null handle to Windows.
    if (!parent.GetHandle())
        return ERROR_INVALID_HANDLE;
    return Open(parent.GetHandle(), lpszKeyName, samDesired);
}

LONG CRegKeyEx::Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass, DWORD dwOptions,
                       REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG rc = ::RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr,
                                &key, &disposition);
    if (rc != ERROR_SUCCESS)
        return rc;
    // Set on success only; it tells a newly created key from one that already existed and was just
    // opened.
    if (lpdwDisposition)
        *lpdwDisposition = disposition;
    return Adopt(key, samDesired);
}

LONG CRegKeyEx::Create(CRegKeyEx& parent, LPCWSTR lpszKeyName, LPWSTR lpszClass, DWORD dwOptions,
                       REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition)
{
    if (!parent.GetHandle())
        return ERROR_INVALID_HANDLE;
    return Create(parent.GetHandle(), lpszKeyName, lpszClass, dwOptions, samDesired, lpSecAttr, lpdwDisposition);
}

LONG CRegKeyEx::Close()
{
    m_key.Reset();
    // The view belongs to the handle, so it is cleared with it.
    m_viewBits = 0;
    return ERROR_SUCCESS;
}

// --- reading

LONG CRegKeyEx::QueryValue(LPCWSTR name, DWORD* pdwType, void* pData, ULONG* pnBytes) const
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    // With a null pData this asks for the size alone, which several readers below do before they
    // fetch the data. Sizes are in bytes and include a terminator if one was stored.
    return ::RegQueryValueExW(m_key.Get(), name, nullptr, pdwType, static_cast<BYTE*>(pData), pnBytes);
}

LONG CRegKeyEx::QueryStringValue(LPCWSTR name, LPWSTR pszValue, ULONG* pnChars) const
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    DWORD type = REG_NONE;
    // On entry *pnChars is the buffer's size in characters; on success it becomes the number read,
    // terminator included. After a failed read it is 0, so the size needed cannot be learned from
    // it and QueryString has to ask separately.
    ULONG bytes = *pnChars * sizeof(wchar_t);
    LONG rc = QueryValue(name, &type, pszValue, &bytes);
    *pnChars = 0;
    if (rc != ERROR_SUCCESS)
        return rc;
    // Half a character at the end means that the data is not UTF-16 text.
    if (!IsSingleStringType(type) || bytes % sizeof(wchar_t) != 0)
        return ERROR_INVALID_DATA;
    ULONG chars = bytes / sizeof(wchar_t);
    // The registry keeps a text just as it was written, even without a terminator. Such a text is
    // refused, because a caller using it as a C string would read past its end.
    if (chars > 0 && pszValue[chars - 1] != L'\0')
        return ERROR_INVALID_DATA;
    if (chars == 0 && pszValue)
    {
        // An empty value reads as the empty text; the buffer still gets its terminator.
        pszValue[0] = L'\0';
        chars = 1;
    }
    *pnChars = chars;
    return ERROR_SUCCESS;
}

LONG CRegKeyEx::QueryString(LPCWSTR name, CString& text) const
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    // The value may grow between asking for its size and reading it: ask again then.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        ULONG bytes = 0;
        LONG rc = QueryValue(name, nullptr, nullptr, &bytes);
        if (rc != ERROR_SUCCESS)
        {
            text.Empty();
            return rc;
        }
        // One character more than stored, which leaves room for the terminator of an empty value.
        // For abc, 8 bytes are stored and chars is 5; the read returns 4, and ReleaseBuffer keeps
        // 3.
        ULONG chars = bytes / sizeof(wchar_t) + 1;
        CString buffer;
        rc = QueryStringValue(name, buffer.GetBuffer(static_cast<int>(chars)), &chars);
        if (rc == ERROR_MORE_DATA)
            continue;
        // The value exists but is no usable text. Whatever the cause, the caller gets
        // ERROR_INVALID_DATA, and text keeps its old content.
        if (rc != ERROR_SUCCESS)
            return ERROR_INVALID_DATA;
        buffer.ReleaseBuffer(chars > 0 ? static_cast<int>(chars) - 1 : 0);
        text = buffer;
        return ERROR_SUCCESS;
    }
    return ERROR_MORE_DATA;
}

CString CRegKeyEx::GetString(LPCWSTR name, LPCWSTR lpszDefault) const
{
    ULONG bytes = 0;
    // The default is for a value that cannot be queried, such as a missing one. A value that
    // exists but is not a proper text gives an empty string below, not the default.
    if (QueryValue(name, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return CString(lpszDefault);
    CString text;
    if (QueryString(name, text) != ERROR_SUCCESS)
        return CString();
    return text;
}

// A value of exactly one type and size (a dword or a qword); 13 for anything else.
LONG CRegKeyEx::QueryFixedValue(LPCWSTR name, DWORD wantedType, void* pValue, ULONG nBytes) const
{
    DWORD type = REG_NONE;
    ULONG bytes = 0;
    LONG rc = QueryValue(name, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    // Comparing type and size before the read keeps data of another kind out of pValue.
    if (type != wantedType || bytes != nBytes)
        return ERROR_INVALID_DATA;
    rc = QueryValue(name, &type, pValue, &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The value may have been replaced between the two calls, so both are compared again. The
    // callers read into a local variable and pass it on only after success, which leaves their
    // output unchanged on failure.
    return type == wantedType && bytes == nBytes ? ERROR_SUCCESS : ERROR_INVALID_DATA;
}

LONG CRegKeyEx::QueryDWORDValue(LPCWSTR name, DWORD& dwValue) const
{
    DWORD value = 0;
    LONG rc = QueryFixedValue(name, REG_DWORD, &value, sizeof(value));
    if (rc == ERROR_SUCCESS)
        dwValue = value;
    return rc;
}

LONG CRegKeyEx::QueryQWORDValue(LPCWSTR name, ULONGLONG& qwValue) const
{
    ULONGLONG value = 0;
    LONG rc = QueryFixedValue(name, REG_QWORD, &value, sizeof(value));
    if (rc == ERROR_SUCCESS)
        qwValue = value;
    return rc;
}

LONG CRegKeyEx::QueryBinaryValue(LPCWSTR name, void* pValue, ULONG* pnBytes) const
{
    DWORD type = REG_NONE;
    ULONG bytes = 0;
    LONG rc = QueryValue(name, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (type != REG_BINARY)
        return ERROR_INVALID_DATA;
    // *pnBytes is the size of the caller's buffer on entry and the size of the data on return. If
    // the buffer is too small, the result is ERROR_MORE_DATA and *pnBytes the size needed.
    return QueryValue(name, nullptr, pValue, pnBytes);
}

int CRegKeyEx::GetInt(LPCWSTR name, int nDefault) const
{
    DWORD value = 0;
    // A missing value, a wrong type and a wrong size all lead to the default.
    if (QueryDWORDValue(name, value) != ERROR_SUCCESS)
        return nDefault;
    // Numbers above 0x7FFFFFFF come out negative: 0xFFFFFFFF is read as -1.
    return static_cast<int>(value);
}

// --- writing

LONG CRegKeyEx::SetValue(LPCWSTR name, DWORD dwType, const void* pValue, ULONG nBytes)
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    return ::RegSetValueExW(m_key.Get(), name, 0, dwType, static_cast<const BYTE*>(pValue), nBytes);
}

LONG CRegKeyEx::SetStringValue(LPCWSTR name, LPCWSTR pszValue, DWORD dwType)
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    if (!pszValue)
        return ERROR_INVALID_DATA;
    // The terminator is counted, as QueryStringValue refuses a text stored without it: abc takes
    // (3 + 1) * 2 = 8 bytes.
    ULONG bytes = static_cast<ULONG>((wcslen(pszValue) + 1) * sizeof(wchar_t));
    return SetValue(name, dwType, pszValue, bytes);
}

LONG CRegKeyEx::SetDWORDValue(LPCWSTR name, DWORD dwValue)
{
    return SetValue(name, REG_DWORD, &dwValue, sizeof(dwValue));
}

LONG CRegKeyEx::SetQWORDValue(LPCWSTR name, ULONGLONG qwValue)
{
    return SetValue(name, REG_QWORD, &qwValue, sizeof(qwValue));
}

LONG CRegKeyEx::SetBinaryValue(LPCWSTR name, const void* pValue, ULONG nBytes)
{
    return SetValue(name, REG_BINARY, pValue, nBytes);
}

LONG CRegKeyEx::SetMultiStringValue(LPCWSTR name, LPCWSTR pszValue)
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    if (!pszValue)
        return ERROR_INVALID_DATA;
    size_t chars = 0;
    // Steps from text to text until it meets an empty one. For a, NUL, bc, NUL, NUL the count goes
    // to 2 and then 5, and the final NUL makes it 6, so 12 bytes are stored. The caller must end
    // the list with an empty text, or the loop runs on past it.
    while (pszValue[chars] != L'\0')
        chars += wcslen(pszValue + chars) + 1;
    ++chars; // the empty text that ends the list
    return SetValue(name, REG_MULTI_SZ, pszValue, static_cast<ULONG>(chars * sizeof(wchar_t)));
}

LONG CRegKeyEx::DeleteValue(LPCWSTR name)
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    return ::RegDeleteValueW(m_key.Get(), name);
}

// --- lists, copies, deletion

void CRegKeyEx::EnumSubKeys(std::vector<CString>& names) const
{
    if (!m_key)
        return;
    // Cleared only when a key is open; without one the caller's list stays as it was.
    names.clear();
    DWORD count = 0, longest = 0;
    if (::RegQueryInfoKeyW(m_key.Get(), nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    // The length that Windows reports leaves out the terminator, but the buffer needs room for it.
    std::vector<wchar_t> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i)
    {
        // Each call replaces length with that of the name it returned, so it has to be set to the
        // full buffer size every time.
        DWORD length = static_cast<DWORD>(buffer.size());
        if (::RegEnumKeyExW(m_key.Get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            names.emplace_back(buffer.data(), static_cast<int>(length));
    }
}

void CRegKeyEx::EnumValues(std::vector<CString>& names) const
{
    if (!m_key)
        return;
    // Works like EnumSubKeys. A default value that has been set is listed under an empty name,
    // which QueryValue and SetValue accept as its name.
    names.clear();
    DWORD count = 0, longest = 0;
    if (::RegQueryInfoKeyW(m_key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, &longest,
                           nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return;
    std::vector<wchar_t> buffer(longest + 1);
    for (DWORD i = 0; i < count; ++i)
    {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (::RegEnumValueW(m_key.Get(), i, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS)
            names.emplace_back(buffer.data(), static_cast<int>(length));
    }
}

LONG CRegKeyEx::CopyValue(LPCWSTR name, CRegKeyEx& destination) const
{
    // Registry files write the default value as @, while the registry functions know it by the
    // empty name.
    if (name && wcscmp(name, L"@") == 0)
        name = L"";
    DWORD type = REG_NONE;
    ULONG bytes = 0;
    LONG rc = QueryValue(name, &type, nullptr, &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    std::vector<BYTE> data(bytes);
    rc = QueryValue(name, &type, data.data(), &bytes);
    if (rc != ERROR_SUCCESS)
        return rc;
    return destination.SetValue(name, type, data.data(), bytes);
}

LONG CRegKeyEx::CopyKey(LPCWSTR source, LPCWSTR destination)
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    // Copying A to A\B would create B inside the tree being copied and meet it again at every
    // level, without end. An empty source means this key itself, so any destination lies below it
    // and is refused.
    if (IsSameOrBelow(destination, source))
        return ERROR_INVALID_PARAMETER;

    std::vector<CString> names;
    {
        CRegKeyEx from, to;
        LONG rc = from.Open(m_key.Get(), source, KEY_READ);
        if (rc != ERROR_SUCCESS)
            return rc;
        // An existing destination is opened and merged into: values of the same name are replaced,
        // others stay. If a later step fails, what was copied by then remains.
        rc = to.Create(m_key.Get(), destination);
        if (rc != ERROR_SUCCESS)
            return rc;
        from.EnumValues(names);
        for (const CString& name : names)
        {
            rc = from.CopyValue(name, to);
            if (rc != ERROR_SUCCESS)
                return rc;
        }
        names.clear();
        from.EnumSubKeys(names);
    } // both keys close here: no handles stay open during the recursion

    const CString sourcePath(source), destinationPath(destination);
    for (const CString& name : names)
    {
        LONG rc = CopyKey(sourcePath + L"\\" + name, destinationPath + L"\\" + name);
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    return ERROR_SUCCESS;
}

LONG CRegKeyEx::MoveKey(LPCWSTR source, LPCWSTR destination)
{
    // The source is deleted only after the whole copy has succeeded, so a failed copy leaves it
    // complete.
    LONG rc = CopyKey(source, destination);
    if (rc != ERROR_SUCCESS)
        return rc;
    return RecurseDeleteKey(source);
}

LONG CRegKeyEx::RecurseDeleteKey(LPCWSTR lpszKey)
{
    if (!m_key)
        return ERROR_INVALID_FUNCTION;
    // An empty path would open this key itself and wipe everything below it.
    if (!lpszKey || !*lpszKey)
        return ERROR_INVALID_PARAMETER;
    {
        CRegKeyEx key;
        // The view goes along with the rights, so the subkeys are listed and deleted in the same
        // view as this key. Open stores it in key for the next level.
        LONG rc = key.Open(m_key.Get(), lpszKey, m_viewBits | kReadWrite);
        if (rc != ERROR_SUCCESS)
            return rc;
        for (;;)
        {
            // Room for 255 characters, the longest key name Windows allows, and the terminator.
            wchar_t child[256];
            DWORD length = _countof(child);
            // Index 0 is asked for every time, because each deletion moves the remaining subkeys
            // up; a rising index would skip some of them.
            if (::RegEnumKeyExW(key.GetHandle(), 0, child, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            rc = key.RecurseDeleteKey(child);
            // Subkeys deleted before the failure stay deleted; a caller that needs them back has
            // to note them first, as the import does with its journal.
            if (rc != ERROR_SUCCESS)
                return rc;
        }
    }
    // Windows deletes only a key that has no subkeys, hence the loop above. The block has closed
    // its handle by now, and a deleted key goes away only when its last handle is closed.
    return ::RegDeleteKeyExW(m_key.Get(), lpszKey, m_viewBits, 0);
}

// --- one-shot functions

CString ReadRegString(HKEY root, LPCWSTR keyPath, LPCWSTR name, LPCWSTR lpszDefault)
{
    CRegKeyEx key;
    // A missing key is treated like a missing value: both give the default.
    if (key.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS)
        return CString(lpszDefault);
    return key.GetString(name, lpszDefault);
}

int ReadRegDword(HKEY root, LPCWSTR keyPath, LPCWSTR name, int nDefault)
{
    CRegKeyEx key;
    if (key.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS)
        return nDefault;
    return key.GetInt(name, nDefault);
}

BOOL WriteRegString(HKEY root, LPCWSTR keyPath, LPCWSTR name, LPCWSTR text)
{
    CRegKeyEx key;
    // Create opens a key that exists and makes one that does not, so the key need not be there
    // beforehand. A null text still gives FALSE, from SetStringValue.
    if (key.Create(root, keyPath) != ERROR_SUCCESS)
        return FALSE;
    return key.SetStringValue(name, text, REG_SZ) == ERROR_SUCCESS;
}

BOOL WriteRegDword(HKEY root, LPCWSTR keyPath, LPCWSTR name, DWORD value)
{
    CRegKeyEx key;
    if (key.Create(root, keyPath) != ERROR_SUCCESS)
        return FALSE;
    return key.SetDWORDValue(name, value) == ERROR_SUCCESS;
}

BOOL WriteRegBool(HKEY root, LPCWSTR keyPath, LPCWSTR name, BOOL flag)
{
    // Stored as a plain dword, so ReadRegDword can read it back.
    return WriteRegDword(root, keyPath, name, static_cast<DWORD>(flag));
}

CString ReadRegStringById(HKEY root, UINT keyPathId, LPCWSTR name, LPCWSTR lpszDefault)
{
    CString path = KeyPathFromId(keyPathId);
    // An empty path would name the root itself, so the default is returned without a read.
    return path.IsEmpty() ? CString(lpszDefault) : ReadRegString(root, path, name, lpszDefault);
}

int ReadRegDwordById(HKEY root, UINT keyPathId, LPCWSTR name, int nDefault)
{
    CString path = KeyPathFromId(keyPathId);
    return path.IsEmpty() ? nDefault : ReadRegDword(root, path, name, nDefault);
}

BOOL WriteRegStringById(HKEY root, UINT keyPathId, LPCWSTR name, LPCWSTR text)
{
    CString path = KeyPathFromId(keyPathId);
    // The same rule for writing: without a path nothing is written and the result is FALSE.
    return !path.IsEmpty() && WriteRegString(root, path, name, text);
}

BOOL WriteRegDwordById(HKEY root, UINT keyPathId, LPCWSTR name, DWORD value)
{
    CString path = KeyPathFromId(keyPathId);
    return !path.IsEmpty() && WriteRegDword(root, path, name, value);
}

BOOL WriteRegBoolById(HKEY root, UINT keyPathId, LPCWSTR name, BOOL flag)
{
    return WriteRegDwordById(root, keyPathId, name, static_cast<DWORD>(flag));
}

/*
 * Opens or creates one registry key and reads, writes or deletes values under it. Open and Create
 * replace the held key and hold none after a failure; Open asks for read access only, so writing
 * and deleting rely on Create. Value calls without a key return ERROR_INVALID_HANDLE.
 */
#include "hexedit/BookmarkRegKey.h"

LONG CBookmarkRegKey::Open(HKEY root, LPCWSTR path)
{
    HKEY key = nullptr;
    LONG result = ::RegOpenKeyExW(root, path, 0, KEY_READ, &key);
    m_key.Reset(result == ERROR_SUCCESS ? key : nullptr);
    return result;
}

LONG CBookmarkRegKey::Create(HKEY root, LPCWSTR path)
{
    HKEY key = nullptr;
    LONG result = ::RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                    KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    m_key.Reset(result == ERROR_SUCCESS ? key : nullptr);
    return result;
}

LONG CBookmarkRegKey::QueryValue(LPCWSTR name, std::vector<BYTE>& data) const
{
    data.clear();
    if (!m_key)
        return ERROR_INVALID_HANDLE;
    DWORD size = 0;
    LONG result = ::RegQueryValueExW(m_key.Get(), name, nullptr, nullptr, nullptr, &size);
    if (result != ERROR_SUCCESS)
        return result;
    // The first query gave only the size. If the value grows before the second one, that call
    // fails and the buffer is emptied, so no partial data is left.
    data.resize(size);
    result = ::RegQueryValueExW(m_key.Get(), name, nullptr, nullptr, data.data(), &size);
    data.resize(result == ERROR_SUCCESS ? size : 0);
    return result;
}

LONG CBookmarkRegKey::SetBinaryValue(LPCWSTR name, const void* data, DWORD size)
{
    if (!m_key)
        return ERROR_INVALID_HANDLE;
    return ::RegSetValueExW(m_key.Get(), name, 0, REG_BINARY, static_cast<const BYTE*>(data), size);
}

LONG CBookmarkRegKey::DeleteValue(LPCWSTR name)
{
    if (!m_key)
        return ERROR_INVALID_HANDLE;
    return ::RegDeleteValueW(m_key.Get(), name);
}

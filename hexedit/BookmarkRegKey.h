// CBookmarkRegKey: the few registry calls the byte buffer's bookmarks need (open or create a
// key, read, write and delete one value), over the plain Win32 registry API. A stand-in until
// the program's settings store is available to this area. Owns its key (closed on
// destruction); calls return Win32 error codes. One thread at a time.
#pragma once

#include "framework/base/Handle.h"

#include <vector>

class CBookmarkRegKey
{
public:
    // Opens the key for reading, or creates it (and its parents) for reading and writing.
    LONG Open(HKEY root, LPCWSTR path);
    LONG Create(HKEY root, LPCWSTR path);

    // The value's bytes, of any type.
    LONG QueryValue(LPCWSTR name, std::vector<BYTE>& data) const;
    LONG SetBinaryValue(LPCWSTR name, const void* data, DWORD size);
    LONG DeleteValue(LPCWSTR name);

private:
    CRegKeyHandle m_key;
};

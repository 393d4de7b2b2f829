// Registry helpers of the core tests: a scratch key under HKEY_CURRENT_USER that the test
// makes and removes, a dump of a key tree for comparing two trees, and the bytes of
// registry files.
#pragma once

#include "core/RegKeyEx.h"

#include <string>

namespace qvtest
{
// "Software\QuilvernTests\<process>-<n>" under HKEY_CURRENT_USER, created empty and deleted
// with everything below it when the object goes.
class ScratchRegKey
{
public:
    ScratchRegKey();
    ~ScratchRegKey();
    ScratchRegKey(const ScratchRegKey&) = delete;
    ScratchRegKey& operator=(const ScratchRegKey&) = delete;

    const CString& Path() const { return m_path; }
    // m_path + "\\" + sub
    CString operator/(const wchar_t* sub) const;

private:
    CString m_path;
};

// The bytes of a text as an ANSI file and as a UTF-16 file with byte-order mark hold it.
std::string AnsiBytes(const CString& text);
std::string Utf16Bytes(const CString& text);

// Every key below path (relative names, sorted) with every value's name, type and bytes,
// one line each; empty when the key does not exist.
CString DumpRegTree(HKEY root, const CString& path);
}

/*
 * Gives registry tests a key of their own and turns registry content into text and bytes that can
 * be compared. A scratch key's path is made from the process id and a counter, so test programs
 * running side by side and several objects in one test do not meet. Construction clears the path
 * before creating it, and destruction removes it together with the shared parent once that is
 * empty. The dump walks a tree recursively and writes names relative to its start, so trees at
 * different paths can give equal text.
 */
#include "ScratchRegKey.h"

#include <algorithm>
#include <atomic>

namespace qvtest
{
namespace
{
const wchar_t kTestsRoot[] = L"Software\\QuilvernTests";

// Appends one key and then its subkeys to out. A key that cannot be opened adds nothing, which is
// why a missing tree gives an empty text.
void DumpKey(HKEY root, const CString& path, const CString& relative, CString& out)
{
    CRegKeyEx key;
    if (key.Open(root, path, KEY_READ) != ERROR_SUCCESS)
        return;
    out += L"[" + relative + L"]\n";
    std::vector<CString> names;
    key.EnumValues(names);
    // Sorted because the registry promises no order of enumeration; otherwise equal trees could
    // give different dumps.
    std::sort(names.begin(), names.end());
    for (const CString& name : names)
    {
        DWORD type = 0;
        ULONG size = 0;
        // The first query asks only for the size, the second fetches that many bytes.
        key.QueryValue(name, &type, nullptr, &size);
        std::vector<BYTE> data(size);
        key.QueryValue(name, &type, data.data(), &size);
        CString line;
        line.Format(L"%s type %lu:", name.GetString(), type);
        for (ULONG i = 0; i < size; ++i)
            line.AppendFormat(L" %02x", data[i]);
        out += line + L"\n";
    }
    key.EnumSubKeys(names);
    std::sort(names.begin(), names.end());
    for (const CString& name : names)
        DumpKey(root, path + L"\\" + name, relative + L"\\" + name, out);
}
}

ScratchRegKey::ScratchRegKey()
{
    static std::atomic<int> counter{0};
    m_path.Format(L"%s\\%lu-%d", kTestsRoot, ::GetCurrentProcessId(), ++counter);
    CRegKeyEx parent;
    // An earlier process with the same id may have ended without cleaning up, so leftovers go
    // first. Mid cuts the root and its backslash, for example "1234-1" out of
    // "Software\QuilvernTests\1234-1".
    if (parent.Open(HKEY_CURRENT_USER, kTestsRoot) == ERROR_SUCCESS)
        parent.RecurseDeleteKey(m_path.Mid(static_cast<int>(wcslen(kTestsRoot)) + 1));
    CRegKeyEx key;
    key.Create(HKEY_CURRENT_USER, m_path);
}

ScratchRegKey::~ScratchRegKey()
{
    CRegKeyEx parent;
    if (parent.Open(HKEY_CURRENT_USER, kTestsRoot) != ERROR_SUCCESS)
        return;
    parent.RecurseDeleteKey(m_path.Mid(static_cast<int>(wcslen(kTestsRoot)) + 1));
    std::vector<CString> left;
    parent.EnumSubKeys(left);
    parent.Close();
    // Another test program may still have its key here; the shared parent goes only when no subkey
    // is left.
    if (left.empty())
    {
        CRegKeyEx software;
        if (software.Open(HKEY_CURRENT_USER, L"Software") == ERROR_SUCCESS)
            software.RecurseDeleteKey(L"QuilvernTests");
    }
}

CString ScratchRegKey::operator/(const wchar_t* sub) const
{
    return m_path + L"\\" + sub;
}

std::string AnsiBytes(const CString& text)
{
    CStringA bytes = AfxWideToCodePage(text, text.GetLength(), CP_ACP);
    return std::string(bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
}

std::string Utf16Bytes(const CString& text)
{
    // The length 2 is given explicitly for the mark's two bytes. The text follows in memory order,
    // little-endian on Windows, without its terminating null.
    return std::string("\xFF\xFE", 2) +
           std::string(reinterpret_cast<const char*>(text.GetString()), text.GetLength() * sizeof(wchar_t));
}

CString DumpRegTree(HKEY root, const CString& path)
{
    CString out;
    DumpKey(root, path, CString(L"."), out);
    return out;
}
}

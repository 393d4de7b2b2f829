/*
 * Writes a registry key tree as the text of a registry editor file. ExportRegData walks the tree
 * twice with the same exclusions: TreeNeedsUnicode looks for a name or text that the ANSI code
 * page cannot hold, then AppendKeyBlocks produces the text in the form that answer selects. The
 * form must be known beforehand because it changes both the header and the bytes of text values
 * written in hex. ExportRegFile stores the finished bytes, while ExportRegKey takes the form from
 * an open writer and adds no header.
 */
#include "core/RegFile.h"

#include "core/RegKeyEx.h"
#include "core/TextFileWrite.h"
#include "framework/base/File.h"

#include <cstring>

namespace
{
bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// True when the text survives a trip through the ANSI code page unchanged.
bool IsAnsiText(const wchar_t* text, int length)
{
    if (length <= 0)
        return true;
    // Comparing the round trip also catches characters that the code page replaces by a similar
    // one or by a question mark.
    CStringA bytes = AfxWideToCodePage(text, length, CP_ACP);
    CStringW back = AfxCodePageToWide(bytes.GetString(), bytes.GetLength(), CP_ACP);
    return back.GetLength() == length && wmemcmp(back.GetString(), text, static_cast<size_t>(length)) == 0;
}

// A REG_SZ that can be written between double quotes: one terminating NUL and no other,
// no line break.
bool IsQuotableString(const std::vector<BYTE>& data)
{
    // A zero-length value has no terminator and is refused, as is an odd byte count; a lone NUL
    // passes and is written as "".
    if (data.size() < sizeof(wchar_t) || data.size() % sizeof(wchar_t) != 0)
        return false;
    const wchar_t* text = reinterpret_cast<const wchar_t*>(data.data());
    size_t chars = data.size() / sizeof(wchar_t);
    if (text[chars - 1] != L'\0')
        return false;
    for (size_t i = 0; i + 1 < chars; ++i)
        if (text[i] == L'\0' || text[i] == L'\r' || text[i] == L'\n')
            return false;
    return true;
}

bool ReadValue(const CRegKeyEx& key, LPCWSTR name, DWORD& type, std::vector<BYTE>& data)
{
    // The value may change between the two reads: ask again when it grew.
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        // The first query only asks for the size. ERROR_MORE_DATA from the second one means the
        // value grew in between, and after four such rounds the value counts as unreadable.
        ULONG size = 0;
        if (key.QueryValue(name, &type, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.resize(size);
        LONG rc = key.QueryValue(name, &type, data.data(), &size);
        if (rc == ERROR_MORE_DATA)
            continue;
        if (rc != ERROR_SUCCESS)
            return false;
        data.resize(size);
        return true;
    }
    return false;
}

CString QuoteName(const CString& name)
{
    if (name.IsEmpty())
        return CString(L"@");
    CString escaped = name;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would be doubled too. The name a"b is written as "a\"b".
    escaped.Replace(L"\\", L"\\\\");
    escaped.Replace(L"\"", L"\\\"");
    return L"\"" + escaped + L"\"";
}

void AppendHexBytes(const BYTE* bytes, size_t count, CString& out)
{
    for (size_t i = 0; i < count; ++i)
        out.AppendFormat(i ? L",%02x" : L"%02x", bytes[i]);
}

// The data part of a value in the hex(n) form. In a REGEDIT4 file the bytes of text types
// are those of the ANSI code page, as the registry editor reads them there.
CString FormatHexData(DWORD type, const std::vector<BYTE>& data, bool unicode)
{
    CString out;
    out.Format(L"hex(%x):", type);
    // The terminating NUL is converted along with the text: an expandable string A gives
    // hex(2):41,00,00,00 in a UTF-16 file and hex(2):41,00 in a REGEDIT4 file. An odd byte count
    // is no whole number of characters, so its bytes are written raw.
    if (!unicode && IsStringType(type) && data.size() % sizeof(wchar_t) == 0)
    {
        CStringA ansi = AfxWideToCodePage(reinterpret_cast<const wchar_t*>(data.data()),
                                          static_cast<int>(data.size() / sizeof(wchar_t)), CP_ACP);
        AppendHexBytes(reinterpret_cast<const BYTE*>(ansi.GetString()), static_cast<size_t>(ansi.GetLength()), out);
    }
    else
        AppendHexBytes(data.data(), data.size(), out);
    return out;
}

// Picks the readable form when the data has the shape its type promises; otherwise the case breaks
// out to the hex(n) form, so a REG_DWORD holding only the bytes 01 02 03 becomes hex(4):01,02,03
// and loses nothing.
CString FormatData(DWORD type, const std::vector<BYTE>& data, bool unicode)
{
    CString out;
    switch (type)
    {
    case REG_BINARY:
        out = L"hex:";
        AppendHexBytes(data.data(), data.size(), out);
        return out;
    case REG_DWORD:
        if (data.size() != sizeof(DWORD))
            break;
        out.Format(L"dword:%08X", *reinterpret_cast<const DWORD*>(data.data()));
        return out;
    case REG_QWORD:
        if (data.size() != sizeof(ULONGLONG))
            break;
        out.Format(L"qword:%08I64X", *reinterpret_cast<const ULONGLONG*>(data.data()));
        return out;
    case REG_SZ:
        if (!IsQuotableString(data))
            break;
        out = reinterpret_cast<const wchar_t*>(data.data());
        out.Replace(L"\\", L"\\\\");
        out.Replace(L"\"", L"\\\"");
        return L"\"" + out + L"\"";
    default:
        break;
    }
    return FormatHexData(type, data, unicode);
}

// Whether a value can be written faithfully in a REGEDIT4 (ANSI) file.
bool ValueFitsAnsi(const CString& name, DWORD type, const std::vector<BYTE>& data)
{
    if (!IsAnsiText(name, name.GetLength()))
        return false;
    if (!IsStringType(type))
        return true;
    // An odd byte count cannot pass through the code page as characters, so such a value forces
    // UTF-16, where its raw bytes are written.
    if (data.size() % sizeof(wchar_t) != 0)
        return false;
    return IsAnsiText(reinterpret_cast<const wchar_t*>(data.data()), static_cast<int>(data.size() / sizeof(wchar_t)));
}

bool IsExcluded(const CString& relative, const SRegExportExclusions& excluded)
{
    // An exact match is enough: the walks do not descend into an excluded key, so everything below
    // it is left out too.
    for (const CString& entry : excluded.subKeys)
        if (relative.CompareNoCase(entry) == 0)
            return true;
    return false;
}

// relative lies at or below the subkey (paths relative to the exported key, any case).
bool IsAtOrBelow(const CString& relative, const CString& subKey)
{
    const int n = subKey.GetLength();
    if (relative.GetLength() < n || relative.Left(n).CompareNoCase(subKey) != 0)
        return false;
    // The character after the prefix must be a backslash: with subkey Mail, Mail\Box matches but
    // Mailbox does not.
    return relative.GetLength() == n || relative[n] == L'\\';
}

bool IsExcludedValue(const CString& relative, const CString& name, const SRegExportExclusions& excluded)
{
    for (const SRegValueExclusion& entry : excluded.values)
        if (name.CompareNoCase(entry.valueName) == 0 && IsAtOrBelow(relative, entry.subKey))
            return true;
    return false;
}

CString JoinRelative(const CString& relative, const CString& name)
{
    // The exported key itself has the empty relative path, so its children get no leading
    // backslash and can match the exclusion entries.
    return relative.IsEmpty() ? name : relative + L"\\" + name;
}

bool TreeNeedsUnicode(HKEY root, const CString& path, const CString& relative, const SRegExportExclusions& excluded)
{
    CRegKeyEx key;
    if (key.Open(root, path, KEY_READ) != ERROR_SUCCESS)
        return false;
    // The path grows by one subkey name per level, so this test covers key names too. It follows
    // the open because AppendKeyBlocks leaves out a key that does not open, and such a key must
    // not force UTF-16.
    if (!IsAnsiText(path, path.GetLength()))
        return true;
    std::vector<CString> names;
    key.EnumValues(names);
    for (const CString& name : names)
    {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
        if (!IsExcludedValue(relative, name, excluded) && ReadValue(key, name, type, data) &&
            !ValueFitsAnsi(name, type, data))
            return true;
    }
    key.EnumSubKeys(names);
    for (const CString& name : names)
    {
        const CString sub = JoinRelative(relative, name);
        if (!IsExcluded(sub, excluded) && TreeNeedsUnicode(root, path + L"\\" + name, sub, excluded))
            return true;
    }
    return false;
}

void AppendKeyBlocks(HKEY root, const CString& path, const CString& relative, const SRegExportExclusions& excluded,
                     bool unicode, CString& out)
{
    CRegKeyEx key;
    if (key.Open(root, path, KEY_READ) != ERROR_SUCCESS)
        return;
    out += L"[" + GetRootKeyName(root) + L"\\" + path + L"]\r\n";
    std::vector<CString> names;
    key.EnumValues(names);
    for (const CString& name : names)
        if (!IsExcludedValue(relative, name, excluded))
            out += key.FormatRegFileLine(name, unicode);
    out += L"\r\n";
    key.EnumSubKeys(names);
    for (const CString& name : names)
    {
        const CString sub = JoinRelative(relative, name);
        if (!IsExcluded(sub, excluded))
            AppendKeyBlocks(root, path + L"\\" + name, sub, excluded, unicode, out);
    }
}

}

CString CRegKeyEx::FormatRegFileLine(LPCWSTR name, BOOL bUnicode) const
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    // AppendKeyBlocks adds the empty result as it is, so a value that cannot be read simply has no
    // line in its block.
    if (!ReadValue(*this, name, type, data))
        return CString();
    return QuoteName(CString(name)) + L"=" + FormatData(type, data, bUnicode != FALSE) + L"\n";
}

CString GetRootKeyName(HKEY root)
{
    static const struct
    {
        HKEY root;
        const wchar_t* name;
    } kRoots[] = {
        {HKEY_CLASSES_ROOT, L"HKEY_CLASSES_ROOT"},     {HKEY_CURRENT_USER, L"HKEY_CURRENT_USER"},
        {HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE"},   {HKEY_USERS, L"HKEY_USERS"},
        {HKEY_PERFORMANCE_DATA, L"HKEY_PERFORMANCE_DATA"}, {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG"},
        {HKEY_DYN_DATA, L"HKEY_DYN_DATA"},
    };
    for (const auto& entry : kRoots)
        if (entry.root == root)
            return CString(entry.name);
    return CString();
}

BOOL RegTreeNeedsUnicode(HKEY root, LPCWSTR keyPath)
{
    return TreeNeedsUnicode(root, CString(keyPath), CString(), SRegExportExclusions());
}

void ExportRegKey(HKEY root, LPCWSTR keyPath, CTextFileWrite& file)
{
    CString text;
    // The form follows the writer's encoding without testing the tree, so a caller should ask
    // RegTreeNeedsUnicode before choosing ANSI.
    AppendKeyBlocks(root, CString(keyPath), CString(), SRegExportExclusions(), file.GetEncoding() != TextEncodingAnsi,
                    text);
    file.WriteString(text);
}

void ExportRegFile(HKEY root, LPCWSTR keyPath, LPCWSTR filePath)
{
    ExportRegFile(root, keyPath, filePath, std::vector<CString>());
}

void ExportRegFile(HKEY root, LPCWSTR keyPath, LPCWSTR filePath, const std::vector<CString>& excludedSubKeys)
{
    SRegExportExclusions excluded;
    excluded.subKeys = excludedSubKeys;
    // The bytes are built before the file is opened, since modeCreate empties an existing file.
    const std::vector<BYTE> bytes = ExportRegData(root, keyPath, excluded);
    CFile file(filePath, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
}

std::vector<BYTE> ExportRegData(HKEY root, LPCWSTR keyPath, const SRegExportExclusions& excluded)
{
    const bool unicode = TreeNeedsUnicode(root, CString(keyPath), CString(), excluded);
    CString text = unicode ? kRegFileHeaderUnicode : kRegFileHeaderAnsi;
    text += L"\r\n\r\n";
    AppendKeyBlocks(root, CString(keyPath), CString(), excluded, unicode, text);
    std::vector<BYTE> bytes;
    if (unicode)
    {
        // The byte-order mark, then the text.
        const wchar_t mark = 0xFEFF;
        const BYTE* p = reinterpret_cast<const BYTE*>(text.GetString());
        // GetLength leaves out the terminating NUL, so the file ends with the text: 10 characters
        // give 2 + 20 = 22 bytes.
        bytes.resize(sizeof(mark) + text.GetLength() * sizeof(wchar_t));
        std::memcpy(bytes.data(), &mark, sizeof(mark));
        std::memcpy(bytes.data() + sizeof(mark), p, text.GetLength() * sizeof(wchar_t));
    }
    else
    {
        // This conversion relies on TreeNeedsUnicode having found only names and texts that the
        // code page can hold.
        const CStringA ansi = AfxWideToCodePage(text.GetString(), text.GetLength(), CP_ACP);
        bytes.assign(ansi.GetString(), ansi.GetString() + ansi.GetLength());
    }
    return bytes;
}

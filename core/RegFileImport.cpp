// The import of registry files: parse the whole file, check every key against the allowed
// scopes, and only then write.
#include "core/RegFile.h"

#include "core/RegImportJournal.h"
#include "core/RegKeyEx.h"
#include "core/StringHelpers.h"
#include "framework/base/File.h"
#include "framework/base/Resources.h"
#include "core/res/CoreRes.h"

#include <cstring>
#include <cwctype>

namespace
{
// One value line of the file. An empty name means the key's default value, written as @ in the
// file. With remove set, type and data stay unused.
struct SParsedValue
{
    CString name;
    bool remove = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// One section of the file with the value lines that follow it. A key that occurs twice gives two
// entries, applied one after the other.
struct SParsedKey
{
    HKEY root = nullptr;
    CString path; // below the root, no leading or trailing backslash
    bool remove = false;
    std::vector<SParsedValue> values;
};

// Names are matched in full and with their case. A short form such as HKCU gives null, which
// ParseKeyLine treats as a bad line.
HKEY RootFromName(const CString& name)
{
    if (name == L"HKEY_CURRENT_USER")
        return HKEY_CURRENT_USER;
    if (name == L"HKEY_LOCAL_MACHINE")
        return HKEY_LOCAL_MACHINE;
    if (name == L"HKEY_CLASSES_ROOT")
        return HKEY_CLASSES_ROOT;
    if (name == L"HKEY_USERS")
        return HKEY_USERS;
    if (name == L"HKEY_CURRENT_CONFIG")
        return HKEY_CURRENT_CONFIG;
    return nullptr;
}

// What the registry accepts: key names of at most 255 characters, keys at most 512 levels
// deep, value names of at most 16,383 characters.
const int kMaxKeyNameLength = 255;
const int kMaxKeyDepth = 512;
const int kMaxValueNameLength = 16383;

// Walks the path level by level, so that a name the registry would refuse is found before the
// first write. For A\BC the levels span 0 to 1 and 2 to 4; then start becomes 5, past the length
// of 4, and depth is 2. An empty level fails as well.
bool NamesFitTheRegistry(const SParsedKey& key)
{
    int depth = 0;
    for (int start = 0; start <= key.path.GetLength(); ++depth)
    {
        int end = key.path.Find(L'\\', start);
        if (end < 0)
            end = key.path.GetLength();
        if (end - start < 1 || end - start > kMaxKeyNameLength)
            return false;
        start = end + 1;
    }
    if (depth > kMaxKeyDepth)
        return false;
    for (const SParsedValue& value : key.values)
        if (value.name.GetLength() > kMaxValueNameLength)
            return false;
    return true;
}

// Ignores case by ordinal rules, not by the user's language. The lengths are passed in, so
// IsWithin can compare just the beginning of a longer path.
bool SameName(const wchar_t* a, int lengthA, const wchar_t* b, int lengthB)
{
    return ::CompareStringOrdinal(a, lengthA, b, lengthB, TRUE) == CSTR_EQUAL;
}

// True for the scope's own key and for keys below it. A scope with an empty path matches nothing,
// so it cannot open up a whole root.
bool IsWithin(const SParsedKey& key, const SRegKeyScope& scope)
{
    if (key.root != scope.root || scope.path.IsEmpty())
        return false;
    const int n = scope.path.GetLength();
    if (key.path.GetLength() < n || !SameName(key.path, n, scope.path, n))
        return false;
    // The character after the prefix must be a separator: with the scope Software\App,
    // Software\App\View is inside but Software\Apple is not.
    return key.path.GetLength() == n || key.path[n] == L'\\';
}

bool ReadFileBytes(LPCWSTR filePath, std::vector<BYTE>& bytes)
{
    try
    {
        CFile file(filePath, CFile::modeRead | CFile::shareDenyWrite);
        ULONGLONG length = file.GetLength();
        // Lengths are handed on as int when the text is decoded, so a larger file is refused
        // before any memory is reserved for it.
        if (length > 0x7FFFFFFF)
            return false;
        bytes.resize(static_cast<size_t>(length));
        // A short read is a failure: the first part of a file could parse well and would then be
        // imported without the rest. An empty file is a success with no bytes.
        if (!bytes.empty() && file.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
            return false;
    }
    catch (CFileException&)
    {
        return false;
    }
    return true;
}

// The file's bytes as text: UTF-16 little endian after its byte-order mark, else the ANSI
// code page.
bool DecodeFileText(const std::vector<BYTE>& bytes, CString& text)
{
    if (bytes.size() > 0x7FFFFFFF)
        return false;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        // UTF-16 comes in pairs of bytes, as does the mark, so an odd total means a file that was
        // cut off or damaged.
        if (bytes.size() % 2 != 0)
            return false;
        text = CString(reinterpret_cast<const wchar_t*>(bytes.data() + 2), static_cast<int>((bytes.size() - 2) / 2));
    }
    else
        text = AfxCodePageToWide(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), CP_ACP);
    return true;
}

// CR, LF and CR LF each end one line. Empty lines are kept, but a line end at the very end of the
// text adds no further line.
std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    const int n = text.GetLength();
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        wchar_t c = text[i];
        if (c != L'\r' && c != L'\n')
            continue;
        lines.push_back(text.Mid(start, i - start));
        if (c == L'\r' && i + 1 < n && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.push_back(text.Mid(start));
    return lines;
}

// 1 to maxDigits hexadecimal digits, nothing else.
bool ParseHexNumber(const CString& text, int maxDigits, ULONGLONG& value)
{
    // The limit on digits also keeps the shift below from losing bits: callers ask for at most 16
    // digits, which fill 64 bits exactly.
    if (text.IsEmpty() || text.GetLength() > maxDigits)
        return false;
    value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        int d = HexDigitValue(text[i]);
        if (d < 0)
            return false;
        // Each digit moves the earlier ones up by four bits: 1f gives 1, then 16 + 15 = 31.
        value = value << 4 | static_cast<ULONGLONG>(d);
    }
    return true;
}

// "0a,ff,00" (spaces allowed around the bytes; empty for no bytes).
bool ParseHexBytes(const CString& text, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CString rest = text;
    rest.Trim();
    if (rest.IsEmpty())
        return true;
    int pos = 0;
    for (;;)
    {
        // Takes the text up to the next comma, or to the end. An empty item, as in 0a,,ff or after
        // a last comma, has no digits and fails the whole list.
        int comma = rest.Find(L',', pos);
        CString item = rest.Mid(pos, (comma < 0 ? rest.GetLength() : comma) - pos);
        item.Trim();
        ULONGLONG value = 0;
        if (!ParseHexNumber(item, 2, value))
            return false;
        bytes.push_back(static_cast<BYTE>(value));
        if (comma < 0)
            return true;
        pos = comma + 1;
    }
}

// A name or string between double quotes starting at pos; \\ and \" are the escapes.
// pos ends after the closing quote.
bool ParseQuoted(const CString& line, int& pos, CString& out)
{
    if (pos >= line.GetLength() || line[pos] != L'"')
        return false;
    out.Empty();
    for (int i = pos + 1; i < line.GetLength(); ++i)
    {
        wchar_t c = line[i];
        if (c == L'"')
        {
            pos = i + 1;
            return true;
        }
        // Both characters of an escape are consumed together, so an escaped quote does not end the
        // text. A backslash before any other character is kept as it stands.
        if (c == L'\\' && i + 1 < line.GetLength() && (line[i + 1] == L'\\' || line[i + 1] == L'"'))
            c = line[++i];
        out += c;
    }
    return false;
}

// The bytes include the terminating NUL, as string values are stored with it: ab gives 6 bytes.
std::vector<BYTE> TextBytes(const CString& text)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(text.GetString());
    return std::vector<BYTE>(p, p + (text.GetLength() + 1) * sizeof(wchar_t));
}

// Turns what follows the equals sign into a type and bytes, chosen by the prefix. Prefixes are
// matched with their case. An unknown one is an error, which makes the whole file fail instead of
// skipping the line.
bool ParseData(const CString& data, bool ansiFile, SParsedValue& value)
{
    if (data == L"-")
    {
        value.remove = true;
        return true;
    }
    if (!data.IsEmpty() && data[0] == L'"')
    {
        int pos = 0;
        CString text;
        // Nothing may follow the closing quote, not even a space or a comment, once the caller has
        // trimmed the line's end.
        if (!ParseQuoted(data, pos, text) || pos != data.GetLength())
            return false;
        value.type = REG_SZ;
        value.data = TextBytes(text);
        return true;
    }
    ULONGLONG number = 0;
    if (data.Left(6) == L"dword:")
    {
        if (!ParseHexNumber(data.Mid(6), 8, number))
            return false;
        DWORD dw = static_cast<DWORD>(number);
        value.type = REG_DWORD;
        // The number's bytes in memory are the stored form, little endian on Windows:
        // dword:00000001 becomes 01 00 00 00.
        value.data.assign(reinterpret_cast<BYTE*>(&dw), reinterpret_cast<BYTE*>(&dw) + sizeof(dw));
        return true;
    }
    if (data.Left(6) == L"qword:")
    {
        if (!ParseHexNumber(data.Mid(6), 16, number))
            return false;
        value.type = REG_QWORD;
        value.data.assign(reinterpret_cast<BYTE*>(&number), reinterpret_cast<BYTE*>(&number) + sizeof(number));
        return true;
    }
    if (data.Left(4) == L"hex:")
    {
        value.type = REG_BINARY;
        return ParseHexBytes(data.Mid(4), value.data);
    }
    if (data.Left(4) == L"hex(")
    {
        int close = data.Find(L"):");
        // For hex(2):41,00 close is 5, so the type is the single digit at 4 and the bytes start at
        // 7. Eight digits at most keep the type within a DWORD.
        if (close < 0 || !ParseHexNumber(data.Mid(4, close - 4), 8, number))
            return false;
        value.type = static_cast<DWORD>(number);
        if (!ParseHexBytes(data.Mid(close + 2), value.data))
            return false;
        // A REGEDIT4 file holds the text types in the ANSI code page.
        if (ansiFile && (value.type == REG_SZ || value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ))
        {
            CString wide = AfxCodePageToWide(reinterpret_cast<const char*>(value.data.data()),
                                             static_cast<int>(value.data.size()), CP_ACP);
            const BYTE* p = reinterpret_cast<const BYTE*>(wide.GetString());
            // Only the characters that came from the file's bytes are stored; unlike TextBytes,
            // this adds no terminator.
            value.data.assign(p, p + wide.GetLength() * sizeof(wchar_t));
        }
        return true;
    }
    return false;
}

bool ParseKeyLine(const CString& line, SParsedKey& key)
{
    // ParseRegFile has checked both brackets, so the line has at least two characters.
    // [-HKEY_CURRENT_USER\A\B] gives remove, the root and the path A\B.
    CString inner = line.Mid(1, line.GetLength() - 2);
    if (!inner.IsEmpty() && inner[0] == L'-')
    {
        key.remove = true;
        inner = inner.Mid(1);
    }
    int slash = inner.Find(L'\\');
    if (slash <= 0)
        return false; // a root alone is never written by an import
    key.root = RootFromName(inner.Left(slash));
    key.path = inner.Mid(slash + 1);
    // With no empty level and no separator at either end, later code can split the path at each
    // backslash and compare it with a scope as plain text.
    if (!key.root || key.path.IsEmpty() || key.path[key.path.GetLength() - 1] == L'\\' ||
        key.path.Find(L"\\\\") >= 0 || key.path[0] == L'\\')
        return false;
    return true;
}

bool ParseValueLine(const CString& line, bool ansiFile, SParsedValue& value)
{
    int pos = 0;
    // The line is not empty, as ParseRegFile skips such lines. An @ leaves the name empty, which
    // is how the registry calls the default value.
    if (line[0] == L'@')
        pos = 1;
    else if (!ParseQuoted(line, pos, value.name))
        return false;
    if (pos >= line.GetLength() || line[pos] != L'=')
        return false;
    return ParseData(line.Mid(pos + 1), ansiFile, value);
}

bool ParseRegFile(const CString& text, std::vector<SParsedKey>& keys)
{
    // Names and texts that hold a NUL would be cut short by the registry functions.
    if (text.Find(L'\0') >= 0)
        return false;
    // The first line with text must be a known header. After it a line is blank, a comment, a key,
    // or a value of the latest key. One bad line fails the whole parse; keys may then hold part of
    // the file, so callers must not use it.
    std::vector<CString> lines = SplitLines(text);
    size_t i = 0;
    while (i < lines.size() && lines[i].IsEmpty())
        ++i;
    if (i == lines.size())
        return false;
    CString header = lines[i++];
    header.TrimRight();
    // The header, not the byte-order mark, decides how ParseData reads text types that are given
    // as hex bytes.
    const bool ansiFile = header == kRegFileHeaderAnsi;
    if (!ansiFile && header != kRegFileHeaderUnicode)
        return false;
    for (; i < lines.size(); ++i)
    {
        CString line = lines[i];
        // Long hex data may go on over following lines after a trailing backslash.
        while (!line.IsEmpty() && line[line.GetLength() - 1] == L'\\' && line.Find(L"=hex") > 0 &&
               i + 1 < lines.size())
        {
            CString next = lines[++i];
            next.TrimLeft();
            line = line.Left(line.GetLength() - 1) + next;
        }
        line.TrimRight();
        if (line.IsEmpty() || line[0] == L';')
            continue;
        if (line[0] == L'[')
        {
            if (line[line.GetLength() - 1] != L']')
                return false;
            keys.emplace_back();
            if (!ParseKeyLine(line, keys.back()))
                return false;
            continue;
        }
        // A value needs a key to go into, so one before the first key or under a key marked for
        // deletion makes the file bad.
        if (keys.empty() || keys.back().remove)
            return false;
        keys.back().values.emplace_back();
        if (!ParseValueLine(line, ansiFile, keys.back().values.back()))
            return false;
    }
    return true;
}

bool ApplyKey(const SParsedKey& parsed, CRegImportJournal& journal)
{
    // Each journal call stands before the change it covers, because the old state cannot be read
    // afterwards. The first failure returns false and leaves the undoing to the caller.
    if (parsed.remove)
    {
        // For A\B\C the parent is A\B and the name C. A path of one level has no backslash: slash
        // is -1, the parent is the root and the name starts at 0.
        int slash = parsed.path.ReverseFind(L'\\');
        CRegKeyEx parent;
        LONG rc = parent.Open(parsed.root, parsed.path.Left(slash < 0 ? 0 : slash), CRegKeyEx::kReadWrite);
        // Without a parent the key to delete does not exist either, which is the result the file
        // asks for.
        if (rc == ERROR_FILE_NOT_FOUND)
            return true;
        if (rc == ERROR_SUCCESS)
        {
            journal.BeforeDeleteKey(parsed.root, parsed.path);
            rc = parent.RecurseDeleteKey(parsed.path.Mid(slash + 1));
        }
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    // Creating a key also creates its missing parents, so the journal has to look for the first
    // missing one before that happens.
    journal.BeforeCreateKey(parsed.root, parsed.path);
    CRegKeyEx key;
    if (key.Create(parsed.root, parsed.path) != ERROR_SUCCESS)
        return false;
    for (const SParsedValue& value : parsed.values)
    {
        journal.BeforeValueChange(parsed.root, parsed.path, value.name);
        LONG rc = value.remove ? key.DeleteValue(value.name)
                               : key.SetValue(value.name, value.type, value.data.data(),
                                              static_cast<ULONG>(value.data.size()));
        // Deleting a value that is not there counts as done; any other error ends the import.
        if (rc != ERROR_SUCCESS && !(value.remove && rc == ERROR_FILE_NOT_FOUND))
            return false;
    }
    return true;
}
}

namespace
{
// The parsed keys of a file whose every key lies within one of the allowed scopes.
bool ParseWithin(const std::vector<BYTE>& bytes, const std::vector<SRegKeyScope>& allowed,
                 std::vector<SParsedKey>& keys)
{
    CString text;
    if (!DecodeFileText(bytes, text) || !ParseRegFile(text, keys))
        return false;
    // Every key is checked before the caller writes the first one, so a single key outside the
    // scopes stops the import while the registry is still untouched. A file with just a header
    // passes with no keys.
    for (const SParsedKey& key : keys)
    {
        bool inside = false;
        for (const SRegKeyScope& scope : allowed)
            inside = inside || IsWithin(key, scope);
        if (!inside || !NamesFitTheRegistry(key))
            return false;
    }
    return true;
}

bool ApplyKeys(const std::vector<SParsedKey>& keys, CRegImportJournal& journal)
{
    // File order matters: a section that deletes a key, followed by one that writes it, leaves the
    // key with only the new content.
    for (const SParsedKey& key : keys)
        if (!ApplyKey(key, journal))
            return false;
    return true;
}
}

BOOL ImportRegFileWithin(LPCWSTR filePath, const std::vector<SRegKeyScope>& allowed)
{
    std::vector<BYTE> bytes;
    std::vector<SParsedKey> keys;
    // Nothing has been written up to here, so these failures need no rollback.
    if (!ReadFileBytes(filePath, bytes) || !ParseWithin(bytes, allowed, keys))
        return FALSE;
    // A write can still fail (rights, a key another program made volatile): then everything
    // the import changed is put back.
    CRegImportJournal journal;
    if (!ApplyKeys(keys, journal))
    {
        journal.Rollback();
        return FALSE;
    }
    return TRUE;
}

// Writes nothing. The data must stay within tree and also hold a section that writes tree's own
// key; subkeys alone do not pass. ReplaceRegTreeWithData depends on this before it deletes the
// tree.
BOOL CheckRegDataFor(const std::vector<BYTE>& bytes, const SRegKeyScope& tree)
{
    std::vector<SParsedKey> keys;
    if (!ParseWithin(bytes, {tree}, keys))
        return FALSE;
    for (const SParsedKey& key : keys)
        if (!key.remove && key.path.CompareNoCase(tree.path) == 0)
            return TRUE;
    return FALSE;
}

BOOL ReadRegDataTexts(const std::vector<BYTE>& bytes, const SRegKeyScope& tree, std::vector<SRegDataText>& texts)
{
    // Cleared before any check, so the list is empty after a failure.
    texts.clear();
    std::vector<SParsedKey> keys;
    if (!CheckRegDataFor(bytes, tree) || !ParseWithin(bytes, {tree}, keys))
        return FALSE;
    const int top = tree.path.GetLength(); // every key lies within it (ParseWithin)
    for (const SParsedKey& key : keys)
    {
        if (key.remove)
            continue;
        // Cuts off the tree's path and the backslash after it: with tree A\B, top is 3 and A\B\C\D
        // gives C\D. The tree's own key gives an empty name.
        const CString subKey = key.path.GetLength() > top ? key.path.Mid(top + 1) : CString();
        for (const SParsedValue& value : key.values)
        {
            if (value.remove || (value.type != REG_SZ && value.type != REG_EXPAND_SZ))
                continue;
            // Every unit the value holds but a terminating NUL: what a reader of the registry
            // may get.
            std::wstring text(value.data.size() / sizeof(wchar_t), L'\0');
            // Whole characters only: of 5 bytes, text has room for 2 characters and 4 bytes are
            // copied.
            std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
            if (!text.empty() && text.back() == L'\0')
                text.pop_back();
            texts.push_back({subKey, value.name, CString(text)});
        }
    }
    return TRUE;
}

// Afterwards the tree holds what the data holds; older keys and values missing from the data are
// gone. The data is checked in full before the old tree is touched.
BOOL ReplaceRegTreeWithData(const std::vector<BYTE>& bytes, const SRegKeyScope& tree)
{
    std::vector<SParsedKey> keys;
    if (!CheckRegDataFor(bytes, tree) || !ParseWithin(bytes, {tree}, keys))
        return FALSE;
    CString path = tree.path;
    path.Trim(L'\\');
    const int slash = path.ReverseFind(L'\\');
    if (slash <= 0)
        return FALSE; // a first-level key is never the program's to replace
    CRegImportJournal journal;
    CRegKeyEx parent;
    LONG rc = parent.Open(tree.root, path.Left(slash), CRegKeyEx::kReadWrite);
    if (rc == ERROR_SUCCESS)
    {
        // The old tree is noted first and the new keys after it. As the rollback runs newest
        // first, it removes the new keys before it writes the old tree back.
        journal.BeforeDeleteKey(tree.root, path);
        rc = parent.RecurseDeleteKey(path.Mid(slash + 1));
    }
    parent.Close();
    // A missing tree or parent is no error, as ApplyKeys creates the path. If the deletion stopped
    // half-way, the rollback restores what was noted.
    if ((rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) || !ApplyKeys(keys, journal))
    {
        journal.Rollback();
        return FALSE;
    }
    return TRUE;
}

BOOL ImportRegFile(LPCWSTR filePath, BOOL bAllowMachineKey)
{
    // The text of IDS_APP_REG_KEY is the only path an import may touch, under the current user
    // and, if asked for, the local machine. Without that text there is no scope, so nothing is
    // imported.
    CString settingsKey;
    if (!AfxLoadStringFromModule(AfxGetResourceHandle(), IDS_APP_REG_KEY, settingsKey) || settingsKey.IsEmpty())
        return FALSE;
    std::vector<SRegKeyScope> allowed{{HKEY_CURRENT_USER, settingsKey}};
    if (bAllowMachineKey)
        allowed.push_back({HKEY_LOCAL_MACHINE, settingsKey});
    return ImportRegFileWithin(filePath, allowed);
}

/*
 * Wraps Windows path, file and shell calls so that callers get plain texts and simple result
 * numbers. Path parts come from one splitter, listings from one find loop, and the folder queries
 * share a fixed buffer. Larger tasks build on the small functions: the program search joins
 * folders with a name and tests each on disk, while making a folder tree or a free name relies on
 * PathExists. That check may switch the process's current folder for a moment, which is state
 * shared with everything else in the process.
 */
#include "core/FileUtil.h"

#include "framework/base/FileFind.h"
#include "framework/base/Handle.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cstdlib>
#include <iterator>
#include <vector>

namespace
{
// Each array has room for the closing NUL: two characters of drive and 255 of every other part.
struct SPathParts
{
    wchar_t drive[3] = {};
    wchar_t folder[256] = {};
    wchar_t title[256] = {};
    wchar_t extension[256] = {};
};

// "C:\dir\f.txt" splits into "C:", "\dir\", "f" and ".txt". Separators stay with their parts, so
// joining neighbours gives the original text back. A failed split returns a fresh, empty value,
// never a half-filled one.
SPathParts SplitPath(LPCWSTR path)
{
    SPathParts parts;
    if (!path || _wsplitpath_s(path, parts.drive, _countof(parts.drive), parts.folder, _countof(parts.folder),
                               parts.title, _countof(parts.title), parts.extension, _countof(parts.extension)) != 0)
        return SPathParts();
    return parts;
}

int ListMatches(LPCWSTR pattern, std::vector<CString>& list, BOOL fullPaths, bool folders)
{
    int count = 0;
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more)
    {
        // FindNextFile loads the entry to read and tells whether another follows, so the last
        // entry is handled after more has become FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots() || (finder.IsDirectory() != FALSE) != folders)
            continue;
        list.push_back(fullPaths ? finder.GetFilePath() : finder.GetFileName());
        ++count;
    }
    return count;
}

// The shell's list format: every '|' becomes NUL and the list ends with an
// empty entry.
std::vector<wchar_t> MakeShellList(LPCWSTR paths)
{
    CString list(paths);
    list.Replace(L'|', L'\0');
    // Copied by length, because the text now has NULs inside and would otherwise end at the first
    // path. "a.txt|b.txt" has 11 characters and gives a buffer of 13.
    std::vector<wchar_t> buffer(list.GetString(), list.GetString() + list.GetLength());
    buffer.push_back(L'\0');
    buffer.push_back(L'\0');
    return buffer;
}

// The options say what is allowed, the shell's flags what is suppressed, so each missing option
// adds flags. AllowUndo is not translated here; ShellDeleteFiles adds it itself.
FILEOP_FLAGS ShellFlags(ShellFileFlags options)
{
    FILEOP_FLAGS flags = 0;
    if (!HasFlag(options, ShellFileFlags::ShowProgress))
        flags |= FOF_SILENT;
    if (!HasFlag(options, ShellFileFlags::Confirm))
        flags |= FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR;
    if (!HasFlag(options, ShellFileFlags::ShowErrors))
        flags |= FOF_NOERRORUI;
    return flags;
}

// Both lists must already end with an empty entry, or the shell would read on past the buffer.
// They are passed as pointers and stay owned by the caller.
BOOL RunShellOperation(UINT operation, std::vector<wchar_t>& from, std::vector<wchar_t>* to, FILEOP_FLAGS flags)
{
    SHFILEOPSTRUCTW request = {};
    request.hwnd = ::GetForegroundWindow();
    request.wFunc = operation;
    request.pFrom = from.data();
    request.pTo = to ? to->data() : nullptr;
    request.fFlags = flags;
    // The shell can return 0 although the user cancelled part of the work, so the abort mark is
    // tested as well.
    return ::SHFileOperationW(&request) == 0 && !request.fAnyOperationsAborted;
}

// The backtracking match, remembering its answers: each (name, pattern) position is
// decided once, so a pattern with many '*' cannot take exponential time.
class CWildcardMatcher
{
public:
    // The table has a cell for every pair of positions, both ends included: a name of 3 and a
    // pattern of 2 characters need 4 * 3 = 12. Only the pointers are kept, so both texts must
    // outlive the matcher.
    CWildcardMatcher(const wchar_t* name, const wchar_t* pattern)
        : m_name(name), m_pattern(pattern), m_nameLength(wcslen(name)), m_patternLength(wcslen(pattern)),
          m_memo((m_nameLength + 1) * (m_patternLength + 1), kUnknown)
    {
    }

    // The reference stays valid during the recursion because the table is never resized. Nested
    // calls have a larger p, so no cell is asked for while it is still being decided.
    bool Match(size_t n, size_t p)
    {
        signed char& known = m_memo[n * (m_patternLength + 1) + p];
        if (known == kUnknown)
            known = Decide(n, p) ? 1 : 0;
        return known == 1;
    }

private:
    static constexpr signed char kUnknown = -1;

    bool Decide(size_t n, size_t p)
    {
        // A final '*' takes whatever is left of the name, even nothing.
        if (m_pattern[p] == L'*' && m_pattern[p + 1] == L'\0')
            return true;
        while (m_name[n] && m_pattern[p])
        {
            if (AsciiToLower(m_pattern[p]) == AsciiToLower(m_name[n]) || m_pattern[p] == L'?')
            {
                ++n;
                ++p;
                continue;
            }
            if (m_pattern[p] != L'*')
                return false;
            if (m_pattern[p + 1] == L'\0')
                return true;
            // Tries the empty run first, then one character more each time. For "abc" and "a*c", k
            // = 1 compares "c" with "b" and fails; k = 2 matches to the end.
            for (size_t k = n; k < m_nameLength; ++k)
                if (Match(k, p + 1))
                    return true;
            return false;
        }
        // Stars left over once the name is used up stand for empty runs. Anything else left on
        // either side means no match.
        while (m_pattern[p] == L'*')
            ++p;
        return m_name[n] == L'\0' && m_pattern[p] == L'\0';
    }

    const wchar_t* m_name;
    const wchar_t* m_pattern;
    size_t m_nameLength;
    size_t m_patternLength;
    // Must stay declared after the two lengths: members are initialised in declaration order, and
    // the table's size is computed from them.
    std::vector<signed char> m_memo;
};

// Buffers of MAX_PATH for the folder queries; a result that does not fit is a failure.
template <typename Query>
CString QueryFolder(Query query, bool addBackslash)
{
    wchar_t buffer[MAX_PATH] = {};
    const UINT length = query(buffer, static_cast<UINT>(MAX_PATH));
    // When the buffer is too small these calls return the size needed instead of 0, so both cases
    // have to be tested.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    CString folder(buffer);
    if (addBackslash)
        AddBackslash(folder);
    return folder;
}
}

CString GetPathDrive(LPCWSTR path)
{
    return SplitPath(path).drive;
}

CString GetPathFolder(LPCWSTR path)
{
    const SPathParts parts = SplitPath(path);
    return CString(parts.drive) + parts.folder;
}

CString GetPathFileName(LPCWSTR path)
{
    const SPathParts parts = SplitPath(path);
    return CString(parts.title) + parts.extension;
}

CString GetPathFileTitle(LPCWSTR path)
{
    return SplitPath(path).title;
}

CString GetPathExtension(LPCWSTR path)
{
    const SPathParts parts = SplitPath(path);
    return parts.extension[0] == L'.' ? parts.extension + 1 : parts.extension;
}

void AddBackslash(CString& text)
{
    if (text.IsEmpty() || text[text.GetLength() - 1] != L'\\')
        text += L'\\';
}

void RemoveBackslash(CString& text)
{
    if (!text.IsEmpty() && text[text.GetLength() - 1] == L'\\')
        text.Truncate(text.GetLength() - 1);
}

// Tests only the shape of the text; the disk is not asked whether such a drive exists.
BOOL IsDriveRoot(LPCWSTR path)
{
    if (!path)
        return FALSE;
    const size_t length = wcslen(path);
    return (length == 2 && path[1] == L':') || (length == 3 && path[1] == L':' && path[2] == L'\\');
}

int PathExists(LPCWSTR path)
{
    CFileFind finder;
    if (finder.FindFile(path))
    {
        // The first match must be loaded before IsDirectory can tell its kind.
        finder.FindNextFile();
        return finder.IsDirectory() ? -1 : 1;
    }
    // A find has no entry for a root such as "C:\", so entering the folder is the second way to
    // show that it exists.
    return IsAccessibleFolder(path) ? -1 : 0;
}

BOOL IsFolder(LPCWSTR path)
{
    const DWORD attributes = GetPathAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL IsAccessibleFolder(LPCWSTR path)
{
    // Fetched before anything changes: without the old folder there would be no way back, so the
    // check gives up instead.
    const CString current = GetCurrentFolder();
    if (current.IsEmpty() || !path || !::SetCurrentDirectoryW(path))
        return FALSE;
    ::SetCurrentDirectoryW(current);
    return TRUE;
}

DWORD GetPathAttributes(LPCWSTR path)
{
    return path ? ::GetFileAttributesW(path) : INVALID_FILE_ATTRIBUTES;
}

BOOL SetPathAttributes(LPCWSTR path, DWORD attributes)
{
    return path && ::SetFileAttributesW(path, attributes);
}

ULONGLONG GetPathFileSize(LPCWSTR path)
{
    WIN32_FIND_DATAW data;
    CFindHandle find(path ? ::FindFirstFileW(path, &data) : INVALID_HANDLE_VALUE);
    if (!find)
        return 0;
    // Windows gives the size in two 32-bit halves. The high one is widened before the shift, so
    // high 1 and low 0 give 4294967296.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int GetExeBinaryType(LPCWSTR path)
{
    DWORD type = 0;
    // 0 is a valid type number, so failure needs a value of its own.
    return (path && ::GetBinaryTypeW(path, &type)) ? static_cast<int>(type) : -1;
}

int GetExeType(LPCWSTR path)
{
    const DWORD_PTR info = path ? ::SHGetFileInfoW(path, 0, nullptr, 0, SHGFI_EXETYPE) : 0;
    const WORD magic = LOWORD(info);
    const WORD subsystemVersion = HIWORD(info);
    // The version word decides between the results for 0x4550: non-zero gives 1, zero gives 2.
    // With 0x454E a zero version gives 0.
    if ((magic == 0x454E || magic == 0x4550) && subsystemVersion != 0)
        return 1;
    if ((magic == 0x4550 && subsystemVersion == 0) || magic == 0x5A4D)
        return 2;
    return 0;
}

CString FindProgramFile(LPCWSTR command)
{
    CString name = command;
    name.Trim();
    name.Remove(L'"');
    if (name.IsEmpty())
        return CString();
    // Gives the full path when the candidate exists and is not a folder, else an empty text. A
    // full path of 1040 characters or more does not fit and also counts as not found.
    auto existingFile = [](const CString& path) {
        const DWORD attributes = ::GetFileAttributesW(path);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return CString();
        wchar_t full[MAX_PATH * 4] = {};
        const DWORD got = ::GetFullPathNameW(path, static_cast<DWORD>(std::size(full)), full, nullptr);
        return got && got < std::size(full) ? CString(full) : CString();
    };
    // A name with a folder or drive is tested just once, with no ".exe" added and no search.
    if (name.FindOneOf(L"\\/:") >= 0)
        return existingFile(name);
    // The order the system seeks a program started by a command line in.
    if (GetPathExtension(name).IsEmpty() && name[name.GetLength() - 1] != L'.')
        name += L".exe";
    std::vector<CString> folders = {GetModuleFolder(), GetCurrentFolder(), GetSystemFolder(), GetWindowsFolder()};
    const DWORD needed = ::GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (needed > 0)
    {
        std::vector<wchar_t> path(needed + 1);
        const DWORD got = ::GetEnvironmentVariableW(L"PATH", path.data(), needed + 1);
        // If PATH grew between the two calls, got is the larger size needed and the buffer is not
        // usable, so the list is left empty.
        const CString list(path.data(), got <= needed ? static_cast<int>(got) : 0);
        // Running up to and including the length lets the last entry end without a ';'. In "a;;b"
        // the starts are 0, 2 and 3; the empty middle entry is skipped, and start 5 ends the loop.
        for (int start = 0; start <= list.GetLength();)
        {
            int end = list.Find(L';', start);
            if (end < 0)
                end = list.GetLength();
            CString folder = list.Mid(start, end - start);
            folder.Remove(L'"');
            folder.Trim();
            if (!folder.IsEmpty())
                folders.push_back(folder);
            start = end + 1;
        }
    }
    // Taken by value, because AddBackslash changes it.
    for (CString folder : folders)
    {
        // A folder query that failed left an empty text here, which AddBackslash would turn into
        // "\", the root of the current drive.
        if (folder.IsEmpty())
            continue;
        AddBackslash(folder);
        const CString found = existingFile(folder + name);
        if (!found.IsEmpty())
            return found;
    }
    return CString();
}

BOOL CreateFolderTree(LPCWSTR path)
{
    CString folder(path);
    // With a trailing backslash the folder would equal its own parent, and the test below would
    // end the work too early.
    while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        folder.Truncate(folder.GetLength() - 1);
    const CString parent = GetPathFolder(folder);
    // Parents are made first. "C:\a\b" leads to "C:\a" and then "C:", whose parent is itself,
    // which ends the recursion; the folders are then created on the way back. A file with the
    // folder's name does not count as existing, so CreateDirectoryW fails on it.
    if (parent == folder || PathExists(folder) == -1)
        return TRUE;
    if (!CreateFolderTree(parent))
        return FALSE;
    return ::CreateDirectoryW(folder, nullptr);
}

CString GetFreePathInFolder(LPCWSTR folder, LPCWSTR name, const std::vector<CString>& alsoTaken)
{
    auto taken = [&alsoTaken](const CString& path) {
        for (const CString& other : alsoTaken)
            if (other.CompareNoCase(path) == 0)
                return true;
        return PathExists(path) != 0;
    };
    CString base = folder;
    // An empty folder stays empty, so the result is relative to the current folder and not to the
    // drive's root.
    if (!base.IsEmpty())
        AddBackslash(base);
    CString path = base + name;
    // The number goes after the whole name, extension included: "a.txt" becomes "a.txt (2)".
    for (int n = 2; taken(path); ++n)
        path.Format(L"%s%s (%d)", static_cast<LPCWSTR>(base), name, n);
    return path;
}

CString CreateTempFile(LPCWSTR prefix, LPCWSTR folder)
{
    const CString where = folder ? CString(folder) : GetTempFolder();
    if (where.IsEmpty())
        return CString();
    wchar_t path[MAX_PATH] = {};
    // With 0 as the number Windows picks a unique one and creates the file, which the caller then
    // has to delete.
    if (!::GetTempFileNameW(where, prefix ? prefix : L"", 0, path))
        return CString();
    return path;
}

BOOL ShellDeleteFiles(LPCWSTR paths, ShellFileFlags options)
{
    if (!paths)
        return FALSE;
    std::vector<wchar_t> from = MakeShellList(paths);
    FILEOP_FLAGS flags = ShellFlags(options);
    // Without this flag the files are gone for good instead of going to the recycle bin.
    if (HasFlag(options, ShellFileFlags::AllowUndo))
        flags |= FOF_ALLOWUNDO;
    return RunShellOperation(FO_DELETE, from, nullptr, flags);
}

BOOL ShellRenameFiles(LPCWSTR sources, LPCWSTR destination, ShellFileFlags options)
{
    if (!sources || !destination)
        return FALSE;
    std::vector<wchar_t> from = MakeShellList(sources);
    // The shell reads the destination as a list too: end it with an empty entry, whatever
    // the caller passed.
    std::vector<wchar_t> to(destination, destination + wcslen(destination));
    to.push_back(L'\0');
    to.push_back(L'\0');
    return RunShellOperation(FO_RENAME, from, &to, ShellFlags(options));
}

int ListFiles(LPCWSTR pattern, std::vector<CString>& list, BOOL fullPaths)
{
    return ListMatches(pattern, list, fullPaths, false);
}

int ListFolders(LPCWSTR pattern, std::vector<CString>& list, BOOL fullPaths)
{
    return ListMatches(pattern, list, fullPaths, true);
}

BOOL GetDriveList(std::vector<CString>& drives)
{
    // A root takes four characters with its NUL, so 26 drives and the final NUL need 105 and fit
    // at once.
    std::vector<wchar_t> buffer(110);
    DWORD length = ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length > buffer.size())
    {
        buffer.assign(length + 1, L'\0');
        length = ::GetLogicalDriveStringsW(static_cast<DWORD>(buffer.size()), buffer.data());
    }
    if (length == 0 || length > buffer.size())
        return FALSE;
    drives.clear();
    // The entries follow one another, each with its own NUL; an empty one ends the list.
    for (const wchar_t* entry = buffer.data(); *entry; entry += wcslen(entry) + 1)
        drives.push_back(entry);
    return TRUE;
}

BOOL MatchFileSpecList(LPCWSTR name, LPCWSTR patternList)
{
    if (!patternList || !*patternList)
        return TRUE;
    CString list(patternList);
    list.Remove(L' ');
    int start = 0;
    for (;;)
    {
        const int end = list.Find(L';', start);
        // Without a further ';' the pattern runs to the end of the list. A ';' at the very end
        // leaves an empty last pattern, which matches only an empty name.
        const CString pattern = list.Mid(start, (end < 0 ? list.GetLength() : end) - start);
        if (WildcardMatch(name, pattern))
            return TRUE;
        // As the system's own file patterns do, a final ".*" also takes a name without any
        // dot: "*.*" is every file, "makefile.*" also "makefile".
        if (pattern.GetLength() >= 2 && pattern.Right(2) == L".*" && !wcschr(name, L'.') &&
            WildcardMatch(name, pattern.Left(pattern.GetLength() - 2)))
            return TRUE;
        if (end < 0)
            return FALSE;
        start = end + 1;
    }
}

BOOL WildcardMatch(LPCWSTR name, LPCWSTR pattern)
{
    if (!name || !pattern)
        return FALSE;
    CWildcardMatcher matcher(name, pattern);
    return matcher.Match(0, 0);
}

int FindSubstring(LPCWSTR text, LPCWSTR part, int start)
{
    if (!text || !part || start < 0)
        return -1;
    const std::wstring haystack(text);
    // A start equal to the length is allowed; an empty part is then found right there.
    if (static_cast<size_t>(start) > haystack.size())
        return -1;
    const size_t found = haystack.find(part, static_cast<size_t>(start));
    return found == std::wstring::npos ? -1 : static_cast<int>(found);
}

// Letters outside A to Z stay as they are, so wildcard matching does not depend on the user's
// locale.
wchar_t AsciiToLower(wchar_t ch)
{
    return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

CString GetModulePath()
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(AfxGetInstanceHandle(), path, MAX_PATH);
    // A path that was cut off is reported with the full buffer size, so that length counts as
    // failure.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    return path;
}

CString GetModuleFolder()
{
    const CString path = GetModulePath();
    return path.IsEmpty() ? CString() : GetPathFolder(path);
}

CString GetCurrentFolder()
{
    // This call takes the size before the buffer, the reverse of QueryFolder's order, so the
    // lambda swaps them. GetTempFolder does the same.
    return QueryFolder([](wchar_t* buffer, UINT size) { return static_cast<UINT>(::GetCurrentDirectoryW(size, buffer)); },
                       false);
}

BOOL SetCurrentFolder(LPCWSTR path)
{
    return path && ::SetCurrentDirectoryW(path);
}

CString GetSystemFolder()
{
    return QueryFolder([](wchar_t* buffer, UINT size) { return ::GetSystemDirectoryW(buffer, size); }, true);
}

CString GetWindowsFolder()
{
    return QueryFolder([](wchar_t* buffer, UINT size) { return ::GetWindowsDirectoryW(buffer, size); }, true);
}

CString GetTempFolder()
{
    return QueryFolder([](wchar_t* buffer, UINT size) { return static_cast<UINT>(::GetTempPathW(size, buffer)); },
                       true);
}

CString GetSpecialFolder(int csidl, BOOL create)
{
    using GetSpecialFolderPathFn = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);
    // Loaded on the first call and kept for the life of the process.
    static const CModuleHandle shell32(::LoadLibraryW(L"shell32.dll"));
    static const auto getPath = shell32 ? reinterpret_cast<GetSpecialFolderPathFn>(
                                              ::GetProcAddress(shell32.Get(), "SHGetSpecialFolderPathW"))
                                        : nullptr;
    wchar_t path[MAX_PATH] = {};
    if (!getPath || !getPath(nullptr, path, csidl, create))
        return CString();
    CString folder(path);
    AddBackslash(folder);
    return folder;
}

namespace
{
template <typename Convert>
CString ConvertPath(LPCWSTR path, Convert convert)
{
    if (!path)
        return CString();
    // Called without a buffer, the function returns the size needed, or 0 when it fails, as for a
    // path that does not exist.
    const DWORD needed = convert(path, nullptr, 0);
    if (needed == 0)
        return CString();
    std::vector<wchar_t> buffer(needed + 1);
    const DWORD length = convert(path, buffer.data(), static_cast<DWORD>(buffer.size()));
    // On success the length leaves out the NUL and is below the buffer's size; a larger number
    // means that the result no longer fits.
    if (length == 0 || length >= buffer.size())
        return CString();
    return CString(buffer.data(), static_cast<int>(length));
}
}

CString GetLongPath(LPCWSTR path)
{
    return ConvertPath(path, ::GetLongPathNameW);
}

CString GetShortPath(LPCWSTR path)
{
    return ConvertPath(path, ::GetShortPathNameW);
}

// Takes a copy, since trimming and upper-casing change it.
bool IsDeviceName(CString base)
{
    base.TrimRight(L' ');
    base.MakeUpper();
    static const wchar_t* const kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"};
    for (const wchar_t* device : kDevices)
        if (base == device)
            return true;
    // Exactly four characters: "COM1" is a device name, "COM10" is not. The digit 0 counts as
    // well.
    return base.GetLength() == 4 && (base.Left(3) == L"COM" || base.Left(3) == L"LPT") &&
           ((base[3] >= L'0' && base[3] <= L'9') || base[3] == L'\x00B9' || base[3] == L'\x00B2' ||
            base[3] == L'\x00B3');
}

bool IsPlainFileName(const CString& name)
{
    if (name.IsEmpty() || name.FindOneOf(L"\\/:*?\"<>|") >= 0)
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < L' ')
            return false;
    const wchar_t last = name[name.GetLength() - 1];
    // Windows drops trailing dots and blanks, so the file would end up under another name.
    if (last == L'.' || last == L' ' || name[0] == L' ')
        return false;
    // The device test looks at the part before the first dot, not the last: "nul.tar.gz" is
    // refused because of "nul".
    const int dot = name.Find(L'.');
    return !IsDeviceName(dot < 0 ? name : name.Left(dot));
}

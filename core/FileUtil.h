// Free functions over the Windows file, folder and shell functions: path parts, files and
// folders on disk, file lists and wildcard matching, the program's and the system's folders,
// temporary files and folder trees, and deleting and renaming through the shell.
// Paths are plain texts. Nothing throws: a failure gives an empty text, FALSE, 0 or -1 as
// each function says. Any thread, except IsAccessibleFolder and PathExists, which change the
// process's current folder for a moment and belong to the user-interface thread.
// None of these functions descends into folders, so none can follow a link into a loop.
#pragma once

#include "framework/base/EnumFlags.h"
#include "framework/base/String.h"

#include <vector>

// --- path parts, split as _wsplitpath_s splits them (a part over 255 characters: all empty)
CString GetPathDrive(LPCWSTR path);      // "C:" or empty
CString GetPathFolder(LPCWSTR path);     // "C:\dir\" (drive and folder), empty for a bare name
CString GetPathFileName(LPCWSTR path);   // "f.txt"
CString GetPathFileTitle(LPCWSTR path);  // "f"
CString GetPathExtension(LPCWSTR path);  // "txt", without the dot
void AddBackslash(CString& text);        // an empty text becomes "\"
void RemoveBackslash(CString& text);     // one trailing backslash
BOOL IsDriveRoot(LPCWSTR path);          // "X:" or "X:\"

// --- files and folders on disk
// 1 when the first match of the path (wildcards allowed) is a file, -1 a folder, 0 nothing.
int PathExists(LPCWSTR path);
BOOL IsFolder(LPCWSTR path);
// TRUE when the current folder can be set to the path; it is set back at once.
BOOL IsAccessibleFolder(LPCWSTR path);
DWORD GetPathAttributes(LPCWSTR path);   // INVALID_FILE_ATTRIBUTES when unreadable
BOOL SetPathAttributes(LPCWSTR path, DWORD attributes);
ULONGLONG GetPathFileSize(LPCWSTR path); // the first match; 0 when none
int GetExeBinaryType(LPCWSTR path);      // GetBinaryTypeW's number, -1 for no executable
// 1 a Windows program, 2 a console or MS-DOS program, 0 anything else.
int GetExeType(LPCWSTR path);
// The file the system starts for a program named at the start of a command line (quotes
// around it allowed): a name with a folder or drive as it stands (relative to the current
// folder); a bare name, ".exe" added when it has no extension, in the program's folder, the
// current folder, the system folder, the Windows folder and then each folder of PATH.
// The full path of the first existing file; empty when there is none.
CString FindProgramFile(LPCWSTR command);
// Creates the folder and every missing one above it; TRUE when it exists afterwards.
BOOL CreateFolderTree(LPCWSTR path);
// A new empty file with a unique name from the prefix (its first three characters) in the
// folder, or in the temporary folder when it is null; empty when none can be made.
CString CreateTempFile(LPCWSTR prefix, LPCWSTR folder = nullptr);
// The path of name in the folder when nothing there has that name, else of "name (2)",
// "name (3)", ...: the first that no file or folder uses. Nothing is created.
// Paths in alsoTaken (any case) count as used too.
CString GetFreePathInFolder(LPCWSTR folder, LPCWSTR name, const std::vector<CString>& alsoTaken = {});
// What the shell may show and do during a delete or rename; None: silent, no questions, no
// error boxes, no recycle bin.
enum class ShellFileFlags : unsigned
{
    None = 0,
    ShowProgress = 1,
    Confirm = 2,
    ShowErrors = 4,
    AllowUndo = 8, // deleted files go to the recycle bin (delete only)
};
template <>
struct EnableEnumFlags<ShellFileFlags> : std::true_type
{
};
// Paths separated by '|'. TRUE when the shell reports success and nothing was aborted.
[[nodiscard]] BOOL ShellDeleteFiles(LPCWSTR paths, ShellFileFlags flags);
[[nodiscard]] BOOL ShellRenameFiles(LPCWSTR sources, LPCWSTR destination, ShellFileFlags flags);

// --- lists and name matching
// Append the matches of a pattern such as "C:\dir\*.txt" that are files (ListFiles) or
// folders other than "." and ".." (ListFolders), as full paths or names; the number appended.
int ListFiles(LPCWSTR pattern, std::vector<CString>& list, BOOL fullPaths);
int ListFolders(LPCWSTR pattern, std::vector<CString>& list, BOOL fullPaths);
// The root of every logical drive ("C:\"); FALSE, with the list untouched, on failure.
BOOL GetDriveList(std::vector<CString>& drives);
// TRUE when the list (patterns separated by ';', blanks ignored) is null or empty or one of
// its patterns matches the name. A pattern ending in ".*" also matches a name without a dot
// that matches the rest ("*.*" matches every name).
BOOL MatchFileSpecList(LPCWSTR name, LPCWSTR patternList);

// Whether base (a name without its extension) is a device Windows reserves in every folder:
// CON, PRN, AUX, NUL, CONIN$, CONOUT$, CLOCK$, COM1-9 and LPT1-9 (also with superscript
// digits), whatever the case and trailing blanks.
bool IsDeviceName(CString base);
// A name that Windows keeps as it is, in the folder it is given: no folder part, drive or
// stream, no wildcard or control characters, no trailing dot or blank, no leading blank, no
// device name.
bool IsPlainFileName(const CString& name);
// '*' any run, '?' one character, ASCII letters without case; the whole name must match.
BOOL WildcardMatch(LPCWSTR name, LPCWSTR pattern);
// The first index of part at or after start; -1 when none, part null or start out of range.
int FindSubstring(LPCWSTR text, LPCWSTR part, int start);
wchar_t AsciiToLower(wchar_t ch);

// --- folders of the program and the system; empty on failure
CString GetModulePath();
CString GetModuleFolder();     // with a trailing backslash
CString GetCurrentFolder();    // no trailing backslash unless a root
BOOL SetCurrentFolder(LPCWSTR path);
CString GetSystemFolder();     // the next three with a trailing backslash
CString GetWindowsFolder();
CString GetTempFolder();
// The shell's special folder (a CSIDL number) with a trailing backslash; with create set a
// missing folder is made.
CString GetSpecialFolder(int csidl, BOOL create = TRUE);
CString GetLongPath(LPCWSTR path);
CString GetShortPath(LPCWSTR path);

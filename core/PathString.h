// CPathString: a file-system path held as text that cleans itself when it is made from text
// (blanks and quotes around it, environment references, "." and ".." components and the
// long-path prefix), with joining, the folder and file parts and relative paths on top of the
// shell's path functions. Paths of MAX_PATH characters or more, which those functions refuse,
// are joined, canonicalised and related by this class itself.
// A plain value: no operation fails; one thread at a time per object.
#pragma once

#include "framework/base/String.h"

// The cleaning steps of CPathString::Clean; they run in the order listed here.
enum PathCleanupFlag : DWORD
{
    PathCleanupRemoveArguments = 0x80,   // command-line arguments after the path
    PathCleanupRemoveIconIndex = 0x100,  // ",<number>" after the path
    PathCleanupTrim = 0x01,              // white space at both ends
    PathCleanupUnquote = 0x02,           // one pair of enclosing double quotes
    PathCleanupTrimInsideQuotes = 0x04,  // with PathCleanupUnquote: white space inside the quotes
    PathCleanupExpandEnvironment = 0x200,
    PathCleanupCanonicalize = 0x08,
    PathCleanupStripLongPrefix = 0x10,   // "\\?\C:\x" -> "C:\x", "\\?\UNC\srv\s" -> "\\srv\s"
    PathCleanupForwardToBackSlash = 0x20,
    PathCleanupMakePretty = 0x40,        // an all-capitals path becomes lower case

    PathCleanupDefault = 0x21F,
};

// Flag of CPathString::GetString: every backslash comes back as a slash.
constexpr DWORD PathStringForwardSlashes = 0x4;

class CPathString
{
public:
    CPathString() = default;
    CPathString(const CPathString& other) = default;
    CPathString(const CString& text);
    CPathString(LPCWSTR text);
    CPathString(LPCSTR text); // converted with the thread's ANSI code page
    CPathString(const CString& text, DWORD cleanupFlags);

    CPathString& operator=(const CPathString& other) = default;
    CPathString& operator=(const CString& text);
    CPathString& operator=(LPCWSTR text);
    CPathString& operator+=(LPCWSTR part) { Append(part); return *this; }

    void Clean(DWORD cleanupFlags);
    void Trim();
    void Unquote();
    void ExpandEnvStrings();
    void Canonicalize();
    void StripLongPathPrefix();
    void AddBackslash();
    // A non-empty part is joined with one backslash between; an empty or null one only adds
    // the trailing backslash.
    void Append(LPCWSTR part);
    // TRUE when the path was relative and now starts with the base folder.
    BOOL MakeAbsolute(LPCWSTR baseFolder);
    void MakePretty();

    CString GetFileName() const;
    CPathString GetFolder(BOOL withRoot = TRUE) const;
    CString GetString(DWORD flags = 0) const;
    // The path from this path (a folder when thisIsFolder, else a file) to the target file;
    // empty when the target is null or no relative path exists (another drive).
    CPathString RelativePathTo(LPCWSTR targetFile, BOOL thisIsFolder = TRUE) const;

    bool IsEmpty() const { return m_strPath.IsEmpty(); }

    CString m_strPath;
};

// A copy of the path with one more component appended, a backslash added when needed.
CString CombinePath(LPCWSTR path, LPCWSTR part);

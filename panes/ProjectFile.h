// The project file (extension qvp): an INI file with the section "Main" (ProjectName,
// Organization, Author, Description) and one section "FolderNN" per folder of the project in
// pre-order (Folder00 is the project itself), each with "Path" (empty, or "\" and the folder
// names from the top joined by "\"), "Expanded" (1 or 0) and one "FileNN" per file directly
// in it (its full path).
//
// SProjectFile is one project as the projects pane holds it; ReadProjectFile and
// WriteProjectFile move it from and to its file:
//   - reading goes by name, not by counting: every section "Folder" plus a number, and in it
//     every "File" plus a number, in number order; other sections and entries are ignored, a
//     missing "Expanded" reads as 0, gaps cost nothing; a path seen twice in one folder
//     (without regard to case) and empty file entries are skipped;
//   - a folder nested deeper than kMaxProjectFolderDepth refuses the whole file (TooDeep);
//   - reading and writing take time linear in the file's size, however many folders and
//     files, and writing walks the tree without recursion;
//   - line breaks of the description (CR LF, lone CR, lone LF) are written as "|", and "|"
//     reads back as CR LF;
//   - the file is written in the ANSI code page when every text fits it, else in UTF-8 with a
//     byte-order mark; it is always written whole, through the atomic writer, so a failed
//     write leaves the old file as it was.
// Plain data and functions; no window, no message. Any thread, one project at a time.
#pragma once

#include "framework/base/String.h"

#include <vector>

// The deepest a project's folder may lie below the project: the deepest folder a path within
// the path limit of 260 characters can name ("C:\" and 128 one-letter folders fill it).
constexpr int kMaxProjectFolderDepth = 128;

struct SProjectFolder
{
    // Empty for the project itself.
    CString name;
    bool expanded = false;
    // Full paths, in the pane's order.
    std::vector<CString> files;
    std::vector<SProjectFolder> folders;
};

struct SProjectFile
{
    CString name;
    CString organization;
    CString author;
    // Line breaks are CR LF.
    CString description;
    SProjectFolder top;
};

enum class ProjectReadResult
{
    Read,
    CannotRead, // the file cannot be opened or read
    NoName,     // the file has no or an empty "ProjectName"
    TooDeep,    // a folder lies deeper than kMaxProjectFolderDepth
};

ProjectReadResult ReadProjectFile(const CString& path, SProjectFile& project);
// FALSE when the file could not be written (the old file is then left as it was).
[[nodiscard]] BOOL WriteProjectFile(const CString& path, const SProjectFile& project);

// A folder name a project can keep: not empty and without "\" (which the file would read
// back as nested folders).
bool IsValidProjectFolderName(const CString& name);
// The path with ".qvp" appended unless its extension is "qvp" in any case.
CString WithProjectExtension(const CString& path);

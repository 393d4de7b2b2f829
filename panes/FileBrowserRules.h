// The rules of the file browser that need no window: what a drop of files does, how the list
// shows a file size, which new names a rename may take, and the stored column widths.
// Any thread; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

// --- dropping files
enum class DropTargetKind
{
    Tree,     // a folder of the tree: a drop onto the folder the files come from is allowed
    List,     // the list's folder: files are not dropped onto the folder they come from
    NoFolder, // a target without a control to ask for its folder
};
// The effect of dropping files from sourceFolder into targetFolder (both without trailing
// backslash) with the keys (MK_SHIFT, MK_CONTROL) held: within one drive a move (Ctrl: copy),
// across drives a copy (Shift: move).
DWORD FileDropEffect(const CString& targetFolder, const CString& sourceFolder, DWORD keyState, DropTargetKind kind);

// --- the lists' texts
// The size column of both file lists (file browser and FTP browser), so that one file shows
// the same size in each: "%s KB" with (bytes + 1024) / 1024 in the user's digit groups.
CString FileSizeText(ULONGLONG bytes);

// --- the filters of the file lists' "Filter" menus (file browser and FTP browser)
// The pattern of a fixed filter command ("" for All Files); nullptr for another id.
LPCWSTR FixedFileFilter(UINT nID);
// Whether the filter lists every file: empty, "*" or "*.*".
bool IsAllFilesFilter(const CString& filter);
// Whether a filter command (fixed or "Other...") carries the radio mark for the filter.
bool IsFileFilterChecked(UINT nID, const CString& filter);
// The position of the marked entry in the "Filter" submenu: 0 all files, 1 to 6 the fixed
// patterns in the menu's order, 7 "Other...".
int FileFilterMenuPosition(const CString& filter);
// Whether the name passes the filter (an all-files filter passes everything).
bool FileMatchesFilter(const CString& name, const CString& filter);

// --- renaming
// The message that refuses renaming oldPath to newName in the same folder: an invalid name, or
// one that something else there already has (another case of the old name is the same file).
// Empty when the rename may go on. With a hidden extension (".txt": the row showed the name
// without it) the name typed must be valid by itself and the file takes it plus the extension.
CString CheckRename(const CString& oldPath, const CString& newName, const CString& hiddenExtension = CString());

// --- stored column widths ("140,70,100,125,": each width and a comma)
// The widths of the text, or the defaults when it is malformed, has another count of widths,
// or a width outside 0 to 4000 pixels; all widths 0 also give the defaults.
std::vector<int> ParseColumnWidths(const CString& text, const std::vector<int>& defaults);
CString FormatColumnWidths(const std::vector<int>& widths);

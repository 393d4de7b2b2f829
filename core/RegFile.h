// Registry export and import files: a key tree written as a registry editor file and read
// back, for the settings packages and the crash reports.
//
// The export writes every value so that the import restores it byte for byte: dwords,
// qwords, binaries and one-line strings in their readable forms, everything else
// (expandable and multi-strings, strings holding line breaks or no proper terminator,
// other types) in the "hex(n):" form. A file is "REGEDIT4" text in the ANSI code page
// unless some name or text cannot be written in that code page; then the whole file is
// UTF-16 with the header "Windows Registry Editor Version 5.00".
//
// The import reads such a file itself (no external program) and writes only below the key
// trees the caller allows. A file is checked whole before anything is written: a file that
// is malformed, names any other key or a name the registry does not take (a key name over
// 255 characters, a value name over 16,383) is refused and the registry is left as it was.
// When a write fails part-way all the import changed is put back.
//
// User-interface thread or any worker; no shared state. The export reads keys with read
// access only; a key that cannot be opened is left out of the file silently.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CTextFileWrite;

// The first line of a registry file: an ANSI file's and a UTF-16 file's.
inline constexpr wchar_t kRegFileHeaderAnsi[] = L"REGEDIT4";
inline constexpr wchar_t kRegFileHeaderUnicode[] = L"Windows Registry Editor Version 5.00";

// "HKEY_CURRENT_USER" and the other predefined roots; empty for any other handle.
CString GetRootKeyName(HKEY root);

// Creates (or empties) the file and writes the export of root\keyPath into it. A file
// that cannot be created raises CFileException.
void ExportRegFile(HKEY root, LPCWSTR keyPath, LPCWSTR filePath);
// The same without the listed subkeys (paths relative to keyPath, any case) and everything
// below them: the crash report leaves out the keys that hold passwords and addresses.
void ExportRegFile(HKEY root, LPCWSTR keyPath, LPCWSTR filePath, const std::vector<CString>& excludedSubKeys);
// What an export leaves out. subKeys: paths relative to the exported key (any case), with
// everything below them. values: values of that name (any case) in the subkey and every key
// below it (the settings package leaves out the stored passwords).
struct SRegValueExclusion
{
    CString subKey;
    CString valueName;
};
struct SRegExportExclusions
{
    std::vector<CString> subKeys;
    std::vector<SRegValueExclusion> values;
};
// The bytes of the export file of root\keyPath, as ExportRegFile writes them (the header
// alone when the key cannot be opened).
std::vector<BYTE> ExportRegData(HKEY root, LPCWSTR keyPath, const SRegExportExclusions& excluded);
// Appends the block of the key and those of all its subkeys (depth first) to an open
// writer, in the form that the writer's encoding implies (ANSI: REGEDIT4).
void ExportRegKey(HKEY root, LPCWSTR keyPath, CTextFileWrite& file);
// True when some name or text below root\keyPath cannot be written in the ANSI code page.
BOOL RegTreeNeedsUnicode(HKEY root, LPCWSTR keyPath);

// A key tree the import may write to: the key root\path and everything below it.
struct SRegKeyScope
{
    HKEY root;
    CString path;
};

// Imports the file into the registry when every key it names lies within one of the
// allowed scopes; FALSE (and nothing written) when the file cannot be read, is malformed
// or names a foreign key; FALSE as well when a write fails part-way, after what had been
// written was put back.
BOOL ImportRegFileWithin(LPCWSTR filePath, const std::vector<SRegKeyScope>& allowed);
// TRUE when the bytes are a well-formed registry file whose keys all lie within the tree and
// which holds the tree's own key (a file that names nothing never empties the tree).
BOOL CheckRegDataFor(const std::vector<BYTE>& bytes, const SRegKeyScope& tree);
// A text value (REG_SZ or REG_EXPAND_SZ) of a registry file: the path of its key below the
// tree's key ("" for that key itself), its name and its text, every unit but a terminating NUL.
struct SRegDataText
{
    CString subKey;
    CString name;
    CString text;
};
// The text values of a file that CheckRegDataFor accepts for the tree, in file order; FALSE
// (and none) for a file it refuses.
BOOL ReadRegDataTexts(const std::vector<BYTE>& bytes, const SRegKeyScope& tree, std::vector<SRegDataText>& texts);
// Replaces the tree by the file's content: the tree is deleted and the file imported as one
// step; a file CheckRegDataFor refuses changes nothing, and when a write fails part-way the
// old tree is put back. FALSE for a refused file or a failed write.
BOOL ReplaceRegTreeWithData(const std::vector<BYTE>& bytes, const SRegKeyScope& tree);
// The program's own settings import: the settings key (the program's own string-table
// text of IDS_APP_REG_KEY) under HKEY_CURRENT_USER, and under HKEY_LOCAL_MACHINE too when
// bAllowMachineKey is set.
BOOL ImportRegFile(LPCWSTR filePath, BOOL bAllowMachineKey = FALSE);

// The text rules of CFileEditCtrl's names: the separator, the parts of a name, absolute
// names of any length the system accepts. Pure functions of text (FullPath asks the system
// for the current folder). User-interface thread only (the separator comes from the pack).
#pragma once

#include "framework/base/String.h"

namespace FileEditText
{
// The longest name the system takes, in characters with the terminating zero.
constexpr int kLongestPath = 32768;

// The character that splits names (the first of the separator string).
wchar_t Separator();
// The separator and a space, put between names when the control writes them.
CString Joiner();
// Drive and folder of a name, with the trailing backslash ("C:\dir\" of "C:\dir\a.txt").
CString FolderPart(const CString& name);
// File name and extension ("a.txt" of "C:\dir\a.txt").
CString FileNamePart(const CString& name);
// A second character ':' or two leading backslashes.
bool IsAbsoluteName(const CString& name);
// Ends in ".lnk", in any case.
bool IsShortcutName(const CString& name);
bool HasWildcards(const CString& name);
// The absolute form of the name, whole; the name unchanged when the system refuses it.
CString FullPath(const CString& name);
}

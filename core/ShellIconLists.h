// The shell's icons of files and folders, in two image lists of the program's own (small and
// large icons), for the controls that show the same icons as Explorer, and the index of an
// item's icon in them.
// Each icon is read once from where the shell says it lives (a file and an index in it) and
// shared by every item that shows it; an icon the shell gives no such place for is copied
// from the shell's system image lists. The system lists are not used directly because a
// process adds each icon to them in every size the shell knows (up to 256 pixels): under Wine
// that costs 15-30 ms an icon, several times what reading the two sizes needed costs.
// The lists live as long as the program and are never destroyed by a control: a list control
// given them needs the LVS_SHAREIMAGELISTS style or must take them out
// (DetachShellImageLists) before it is destroyed. Indexes are -1 when the shell cannot
// answer (a path that does not exist, say). User-interface thread.
#pragma once

#include "framework/base/AfxBase.h"

#include <commctrl.h>
#include <shtypes.h>

HIMAGELIST GetShellImageList();      // large icons
HIMAGELIST GetShellSmallImageList(); // small icons, with the shortcut overlay as overlay 2
// Sets the small list as LVSIL_SMALL and the large list as LVSIL_NORMAL of a list view.
void AttachShellImageLists(HWND listView);
// Takes both lists out of a list view without destroying them.
void DetachShellImageLists(HWND listView);
// The index of a path's icon; with fromAttributesOnly the path need not exist (a file on an
// FTP server gets the icon of its extension).
int GetShellIconIndex(LPCWSTR path, BOOL fromAttributesOnly);
// A new icon (the caller destroys it) of a file name of these attributes, small or large,
// from the lists; the file need not exist. Null when the shell cannot answer.
HICON CopyShellIcon(LPCWSTR name, DWORD fileAttributes, BOOL bSmall);
// The index of the icon of an item of the shell's namespace, given by its absolute item id
// list; bOpen asks for a folder's open icon.
int GetShellItemIconIndex(LPCITEMIDLIST absolute, BOOL bOpen);
// The overlay index (for INDEXTOOVERLAYMASK) of the shell's shortcut and shared-folder marks,
// 0 where the lists have no picture for it.
int ShellLinkOverlay();
int ShellShareOverlay();

// The shell's system image lists of file icons, for list controls that show the same icons
// as Explorer, and the index of a path's icon in them.
// The lists belong to the shell and are never destroyed by the program: a list control that
// was given them must have them taken out (DetachSystemImageLists) before it is destroyed,
// unless it has the LVS_SHAREIMAGELISTS style. Null or -1 when the shell cannot answer.
// User-interface thread.
#pragma once

#include "framework/base/AfxBase.h"

#include <commctrl.h>

HIMAGELIST GetSystemImageList();       // large icons
HIMAGELIST GetSystemSmallImageList();  // small icons
// Sets the small list as LVSIL_SMALL and the large list as LVSIL_NORMAL of a list view.
void AttachSystemImageLists(HWND listView);
// Takes both lists out of a list view without destroying them.
void DetachSystemImageLists(HWND listView);
// The index of the path's small icon; with fromAttributesOnly the path need not exist (a
// file on an FTP server gets the icon of its extension).
int GetSystemIconIndex(LPCWSTR path, BOOL fromAttributesOnly);

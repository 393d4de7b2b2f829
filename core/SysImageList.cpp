/*
 * Gets the shell's icon lists and a path's icon index from SHGetFileInfoW; the small and large
 * lists share their indexes, so one index serves both views of a list control.
 */
#include "core/SysImageList.h"

#include <shellapi.h>

namespace
{
HIMAGELIST QuerySystemList(UINT sizeFlag)
{
    // The call returns the list handle itself; the icon index it puts in info is not used.
    SHFILEINFOW info = {};
    return reinterpret_cast<HIMAGELIST>(
        ::SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | sizeFlag));
}
}

HIMAGELIST GetSystemImageList()
{
    return QuerySystemList(0);
}

HIMAGELIST GetSystemSmallImageList()
{
    return QuerySystemList(SHGFI_SMALLICON);
}

void AttachSystemImageLists(HWND listView)
{
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(GetSystemSmallImageList()));
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(GetSystemImageList()));
}

void DetachSystemImageLists(HWND listView)
{
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
}

int GetSystemIconIndex(LPCWSTR path, BOOL fromAttributesOnly)
{
    if (!path)
        return -1;
    SHFILEINFOW info = {};
    UINT flags = SHGFI_SYSICONINDEX | SHGFI_SMALLICON;
    if (fromAttributesOnly)
        flags |= SHGFI_USEFILEATTRIBUTES;
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the name and the attributes passed, so
    // "a.txt" gets an index without existing.
    if (!::SHGetFileInfoW(path, fromAttributesOnly ? FILE_ATTRIBUTE_NORMAL : 0, &info, sizeof(info), flags))
        return -1;
    return info.iIcon;
}

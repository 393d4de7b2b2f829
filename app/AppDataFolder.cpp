/*
 * Builds the state folder's path and creates it before the sub-folder's name is appended, so only
 * the state folder itself is made.
 */
#include "app/AppDataFolder.h"

#include "core/FileUtil.h"
#include "core/PathString.h"

#include <shlobj.h>

CString MakeAppDataFolder(const CString& shellFolder, LPCWSTR sub)
{
    CPathString folder(shellFolder, 0);
    if (folder.IsEmpty())
    {
        folder = CPathString(GetModuleFolder(), 0);
        folder.Append(L"AppData");
        // If the user name cannot be read, the path simply ends at "AppData", without a folder per
        // user.
        wchar_t user[256] = {};
        DWORD size = _countof(user);
        if (::GetUserNameW(user, &size) && user[0])
            folder.Append(user);
    }
    else
        folder.Append(L"Brasmoor\\Quilvern");
    CString path = folder.GetString();
    RemoveBackslash(path);
    CreateFolderTree(path);
    if (sub && *sub)
        path = CombinePath(path, sub);
    return path;
}

CString GetAppDataFolderOfUser(LPCWSTR sub)
{
    return MakeAppDataFolder(GetSpecialFolder(CSIDL_APPDATA), sub);
}

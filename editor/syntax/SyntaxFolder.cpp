/*
 * Keeps one override for the whole program; while it is empty, the path derives from the module
 * folder.
 */
#include "editor/syntax/SyntaxFolder.h"

#include "core/FileUtil.h"

namespace
{
CString s_strOverride;
}

CString GetSyntaxFolder()
{
    if (!s_strOverride.IsEmpty())
        return s_strOverride;
    return GetModuleFolder() + L"syntax";
}

void OverrideSyntaxFolder(LPCTSTR pszFolder)
{
    s_strOverride = pszFolder;
    s_strOverride.TrimRight(L"\\/");
}

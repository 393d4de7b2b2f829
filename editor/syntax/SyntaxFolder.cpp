#include "editor/syntax/SyntaxFolder.h"

// The path helpers here stand in for the program's path and file functions until they can
// be used from the editor; they do no more than these callers need.
namespace
{
CString s_strOverride;

CString ModuleFolder()
{
    CString path;
    DWORD size = MAX_PATH;
    for (;;)
    {
        DWORD n = ::GetModuleFileNameW(nullptr, path.GetBuffer(static_cast<int>(size)), size);
        if (n < size)
        {
            path.ReleaseBuffer(static_cast<int>(n));
            break;
        }
        path.ReleaseBuffer(0);
        size *= 2;
    }
    int slash = path.ReverseFind(L'\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

int FileNameStart(const CString& strPath)
{
    int slash = strPath.ReverseFind(L'\\');
    int forward = strPath.ReverseFind(L'/');
    return (slash > forward ? slash : forward) + 1;
}
}

CString GetSyntaxFolder()
{
    if (!s_strOverride.IsEmpty())
        return s_strOverride;
    return ModuleFolder() + L"\\syntax";
}

void OverrideSyntaxFolder(LPCTSTR pszFolder)
{
    s_strOverride = pszFolder;
    s_strOverride.TrimRight(L"\\/");
}

CString GetSyntaxPathExtension(const CString& strPath)
{
    CString name = strPath.Mid(FileNameStart(strPath));
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

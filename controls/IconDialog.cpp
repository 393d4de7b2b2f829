#include "controls/IconDialog.h"

#include "core/PathString.h"

#include "framework/base/Handle.h"

#include <vector>

IMPLEMENT_DYNAMIC(CIconDialog, CCommonDialog)

namespace
{
using PickIconFn = int(WINAPI*)(HWND, LPWSTR, UINT, int*);
constexpr WORD kPickIconOrdinal = 62;

// The text with its environment strings expanded, whole; the text itself when that fails.
CString Expanded(const CString& text)
{
    const DWORD needed = ::ExpandEnvironmentStringsW(text, nullptr, 0);
    if (needed == 0)
        return text;
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD written = ::ExpandEnvironmentStringsW(text, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (written == 0 || written > buffer.size())
        return text;
    return CString(buffer.data());
}

CString ProgramFolder()
{
    std::vector<wchar_t> module(32768, L'\0');
    const DWORD length = ::GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    if (length == 0 || length >= module.size())
        return CString();
    CString folder = CPathString(CString(module.data())).GetFolder().m_strPath;
    // Without its trailing backslash: the relative path then starts at the folder itself.
    if (folder.GetLength() > 3 && folder.Right(1) == L"\\")
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}
}

CIconDialog::CIconDialog(LPCTSTR lpszPath, int nIconIndex, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_strPath(lpszPath ? lpszPath : L""), m_nIconIndex(nIconIndex), m_dwFlags(dwFlags)
{
}

INT_PTR CIconDialog::DoModal()
{
    const HWND owner = OwnerWindow();
    // A path the buffer cannot hold opens the picker without one, never with a cut path.
    wchar_t path[kPathChars] = {};
    if (m_strPath.GetLength() < kPathChars)
        lstrcpynW(path, m_strPath, kPathChars);
    int index = m_nIconIndex;
    BOOL picked = FALSE;
    {
        CModuleHandle shell(::LoadLibraryW(L"shell32.dll"));
        auto pick = shell ? reinterpret_cast<PickIconFn>(
                                reinterpret_cast<void*>(::GetProcAddress(shell.Get(), MAKEINTRESOURCEA(kPickIconOrdinal))))
                          : nullptr;
        if (pick)
            picked = pick(owner, path, kPathChars, &index) != 0;
    }
    // An answer without a path chose no icon file (Wine's picker is a stub that answers
    // OK at once): the caller's values stay.
    if (!picked || path[0] == L'\0')
        return IDCANCEL;

    CString chosen(path);
    const CString expanded = Expanded(chosen);
    if (m_dwFlags & kExpandEnvironment)
        chosen = expanded;
    if ((m_dwFlags & kRelativeToProgram) && expanded == CString(path))
    {
        const CPathString relative = CPathString(ProgramFolder()).RelativePathTo(chosen);
        if (!relative.IsEmpty())
            chosen = relative.m_strPath;
    }
    m_strPath = chosen;
    m_nIconIndex = index;
    return IDOK;
}

#include "editor/document/SaveAsDialog.h"

#include "core/FileUtil.h"

#include <commdlg.h>

namespace
{
// The file-name box of the explorer-style dialog.
constexpr int kFileNameBox = 1148;
}

CSaveAsDialog::CSaveAsDialog(const CString& initialPath, const CString& filters)
    : CFileDialogEx(FALSE, L"txt", initialPath,
                    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK, filters)
{
}

CString CSaveAsDialog::ExtensionOfPattern(const CString& pattern)
{
    CString first = pattern;
    int semicolon = first.Find(L';');
    if (semicolon >= 0)
        first = first.Left(semicolon);
    int dot = first.Find(L'.');
    CString ext = dot >= 0 ? first.Mid(dot + 1) : CString();
    if (ext.IsEmpty() || ext == L"*")
        ext = L"txt";
    return ext;
}

void CSaveAsDialog::ApplyFilterExtension()
{
    if (!m_hWndExplorer || !m_ofn.lpstrFilter)
        return;
    // The filter is pairs of NUL-terminated strings; the pattern is the pair's second one.
    LPCWSTR entry = m_ofn.lpstrFilter;
    for (DWORD index = 1; *entry && index < m_ofn.nFilterIndex; ++index)
    {
        entry += wcslen(entry) + 1;
        if (*entry)
            entry += wcslen(entry) + 1;
    }
    if (!*entry)
        return;
    LPCWSTR pattern = entry + wcslen(entry) + 1;
    CString ext = ExtensionOfPattern(pattern);
    ::SendMessageW(m_hWndExplorer, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(ext)));

    wchar_t name[257] = {};
    ::GetDlgItemTextW(m_hWndExplorer, kFileNameBox, name, 256);
    if (!name[0])
        return;
    CString path = name;
    int dot = path.ReverseFind(L'.');
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (dot > slash)
        path = path.Left(dot);
    path += L".";
    path += ext;
    ::SetDlgItemTextW(m_hWndExplorer, kFileNameBox, path);
}

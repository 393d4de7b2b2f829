/*
 * Keeps the extension in the file-name box in step with the chosen file type. The filter list
 * appears in two forms: the static helpers read it as text separated by "|", while
 * ApplyFilterExtension walks the NUL-separated form in m_ofn. Filter numbers count from 1 in both.
 */
#include "editor/document/SaveAsDialog.h"

#include "core/FileUtil.h"

#include <commdlg.h>

CSaveAsDialog::CSaveAsDialog(const CString& initialPath, const CString& filters, const CString& typeDescription,
                             const CString& typePattern)
    : CFileDialogEx(FALSE, L"txt", initialPath,
                    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK,
                    FiltersWithType(filters, typeDescription, typePattern))
{
    // The list is built again from the same arguments, so the index fits the one handed to the
    // base class. A "*.bin" missing from the filters is added first and gives 1.
    if (!typePattern.IsEmpty())
        m_ofn.nFilterIndex = FilterIndexOf(FiltersWithType(filters, typeDescription, typePattern), typePattern);
}

DWORD CSaveAsDialog::FilterIndexOf(const CString& filters, const CString& pattern)
{
    // The list is description and pattern pairs: every second item is a pattern.
    DWORD index = 0;
    int start = 0;
    for (int item = 0; start <= filters.GetLength(); ++item)
    {
        const int bar = filters.Find(L'|', start);
        const CString text = filters.Mid(start, (bar < 0 ? filters.GetLength() : bar) - start);
        if (item % 2 == 1)
        {
            // An empty pattern ends the list: in "A|*.a||" item 3 is empty and stops the search.
            if (text.IsEmpty())
                break;
            ++index;
            if (text.CompareNoCase(pattern) == 0)
                return index;
        }
        if (bar < 0)
            break;
        start = bar + 1;
    }
    return 0;
}

CString CSaveAsDialog::FiltersWithType(const CString& filters, const CString& description, const CString& pattern)
{
    if (pattern.IsEmpty() || FilterIndexOf(filters, pattern) != 0)
        return filters;
    return description + L"|" + pattern + L"|" + filters;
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
    // Each round skips one description and its pattern, so index 1 skips nothing. An empty
    // description is the list's end.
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

    HWND edit = GetFileNameEdit();
    wchar_t name[257] = {};
    if (!edit || !::GetWindowTextW(edit, name, 256))
        return;
    CString path = name;
    int dot = path.ReverseFind(L'.');
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // A dot before the last slash belongs to a folder: in "C:\a.b\notes" the dot is at 4 and the
    // slash at 6, so nothing is cut.
    if (dot > slash)
        path = path.Left(dot);
    path += L".";
    path += ext;
    ProposeFileName(path);
}

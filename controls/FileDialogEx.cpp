#include "controls/FileDialogEx.h"

#include "controls/res/ControlsRes.h"

#include "framework/win/Wnd.h"
#include "framework/res/FrameworkRes.h"

#include <cderr.h>
#include <commctrl.h>

IMPLEMENT_DYNAMIC(CFileDialogEx, CFileDialog)

namespace
{
const UINT_PTR kOkGuardId = 0x51564644; // the subclass of the dialog window that watches OK
// The file-name field of the explorer-style dialog: a combo box with an edit, or an edit.
constexpr int kFileNameBox = 1148;   // cmb13
constexpr int kFileNameField = 1152; // edt1

// The first edit control among the window's descendants, else nullptr.
HWND FindEditBelow(HWND parent)
{
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        if (_wcsicmp(className, L"Edit") == 0)
            return child;
        if (HWND inner = FindEditBelow(child))
            return inner;
    }
    return nullptr;
}

// Characters the dialog's text of a message needs, with its terminating NUL (0 on failure).
size_t AskedLength(HWND hWnd, UINT message)
{
    const LRESULT length = ::SendMessageW(hWnd, message, 0, 0);
    return length > 0 ? static_cast<size_t>(length) : 0;
}
}

CFileDialogEx::CFileDialogEx(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                             LPCTSTR lpszFilter, CWnd* pParentWnd, LPCTSTR lpszTitle)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd, 0, TRUE)
{
    if (lpszTitle)
        m_strTitle = lpszTitle;
    else
        m_strTitle.LoadString(bOpenFileDialog ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE);
    m_ofn.lpstrTitle = m_strTitle;

    if (dwFlags & OFN_ALLOWMULTISELECT)
    {
        m_fileBuffer.assign(kMultiSelectChars, L'\0');
        m_ofn.lpstrFile = m_fileBuffer.data();
        m_ofn.nMaxFile = kMultiSelectChars;
    }
}

CFileDialogEx::~CFileDialogEx() = default;

BOOL CFileDialogEx::GrowBuffer(size_t nChars)
{
    if (nChars <= m_ofn.nMaxFile)
        return TRUE;
    if (nChars > kLargestBufferChars)
        return FALSE;
    // The dialog writes the names only when it closes: the old contents need not stay.
    m_fileBuffer.assign(nChars, L'\0');
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(nChars);
    return TRUE;
}

void CFileDialogEx::MakeRoomForSelection()
{
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT) || !m_hWndExplorer)
        return;
    // The names come back as the folder and each name without its quotes: never longer
    // than the folder and the text of the name box together.
    const size_t needed = AskedLength(m_hWndExplorer, CDM_GETFOLDERPATH) + AskedLength(m_hWndExplorer, CDM_GETSPEC) + 2;
    if (needed > m_ofn.nMaxFile)
        GrowBuffer(std::min<size_t>(std::max<size_t>(needed, static_cast<size_t>(m_ofn.nMaxFile) * 2),
                                    kLargestBufferChars));
}

HWND CFileDialogEx::GetFileNameEdit() const
{
    if (!m_hWndExplorer)
        return nullptr;
    // The combo box where there is one (its edit may sit in a combo box inside it); a
    // dialog may keep a hidden edit of the other id.
    if (HWND box = ::GetDlgItem(m_hWndExplorer, kFileNameBox))
        if (HWND edit = FindEditBelow(box))
            return edit;
    return ::GetDlgItem(m_hWndExplorer, kFileNameField);
}

void CFileDialogEx::ProposeFileName(const CString& name)
{
    HWND edit = GetFileNameEdit();
    if (!edit)
        return;
    ::SetWindowTextW(edit, name);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
}

void CFileDialogEx::OnInitDone()
{
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_hWndExplorer)
        ::SetWindowSubclass(m_hWndExplorer, &CFileDialogEx::OkGuardProc, kOkGuardId, reinterpret_cast<DWORD_PTR>(this));
}

void CFileDialogEx::OnFileNameChange()
{
    MakeRoomForSelection();
}

void CFileDialogEx::OnFolderChange()
{
    if (!m_hWndExplorer)
        return;
    const size_t length = AskedLength(m_hWndExplorer, CDM_GETFOLDERPATH);
    if (length == 0)
        return;
    CString folder;
    ::SendMessageW(m_hWndExplorer, CDM_GETFOLDERPATH, length, reinterpret_cast<LPARAM>(folder.GetBufferSetLength(static_cast<int>(length))));
    folder.ReleaseBuffer();
    m_strLastFolder = folder;
}

LRESULT CALLBACK CFileDialogEx::OkGuardProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR uIdSubclass,
                                            DWORD_PTR dwRefData) noexcept
{
    try
    {
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
            reinterpret_cast<CFileDialogEx*>(dwRefData)->MakeRoomForSelection();
        else if (message == WM_NCDESTROY)
            ::RemoveWindowSubclass(hWnd, &CFileDialogEx::OkGuardProc, uIdSubclass);
    }
    catch (...)
    {
        AfxReportHandlerException();
    }
    return ::DefSubclassProc(hWnd, message, wParam, lParam);
}

INT_PTR CFileDialogEx::DoModal()
{
    for (;;)
    {
        const INT_PTR result = CFileDialog::DoModal();
        if (result == IDOK || !(m_ofn.Flags & OFN_ALLOWMULTISELECT) || ::CommDlgExtendedError() != FNERR_BUFFERTOOSMALL)
            return result;
        // The system found the names too long after all (they were typed past what the
        // dialog told): the first two bytes hold the size it wanted.
        const size_t wanted = static_cast<size_t>(*reinterpret_cast<const WORD*>(m_ofn.lpstrFile));
        const size_t larger = std::max<size_t>(wanted + 2, static_cast<size_t>(m_ofn.nMaxFile) * 2);
        LocMessageBox(IDS_FILE_SELECTION_TOO_LONG, MB_OK | MB_ICONINFORMATION);
        if (!GrowBuffer(std::min<size_t>(larger, kLargestBufferChars)) || m_ofn.nMaxFile >= kLargestBufferChars)
            return IDCANCEL;
        if (!m_strLastFolder.IsEmpty())
            m_ofn.lpstrInitialDir = m_strLastFolder;
    }
}

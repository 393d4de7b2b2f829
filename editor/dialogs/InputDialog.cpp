/*
 * Runs a one-line prompt whose public flags adapt the edit, and provides a folder browser that can
 * also be called on its own. OnInitDialog lets the base class set up the controls first and then
 * applies the flags. A browse click gets a file or folder path and hands it to TakeBrowsedPath,
 * which sets the field and writes it out, so field and edit agree. AskInputText wraps a whole run
 * for callers that need only a prompt and a text.
 */
#include "editor/dialogs/InputDialog.h"

#include "controls/FileDialogEx.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/win/WinApp.h"
#include "core/LocDDX.h"
#include "res/resource.h"

#include <shlobj.h>

#include <memory>

IMPLEMENT_DYNAMIC(CInputDialog, CLocDialog)

BEGIN_MESSAGE_MAP(CInputDialog, CLocDialog)
    ON_BN_CLICKED(IDC_INPUT_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CInputDialog::CInputDialog(CWnd* pParent) : CLocDialog(IDD_INPUT_DIALOG, pParent) {}

void CInputDialog::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    LocDDX_TextString(pDX, IDC_INPUT_PROMPT, m_strPrompt);
    LocDDX_TextString(pDX, IDC_INPUT_VALUE, m_strValue);
    m_buttons.Exchange(pDX);
    DDX_Control(pDX, IDC_INPUT_BROWSE, m_btnBrowse);
}

BOOL CInputDialog::OnInitDialog()
{
    CLocDialog::OnInitDialog();

    SendDlgItemMessage(IDC_INPUT_ICON, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_QUESTION)));
    SetWindowText(AfxGetAppName());

    m_buttons.SetIcons();
    if (m_bShowBrowse)
    {
        m_btnBrowse.ShowWindow(SW_SHOW);
        m_btnBrowse.SetIconByIndex(CDialogButtons::kBrowsePicture);
    }

    // The password flag wins: with both flags set, the edit is not limited to digits.
    if (m_bPassword)
        RecreateAsPasswordEdit();
    else if (m_bNumberOnly)
        ModifyStyle(::GetDlgItem(m_hWnd, IDC_INPUT_VALUE), 0, ES_NUMBER, 0);

    ::SetFocus(::GetDlgItem(m_hWnd, IDC_INPUT_VALUE));
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its default control.
    return FALSE;
}

// ES_PASSWORD cannot be switched on a live edit, so the edit is made again in its place;
// the new one starts empty whatever the value was.
void CInputDialog::RecreateAsPasswordEdit()
{
    HWND old = ::GetDlgItem(m_hWnd, IDC_INPUT_VALUE);
    if (!old)
        return;
    // The rectangle comes in screen coordinates, but a child window is placed in its parent's
    // client coordinates, hence the mapping.
    RECT rc;
    ::GetWindowRect(old, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(old, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongPtrW(old, GWL_EXSTYLE));
    const HWND before = ::GetWindow(old, GW_HWNDPREV); // keeps the tab order
    // The dialog's font is passed on to the new edit, which would otherwise draw in the system
    // font.
    const LPARAM font = SendMessage(WM_GETFONT);
    ::DestroyWindow(old);

    // The new edit takes over the old control's ID, so later data exchanges and GetDlgItem calls
    // find it.
    HWND edit = ::CreateWindowExW(exStyle, L"EDIT", L"", style | WS_VISIBLE | WS_BORDER | ES_PASSWORD, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top, m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_INPUT_VALUE)),
                                  AfxGetInstanceHandle(), nullptr);
    if (!edit)
        return;
    ::SendMessageW(edit, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
    ::SetWindowPos(edit, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CInputDialog::OnBrowse()
{
    CString path;
    if (m_bBrowseFile)
    {
        CFileDialogEx dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                             m_strBrowseFilter.IsEmpty() ? nullptr : m_strBrowseFilter.GetString(), this);
        if (dialog.DoModal() != IDOK)
            return;
        path = dialog.GetPathName();
    }
    else if (!BrowseForFolder(m_hWnd, path))
        return;
    TakeBrowsedPath(path);
}

void CInputDialog::TakeBrowsedPath(const CString& path)
{
    // The prompt is written again too: the user may have typed only into the edit.
    m_strValue = path;
    UpdateData(FALSE);
    ::SetFocus(::GetDlgItem(m_hWnd, IDC_INPUT_VALUE));
}

namespace
{
struct ShellFree
{
    // The shell allocates item ID lists with the COM task allocator, so they must be released with
    // CoTaskMemFree, not delete.
    void operator()(void* p) const { ::CoTaskMemFree(p); }
};
using CItemIdList = std::unique_ptr<ITEMIDLIST, ShellFree>;
}

BOOL BrowseForFolder(HWND hWndOwner, CString& path)
{
    LPITEMIDLIST rootRaw = nullptr;
    // If the computer folder cannot be found, the root stays null and the browser starts from the
    // desktop instead.
    if (FAILED(::SHGetSpecialFolderLocation(hWndOwner, CSIDL_DRIVES, &rootRaw)))
        rootRaw = nullptr;
    CItemIdList root(rootRaw);

    BROWSEINFOW info{};
    info.hwndOwner = hWndOwner;
    info.pidlRoot = root.get();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    CItemIdList chosen(::SHBrowseForFolderW(&info));
    if (!chosen)
        return FALSE;

    wchar_t buffer[MAX_PATH] = {};
    // An item outside the file system has no path; the caller's path is then left unchanged, as
    // after a cancel.
    if (!::SHGetPathFromIDListW(chosen.get(), buffer))
        return FALSE;
    path = buffer;
    return TRUE;
}

// The incoming text is not offered as a preset: the box opens without it, and the variable is
// written only after OK.
BOOL AskInputText(CWnd* pOwner, const CString& prompt, CString& text)
{
    CInputDialog dialog(pOwner);
    dialog.m_strPrompt = prompt;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    text = dialog.m_strValue;
    return TRUE;
}

/*
 * Gives the file edit control tests a live dialog around the control and lets them act as its
 * user: browse notifications are logged, file drops are built by hand, shortcuts are saved through
 * the shell, and dialogs that open get answered. WhenDialogShown has to be called before the
 * browse, because the browse does not return until its dialog closes; the delayed looks run
 * meanwhile and hand the dialog to the test's function. The shortcut helpers create COM objects,
 * so a FileEditHost must exist first to initialise OLE on the thread.
 */
#include "FileEditTestSupport.h"

#include "framework/ole/ComPointer.h"

#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>

namespace fectest
{
BOOL NotifyDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->idFrom == kEditId && (header->code == FEC_NM_PREBROWSE || header->code == FEC_NM_POSTBROWSE))
    {
        // Logged before the answer is set, so a vetoed browse still leaves its code in the list.
        codes.push_back(header->code);
        *pResult = header->code == FEC_NM_PREBROWSE ? veto : 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

HDROP MakeDrop(const std::vector<CString>& paths)
{
    // Starts at 1 for the extra null that ends the list; paths of 4 and 5 characters need 1 + 5 +
    // 6 = 12.
    size_t chars = 1;
    for (const CString& path : paths)
        chars += path.GetLength() + 1;
    // GHND zeroes the block, which supplies that last null and leaves the drop point at 0,0.
    HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(drop + 1);
    for (const CString& path : paths)
    {
        wcscpy(text, path);
        text += path.GetLength() + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

namespace
{
struct SFind
{
    HWND except;
    HWND found;
};

BOOL CALLBACK FindDialogProc(HWND hWnd, LPARAM lParam)
{
    auto* find = reinterpret_cast<SFind*>(lParam);
    wchar_t name[16] = {};
    ::GetClassNameW(hWnd, name, 16);
    // #32770 is the window class of standard dialogs, so the host dialog would match too without
    // the test against `except`.
    if (hWnd != find->except && wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(hWnd))
    {
        find->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

void LookForDialog(HWND except, std::function<void(HWND)> fn, int triesLeft)
{
    // Captures by value, since this call has returned long before the look runs.
    ctltest::After(100, [=] {
        SFind find{except, nullptr};
        ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialogProc, reinterpret_cast<LPARAM>(&find));
        if (find.found)
        {
            const HWND shown = find.found;
            // Armed before fn runs, so a dialog that fn fails to close is still cancelled.
            ctltest::After(60000, [shown] {
                if (::IsWindow(shown))
                    PressButton(shown, IDCANCEL);
            });
            fn(shown);
        }
        else if (triesLeft > 0)
        {
            // When the tries run out fn is never called and nothing is reported; a test that
            // relies on it should set a flag inside fn.
            LookForDialog(except, fn, triesLeft - 1);
        }
    });
}
}

void WhenDialogShown(HWND except, std::function<void(HWND)> fn)
{
    LookForDialog(except, fn, static_cast<int>(qvtest::Patient(100)));
}

// Posts the click instead of sending it, so the caller's function returns before the dialog begins
// to close.
void PressButton(HWND dialog, int id)
{
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

FileEditHost::FileEditHost(bool withControl, DWORD exStyle)
{
    ::OleInitialize(nullptr);
    dialog.Create(IDD_CT_BUTTONS);
    dialog.ShowWindow(SW_SHOW);
    if (!withControl)
        return;
    // The plain edit box only lends its place and id, and goes before the control is created under
    // the same id.
    HWND plain = ::GetDlgItem(dialog.m_hWnd, kEditId);
    RECT rect{};
    ::GetWindowRect(plain, &rect);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::DestroyWindow(plain);
    edit.Create(FEC_FILE, exStyle, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rect, &dialog, kEditId);
}

FileEditHost::~FileEditHost()
{
    // Destroyed here, child before parent, because the member destructors run only after
    // OleUninitialize.
    if (edit.m_hWnd)
        edit.DestroyWindow();
    if (dialog.m_hWnd)
        dialog.DestroyWindow();
    ::OleUninitialize();
}

CString FileEditHost::Folder() const
{
    // The scratch path may hold short 8.3 names, while tests compare the edit's text with paths
    // built from this one.
    wchar_t buffer[MAX_PATH] = {};
    ::GetLongPathNameW(app.Dir().Path(), buffer, MAX_PATH);
    CString folder(buffer);
    folder.TrimRight(L'\\');
    return folder;
}

std::vector<CString> FileEditHost::Names()
{
    std::vector<CString> names;
    POSITION pos = edit.GetFirstNamePos();
    // GetNextName moves pos on, and a null pos ends the list.
    while (pos)
        names.push_back(edit.GetNextName(pos));
    return names;
}

namespace
{
bool SaveLink(IShellLinkW* link, const CString& path)
{
    CComPointer<IPersistFile> file;
    return SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Receive())))
        && SUCCEEDED(file->Save(path, TRUE));
}

// A failed creation gives back an empty pointer, which both callers check before use.
CComPointer<IShellLinkW> NewLink()
{
    CComPointer<IShellLinkW> link;
    ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                       reinterpret_cast<void**>(link.Receive()));
    return link;
}
}

bool MakeShortcut(const CString& path, const CString& target)
{
    CComPointer<IShellLinkW> link = NewLink();
    return link && SUCCEEDED(link->SetPath(target)) && SaveLink(link.Get(), path);
}

bool MakeShortcutWithoutPath(const CString& path)
{
    CComPointer<IShellLinkW> link = NewLink();
    PIDLIST_ABSOLUTE computer = nullptr;
    if (!link || FAILED(::SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer)))
        return false;
    // Kept in a variable so that the item list is freed whether or not the save worked.
    const bool saved = SUCCEEDED(link->SetIDList(computer)) && SaveLink(link.Get(), path);
    ::CoTaskMemFree(computer);
    return saved;
}
}

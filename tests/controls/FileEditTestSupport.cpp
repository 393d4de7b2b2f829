#include "FileEditTestSupport.h"

#include "framework/ole/ComPointer.h"

#include <objbase.h>
#include <shlobj.h>

namespace fectest
{
FileEditHost::FileEditHost(bool withControl, DWORD exStyle)
{
    ::OleInitialize(nullptr);
    dialog.Create(IDD_CT_BUTTONS);
    dialog.ShowWindow(SW_SHOW);
    if (!withControl)
        return;
    HWND plain = ::GetDlgItem(dialog.m_hWnd, kEditId);
    RECT rect{};
    ::GetWindowRect(plain, &rect);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::DestroyWindow(plain);
    edit.Create(FEC_FILE, exStyle, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, rect, &dialog, kEditId);
}

FileEditHost::~FileEditHost()
{
    if (edit.m_hWnd)
        edit.DestroyWindow();
    if (dialog.m_hWnd)
        dialog.DestroyWindow();
    ::OleUninitialize();
}

CString FileEditHost::Folder() const
{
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
    const bool saved = SUCCEEDED(link->SetIDList(computer)) && SaveLink(link.Get(), path);
    ::CoTaskMemFree(computer);
    return saved;
}
}

/*
 * Wraps the shell's calls on item-id lists and folders so that a failed bind, name or path comes
 * back empty instead of as an error code. Lists and folder pointers leave here in owning objects.
 * The menu routine returns a command offset or a negative outcome, and offers the chosen command
 * to the owner's callback before the shell gets it.
 */
#include "kit/ShellItemIds.h"

#include "core/ShellIconLists.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cstring>

CItemIdList CItemIdList::Copy(LPCITEMIDLIST pidl)
{
    return CItemIdList(pidl ? ::ILClone(pidl) : nullptr);
}

CItemIdList CItemIdList::Join(LPCITEMIDLIST first, LPCITEMIDLIST second)
{
    return CItemIdList(::ILCombine(first, second));
}

namespace ShellItems
{
CComPointer<IShellFolder> Desktop()
{
    CComPointer<IShellFolder> desktop;
    if (FAILED(::SHGetDesktopFolder(desktop.Receive())))
        desktop.Reset();
    return desktop;
}

CComPointer<IShellFolder> BindFolder(IShellFolder* parent, LPCITEMIDLIST child)
{
    CComPointer<IShellFolder> folder;
    // A list whose first cb is 0 holds only its terminator and names the folder itself, so there
    // is nothing to bind. A null parent also gives the desktop, whereas a failed bind gives an
    // empty pointer.
    if (!child || child->mkid.cb == 0 || !parent)
        return Desktop();
    if (FAILED(parent->BindToObject(child, nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder.Receive()))))
        folder.Reset();
    return folder;
}

CString PathOf(LPCITEMIDLIST absolute)
{
    wchar_t path[MAX_PATH] = {};
    if (!absolute || !::SHGetPathFromIDListW(absolute, path))
        return CString();
    return CString(path);
}

CString DisplayName(IShellFolder* parent, LPCITEMIDLIST child, DWORD flags)
{
    STRRET name{};
    if (!parent || FAILED(parent->GetDisplayNameOf(child, flags, &name)))
        return CString();
    LPWSTR text = nullptr;
    // The name may be stored as an offset into child, so child is needed again here. The text is a
    // new allocation, freed once copied.
    if (FAILED(::StrRetToStrW(&name, child, &text)) || !text)
        return CString();
    CString result(text);
    ::CoTaskMemFree(text);
    return result;
}

ULONG Attributes(IShellFolder* parent, LPCITEMIDLIST child, ULONG mask)
{
    ULONG attributes = mask;
    if (!parent || FAILED(parent->GetAttributesOf(1, &child, &attributes)))
        return 0;
    // A folder may report bits beyond those asked for; the mask drops them.
    return attributes & mask;
}

int IconIndex(LPCITEMIDLIST absolute, BOOL bOpen)
{
    const int index = GetShellItemIconIndex(absolute, bOpen);
    if (index >= 0)
        return index;
    // The fallback keeps the result from being negative, even when the plain file's icon is not
    // found either.
    const int plainFile = GetShellIconIndex(L"file", TRUE);
    return plainFile >= 0 ? plainFile : 0;
}
}

int ShellItems::TrackContextMenu(IContextMenu* menu, HWND owner, POINT point, const OwnMenuCommand& ownCommand)
{
    HMENU popup = ::CreatePopupMenu();
    if (!popup)
        return kNoMenu;
    const UINT kFirst = 1;
    int done = kNothingDone;
    if (SUCCEEDED(menu->QueryContextMenu(popup, 0, kFirst, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME)))
    {
        // Identifiers start at 1 so that 0 can mean the menu was closed without a choice. The
        // shell's calls take offsets: identifier 5 becomes offset 4.
        const UINT chosen = ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, owner, nullptr);
        if (chosen >= kFirst)
        {
            const UINT offset = chosen - kFirst;
            wchar_t verb[64] = {};
            if (FAILED(menu->GetCommandString(offset, GCS_VERBW, nullptr, reinterpret_cast<LPSTR>(verb), 64)))
                verb[0] = 0;
            verb[63] = 0;
            // Without a default item the call gives -1, which equals no identifier in the range up
            // to 0x7FFF.
            const bool isDefault = ::GetMenuDefaultItem(popup, FALSE, 0) == chosen;
            if (ownCommand && ownCommand(CString(verb), isDefault))
                done = kDoneByOwner;
            else
            {
                CMINVOKECOMMANDINFO invoke{};
                invoke.cbSize = sizeof(invoke);
                invoke.hwnd = owner;
                invoke.lpVerb = MAKEINTRESOURCEA(offset);
                invoke.nShow = SW_SHOWNORMAL;
                if (SUCCEEDED(menu->InvokeCommand(&invoke)))
                    done = static_cast<int>(offset);
            }
        }
    }
    ::DestroyMenu(popup);
    return done;
}

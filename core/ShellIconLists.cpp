#include "core/ShellIconLists.h"

#include "framework/base/Handle.h"
#include "framework/controls/ImageList.h"

#include <shellapi.h>
#include <shlobj.h>

#include <map>
#include <string>
#include <utility>

namespace
{
// Where the shell says an icon lives: a file (lower case) and an index or, below 0, a
// resource id in it.
using IconPlace = std::pair<std::wstring, int>;

class CShellIcons
{
public:
    static CShellIcons& Get()
    {
        static CShellIcons icons;
        return icons;
    }

    HIMAGELIST Small() { return Ready() ? m_small.GetSafeHandle() : nullptr; }
    HIMAGELIST Large() { return Ready() ? m_large.GetSafeHandle() : nullptr; }

    // The index of the icon SHGetFileInfoW finds for what it is given (a path or, with
    // SHGFI_PIDL, an item id list); flags add SHGFI_USEFILEATTRIBUTES or SHGFI_OPENICON.
    int IndexOf(LPCWSTR what, DWORD attributes, UINT flags)
    {
        if (!Ready())
            return -1;
        SHFILEINFOW info{};
        // -1 is no place: ExtractIconExW reads it as a request for the number of icons.
        if (::SHGetFileInfoW(what, attributes, &info, sizeof(info), flags | SHGFI_ICONLOCATION) && info.szDisplayName[0] &&
            info.iIcon != -1)
        {
            std::wstring file(info.szDisplayName);
            for (wchar_t& c : file)
                c = static_cast<wchar_t>(::towlower(c));
            IconPlace place(std::move(file), info.iIcon);
            if (auto found = m_byPlace.find(place); found != m_byPlace.end())
                return found->second;
            const int added = Add(ReadIcon(info.szDisplayName, info.iIcon, TRUE), ReadIcon(info.szDisplayName, info.iIcon, FALSE));
            if (added >= 0)
            {
                m_byPlace.emplace(std::move(place), added);
                return added;
            }
        }
        // No file to read it from (an icon a handler draws, a type the shell has no icon for,
        // or no such file): the shell's own answer, copied once.
        SHFILEINFOW system{};
        if (!::SHGetFileInfoW(what, attributes, &system, sizeof(system), flags | SHGFI_SYSICONINDEX | SHGFI_SMALLICON))
            return -1;
        return CopyOfSystemIcon(system.iIcon);
    }

    int Overlay(int shellOverlay)
    {
        if (!m_bOverlaysRead && Ready())
        {
            m_bOverlaysRead = true;
            ReadOverlay(IDO_SHGIOI_SHARE, 0, kShareOverlay);
            // The shell's own shortcut arrow where it names none (Wine does not).
            ReadOverlay(IDO_SHGIOI_LINK, -30, kLinkOverlay);
        }
        return shellOverlay == IDO_SHGIOI_LINK ? m_linkOverlay : m_shareOverlay;
    }

private:
    static constexpr int kShareOverlay = 1;
    static constexpr int kLinkOverlay = 2;

    bool Ready()
    {
        if (m_small.GetSafeHandle() && m_large.GetSafeHandle())
            return true;
        if (m_bFailed)
            return false;
        const UINT flags = ILC_COLOR32 | ILC_MASK;
        m_bFailed = !m_small.Create(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), flags, 32, 32) ||
                    !m_large.Create(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), flags, 32, 32);
        if (m_bFailed)
        {
            m_small.DeleteImageList();
            m_large.DeleteImageList();
        }
        return !m_bFailed;
    }

    // One size at a time: asked for both at once, Wine gives a small icon from another
    // picture of the file's icon group.
    static CIconHandle ReadIcon(LPCWSTR file, int index, BOOL bLarge)
    {
        HICON icon = nullptr;
        ::ExtractIconExW(file, index, bLarge ? &icon : nullptr, bLarge ? nullptr : &icon, 1);
        return CIconHandle(icon);
    }

    // Adds an icon to both lists at the same index; a size that could not be read is drawn
    // from the other. -1 when neither could be read.
    int Add(CIconHandle large, CIconHandle small)
    {
        HICON forSmall = small ? small.Get() : large.Get();
        HICON forLarge = large ? large.Get() : small.Get();
        if (!forSmall)
            return -1;
        const int index = m_small.Add(forSmall);
        if (index < 0)
            return -1;
        // The lists stay in step: one icon's index may not show another's picture.
        const int largeIndex = m_large.Add(forLarge);
        if (largeIndex != index)
        {
            if (largeIndex >= 0)
                m_large.Remove(largeIndex);
            m_small.Remove(index);
            return -1;
        }
        return index;
    }

    int CopyOfSystemIcon(int systemIndex)
    {
        if (auto found = m_bySystemIndex.find(systemIndex); found != m_bySystemIndex.end())
            return found->second;
        HIMAGELIST systemLarge = nullptr, systemSmall = nullptr;
        if (systemIndex < 0 || !::Shell_GetImageLists(&systemLarge, &systemSmall))
            return -1;
        const int added = Add(CIconHandle(ImageList_GetIcon(systemLarge, systemIndex, ILD_TRANSPARENT)),
                              CIconHandle(ImageList_GetIcon(systemSmall, systemIndex, ILD_TRANSPARENT)));
        if (added >= 0)
            m_bySystemIndex.emplace(systemIndex, added);
        return added;
    }

    void ReadOverlay(int shellOverlay, int shell32Resource, int overlay)
    {
        int added = -1;
        const int systemIndex = ::SHGetIconOverlayIndexW(nullptr, shellOverlay);
        if (systemIndex >= 0)
            added = CopyOfSystemIcon(systemIndex);
        else if (shell32Resource != 0)
        {
            added = Add(ReadIcon(L"shell32.dll", shell32Resource, TRUE), ReadIcon(L"shell32.dll", shell32Resource, FALSE));
        }
        if (added < 0 || !m_small.SetOverlayImage(added, overlay) || !m_large.SetOverlayImage(added, overlay))
            return;
        (overlay == kLinkOverlay ? m_linkOverlay : m_shareOverlay) = overlay;
    }

    CImageList m_small;
    CImageList m_large;
    bool m_bFailed = false;
    bool m_bOverlaysRead = false;
    int m_linkOverlay = 0;
    int m_shareOverlay = 0;
    std::map<IconPlace, int> m_byPlace;
    std::map<int, int> m_bySystemIndex;
};
}

HIMAGELIST GetShellImageList()
{
    return CShellIcons::Get().Large();
}

HIMAGELIST GetShellSmallImageList()
{
    return CShellIcons::Get().Small();
}

void AttachShellImageLists(HWND listView)
{
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(GetShellSmallImageList()));
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(GetShellImageList()));
}

void DetachShellImageLists(HWND listView)
{
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    ::SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
}

int GetShellIconIndex(LPCWSTR path, BOOL fromAttributesOnly)
{
    if (!path)
        return -1;
    return CShellIcons::Get().IndexOf(path, fromAttributesOnly ? FILE_ATTRIBUTE_NORMAL : 0,
                                      fromAttributesOnly ? SHGFI_USEFILEATTRIBUTES : 0);
}

HICON CopyShellIcon(LPCWSTR name, DWORD fileAttributes, BOOL bSmall)
{
    if (!name || !*name)
        return nullptr;
    const int index = CShellIcons::Get().IndexOf(name, fileAttributes, SHGFI_USEFILEATTRIBUTES);
    HIMAGELIST list = bSmall ? GetShellSmallImageList() : GetShellImageList();
    return index >= 0 && list ? ImageList_GetIcon(list, index, ILD_TRANSPARENT) : nullptr;
}

int GetShellItemIconIndex(LPCITEMIDLIST absolute, BOOL bOpen)
{
    if (!absolute)
        return -1;
    return CShellIcons::Get().IndexOf(reinterpret_cast<LPCWSTR>(absolute), 0, SHGFI_PIDL | (bOpen ? SHGFI_OPENICON : 0));
}

int ShellLinkOverlay()
{
    return CShellIcons::Get().Overlay(IDO_SHGIOI_LINK);
}

int ShellShareOverlay()
{
    return CShellIcons::Get().Overlay(IDO_SHGIOI_SHARE);
}

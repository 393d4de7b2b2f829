// Owners of the shell's item-id lists and helpers around them: CItemIdList frees its list
// with the shell's allocator; the helpers bind folders, read names and paths and join lists.
// Any thread that has COM initialised; nothing throws (out of memory gives empty lists).
#pragma once

#include "framework/base/String.h"
#include "framework/ole/ComPointer.h"

#include <shlobj.h>

#include <functional>
#include <utility>

class CItemIdList
{
public:
    CItemIdList() noexcept = default;
    explicit CItemIdList(LPITEMIDLIST pidl) noexcept : m_pidl(pidl) {}
    ~CItemIdList() { Reset(); }
    CItemIdList(const CItemIdList&) = delete;
    CItemIdList& operator=(const CItemIdList&) = delete;
    CItemIdList(CItemIdList&& other) noexcept : m_pidl(std::exchange(other.m_pidl, nullptr)) {}
    CItemIdList& operator=(CItemIdList&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_pidl = std::exchange(other.m_pidl, nullptr);
        }
        return *this;
    }

    LPITEMIDLIST Get() const noexcept { return m_pidl; }
    explicit operator bool() const noexcept { return m_pidl != nullptr; }
    LPITEMIDLIST* Receive() noexcept
    {
        Reset();
        return &m_pidl;
    }
    void Reset() noexcept
    {
        if (m_pidl)
            ::CoTaskMemFree(m_pidl);
        m_pidl = nullptr;
    }

    // A copy of a list; an empty list for nullptr.
    static CItemIdList Copy(LPCITEMIDLIST pidl);
    // first followed by second.
    static CItemIdList Join(LPCITEMIDLIST first, LPCITEMIDLIST second);

private:
    LPITEMIDLIST m_pidl = nullptr;
};

namespace ShellItems
{
// Shows the shell's context menu at point (screen) for owner and carries out the command
// chosen: its offset once the shell ran it, kNothingDone when none was chosen or it failed,
// kNoMenu when no menu could be made. The owner may carry out a command itself: ownCommand
// gets the chosen command's verb ("open", "rename"...; empty when the shell names none) and
// whether it is the menu's default command (what a double click does); when it answers true
// the shell runs nothing and the result is kDoneByOwner.
inline constexpr int kNothingDone = -1;
inline constexpr int kNoMenu = -2;
inline constexpr int kDoneByOwner = -3;
using OwnMenuCommand = std::function<bool(const CString& verb, bool isDefault)>;
int TrackContextMenu(IContextMenu* menu, HWND owner, POINT point, const OwnMenuCommand& ownCommand = {});
CComPointer<IShellFolder> Desktop();
// The folder of a child (relative to parent; the desktop itself for an empty child list).
CComPointer<IShellFolder> BindFolder(IShellFolder* parent, LPCITEMIDLIST child);
// The file-system path of an absolute list; empty outside the file system.
CString PathOf(LPCITEMIDLIST absolute);
// The display name of a child (SHGDN_NORMAL or another SHGDN_ value).
CString DisplayName(IShellFolder* parent, LPCITEMIDLIST child, DWORD flags = SHGDN_NORMAL);
// The attributes of a child asked with mask; 0 when the folder does not answer.
ULONG Attributes(IShellFolder* parent, LPCITEMIDLIST child, ULONG mask);
// The index of an absolute list's icon in the shell icon lists (core/ShellIconLists.h; open
// with bOpen); an item the shell gives no icon shows a plain file's.
int IconIndex(LPCITEMIDLIST absolute, BOOL bOpen);
}

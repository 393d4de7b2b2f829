/*
 * Turns rows, paths and folder items into shell objects and acts on them. A folder message is
 * bound to its shell folder, handed to PopulateList and then to OnListRequest. Shown menus and
 * silently run commands both work on an IContextMenu asked from a folder; for paths, each is first
 * parsed into an absolute list, and the folder gets the last ids. A drag puts the selected rows'
 * paths into one global block, and a completed move ends in OnDraggedOut.
 */
#include "kit/ShellListCtrl.h"

#include "core/ShellIconLists.h"
#include "framework/ole/Ole.h"
#include "framework/win/WndMsgMap.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CXTShellListCtrl, CXTListCtrl)

BEGIN_MESSAGE_MAP(CXTShellListCtrl, CXTListCtrl)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SHELLLIST_SHOWFOLDER, OnShowFolderMessage)
    ON_NOTIFY_REFLECT(LVN_BEGINDRAG, OnBeginDrag)
END_MESSAGE_MAP()

namespace
{
// The shell object of items of one folder (their lists relative to it).
template <class Interface>
CComPointer<Interface> ItemsObject(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items, HWND hOwner, REFIID iid)
{
    CComPointer<Interface> result;
    if (!folder || items.empty())
        return result;
    // The pointer goes through void**, so the compiler cannot check it: iid must be the identifier
    // of Interface.
    if (FAILED(folder->GetUIObjectOf(hOwner, static_cast<UINT>(items.size()), const_cast<LPCITEMIDLIST*>(items.data()), iid,
                                     nullptr, reinterpret_cast<void**>(result.Receive()))))
        result.Reset();
    return result;
}

// The shell objects of files: one parent folder and the files' lists relative to it. Files of
// several folders give no object.
template <class Interface>
CComPointer<Interface> FilesObject(const std::vector<CString>& paths, HWND hOwner, REFIID iid)
{
    CComPointer<Interface> result;
    if (paths.empty())
        return result;
    CComPointer<IShellFolder> desktop = ShellItems::Desktop();
    std::vector<CItemIdList> lists;
    for (const CString& path : paths)
    {
        CItemIdList list;
        // One path that does not parse gives an empty result for the whole set, so a command never
        // runs on only part of the files.
        if (!desktop || FAILED(desktop->ParseDisplayName(hOwner, nullptr, const_cast<LPWSTR>(path.GetString()), nullptr,
                                                         list.Receive(), nullptr)))
            return result;
        lists.push_back(std::move(list));
    }
    CComPointer<IShellFolder> parent;
    LPCITEMIDLIST first = nullptr;
    if (FAILED(::SHBindToParent(lists[0].Get(), IID_IShellFolder, reinterpret_cast<void**>(parent.Receive()), &first)))
        return result;
    std::vector<LPCITEMIDLIST> children;
    // ILFindLastID returns a pointer into the list it is given, not a copy, so lists must stay
    // alive until the folder has answered.
    for (const CItemIdList& list : lists)
        children.push_back(::ILFindLastID(list.Get()));
    return ItemsObject<Interface>(parent.Get(), children, hOwner, iid);
}

// A CF_HDROP block of the paths (wide names), in new movable global memory.
HGLOBAL DropFilesBlock(const std::vector<CString>& paths)
{
    // Each name takes its length plus a terminator, and one more zero ends the block: "C:\a" and
    // "C:\bc" need 1 + 5 + 6 = 12 characters. The zeros come from GMEM_ZEROINIT, since only the
    // letters are copied below.
    SIZE_T chars = 1;
    for (const CString& path : paths)
        chars += static_cast<SIZE_T>(path.GetLength()) + 1;
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (!block)
        return nullptr;
    auto* header = static_cast<DROPFILES*>(::GlobalLock(block));
    // The offset from the block's start to the first name, which follows the header directly.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(header + 1);
    for (const CString& path : paths)
    {
        std::memcpy(names, path.GetString(), static_cast<size_t>(path.GetLength()) * sizeof(wchar_t));
        names += path.GetLength() + 1;
    }
    ::GlobalUnlock(block);
    return block;
}
}

CXTShellListCtrl::CXTShellListCtrl() = default;
CXTShellListCtrl::~CXTShellListCtrl() = default;

int CXTShellListCtrl::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTListCtrl::OnCreate(lpcs) == -1)
        return -1;
    AttachShellImageLists(m_hWnd);
    // A virtual call, made once the window exists; from this class's constructor it would not
    // reach a derived list's override.
    BuildColumns();
    return 0;
}

CComPointer<IShellFolder> CXTShellListCtrl::BindTreeFolder(XT_TVITEMDATA* pFolder)
{
    if (!pFolder)
        return CComPointer<IShellFolder>();
    // Item data without a parent stands for the root of the tree; null data, handled above, gives
    // an empty pointer instead.
    if (!pFolder->parent)
        return ShellItems::Desktop();
    return ShellItems::BindFolder(pFolder->parent.Get(), pFolder->relative.Get());
}

LRESULT CXTShellListCtrl::OnShowFolderMessage(WPARAM wParam, LPARAM lParam)
{
    return OnShowFolder(wParam, reinterpret_cast<XT_TVITEMDATA*>(lParam));
}

LRESULT CXTShellListCtrl::OnShowFolder(WPARAM code, XT_TVITEMDATA* pFolder)
{
    if (code == SHELLLIST_SHOW || code == SHELLLIST_CHANGED)
    {
        CComPointer<IShellFolder> folder = BindTreeFolder(pFolder);
        if (folder)
            PopulateList(pFolder, folder.Get());
    }
    // Runs for every code, after any filling, and also when the folder could not be bound.
    OnListRequest(code, pFolder);
    return 0;
}

std::vector<int> CXTShellListCtrl::GetSelectedRows() const
{
    std::vector<int> rows;
    // The search starts after the given row, so -1 includes row 0 and the result is in ascending
    // order, which OnDraggedOut relies on.
    for (int row = ListView_GetNextItem(m_hWnd, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(m_hWnd, row, LVNI_SELECTED))
        rows.push_back(row);
    return rows;
}

BOOL CXTShellListCtrl::ShowFilesContextMenu(const std::vector<CString>& paths, CPoint point)
{
    // The temporary pointer lives until the full expression ends, so the menu object is held for
    // as long as ShowMenuOf runs.
    return ShowMenuOf(FilesObject<IContextMenu>(paths, m_hWnd, IID_IContextMenu).Get(), point);
}

BOOL CXTShellListCtrl::ShowItemsContextMenu(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items, CPoint point)
{
    return ShowMenuOf(ItemsObject<IContextMenu>(folder, items, m_hWnd, IID_IContextMenu).Get(), point);
}

BOOL CXTShellListCtrl::ShowMenuOf(IContextMenu* menu, CPoint point)
{
    if (!menu)
        return FALSE;
    const int chosen = ShellItems::TrackContextMenu(menu, m_hWnd, point, [this](const CString& verb, bool isDefault) {
        return OnShellMenuVerb(verb, isDefault);
    });
    // Only a menu that could not be made counts as failure. One closed without a choice, or a
    // command the list carried out itself, still returns TRUE, but OnShellMenuCommand hears only
    // of commands the shell ran.
    if (chosen == ShellItems::kNoMenu)
        return FALSE;
    if (chosen >= 0)
        OnShellMenuCommand(static_cast<UINT>(chosen));
    return TRUE;
}

BOOL CXTShellListCtrl::InvokeFilesCommand(const std::vector<CString>& paths, LPCSTR verb, HWND hOwner)
{
    return InvokeCommandOf(FilesObject<IContextMenu>(paths, m_hWnd, IID_IContextMenu).Get(), verb, hOwner);
}

BOOL CXTShellListCtrl::InvokeItemsCommand(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items, LPCSTR verb,
                                          HWND hOwner)
{
    return InvokeCommandOf(ItemsObject<IContextMenu>(folder, items, m_hWnd, IID_IContextMenu).Get(), verb, hOwner);
}

BOOL CXTShellListCtrl::InvokeCommandOf(IContextMenu* menu, LPCSTR verb, HWND hOwner)
{
    HMENU popup = menu ? ::CreatePopupMenu() : nullptr;
    if (!popup)
        return FALSE;
    BOOL done = FALSE;
    // The popup is never shown, but the query has to come before InvokeCommand, because it is
    // where the menu object sets up its commands. Identifiers start at 1 as in TrackContextMenu,
    // so offset 0 is the first command.
    if (SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7FFF, CMF_EXPLORE)))
    {
        CMINVOKECOMMANDINFO invoke{};
        invoke.cbSize = sizeof(invoke);
        invoke.hwnd = hOwner;
        invoke.lpVerb = verb;
        invoke.nShow = SW_SHOWNORMAL;
        done = SUCCEEDED(menu->InvokeCommand(&invoke));
    }
    ::DestroyMenu(popup);
    return done;
}

void CXTShellListCtrl::OnBeginDrag(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    std::vector<CString> paths;
    std::vector<int> rows = GetSelectedRows();
    for (int row : rows)
    {
        CString path;
        if (GetItemPath(row, path))
            paths.push_back(path);
    }
    // With no paths there is no block and no drag starts; the base GetItemPath gives none, so
    // dragging needs a derived list that overrides it.
    HGLOBAL block = paths.empty() ? nullptr : DropFilesBlock(paths);
    if (!block)
        return;
    COleDataSource source;
    source.CacheGlobalData(CF_HDROP, block);
    // Returns only when the drag has ended, so the rows are checked after the drop target has
    // answered. A copy leaves them untouched.
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect == DROPEFFECT_MOVE)
        OnDraggedOut(rows);
}

void CXTShellListCtrl::OnDraggedOut(const std::vector<int>& rows)
{
    // Goes from the highest index down, because deleting a row shifts those after it: with rows 2
    // and 5, removing 2 first would turn 5 into 4.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        CString path;
        if (!GetItemPath(*it, path) || ::GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            DeleteItem(*it);
    }
}

/*
 * Shows the shell namespace as a folder tree that is read one level at a time. Creation only posts
 * a message; its handler inserts the desktop root, fills one level and then runs a pending go-to.
 * Deeper levels are read when a node is about to open, through FillOnce, FillChildren and
 * InsertShellItem, and are put in order by the parent folder's own comparison. An item's lParam
 * points to a heap XT_TVITEMDATA, which the other methods read back for paths, icons and menus and
 * which the delete notification frees. NotifySelection hands the associated list a pointer to that
 * same data.
 */
#include "kit/ShellTreeCtrl.h"

#include "core/ShellIconLists.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <shlwapi.h>

#include <memory>

IMPLEMENT_DYNAMIC(CXTShellTreeCtrl, CXTTreeCtrl)

namespace
{
const UINT WM_SHELLTREE_FIRSTFILL = WM_APP + 0x3D1;
// The attributes asked of every folder item.
const ULONG kItemAttributes = SFGAO_HASSUBFOLDER | SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_GHOSTED | SFGAO_LINK |
                              SFGAO_SHARE | SFGAO_REMOVABLE;
}

BEGIN_MESSAGE_MAP(CXTShellTreeCtrl, CXTTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_SHELLTREE_FIRSTFILL, OnFirstFill)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItemNotify)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, OnBeginDrag)
END_MESSAGE_MAP()

CXTShellTreeCtrl::CXTShellTreeCtrl() = default;
CXTShellTreeCtrl::~CXTShellTreeCtrl() = default;

int CXTShellTreeCtrl::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTTreeCtrl::OnCreate(lpcs) == -1)
        return -1;
    ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    TreeView_SetImageList(m_hWnd, GetShellSmallImageList(), TVSIL_NORMAL);
    // The posted message is handled only once the thread is back in a message loop, so the shell
    // calls of the first fill do not hold up the creation of the window.
    PostMessage(WM_SHELLTREE_FIRSTFILL);
    return 0;
}

void CXTShellTreeCtrl::OnDestroy()
{
    // The items' data goes with the items, while the window still answers.
    DeleteAllItems();
    CXTTreeCtrl::OnDestroy();
}

LRESULT CXTShellTreeCtrl::OnFirstFill(WPARAM, LPARAM)
{
    // A second message would otherwise insert a second desktop root.
    if (m_bFilled)
        return 0;
    PopulateTree();
    // Set even when PopulateTree gave up early, so this handler does not try the fill twice.
    m_bFilled = TRUE;
    if (m_bGoToPending)
    {
        // Both flags are settled before the call, so an override of GoToFolder finds the tree
        // marked as filled and nothing pending.
        m_bGoToPending = FALSE;
        GoToFolder(m_strPendingPath);
    }
    return 0;
}

void CXTShellTreeCtrl::PopulateTree()
{
    CComPointer<IShellFolder> desktop = ShellItems::Desktop();
    CItemIdList rootList;
    if (!desktop || FAILED(::SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOP, rootList.Receive())))
        return;
    auto data = std::make_unique<XT_TVITEMDATA>();
    data->absolute = std::move(rootList);
    // The root has no parent folder, so its data->parent stays null. Code that uses parent has to
    // allow for this, as FillChildren and ShowItemContextMenu do by treating the root apart.
    data->relative = CItemIdList::Copy(data->absolute.Get());
    SHFILEINFOW info{};
    ::SHGetFileInfoW(reinterpret_cast<LPCWSTR>(data->absolute.Get()), 0, &info, sizeof(info),
                     SHGFI_PIDL | SHGFI_DISPLAYNAME);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = info.szDisplayName[0] ? info.szDisplayName : const_cast<LPWSTR>(L"Desktop");
    insert.item.cChildren = 1;
    insert.item.lParam = reinterpret_cast<LPARAM>(data.get());
    HTREEITEM root = InsertItem(&insert);
    if (!root)
        return;
    // The item owns the data from here on, and OnDeleteItemNotify deletes it. Until the insertion
    // has succeeded the unique_ptr keeps it, so a failed insertion leaks nothing.
    data.release();
    SetItemIcons(root);
    // Filling comes before expanding, because a node without children has nothing to open.
    // FillOnce also marks the root as read, so an expanding notice for it does not read the
    // desktop again.
    FillOnce(root);
    Expand(root, TVE_EXPAND);
    SelectItem(root);
}

XT_TVITEMDATA* CXTShellTreeCtrl::GetItemDataEx(HTREEITEM hItem) const
{
    return hItem && m_hWnd ? reinterpret_cast<XT_TVITEMDATA*>(GetItemData(hItem)) : nullptr;
}

DWORD CXTShellTreeCtrl::GetFolderFlags() const
{
    SHELLFLAGSTATE state{};
    ::SHGetSettings(&state, SSF_SHOWALLOBJECTS);
    return SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | (state.fShowAllObjects ? SHCONTF_INCLUDEHIDDEN : 0);
}

void CXTShellTreeCtrl::FillOnce(HTREEITEM hItem)
{
    // The tree control's own state bit serves as the "already read" mark, so no extra field is
    // needed. A folder that turned out empty or unreadable is marked too; only a direct call of
    // FillChildren reads it again.
    if (!hItem || (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE))
        return;
    FillChildren(hItem);
    SetItemState(hItem, TVIS_EXPANDEDONCE, TVIS_EXPANDEDONCE);
}

void CXTShellTreeCtrl::FillChildren(HTREEITEM hItem)
{
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    if (!data)
        return;
    // The next sibling is fetched before the deletion, since a deleted handle can no longer be
    // asked for it. Each deletion also frees the child's data through OnDeleteItemNotify.
    for (HTREEITEM child = GetChildItem(hItem); child;)
    {
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteItem(child);
        child = next;
    }
    // Only the desktop item has no parent item. Its folder comes straight from the shell, while
    // other nodes are bound from their parent's folder and their relative list.
    const bool isRoot = GetParentItem(hItem) == nullptr;
    CComPointer<IShellFolder> folder = isRoot ? ShellItems::Desktop() : ShellItems::BindFolder(data->parent.Get(), data->relative.Get());
    CComPointer<IEnumIDList> items;
    // EnumObjects may return S_FALSE with no enumerator when there is nothing to list. That is a
    // success code, so the test is against S_OK and not FAILED. The node then loses its expand
    // button.
    if (!folder || folder->EnumObjects(GetParent() ? GetParent()->m_hWnd : nullptr, GetFolderFlags(), items.Receive()) != S_OK ||
        !items)
    {
        TVITEMW item{};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        item.cChildren = 0;
        TreeView_SetItem(m_hWnd, &item);
        return;
    }
    int count = 0;
    for (;;)
    {
        CItemIdList child;
        ULONG fetched = 0;
        if (items->Next(1, child.Receive(), &fetched) != S_OK || fetched == 0)
            break;
        const ULONG attributes = ShellItems::Attributes(folder.Get(), child.Get(), kItemAttributes);
        // GetFolderFlags asks for non-folders as well, so files arrive here and are dropped by
        // their attributes.
        if (!(attributes & SFGAO_FOLDER))
            continue;
        const CString name = ShellItems::DisplayName(folder.Get(), child.Get());
        // Children of the desktop get a null parentAbsolute: their relative list already starts at
        // the desktop, so it serves as the absolute one too.
        if (InsertShellItem(hItem, folder.Get(), isRoot ? nullptr : data->absolute.Get(), child.Get(), name, attributes))
            ++count;
    }
    if (count == 0)
    {
        // SFGAO_HASSUBFOLDER is only a hint, so a node may have shown a button without having any
        // subfolder. The zeroed cChildren takes the button away.
        TVITEMW item{};
        item.mask = TVIF_CHILDREN | TVIF_HANDLE;
        item.hItem = hItem;
        TreeView_SetItem(m_hWnd, &item);
    }
    SortChildrenByShell(hItem);
}

HTREEITEM CXTShellTreeCtrl::InsertShellItem(HTREEITEM hParent, IShellFolder* folder, LPCITEMIDLIST parentAbsolute,
                                            LPCITEMIDLIST child, const CString& name, ULONG attributes)
{
    auto data = std::make_unique<XT_TVITEMDATA>();
    data->relative = CItemIdList::Copy(child);
    data->absolute = parentAbsolute ? CItemIdList::Join(parentAbsolute, child) : CItemIdList::Copy(child);
    data->parent = CComPointer<IShellFolder>(folder);
    if (!data->relative || !data->absolute)
        return nullptr;
    TVINSERTSTRUCTW insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(name.GetString());
    insert.item.cChildren = (attributes & SFGAO_HASSUBFOLDER) ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(data.get());
    insert.item.stateMask = TVIS_CUT | TVIS_OVERLAYMASK;
    // An item has room for one overlay index, so the link overlay wins when an item is both a link
    // and shared. Ghosted items are drawn in the dimmed "cut" look.
    insert.item.state = ((attributes & SFGAO_GHOSTED) ? TVIS_CUT : 0) |
                        ((attributes & SFGAO_LINK)    ? INDEXTOOVERLAYMASK(ShellLinkOverlay())
                         : (attributes & SFGAO_SHARE) ? INDEXTOOVERLAYMASK(ShellShareOverlay())
                                                      : 0);
    HTREEITEM item = InsertItem(&insert);
    if (!item)
        return nullptr;
    data.release();
    SetItemIcons(item);
    return item;
}

namespace
{
int CALLBACK CompareByShell(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    auto* first = reinterpret_cast<XT_TVITEMDATA*>(lParam1);
    auto* second = reinterpret_cast<XT_TVITEMDATA*>(lParam2);
    auto* folder = reinterpret_cast<IShellFolder*>(lParamSort);
    if (!first || !second || !folder)
        return 0;
    const HRESULT result = folder->CompareIDs(0, first->relative.Get(), second->relative.Get());
    // The order is a signed 16-bit number in the low word of the HRESULT. A code of 0xFFFF must
    // become -1; without the cast to short it would be 65535 and sort the wrong way. A failed
    // comparison counts as equal.
    return FAILED(result) ? 0 : static_cast<short>(HRESULT_CODE(result));
}
}

void CXTShellTreeCtrl::SortChildrenByShell(HTREEITEM hParent)
{
    // Siblings share one parent folder, so the first child's data supplies the folder that
    // compares them all. With no children GetItemDataEx gets null and the sort is skipped.
    HTREEITEM first = GetChildItem(hParent);
    XT_TVITEMDATA* data = GetItemDataEx(first);
    if (!data || !data->parent)
        return;
    TVSORTCB sort{};
    sort.hParent = hParent;
    sort.lpfnCompare = CompareByShell;
    sort.lParam = reinterpret_cast<LPARAM>(data->parent.Get());
    SortChildrenCB(&sort);
}

void CXTShellTreeCtrl::SetItemIcons(HTREEITEM hItem)
{
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    if (!data)
        return;
    SetItemImage(hItem, ShellItems::IconIndex(data->absolute.Get(), FALSE), ShellItems::IconIndex(data->absolute.Get(), TRUE));
}

void CXTShellTreeCtrl::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* notice = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    *pResult = 0;
    // The action is tested as a bit, so a collapse passes by without reading anything. The zero
    // result lets the control go on and open the node.
    if (notice->action & TVE_EXPAND)
    {
        CWaitCursor wait;
        FillOnce(notice->itemNew.hItem);
    }
}

void CXTShellTreeCtrl::OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* notice = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    // The control puts the lParam of the item being removed in itemOld. This is the one place
    // where item data is freed, so pointers from GetItemDataEx must not be kept beyond the item's
    // life.
    delete reinterpret_cast<XT_TVITEMDATA*>(notice->itemOld.lParam);
    *pResult = 0;
}

BOOL CXTShellTreeCtrl::GetItemPath(HTREEITEM hItem, CString& path) const
{
    path.Empty();
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    if (!data)
        return FALSE;
    path = ShellItems::PathOf(data->absolute.Get());
    return !path.IsEmpty();
}

BOOL CXTShellTreeCtrl::GetSelectedFolderPath(CString& path) const
{
    path.Empty();
    return m_hWnd && GetItemPath(GetSelectedItem(), path);
}

// Walks hFirst and its later siblings and selects the first whose key equals text, ignoring case.
// Mode 0 takes the first two characters of the path, so "C:\" gives "C:"; with bRootsOnly a longer
// path such as "C:\Work" gives no key. Other modes take the last component: "C:\Work\Docs" has its
// last backslash at 7 and gives "Docs". Items outside the file system are passed over, and an
// empty key never matches.
BOOL CXTShellTreeCtrl::SelectSiblingByPath(HTREEITEM hFirst, const CString& text, int mode, BOOL bRootsOnly)
{
    for (HTREEITEM item = hFirst; item; item = GetNextSiblingItem(item))
    {
        XT_TVITEMDATA* data = GetItemDataEx(item);
        if (!data || !(ShellItems::Attributes(data->parent.Get(), data->relative.Get(), SFGAO_FILESYSTEM) & SFGAO_FILESYSTEM))
            continue;
        const CString path = ShellItems::PathOf(data->absolute.Get());
        CString key;
        if (mode == 0)
        {
            const bool isRoot = path.GetLength() == 3 && path[1] == L':' && path[2] == L'\\';
            if (!bRootsOnly || isRoot)
                key = path.Left(2);
        }
        else
        {
            const int slash = path.ReverseFind(L'\\');
            key = slash >= 0 ? path.Mid(slash + 1) : path;
        }
        if (!key.IsEmpty() && key.CompareNoCase(text) == 0)
        {
            EnsureVisible(item);
            SelectItem(item);
            return TRUE;
        }
    }
    return FALSE;
}

void CXTShellTreeCtrl::NotifySelection(HTREEITEM hItem)
{
    CWnd* list = GetAssociatedList();
    // SendMessage returns only after the list has handled the request, so the item's data need
    // only stay valid for the length of the call.
    if (list && hItem && !m_bGoing)
        list->SendMessage(WM_SHELLLIST_SHOWFOLDER, SHELLLIST_SHOW, reinterpret_cast<LPARAM>(GetItemDataEx(hItem)));
}

void CXTShellTreeCtrl::ShowItemContextMenu(HTREEITEM hItem, CPoint point)
{
    XT_TVITEMDATA* data = GetItemDataEx(hItem);
    // A context menu is asked of the parent folder, which the root lacks, so the desktop item
    // shows none.
    if (!data || !data->parent || GetParentItem(hItem) == nullptr)
        return;
    CComPointer<IContextMenu> menu;
    LPCITEMIDLIST child = data->relative.Get();
    if (FAILED(data->parent->GetUIObjectOf(m_hWnd, 1, &child, IID_IContextMenu, nullptr,
                                           reinterpret_cast<void**>(menu.Receive()))))
        return;
    const int chosen = ShellItems::TrackContextMenu(menu.Get(), m_hWnd, point);
    // Zero is a valid command offset, so only a negative result means that nothing is to be run.
    if (chosen >= 0)
        OnShellMenuCommand(static_cast<UINT>(chosen));
}

void CXTShellTreeCtrl::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    CPoint point;
    ::GetCursorPos(&point);
    CPoint client = point;
    ScreenToClient(&client);
    UINT flags = 0;
    HTREEITEM item = HitTest(client, &flags);
    // HitTest can also report an item for a point beside its label or on its button; TVHT_ONITEM
    // accepts only the icon, label and state image. The item is selected first, so the menu
    // appears for the selected folder.
    if (item && (flags & TVHT_ONITEM))
    {
        SelectItem(item);
        ShowItemContextMenu(item, point);
    }
}

void CXTShellTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    BeginDragItem(reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem);
}

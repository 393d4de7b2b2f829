/*
 * Shows the FTP servers as a tree under one root item and runs the commands on servers and
 * folders. Selecting or expanding an item leads to RunListing, which lists a folder through
 * RunFtpOperation, then fills in the subfolder items and hands the entries to the file list.
 * m_records owns a record for each server item, and the item carries only the raw pointer. While a
 * record is busy, IsWorkerRunning holds off new listings, selection changes and edits throughout
 * the tree. Since an operation can outlast the window, code that goes on after one first checks a
 * copy of m_alive.
 */
#include "ftp/FtpTreeView.h"

#include "controls/ContextMenu.h"
#include "controls/FileDialogEx.h"
#include "core/LangPack.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/document/DocumentHost.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "ftp/FtpListView.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpThread.h"
#include "ftp/FtpTransfers.h"
#include "panes/PanesHost.h"

#include "res/FavoritesPaneRes.h"
#include "res/FileBrowserRes.h"
#include "res/FtpRes.h"
#include "res/ProjectsPaneRes.h"
#include "res/resource.h"

#include <algorithm>
#include <map>

// The reflected notifications are the tree control's own, sent back to this class, so code here
// that selects, expands or deletes an item runs the matching handler below before the call
// returns.
IMPLEMENT_DYNCREATE(CFtpTreeView, CXTTreeView)

BEGIN_MESSAGE_MAP(CFtpTreeView, CXTTreeView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
    ON_MESSAGE(WM_FTP_UPLOAD_FILES, OnUploadFiles)
    ON_NOTIFY_REFLECT(TVN_SELCHANGINGW, OnSelChanging)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, OnSelChanged)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, OnItemExpanding)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItem)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_COMMAND(ID_FTP_ADD_SERVER, OnAddServer)
    ON_COMMAND(ID_FTP_DISCONNECT_ALL, OnDisconnectAll)
    ON_COMMAND(ID_FTP_CONNECT, OnConnect)
    ON_UPDATE_COMMAND_UI(ID_FTP_CONNECT, OnUpdateConnect)
    ON_COMMAND(ID_FTP_DISCONNECT, OnDisconnect)
    ON_UPDATE_COMMAND_UI(ID_FTP_DISCONNECT, OnUpdateConnected)
    ON_COMMAND(ID_PANE_ITEM_NEW_FOLDER, OnNewFolder)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_NEW_FOLDER, OnUpdateConnected)
    ON_COMMAND(ID_FILE_NEW, OnNewFile)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateConnected)
    ON_COMMAND(ID_BROWSER_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateRename)
    ON_COMMAND(ID_FTP_COPY_URL, OnCopyUrl)
    ON_COMMAND(ID_FTP_UPLOAD_HERE, OnUploadHere)
    ON_UPDATE_COMMAND_UI(ID_FTP_UPLOAD_HERE, OnUpdateConnected)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_BROWSER_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_REFRESH, OnUpdateConnected)
END_MESSAGE_MAP()

namespace
{
// Set in OnCreate and cleared in OnDestroy, or in the destructor at the latest. It does not own
// the view.
CFtpTreeView* g_pFtpTreeView = nullptr;

// Period of the timer each server item has: 30000 ms, so a keep-alive is tried every 30 seconds.
const UINT kKeepAliveMs = 30000;
// Mask colour of the tree's bitmap: pixels of exactly this colour are drawn transparent.
const COLORREF kMagenta = RGB(255, 0, 255);

// The text must hold one %s, which takes the value; a text with other placeholders would read
// arguments that are not passed.
CString Formatted(UINT textId, const CString& value)
{
    CString text;
    text.Format(LoadStringById(textId), value.GetString());
    return text;
}

bool AskToConfirm(UINT textId, const CString& value)
{
    return LocMessageBoxString(Formatted(textId, value), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Removes one slash at most: "/home/www/" gives "/home/www" and "/" gives an empty string. Callers
// that need a folder prefix add the slash again, so the server's root comes out as "/" once more.
CString WithoutTrailingSlash(CString path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] == L'/')
        path.Delete(path.GetLength() - 1);
    return path;
}
} // namespace

// The flag is shared, not a plain member, so that a function holding a copy can still read it
// after the view is destroyed. It is false until OnCreate succeeds.
CFtpTreeView::CFtpTreeView() : m_alive(std::make_shared<bool>(false))
{
    m_dropTarget.m_pTree = this;
}

CFtpTreeView::~CFtpTreeView()
{
    *m_alive = false;
    if (g_pFtpTreeView == this)
        g_pFtpTreeView = nullptr;
}

// Returns nullptr before the window is created and after it is destroyed, so a caller has to check
// the result at each use.
CFtpTreeView* CFtpTreeView::GetCurrent()
{
    return g_pFtpTreeView && g_pFtpTreeView->m_hWnd ? g_pFtpTreeView : nullptr;
}

BOOL CFtpTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    // TVS_EDITLABELS is what lets OnRename and OnNewFolder open the label editor;
    // TVS_SHOWSELALWAYS keeps the selection visible while the focus is in another window.
    cs.style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
    cs.dwExStyle |= WS_EX_STATICEDGE;
    return CXTTreeView::PreCreateWindow(cs);
}

int CFtpTreeView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTTreeView::OnCreate(lpcs) == -1)
        return -1;
    *m_alive = true;
    g_pFtpTreeView = this;
    CXTTreeCtrl& tree = GetTreeCtrl();
    // The tree still works without the images: when the bitmap cannot be loaded, creation goes on.
    if (m_images.CreateFromBitmap(IDB_FTP_TREE, 0, 16, kMagenta, FALSE))
        tree.SetImageList(m_images.GetImageList(this), TVSIL_NORMAL);
    // The root has to exist before LoadServers, because AddServerItem refuses to add anything
    // without it.
    m_hRoot = tree.InsertItem(LoadStringById(IDS_FTP_SERVERS_ROOT));
    tree.SetItemImage(m_hRoot, ImageRoot, ImageRoot);
    LoadServers();
    // Selecting the root connects nothing, whereas selecting a server item would start a
    // connection from OnSelChanged.
    tree.SelectItem(m_hRoot);
    m_dropTarget.Register(this);
    // Done last, once the records are loaded. OnDestroy takes the registration back.
    if (auto* lender = dynamic_cast<CFtpServerLender*>(GetFtpConnectionLender()))
        lender->SetRecords(this);
    return 0;
}

// The pointers are borrowed: each is valid only while its server item exists, as OnDeleteItem
// drops the tree's reference.
std::vector<CFtpServerDlg*> CFtpTreeView::GetServerRecords()
{
    std::vector<CFtpServerDlg*> records;
    for (const auto& record : m_records)
        records.push_back(record.get());
    return records;
}

void CFtpTreeView::OnDestroy()
{
    // The operations still running return to a tree that is gone: they find m_alive false.
    *m_alive = false;
    // A new flag, so that a window created again on this object does not set the old one back to
    // true; operations begun under the old window keep seeing false.
    m_alive = std::make_shared<bool>(false);
    // No loan may start from records about to go; one running ends on its own references.
    if (auto* lender = dynamic_cast<CFtpServerLender*>(GetFtpConnectionLender()); lender && lender->GetRecords() == this)
        lender->SetRecords(nullptr);
    m_dropTarget.Revoke();
    // Has to come before m_records is cleared: OnDeleteItem looks each record up there to stop its
    // timer and disconnect it.
    GetTreeCtrl().DeleteAllItems(); // each server item lets its record go
    m_records.clear();
    m_hRoot = nullptr;
    if (g_pFtpTreeView == this)
        g_pFtpTreeView = nullptr;
    CXTTreeView::OnDestroy();
}

LRESULT CFtpTreeView::OnLocalizeSelf(WPARAM, LPARAM)
{
    // Only the root's text comes from the language pack; server and folder items show names that
    // are not translated.
    if (m_hRoot)
        GetTreeCtrl().SetItemText(m_hRoot, LoadStringById(IDS_FTP_SERVERS_ROOT));
    return 1;
}

// --- queries

std::shared_ptr<CFtpServerDlg> CFtpTreeView::GetRecordOf(HTREEITEM hItem) const
{
    // Any item below a server leads to that server's record. The raw pointer in the item serves
    // only as a key into m_records, and the shared pointer returned keeps the record alive for a
    // caller that runs an operation or a dialog on it.
    const HTREEITEM server = GetServerItem(hItem);
    if (!server)
        return nullptr;
    auto* raw = reinterpret_cast<CFtpServerDlg*>(GetTreeCtrl().GetItemData(server));
    for (const std::shared_ptr<CFtpServerDlg>& record : m_records)
        if (record.get() == raw)
            return record;
    return nullptr;
}

CFtpServerDlg* CFtpTreeView::GetServerOfItem(HTREEITEM hItem) const
{
    return GetRecordOf(hItem).get();
}

HTREEITEM CFtpTreeView::GetServerItem(HTREEITEM hItem) const
{
    const CXTTreeCtrl& tree = GetTreeCtrl();
    // Climbs until the parent is the root. For root > server > "www" > "img", starting at "img"
    // passes "www" and stops at the server. The root itself and a null item give nullptr.
    for (HTREEITEM item = hItem; item && item != m_hRoot; item = tree.GetParentItem(item))
        if (tree.GetParentItem(item) == m_hRoot)
            return item;
    return nullptr;
}

BOOL CFtpTreeView::IsServerItem(HTREEITEM hItem) const
{
    return hItem && hItem != m_hRoot && GetTreeCtrl().GetParentItem(hItem) == m_hRoot;
}

std::vector<HTREEITEM> CFtpTreeView::GetServerItems() const
{
    // The handles are collected first, so that callers can delete the items while they go through
    // the result.
    std::vector<HTREEITEM> items;
    const CXTTreeCtrl& tree = GetTreeCtrl();
    for (HTREEITEM item = m_hRoot ? tree.GetChildItem(m_hRoot) : nullptr; item; item = tree.GetNextSiblingItem(item))
        items.push_back(item);
    return items;
}

CString CFtpTreeView::GetRelativePath(HTREEITEM hItem) const
{
    const CXTTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM server = GetServerItem(hItem);
    CString path;
    // Builds the path from the end, each name followed by a slash: for "img" below "www" it is
    // first "img/", then "www/img/". The server item itself gives an empty path, which stands for
    // the connection's current folder.
    for (HTREEITEM item = hItem; item && item != server; item = tree.GetParentItem(item))
        path = tree.GetItemText(item) + L"/" + path;
    return path;
}

// A null hItem is replaced in the caller's own variable by the selection, so that what the caller
// does next with hItem concerns the same item. Returns nullptr without a window, or when the item
// is not a server or below one.
CFtpServerDlg* CFtpTreeView::ItemOrSelection(HTREEITEM& hItem) const
{
    if (!m_hWnd)
        return nullptr;
    if (!hItem)
        hItem = GetTreeCtrl().GetSelectedItem();
    return GetServerOfItem(hItem);
}

CString CFtpTreeView::GetItemPath(HTREEITEM hItem) const
{
    CFtpServerDlg* record = ItemOrSelection(hItem);
    // With the current folder "/home/" and the item "www/img/" the result is "/home/www/img". No
    // item path ends in a slash, so callers add one before they append a name.
    return record ? WithoutTrailingSlash(record->GetCurrentFolder() + GetRelativePath(hItem)) : CString();
}

CString CFtpTreeView::GetItemUrl(HTREEITEM hItem) const
{
    CFtpServerDlg* record = ItemOrSelection(hItem);
    if (!record)
        return CString();
    CString path = GetItemPath(hItem);
    if (!path.IsEmpty() && path[0] != L'/')
        path = L"/" + path; // not connected: the names below the login folder
    return record->GetUrl(path);
}

BOOL CFtpTreeView::IsWorkerRunning() const
{
    // One busy record counts for the whole tree, so an operation on one server also blocks the
    // commands on the others that ask here.
    return std::any_of(m_records.begin(), m_records.end(), [](const auto& record) { return record->IsBusy(); });
}

void CFtpTreeView::TerminateWorker()
{
    if (IsWorkerRunning())
        AbandonFtpOperations();
}

BOOL CFtpTreeView::IsSelectionConnected() const
{
    // False for the root, for a disconnected server and while any operation runs. The menu updates
    // rely on it, and so do commands that must not start a second operation.
    CFtpServerDlg* record = m_hWnd ? GetServerOfItem(GetTreeCtrl().GetSelectedItem()) : nullptr;
    return record && record->IsConnected() && !IsWorkerRunning();
}

// --- servers

CFtpServerStore& CFtpTreeView::Store()
{
    // The lender's store is preferred, so that the tree and the transfers work on the same
    // records. The cast gives nullptr when there is no lender or it is of another type, and the
    // tree then uses its own store.
    if (auto* lender = dynamic_cast<CFtpServerLender*>(GetFtpConnectionLender()))
        return lender->GetStore();
    return m_ownStore;
}

void CFtpTreeView::LoadServers()
{
    // The records the transfers may have read (or asked a password for) already.
    const std::vector<std::shared_ptr<CFtpServerDlg>> records = Store().GetRecords();
    for (const std::shared_ptr<CFtpServerDlg>& record : records)
        AddServerItem(record);
    GetTreeCtrl().Expand(m_hRoot, TVE_EXPAND);
}

// Reads the servers anew. The old items go first, which disconnects their records, then the store
// forgets them and LoadServers builds the items again.
void CFtpTreeView::ReloadServers()
{
    if (!m_hRoot)
        return;
    CXTTreeCtrl& tree = GetTreeCtrl();
    // The root first: a deleted selection would hand the selection to a server, which connects.
    tree.SelectItem(m_hRoot);
    for (HTREEITEM item : GetServerItems())
        tree.DeleteItem(item); // each lets its record go
    Store().Forget();
    LoadServers();
    if (m_pFileList)
        m_pFileList->Clear();
}

HTREEITEM CFtpTreeView::AddServerItem(std::shared_ptr<CFtpServerDlg> record)
{
    if (!record || !m_hRoot)
        return nullptr;
    CXTTreeCtrl& tree = GetTreeCtrl();
    TVINSERTSTRUCTW insert{};
    insert.hParent = m_hRoot;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_PARAM;
    insert.item.pszText = const_cast<LPWSTR>(record->m_strName.GetString());
    insert.item.iImage = insert.item.iSelectedImage = ImageServer;
    // Claims children before any are known, so that the item has an expand button; the first
    // expansion is what lists the server.
    insert.item.cChildren = 1;
    // The item holds a plain pointer and m_records the reference. Both are needed: GetRecordOf
    // accepts the pointer only if it finds the record there.
    insert.item.lParam = reinterpret_cast<LPARAM>(record.get());
    const HTREEITEM item = tree.InsertItem(&insert);
    if (!item)
        return nullptr;
    m_records.push_back(record);
    tree.Expand(m_hRoot, TVE_EXPAND);
    // The record's address is the timer's id, so OnTimer can find the record and OnDeleteItem can
    // stop the timer without a separate table.
    SetTimer(reinterpret_cast<UINT_PTR>(record.get()), kKeepAliveMs, nullptr);
    return item;
}

void CFtpTreeView::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // For a deletion the item's data arrives in itemOld. Folder items are inserted without a
    // parameter, so theirs is null and only server items get past the check below.
    const TVITEMW& item = reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemOld;
    auto* raw = reinterpret_cast<CFtpServerDlg*>(item.lParam);
    if (!raw)
        return;
    auto it = std::find_if(m_records.begin(), m_records.end(), [raw](const auto& record) { return record.get() == raw; });
    if (it == m_records.end())
        return;
    // The timer goes before the record: its id is the record's address, which a later record could
    // be given again.
    KillTimer(reinterpret_cast<UINT_PTR>(raw));
    // A call still running on the record holds it; it goes when that call returns.
    raw->Disconnect();
    m_records.erase(it);
}

void CFtpTreeView::OnTimer(UINT_PTR nIDEvent)
{
    // The id is only compared with the addresses held in m_records, never turned back into a
    // pointer, so an id that belongs to no record does no harm and goes to the base class.
    const auto it = std::find_if(m_records.begin(), m_records.end(), [nIDEvent](const auto& record) {
        return reinterpret_cast<UINT_PTR>(record.get()) == nIDEvent;
    });
    if (it != m_records.end())
    {
        // Skipped while the record is busy with an operation or not connected.
        if (SendFtpKeepAlive(**it))
            ++m_nKeepAlivesSent;
        return;
    }
    CXTTreeView::OnTimer(nIDEvent);
}

// --- listing

void CFtpTreeView::ShowBusyImage(HTREEITEM hItem)
{
    CXTTreeCtrl& tree = GetTreeCtrl();
    if (IsServerItem(hItem))
        tree.SetItemImage(hItem, ImageServerBusy, ImageServerBusy);
    else if (hItem && hItem != m_hRoot)
    {
        // A folder and its server both show as busy, so the work is visible even when the folder
        // is scrolled away or collapsed.
        tree.SetItemImage(hItem, ImageFolderBusy, ImageFolderBusySelected);
        if (const HTREEITEM server = GetServerItem(hItem))
            tree.SetItemImage(server, ImageServerBusy, ImageServerBusy);
    }
}

void CFtpTreeView::ShowIdleImage(HTREEITEM hItem)
{
    CXTTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM server = GetServerItem(hItem);
    if (!server)
        return;
    if (hItem != server)
        tree.SetItemImage(hItem, ImageFolder, ImageFolderOpen);
    CFtpServerDlg* record = GetServerOfItem(server);
    // The server's image is taken from the record's present state and not from what it was before,
    // since the operation may have connected the server or lost its connection.
    const int image = record && record->IsConnected() ? ImageServerConnected : ImageServer;
    tree.SetItemImage(server, image, image);
}

HTREEITEM CFtpTreeView::InsertFolderItem(HTREEITEM hParent, const CString& name, BOOL bMayHaveChildren)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    // No TVIF_PARAM here: the parameter stays null, which is how OnDeleteItem tells a folder item
    // from a server item.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPWSTR>(name.GetString());
    insert.item.iImage = ImageFolder;
    insert.item.iSelectedImage = ImageFolderOpen;
    insert.item.cChildren = bMayHaveChildren ? 1 : 0;
    return GetTreeCtrl().InsertItem(&insert);
}

// Sets only the child flag, which decides whether the expand button shows. No item is added or
// removed.
void CFtpTreeView::SetLeaf(HTREEITEM hItem, BOOL bLeaf)
{
    TVITEMW item{};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = hItem;
    item.cChildren = bLeaf ? 0 : 1;
    GetTreeCtrl().SetItem(&item);
}

BOOL CFtpTreeView::ListFolder(HTREEITEM hItem)
{
    return RunListing(hItem, ListingUse::TreeAndList);
}

// Reads the folder again for the file list alone and leaves the subfolder items as they are.
// Without a file list there is nothing to do and it returns FALSE.
BOOL CFtpTreeView::RefreshFileList(HTREEITEM hItem)
{
    return m_pFileList ? RunListing(hItem, ListingUse::ListOnly) : FALSE;
}

BOOL CFtpTreeView::RunListing(HTREEITEM hItem, ListingUse use)
{
    // The shared pointer keeps the record alive through the operation, even if its item is deleted
    // in the meantime.
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(hItem);
    // The order matters: the password is looked for, or asked for, only once it is known that no
    // other operation is running.
    if (!record || IsWorkerRunning() || !record->EnsurePassword())
        return FALSE;
    const CString relative = GetRelativePath(hItem);
    // Shared with the operation's function, so the vector exists as long as either side still
    // holds it, even when the wait here ends before the worker does.
    auto entries = std::make_shared<std::vector<SFtpEntry>>();
    ShowBusyImage(hItem);
    const std::shared_ptr<bool> alive = m_alive;
    // The path is put together inside the operation, from the link's own folder. A server that is
    // not connected yet has no login folder to read before the call.
    const FtpRunResult result = RunFtpOperation(*record, [relative, entries](CFtpLink& link, CString& error) {
        return ListFtpFolder(link, WithoutTrailingSlash(link.GetCurrentFolder() + relative), *entries, error);
    });
    // With the window gone, neither the members nor the tree may be touched, so this check comes
    // before the images are put back.
    if (!*alive)
        return FALSE;
    ShowIdleImage(hItem);
    if (result != FtpRunResult::Succeeded)
    {
        // A lost connection empties the file list. A listing that failed on a live connection,
        // such as a folder that may not be read, leaves the list alone.
        if (!record->IsConnected() && m_pFileList)
            m_pFileList->Clear();
        return FALSE;
    }
    // A password typed for one that could not be read is kept now that it logged in; a
    // registry that refuses it only means it is asked for again next time.
    static_cast<void>(record->StoreTypedPassword());
    if (use == ListingUse::TreeAndList)
        ApplySubfolders(hItem, *entries);
    // Bold marks an item that has been listed. OnSelChanged reads it to decide between a listing
    // for the file list only and a first expansion.
    SetItemBold(hItem, TRUE);
    // The file list shows the files of the selected item, so expanding another folder does not
    // replace what it shows.
    if (m_pFileList && GetTreeCtrl().GetSelectedItem() == hItem)
        m_pFileList->ShowEntries(*entries);
    return TRUE;
}

// Brings the child items into line with the listing. With items "a" and "b" and a listing of "b"
// and "c", "a" is deleted, "b" stays with its own children and "c" is added. A second item of the
// same name is deleted as well.
void CFtpTreeView::ApplySubfolders(HTREEITEM hItem, const std::vector<SFtpEntry>& entries)
{
    CXTTreeCtrl& tree = GetTreeCtrl();
    std::map<CString, bool> folders; // listed names, true once an item has them
    for (const SFtpEntry& entry : entries)
        if (entry.folder)
            folders[entry.name] = false;
    // Items of folders that are gone go; the others stay with what is listed below them.
    for (HTREEITEM child = tree.GetChildItem(hItem); child;)
    {
        // Taken before the item may be deleted, as a deleted handle can no longer be asked for its
        // sibling.
        const HTREEITEM next = tree.GetNextSiblingItem(child);
        auto it = folders.find(tree.GetItemText(child));
        if (it == folders.end() || it->second)
            tree.DeleteItem(child);
        else
            it->second = true;
        child = next;
    }
    for (const auto& [name, present] : folders)
    {
        if (present)
            continue;
        // Shown with an expand button, as this listing does not tell what the new folder holds.
        InsertFolderItem(hItem, name, TRUE);
    }
    tree.SortChildren(hItem);
    // An empty map means that no subfolder was listed, so the expand button goes. Files do not
    // count.
    SetLeaf(hItem, folders.empty());
}

// Works for a server or any folder below it. The folder items and their bold state stay; selecting
// or expanding the server later connects and lists it again.
void CFtpTreeView::Disconnect(HTREEITEM hItem)
{
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(hItem);
    if (!record)
        return;
    record->Disconnect();
    if (const HTREEITEM server = GetServerItem(hItem))
        GetTreeCtrl().SetItemImage(server, ImageServer, ImageServer);
    if (m_pFileList)
        m_pFileList->Clear();
}

// --- notifications

void CFtpTreeView::OnSelChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = IsWorkerRunning() ? TRUE : FALSE;
}

void CFtpTreeView::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(pNMHDR)->itemNew.hItem;
    CFtpServerDlg* record = GetServerOfItem(item);
    // The root, or no item at all, has no files to show.
    if (!record)
    {
        if (m_pFileList)
            m_pFileList->Clear();
        return;
    }
    if (!record->IsConnected() && IsServerItem(item))
    {
        // A server that is not connected (never yet, or disconnected since) connects and
        // lists its folder, and its files show; folders listed before are listed again.
        if (m_pFileList)
            m_pFileList->Clear();
        // A first expansion lists it (and so fills the list); one expanded before is not
        // told of a later expansion by the control, so it is listed here.
        if (GetTreeCtrl().GetItemState(item, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)
            ListFolder(item);
        GetTreeCtrl().Expand(item, TVE_EXPAND);
        return;
    }
    // An item listed before, or one without subfolders, has nothing to add to the tree, so only
    // its files are read.
    if (IsItemBold(item) || !GetTreeCtrl().ItemHasChildren(item))
        RefreshFileList(item);
    else
        GetTreeCtrl().Expand(item, TVE_EXPAND); // lists it, and so fills the list
}

void CFtpTreeView::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const NMTREEVIEWW* info = reinterpret_cast<NMTREEVIEWW*>(pNMHDR);
    // TRUE stops the expansion: its listing would be refused while another operation runs, and the
    // item would open without its contents.
    if (IsWorkerRunning())
    {
        *pResult = TRUE;
        return;
    }
    const HTREEITEM item = info->itemNew.hItem;
    // Collapsing needs no listing, and the root's children are the servers, which are already
    // there.
    if (info->action != TVE_EXPAND || item == m_hRoot)
        return;
    // An item listed before shows what it holds, unless its server is not connected any
    // more: then the old folders would show without a connection behind them.
    const CFtpServerDlg* record = GetServerOfItem(item);
    if ((info->itemNew.state & TVIS_EXPANDEDONCE) && record && record->IsConnected())
        return;
    ListFolder(item); // the expansion goes on whether it worked or not
}

void CFtpTreeView::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    // TRUE forbids the edit. Only folders are renamed in place; a server's name is changed in its
    // properties dialog.
    const HTREEITEM item = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR)->item.hItem;
    *pResult = IsWorkerRunning() || item == m_hRoot || IsServerItem(item) ? TRUE : FALSE;
}

void CFtpTreeView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = FALSE; // the item's text changes only when the server renamed the folder
    const TVITEMW& edited = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR)->item;
    // The text is null when the edit was cancelled.
    if (!edited.pszText || !edited.hItem || edited.hItem == m_hRoot || IsServerItem(edited.hItem))
        return;
    // Copied, as the text belongs to the notification while the operation needs a string of its
    // own.
    const CString newName = edited.pszText;
    CXTTreeCtrl& tree = GetTreeCtrl();
    const CString oldName = tree.GetItemText(edited.hItem);
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(edited.hItem);
    // An empty or unchanged name, or a connection lost during the edit, ends the rename without a
    // message and the old text stays.
    if (newName.IsEmpty() || newName == oldName || !record || !record->IsConnected())
        return;
    if (!IsSafeFtpName(newName))
    {
        LocMessageBoxString(Formatted(IDS_FTP_BAD_REMOTE_NAME, newName), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Both paths are made from the parent: renaming "img" to "pics" in "/home/www" sends
    // "/home/www/img" and "/home/www/pics".
    const CString parent = GetItemPath(tree.GetParentItem(edited.hItem)) + L"/";
    const HTREEITEM item = edited.hItem;
    const std::shared_ptr<bool> alive = m_alive;
    CWaitCursor wait;
    const FtpRunResult result = RunFtpOperation(*record, [from = parent + oldName, to = parent + newName](CFtpLink& link, CString& error) {
        return RenameFtpPath(link, from, to, error);
    });
    if (*alive && result == FtpRunResult::Succeeded)
    {
        // The control was told to drop the edited text, so it is set here, once the server has
        // accepted it.
        tree.SetItemText(item, newName);
        tree.SortChildren(tree.GetParentItem(item));
    }
}

void CFtpTreeView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE)
    {
        OnDelete();
        return;
    }
    CXTTreeView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFtpTreeView::OnRightClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    if (IsWorkerRunning())
        return;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = GetTreeCtrl().HitTest(point, &flags);
    // Only a hit on the item's icon or label counts; a click on empty space or on the expand
    // button opens no menu.
    if (!item || !(flags & TVHT_ONITEM))
        return;
    // The menu's commands act on the selection, so the clicked item has to be selected first. For
    // a server that is not connected this also starts the connection.
    GetTreeCtrl().SelectItem(item);
    ShowContextMenu(item);
}

void CFtpTreeView::ShowContextMenu(HTREEITEM hItem)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_FTP_MENU))
        return;
    // The menu resource holds three popups in this order: 0 for the root, 1 for a server, 2 for a
    // folder.
    const int popup = hItem == m_hRoot ? 0 : IsServerItem(hItem) ? 1 : 2;
    if (CMenu* pPopup = menu.GetSubMenu(popup))
        CXTPContextMenu::TrackContextMenu(pPopup, this);
}

// --- commands

void CFtpTreeView::OnAddServer()
{
    auto record = std::make_shared<CFtpServerDlg>();
    if (record->DoModal() != IDOK || !m_hWnd)
        return; // the dialog saved the record on OK
    Store().Add(record);
    const HTREEITEM item = AddServerItem(record);
    // The selection makes OnSelChanged connect the new server and list it.
    if (item)
        GetTreeCtrl().SelectItem(item);
}

void CFtpTreeView::OnDisconnectAll()
{
    for (HTREEITEM item : GetServerItems())
        Disconnect(item);
}

void CFtpTreeView::OnConnect()
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    CFtpServerDlg* record = GetServerOfItem(item);
    if (!record || IsWorkerRunning())
        return;
    // Acts as a switch: on a connected server it disconnects, otherwise the listing makes the
    // connection.
    if (record->IsConnected())
        Disconnect(item);
    else
        ListFolder(item);
}

void CFtpTreeView::OnUpdateConnect(CCmdUI* pCmdUI)
{
    CFtpServerDlg* record = GetServerOfItem(GetTreeCtrl().GetSelectedItem());
    pCmdUI->Enable(record && !record->IsConnected() && !IsWorkerRunning());
}

void CFtpTreeView::OnDisconnect()
{
    if (!IsWorkerRunning())
        Disconnect(GetTreeCtrl().GetSelectedItem());
}

// Shared by the commands that need a live connection. The root and a disconnected server leave
// them disabled.
void CFtpTreeView::OnUpdateConnected(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsSelectionConnected());
}

void CFtpTreeView::OnNewFolder()
{
    CXTTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM parent = tree.GetSelectedItem();
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(parent);
    if (!record || !record->IsConnected() || IsWorkerRunning())
        return;
    // The names already shown give the first proposal, so that the server is asked about as few
    // names as possible.
    std::vector<CString> existing;
    for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
        existing.push_back(tree.GetItemText(child));
    const CString base = LoadStringById(IDS_NEW_FOLDER_NAME);
    const CString folder = GetItemPath(parent) + L"/";
    // Carries the name the worker settled on back to this thread, as it may differ from the first
    // proposal.
    auto chosen = std::make_shared<CString>();
    const std::shared_ptr<bool> alive = m_alive;
    CWaitCursor wait;
    const FtpRunResult result = RunFtpOperation(*record, [existing, base, folder, chosen](CFtpLink& link, CString& error) mutable {
        // The tree may not show every name (a folder listed earlier, or a listing that cut a
        // name short): the server is asked too.
        const int kMaxTries = 1000;
        CString name = NextNewFolderName(existing, base);
        // Each name found on the server joins the list before the next is proposed, so the search
        // moves on. It ends after 1000 tries, and the folder is then created under the last
        // proposal, which the server may refuse.
        for (int tries = 0; tries < kMaxTries && FtpPathExists(link, folder + name); ++tries)
        {
            existing.push_back(name);
            name = NextNewFolderName(existing, base);
        }
        *chosen = name;
        return CreateFtpFolder(link, folder + name, error);
    });
    if (!*alive || result != FtpRunResult::Succeeded)
        return;
    const CString name = *chosen;
    HTREEITEM added = nullptr;
    // The control does not announce a second expansion, so a parent expanded before would not be
    // listed again and the item is inserted by hand.
    if (tree.GetItemState(parent, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE)
    {
        added = InsertFolderItem(parent, name, FALSE);
        SetLeaf(parent, FALSE);
        tree.SortChildren(parent);
        tree.Expand(parent, TVE_EXPAND);
    }
    else
    {
        // An item without the child flag does not expand, so the flag is set before the expansion
        // that lists the parent.
        SetLeaf(parent, FALSE);
        tree.Expand(parent, TVE_EXPAND); // lists it on a worker
        // The listing added the new folder along with the others; its item is found by name. When
        // the listing failed there is none, and the edit is left out although the folder exists.
        for (HTREEITEM child = tree.GetChildItem(parent); child && !added; child = tree.GetNextSiblingItem(child))
            if (tree.GetItemText(child) == name)
                added = child;
    }
    if (!added)
        return;
    SetItemBold(added, TRUE); // listed: it is new and empty
    SetLeaf(added, TRUE);
    // Selected only after it is bold and a leaf, so that OnSelChanged reads its files without
    // trying to expand it.
    tree.SelectItem(added);
    tree.EditLabel(added);
}

void CFtpTreeView::OnNewFile()
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(item);
    if (!record || !record->IsConnected() || IsWorkerRunning())
        return;
    CString name;
    if (!CPanesHost::Current().AskText(LoadStringById(IDS_FTP_NEW_FILE_PROMPT), name) || name.IsEmpty())
        return;
    const std::shared_ptr<bool> alive = m_alive;
    CWaitCursor wait;
    // Asks before replacing a file of that name.
    const FtpRunResult result = NewFtpFile(*record, GetItemPath(item) + L"/", name);
    // A new file has no item in the tree, so only the file list is read again.
    if (*alive && result == FtpRunResult::Succeeded)
        RefreshFileList(item);
}

void CFtpTreeView::OnDelete()
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    // The Delete key comes here without the menu's update step, so the conditions are checked
    // again.
    if (!item || item == m_hRoot || IsWorkerRunning())
        return;
    if (IsServerItem(item))
        DeleteServer(item);
    else
        DeleteFolder(item);
}

void CFtpTreeView::DeleteServer(HTREEITEM hItem)
{
    const CString name = GetTreeCtrl().GetItemText(hItem);
    if (!AskToConfirm(IDS_FTP_DELETE_SERVER, name))
        return;
    CFtpServerDlg* record = GetServerOfItem(hItem);
    // The registry key goes by the name the record was stored under, which need not be the text
    // shown; the item's text serves when there is no stored name.
    const CString keyName = record && !record->GetStoredName().IsEmpty() ? record->GetStoredName() : name;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CFtpServerDlg::ServersKeyPath()) == ERROR_SUCCESS)
        key.RecurseDeleteKey(keyName); // a key already gone is no matter: the item goes
    // Has to come before the item is deleted: OnDeleteItem gives up the tree's reference, and the
    // record might not outlive it.
    Store().Remove(record);
    // The root takes the selection: handed to a neighbour, it would connect that server.
    if (GetServerItem(GetTreeCtrl().GetSelectedItem()) == hItem)
        GetTreeCtrl().SelectItem(m_hRoot);
    GetTreeCtrl().DeleteItem(hItem);
}

void CFtpTreeView::DeleteFolder(HTREEITEM hItem)
{
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(hItem);
    if (!record || !record->IsConnected())
        return;
    const CString path = GetItemPath(hItem);
    // The question shows the full path on the server, since the whole folder tree below it is
    // deleted.
    if (!AskToConfirm(IDS_DELETE_PROJECT_FOLDER, path))
        return;
    const std::shared_ptr<bool> alive = m_alive;
    CWaitCursor wait;
    ShowBusyImage(hItem);
    const FtpRunResult result = RunFtpOperation(*record, [path](CFtpLink& link, CString& error) {
        return DeleteFtpFolderTree(link, path, error);
    });
    if (!*alive)
        return;
    // The busy images are taken back before the result is looked at, so that a failure does not
    // leave them standing.
    ShowIdleImage(hItem);
    if (result != FtpRunResult::Succeeded)
        return;
    CXTTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM parent = tree.GetParentItem(hItem);
    tree.DeleteItem(hItem);
    // Without its last subfolder the parent loses the expand button.
    if (parent && !tree.GetChildItem(parent))
        SetLeaf(parent, TRUE);
}

void CFtpTreeView::OnUpdateDelete(CCmdUI* pCmdUI)
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    // A server can be deleted without a connection, as only its stored settings go. A folder needs
    // one.
    pCmdUI->Enable(!IsWorkerRunning() && item && item != m_hRoot && (IsServerItem(item) || IsSelectionConnected()));
}

void CFtpTreeView::OnRename()
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    if (item && item != m_hRoot && !IsServerItem(item) && IsSelectionConnected())
        GetTreeCtrl().EditLabel(item);
}

void CFtpTreeView::OnUpdateRename(CCmdUI* pCmdUI)
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    pCmdUI->Enable(item && item != m_hRoot && !IsServerItem(item) && IsSelectionConnected());
}

void CFtpTreeView::OnCopyUrl()
{
    // The null item stands for the selection, see ItemOrSelection. The address is empty when no
    // server or folder is selected.
    const CString url = GetItemUrl(nullptr);
    if (!url.IsEmpty())
        CDocumentHost::Current().CopyTextForCommand(url); // a refusal was reported
}

void CFtpTreeView::OnUploadHere()
{
    // Taken before the dialog opens, so the files go to the folder the command was given for.
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    if (!IsSelectionConnected())
        return;
    CFileDialogEx dialog(TRUE, nullptr, nullptr,
                       OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_LONGNAMES | OFN_ENABLESIZING,
                       CDocumentHost::Current().GetFileFilters(), CPanesHost::Current().GetMainWindow());
    if (dialog.DoModal() != IDOK)
        return;
    UploadFiles(item, dialog.GetPathNames());
}

void CFtpTreeView::UploadFiles(HTREEITEM hTarget, const std::vector<CString>& files)
{
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(hTarget);
    if (!record || !record->IsConnected() || IsWorkerRunning())
        return;
    // Worked out once, before the first upload, so that all the files go to the same folder.
    const CString folder = GetItemPath(hTarget) + L"/";
    const std::shared_ptr<bool> alive = m_alive;
    for (const CString& file : files)
    {
        const FtpRunResult result = UploadFtpFile(*record, file, folder);
        if (!*alive)
            return;
        // A file that merely failed does not stop the ones after it. A cancel, a timeout or the
        // program closing ends the whole batch.
        if (result == FtpRunResult::Cancelled || result == FtpRunResult::TimedOut || result == FtpRunResult::Closing)
            break;
    }
    // Also done after a batch that was broken off, so that the files already uploaded show.
    if (GetTreeCtrl().GetSelectedItem() == hTarget)
        RefreshFileList(hTarget);
}

void CFtpTreeView::OnProperties()
{
    const HTREEITEM server = GetServerItem(GetTreeCtrl().GetSelectedItem());
    std::shared_ptr<CFtpServerDlg> record = GetRecordOf(server);
    if (!record || record->IsBusy())
        return;
    const std::shared_ptr<bool> alive = m_alive;
    record->DoModal(); // saves and renames the key on OK
    // The name may have been changed in the dialog. After a cancel this sets the text the record
    // still has.
    if (*alive)
        GetTreeCtrl().SetItemText(server, record->m_strName);
}

void CFtpTreeView::OnUpdateProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetServerItem(GetTreeCtrl().GetSelectedItem()) != nullptr && !IsWorkerRunning());
}

void CFtpTreeView::OnRefresh()
{
    const HTREEITEM item = GetTreeCtrl().GetSelectedItem();
    // Lists the folder for both the tree and the file list; subfolders that still exist keep the
    // items below them.
    if (IsSelectionConnected())
        ListFolder(item);
}

// --- dropping files

DROPEFFECT CFtpTreeView::DragOverItem(CPoint point)
{
    CXTTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM item = tree.HitTest(point);
    CFtpServerDlg* record = GetServerOfItem(item);
    // Files can be dropped only on a connected server or one of its folders. Elsewhere the
    // highlight is removed, so that no earlier target stays marked.
    if (!item || item == m_hRoot || !record || !record->IsConnected() || IsWorkerRunning())
    {
        tree.SelectDropTarget(nullptr);
        return DROPEFFECT_NONE;
    }
    tree.SelectDropTarget(item);
    return DROPEFFECT_COPY;
}

BOOL CFtpTreeView::DropFiles(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CXTTreeCtrl& tree = GetTreeCtrl();
    tree.SelectDropTarget(nullptr);
    if (!(dropEffect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) || !pDataObject)
        return FALSE;
    std::vector<CString> files;
    if (!pDataObject->GetFileNames(files))
        return TRUE;
    const HTREEITEM item = tree.HitTest(point);
    CFtpServerDlg* record = GetServerOfItem(item);
    // Checked again at the drop, because the connection or the worker may have changed since the
    // last drag message.
    if (!item || item == m_hRoot || !record || !record->IsConnected() || IsWorkerRunning())
        return FALSE;
    QueueUpload(item, std::move(files));
    return TRUE;
}

void CFtpTreeView::QueueUpload(HTREEITEM hTarget, std::vector<CString> files)
{
    // Uploaded once the drop has returned, so that the source is not held meanwhile.
    m_pendingUploads.push_back({hTarget, std::move(files)});
    // Posted, not sent: a sent message would run the uploads before the drop returns.
    PostMessage(WM_FTP_UPLOAD_FILES);
}

LRESULT CFtpTreeView::OnUploadFiles(WPARAM, LPARAM)
{
    std::vector<std::pair<HTREEITEM, std::vector<CString>>> pending;
    // Takes the whole queue at once, so drops that arrive during these uploads collect in an empty
    // queue and are handled by their own message.
    pending.swap(m_pendingUploads);
    const std::shared_ptr<bool> alive = m_alive;
    for (auto& [item, files] : pending)
    {
        if (!*alive)
            break;
        // The item may have been deleted between the drop and this message, for instance by a
        // reload of the servers. Its files are then left out.
        if (IsItemInTree(item))
            UploadFiles(item, files);
    }
    return 0;
}

// Walks the tree from the root and compares handles. It does not ask the control about hItem
// itself, since the handle of a deleted item must not be passed to it.
BOOL CFtpTreeView::IsItemInTree(HTREEITEM hItem) const
{
    const CXTTreeCtrl& tree = GetTreeCtrl();
    std::vector<HTREEITEM> stack{m_hRoot};
    while (!stack.empty())
    {
        const HTREEITEM item = stack.back();
        stack.pop_back();
        if (!item)
            continue;
        if (item == hItem)
            return TRUE;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            stack.push_back(child);
    }
    return FALSE;
}

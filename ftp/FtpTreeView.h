// CFtpTreeView: the server tree of the FTP pane: the root "FTP Servers", one item per stored
// server below it and, below each server, its folders as far as they have been listed. It
// shows the run's server records (item data), taken from the store the transfers of ftp URLs
// log in with (the lender's, FtpServerStore.h), keeps each connected one alive every 30 s, lists
// folders (filling the file list for the selected one), and carries out the commands of the
// root, server and folder menus: add, connect, disconnect, new folder, new file, rename,
// delete, upload, copy URL, properties. Files dropped on a folder are uploaded into it.
//
// Every talk with a server runs on a worker (RunFtpOperation) while this thread pumps: while
// one runs the tree refuses selection changes, expansion, label editing and its menu, and a
// record busy with it takes no keep-alive. Records are shared with the calls that run on
// them, and a call that returns after the window went away touches nothing of it, so the
// program's close (TerminateWorker) never waits and never pulls a record from under a call.
// Bold items have been listed at least once; a folder that lists no subfolder loses its
// button. Selecting or expanding a server that is not connected (never yet, or disconnected
// since, its old folders still shown) connects it and lists it again. User-interface thread
// only; nothing throws.
#pragma once

#include "controls/DpiImageListPair.h"
#include "ftp/FtpServerLender.h"
#include "framework/ole/Ole.h"
#include "kit/TreeView.h"

#include <memory>
#include <utility>
#include <vector>

class CFtpListView;
class CFtpServerDlg;
struct SFtpEntry;

class CFtpTreeView : public CXTTreeView, public IFtpServerRecords
{
    DECLARE_DYNCREATE(CFtpTreeView)
    DECLARE_MESSAGE_MAP()
public:
    CFtpTreeView();
    ~CFtpTreeView() override;

    // The tree of the pane while its window exists, else nullptr.
    static CFtpTreeView* GetCurrent();

    void SetFileList(CFtpListView* pList) { m_pFileList = pList; }
    CFtpListView* GetFileList() const { return m_pFileList; }

    // --- what the transfers of ftp URLs borrow (registered with the lender while the window
    // exists; a lent record is busy, and no server is deleted while one is)
    std::vector<CFtpServerDlg*> GetServerRecords() override;
    CString GetSelectedFolderUrl() override { return GetItemUrl(nullptr); }

    // --- queries
    HTREEITEM GetRootItem() const { return m_hRoot; }
    // "ftp://user@host:port/path" of the item's folder (nullptr: the selection); empty for the
    // root and outside any server. Never a password.
    CString GetItemUrl(HTREEITEM hItem = nullptr) const;
    // The item's absolute folder on the server without a trailing "/" (the login folder
    // "/" gives ""); for a server not connected, only the folder names below it.
    CString GetItemPath(HTREEITEM hItem = nullptr) const;
    // The record of the nearest server item at or above the item; nullptr for the root.
    CFtpServerDlg* GetServerOfItem(HTREEITEM hItem) const;
    HTREEITEM GetServerItem(HTREEITEM hItem) const;
    std::vector<HTREEITEM> GetServerItems() const;
    // Whether an operation of one of the servers runs now.
    BOOL IsWorkerRunning() const;
    // Gives the running operations up at once (the program's close).
    void TerminateWorker();
    // Keep-alives sent by the timers so far (a busy or unconnected server is skipped).
    int GetKeepAlivesSent() const { return m_nKeepAlivesSent; }

    // --- operations
    // One server item per record of the store (read from the subkeys of the "FTP" key).
    void LoadServers();
    // The stored servers changed under the run (a settings import): the items and records go
    // (closing their connections), the store reads the registry again, and one item per
    // record comes back; the root is the selection.
    void ReloadServers();
    // Appends the server's item under the root and starts its keep-alive timer.
    HTREEITEM AddServerItem(std::shared_ptr<CFtpServerDlg> record);
    // Lists the item's folder on a worker: its subfolders become its children (sorted), it
    // turns bold, and the file list shows its files when it is the selection. FALSE when it
    // failed (its pictures as before) or was refused.
    BOOL ListFolder(HTREEITEM hItem);
    // The same listing for the file list only.
    BOOL RefreshFileList(HTREEITEM hItem);
    // The item's server closes its connection; its folders stay; the file list empties.
    void Disconnect(HTREEITEM hItem);
    // Uploads local files into the item's folder, then refills the list when it shows it.
    void UploadFiles(HTREEITEM hTarget, const std::vector<CString>& files);

    // Uploads the files into the item's folder once the caller (a drop) has returned.
    void QueueUpload(HTREEITEM hTarget, std::vector<CString> files);
    // Uploads the files dropped last (posted by a drop, so that the drop returns at once).
    static const UINT WM_FTP_UPLOAD_FILES = WM_USER + 103;

    // Pictures of the tree (bitmap 165).
    enum Image
    {
        ImageRoot,
        ImageServer,
        ImageServerConnected,
        ImageServerBusy,
        ImageFolder,
        ImageFolderOpen,
        ImageFolderBusy,
        ImageFolderBusySelected,
    };

    // The drop on an item, as the drop target takes it.
    DROPEFFECT DragOverItem(CPoint point);
    BOOL DropFiles(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
    LRESULT OnUploadFiles(WPARAM, LPARAM);

    void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);

    void OnAddServer();
    void OnDisconnectAll();
    void OnConnect();
    void OnUpdateConnect(CCmdUI* pCmdUI);
    void OnDisconnect();
    void OnUpdateConnected(CCmdUI* pCmdUI);
    void OnNewFolder();
    void OnNewFile();
    void OnDelete();
    void OnUpdateDelete(CCmdUI* pCmdUI);
    void OnRename();
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnCopyUrl();
    void OnUploadHere();
    void OnProperties();
    void OnUpdateProperties(CCmdUI* pCmdUI);
    void OnRefresh();

private:
    enum class ListingUse
    {
        TreeAndList, // the children follow the listing, and the list when it shows the item
        ListOnly,
    };
    BOOL RunListing(HTREEITEM hItem, ListingUse use);
    void ApplySubfolders(HTREEITEM hItem, const std::vector<SFtpEntry>& entries);
    void SetLeaf(HTREEITEM hItem, BOOL bLeaf);
    // A folder item at the end of the parent's children, with a button when it may have some.
    HTREEITEM InsertFolderItem(HTREEITEM hParent, const CString& name, BOOL bMayHaveChildren);
    // The folder names from below the server item down to the item, joined by "/".
    CString GetRelativePath(HTREEITEM hItem) const;
    // The record of the item, the selection when hItem is null (hItem then names it).
    CFtpServerDlg* ItemOrSelection(HTREEITEM& hItem) const;
    std::shared_ptr<CFtpServerDlg> GetRecordOf(HTREEITEM hItem) const;
    BOOL IsServerItem(HTREEITEM hItem) const;
    BOOL IsItemInTree(HTREEITEM hItem) const;
    BOOL IsSelectionConnected() const;
    void ShowBusyImage(HTREEITEM hItem);
    void ShowIdleImage(HTREEITEM hItem);
    void ShowContextMenu(HTREEITEM hItem);
    void DeleteServer(HTREEITEM hItem);
    void DeleteFolder(HTREEITEM hItem);
    // The installed lender's store of the servers, else the tree's own.
    CFtpServerStore& Store();

    class CDropTarget : public COleDropTarget
    {
    public:
        CFtpTreeView* m_pTree = nullptr;
        DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint point) override { return m_pTree->DragOverItem(point); }
        DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) override { return m_pTree->DragOverItem(point); }
        void OnDragLeave(CWnd*) override { m_pTree->GetTreeCtrl().SelectDropTarget(nullptr); }
        BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint point) override
        {
            return m_pTree->DropFiles(pData, effect, point);
        }
    };

    CDropTarget m_dropTarget;
    CFtpListView* m_pFileList = nullptr;
    CDpiImageListPair m_images;
    HTREEITEM m_hRoot = nullptr;
    std::vector<std::shared_ptr<CFtpServerDlg>> m_records; // those with an item
    CFtpServerStore m_ownStore;
    // Lives as long as the window: a call that returns after it went away sees false.
    std::shared_ptr<bool> m_alive;
    int m_nKeepAlivesSent = 0;
    std::vector<std::pair<HTREEITEM, std::vector<CString>>> m_pendingUploads;
};

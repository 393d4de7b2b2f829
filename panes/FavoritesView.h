// CFavoritesView: the tree of the Favorites pane, and the machinery of the recent-files tree
// (CRecentsView runs it in time-stamp mode). The tree mirrors a registry key below the
// settings key: every folder is a subkey, every file a value named by its path (an empty
// REG_SZ here, a REG_DWORD time stamp in time-stamp mode). Every change in the tree is
// written at once, and Reload rebuilds the tree from the registry. The root stands for the
// key itself; it is never dragged, renamed or removed.
//
// Folders come before files; folders sort by caption, files by name or, in time-stamp mode,
// newest first. After every change the command-bar lists are told (CPanesHost).
// The window is made on demand (the pane shows, AddFile or TrimToMaxRecentFiles finds none,
// a command-bar list needs it); the object lives with the main frame. Registry failures are
// silent: the tree still changes. Names that would break the mirror are refused with a
// message (an empty folder name or one holding "\", a file name that is no plain name, a
// caption a sibling has). User-interface thread only; nothing throws out of a handler.
#pragma once

#include "controls/DpiImageListPair.h"
#include "controls/DragDropTreeCtrl.h"
#include "core/LocString.h"

#include <functional>
#include <string>
#include <unordered_map>

class CRegKeyEx;

// The data of every folder and file item (the root has none), owned by the item.
struct FavoriteItemData
{
    HTREEITEM hOwnItem = nullptr; // folders: the folder's own item; files: none
    int nTimeStamp = 0;           // seconds since 1970
    CLocString strPath;           // files: the full path; folders: empty
    CLocString strKeyName;        // empty: the caption is the key name
    int bOpenInHex = 0;           // opened with the hexadecimal editor from the lists
};

class CFavoritesView : public CXTDragDropTreeCtrl
{
    DECLARE_DYNAMIC(CFavoritesView)
    DECLARE_MESSAGE_MAP()
public:
    // The pictures of the trees' bitmaps.
    static constexpr int kClosedFolderImage = 0;
    static constexpr int kOpenFolderImage = 1;
    static constexpr int kRootImage = 2;
    static constexpr int kStartFolderImage = 3;

    // The favorites tree is (155, 5264, 5057, FALSE).
    CFavoritesView(UINT nBitmapId, UINT nSubkeyId, UINT nRootCaptionId, BOOL bTimeStampMode);
    ~CFavoritesView() override;

    // Makes the hidden tree window under the parent (nullptr: the main window) and loads it.
    BOOL CreateTree(CWnd* pParent);

    // Adds a file to the folder (nullptr: the target item; a file: its folder) and, with
    // bSave, writes it; a path the folder holds already (any case) is only given a new time
    // stamp. The file's item.
    virtual HTREEITEM AddFile(const CString& path, HTREEITEM hFolder, BOOL bSave);
    // The folder of that name below the parent (an existing one, any case, as it is).
    virtual HTREEITEM AddFolder(const CString& name, HTREEITEM hParent, BOOL bSave);
    // Loads the key below the root key into the tree below the parent item.
    virtual void LoadFolderKey(HKEY hKey, const CString& keyPath, HTREEITEM hParent);
    // Rebuilds the whole tree from the registry (the root's caption in the current language).
    virtual void Reload();
    // The context menu for the item (nullptr: the target), which is the commands' target
    // until the menu's command has run.
    virtual void ShowContextMenu(HTREEITEM hItem);

    // The item a command applies to: the item of a context menu shown for a command-bar
    // item, else the selected item.
    HTREEITEM GetTargetItem() const;
    // A file's path; for the root or a folder its key path.
    CString GetItemPath(HTREEITEM hItem) const;
    // The registry path of the item's key below the settings key (nullptr: the subkey).
    CString GetItemKeyPath(HTREEITEM hItem) const;
    int GetFileIconIndex(const CString& path);
    BOOL IsFolderItem(HTREEITEM hItem) const;
    FavoriteItemData* GetFavoriteData(HTREEITEM hItem) const;
    void RemoveItem(HTREEITEM hItem);
    BOOL RenameItem(HTREEITEM hItem, const CString& newName);
    void OpenFolderFiles(HTREEITEM hFolder);
    void SetItemOpenInHex(HTREEITEM hItem, BOOL bOpenInHex);
    void SetItemKeyName(HTREEITEM hItem, const CString& keyName);
    // Each folder below hFolder (nullptr: the root) keeps its first "MaxRecentFiles" files.
    void TrimToMaxRecentFiles(HTREEITEM hFolder);
    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL IsTimeStampMode() const { return m_bTimeStampMode; }
    CDpiImageListPair& GetImages() { return m_images; }
    // The full registry path of the item's key below HKEY_CURRENT_USER.
    CString GetFullKeyPath(HTREEITEM hItem) const;
    // The root or folder whose GetItemKeyPath is keyPath (any case); nullptr when none is.
    HTREEITEM FindItemByKeyPath(const CString& keyPath) const;
    // The file child of the folder with that path (any case).
    HTREEITEM FindFileChild(HTREEITEM hFolder, const CString& path) const;

    // Drag and drop: every item but the root moves or copies into folders.
    void OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem) override;
    int GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget) override;
    BOOL CanDragItem(HTREEITEM hItem) override;
    void OnItemDropped(HTREEITEM hNewItem) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

protected:
    // The current time in seconds since 1970 (tests give their own clock).
    virtual int Now() const;
    void SortChildren(HTREEITEM hParent);
    // The child of the parent with that caption (any case), other than hExcept.
    HTREEITEM FindChildByCaption(HTREEITEM hParent, const CString& caption, HTREEITEM hExcept = nullptr) const;
    // The name of the item's own key in its parent's key.
    CString GetKeyName(HTREEITEM hItem) const;
    // FALSE when the registry refuses the value.
    [[nodiscard]] BOOL WriteFileValue(CRegKeyEx& key, const CString& path, int nTimeStamp) const;
    // A favorite the user placed that the registry refused is told; the recent files are only
    // remembered and stay silent.
    void ReportIfNotStored(BOOL stored, const CString& path);
    void InvalidateLists();
    // TRUE when the text may name a folder key; else shows why not.
    BOOL CheckFolderName(const CString& name);

    // Commands and notifications (FavoritesViewCommands.cpp).
    void OnNewFolder();
    void OnUpdateNewFolder(CCmdUI* pCmdUI);
    void OnRemove();
    void OnUpdateRemove(CCmdUI* pCmdUI);
    void OnRename();
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnAddFileHere();
    void OnUpdateAddFileHere(CCmdUI* pCmdUI);
    void OnAddAllFilesHere();
    void OnAddFiles();
    void OnOpenAll();
    void OnStartFolder();
    void OnUpdateStartFolder(CCmdUI* pCmdUI);
    void OnOpen();
    void OnOpenHex();
    void OnUpdateFileCommand(CCmdUI* pCmdUI);
    // Whether the item is a favorite whose path is not a disk folder (the bytes of a file).
    bool IsFileTarget(HTREEITEM item) const;
    void OnUpdateOpenHex(CCmdUI* pCmdUI);
    void OnDeleteFromDisc();
    void OnUpdateDeleteFromDisc(CCmdUI* pCmdUI);
    void OnProperties();
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    // The item under the cursor, selected, when the cursor is on its picture or caption.
    HTREEITEM SelectRightClickedItem();
    void OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy() override;

    // The commands of a right click on the tree, one of a command-bar item's menu.
    HTREEITEM m_hRemembered = nullptr;
    // The context menu's scope: the item is remembered while the menu is open.
    std::function<void(bool open)> RememberWhileOpen(HTREEITEM hItem);
    // Whether the handle is an item of this tree now.
    BOOL ContainsItem(HTREEITEM hItem) const;

private:
    void FreeBranchData(HTREEITEM hItem);
    void TrimFolder(HTREEITEM hFolder, unsigned limit);

    UINT m_nSubkeyId;
    CString m_strSubkey;
    UINT m_nRootCaptionId;
    CDpiImageListPair m_images;
    BOOL m_bLoaded = FALSE;
    std::unordered_map<std::wstring, int> m_iconCache; // extension as written to image
    BOOL m_bTimeStampMode;
    UINT m_nBitmapId;
};

// CRecentsView: the tree of the Recent Files pane and the store behind the File menu's list
// of recent files: the favorites tree in time-stamp mode below the key "Recent". Every
// document that gets a path is reported here (AddRecentFile), text documents at the root,
// binary ones in the folder "Binary Files" (key "Binary Files"), always the root's first
// child. Each folder keeps the newest "MaxRecentFiles" files (10 when missing).
//
// Before the window exists, recent files collect in the registry without a limit; the
// first load trims them. Adding is switched off while a document moves between the two
// editors (EnableAdding), so neither the temporary copy nor the reopened document is
// recorded. A URL is recorded without its password. User-interface thread only.
#pragma once

#include "panes/FavoritesView.h"

class CRecentsView : public CFavoritesView
{
    DECLARE_DYNAMIC(CRecentsView)
    DECLARE_MESSAGE_MAP()
public:
    CRecentsView();

    void AddRecentFile(const CString& path, BOOL binary);
    void EnableAdding(BOOL enable) { m_bAddingEnabled = enable; }
    BOOL IsAddingEnabled() const { return m_bAddingEnabled; }
    // The "Binary Files" folder; nullptr before the first load.
    HTREEITEM GetBinaryFolder() const { return m_hBinaryFolder; }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    HTREEITEM AddFile(const CString& path, HTREEITEM hFolder, BOOL bSave) override;
    void LoadFolderKey(HKEY hKey, const CString& keyPath, HTREEITEM hParent) override;
    void Reload() override;
    void ShowContextMenu(HTREEITEM hItem) override;

protected:
    void OnUpdateFileOnly(CCmdUI* pCmdUI);
    void OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRemoveFile();
    void OnRenameFile();

private:
    HTREEITEM m_hBinaryFolder = nullptr;
    BOOL m_bAddingEnabled = TRUE;
};

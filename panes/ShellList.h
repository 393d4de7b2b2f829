// CShellListCtrl: the file list of the file browser: the files (no folders) of the folder the
// tree selects, with size, type and time, in one of four views, sorted by a column, limited
// by a filter and with or without hidden files. The user opens, previews, renames, deletes,
// copies and moves files from it, and files dropped on it go into its folder.
//
// The rows are a CFileRows (one scan of the folder gives names, sizes and times; rows are
// matched by name through a map) shown by a list control that asks for what it draws, so
// icons and type names are fetched only for rows on screen, once per extension where the
// picture does not depend on the file. A refill of the same folder keeps the rows of files
// still there, drops the others and appends new files unsorted (the selection follows the
// names); a change on disk (code 6) refills that way, a refresh or another folder sorts.
// Names show as the shell shows them: where the user's shell setting hides an extension, the
// row shows the name without it (asked of the shell once per extension and fill), and a
// rename keeps the real extension on disk. A folder outside the file system lists what the
// shell enumerates there (CShellFolderRows); commands that need paths are disabled there.
// The settings live in section "FileBrowser"; the filter only lasts for the run.
// CShellListView is the view that holds the list in the browser's second pane.
// User-interface thread only; nothing throws out of a handler.
#pragma once

#include "core/LocMenu.h"
#include "core/LocString.h"
#include "framework/docview/View.h"
#include "kit/ShellListCtrl.h"
#include "panes/FileRows.h"
#include "panes/ShellFolderRows.h"
#include "panes/ShellDropTargets.h"

#include <memory>
#include <unordered_map>

class CShellTreeCtrl;

class CShellListCtrl : public CXTShellListCtrl
{
    DECLARE_DYNAMIC(CShellListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CShellListCtrl();
    ~CShellListCtrl() override;

    // The list's window styles at creation.
    static const DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | LVS_REPORT | LVS_SHAREIMAGELISTS |
                                LVS_EDITLABELS | LVS_OWNERDATA | LVS_SHOWSELALWAYS;

    void LoadSettings();
    void RefreshList();
    void DeleteSelected();
    BOOL GetItemPath(int nItem, CString& path) const override;
    CShellTreeCtrl* GetTree() const;
    CShellListDropTarget& GetDropTarget() { return m_dropTarget; }

    const CFileRows& GetRows() const { return m_rows; }
    // Whether the rows are a shell folder's items (a folder outside the file system).
    bool IsListingShellItems() const { return m_shellRows.IsListing(); }
    int GetRowCount() const;
    const CString& GetFilter() const { return m_strFilter; }
    // Sets the filter and lists exactly the matching files.
    void SetFilter(const CString& filter);
    BOOL IsShowingHidden() const { return m_bShowHidden; }
    // 0 small icons, 1 large icons, 2 list, 3 details.
    int GetViewStyle() const;
    void SetViewStyle(int style);
    // Sorts by the column; the same column again flips the direction.
    void SortByColumn(int column);
    // The row of the name (exact case), -1 when none; the selection mark goes there with
    // bSelect.
    int FindRowByName(const CString& name) const;
    void SelectRow(int row);
    // The texts the list shows for a row and column.
    CString GetRowText(int row, int column) const;

    // Commands (ShellListCommands.cpp).
    void OnOpen();
    void OnOpenHex();
    void OnUpdateOneOrMore(CCmdUI* pCmdUI);
    void OnUpdateNewFolder(CCmdUI* pCmdUI);
    void OnCopyTo();
    void OnMoveTo();
    void OnRename();
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnAddToFavorites();
    void OnProperties();
    void OnNewFolder();
    void OnUpdateAlways(CCmdUI* pCmdUI);
    void OnRefresh();
    void OnHiddenFiles();
    void OnUpdateHiddenFiles(CCmdUI* pCmdUI);
    void OnViewStyle(UINT nID);
    void OnUpdateViewStyle(CCmdUI* pCmdUI);
    void OnSortCommand(UINT nID);
    void OnUpdateSortCommand(CCmdUI* pCmdUI);
    void OnFilterCommand(UINT nID);
    void OnUpdateFilterCommand(CCmdUI* pCmdUI);
    void OnDeleteCommand();

    // The popup of menu 179 with its marks set for the list's state.
    CMenu* PrepareContextMenu();

protected:
    BOOL PopulateList(XT_TVITEMDATA* pFolder, IShellFolder* pShellFolder) override;
    void BuildColumns() override;
    void OnListRequest(WPARAM code, XT_TVITEMDATA* pFolder) override;
    LRESULT OnShowFolder(WPARAM code, XT_TVITEMDATA* pFolder) override;
    void OnShellMenuCommand(UINT nOffset) override;
    bool OnShellMenuVerb(const CString& verb, bool isDefault) override;
    void SortList(int column, bool ascending) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);

    // Reads the listed folder again: rows kept, dropped and appended, the selection kept by
    // name; a new folder starts afresh.
    void FillRows(const CString& folder);
    // Empties the rows and fills them again, sorted.
    void Reload();
    void CopyOrMoveSelected(UINT operation);
    std::vector<CString> SelectedPaths() const;
    // Whether a selected row has a file-system path (the commands on files need one).
    bool HasSelectedPath() const;
    int IconOf(const SFileRow& row) const;
    CString TypeOf(const SFileRow& row) const;
    // The name as the shell shows it: without its extension where the shell hides that.
    CString ShownName(const SFileRow& row) const;

private:
    CShellListDropTarget m_dropTarget;
    CFileRows m_rows;
    CShellFolderRows m_shellRows;
    CLocString m_strFilter;
    CLocString m_strHiddenExtension;
    BOOL m_bShowHidden = FALSE;
    XT_TVITEMDATA* m_pLastFolder = nullptr;
    std::unique_ptr<CLocMenu> m_pMenu;
    // Per lower-case extension: the system icon and the shell's type name.
    mutable std::unordered_map<std::wstring, int> m_icons;
    mutable std::unordered_map<std::wstring, CString> m_types;
    // Per lower-case extension: whether the shell hides it (asked again at every fill).
    mutable std::unordered_map<std::wstring, bool> m_hidesExtension;
    mutable CString m_strDispText;
};

class CShellListView : public CView
{
    DECLARE_DYNCREATE(CShellListView)
    DECLARE_MESSAGE_MAP()
public:
    CShellListCtrl& GetListCtrl() { return m_wndList; }
    void OnDraw(CDC*) override {}

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSetFocus(CWnd* pOldWnd) override;

    CShellListCtrl m_wndList;
};

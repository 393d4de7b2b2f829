// CFtpListView: the file list of the FTP pane: the files of the folder selected in the server
// tree, passed through a file-name filter, in one of four views (details by default: name,
// size, type, modified). From it the user opens remote files (by their ftp URL, through the
// program's URL transfers), copies them to a local folder, deletes and renames them, copies
// their URL, adds them to the favorites, and drops local files to upload them.
//
// The rows come from listings the tree runs on workers (ShowEntries); a refill (filter,
// Refresh) asks the tree for a new listing. Each row keeps its entry (64-bit size, time), so
// sorting by size and date compares numbers and times, never texts. View style, sort and
// column widths live in the section "FtpBrowser"; the filter lasts for the run.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/ole/Ole.h"
#include "kit/ListView.h"

#include <memory>
#include <vector>

class CFtpTreeView;
class CLocMenu;
class CTimeTexts;
struct SFtpEntry;

class CFtpListView : public CXTListView
{
    DECLARE_DYNCREATE(CFtpListView)
    DECLARE_MESSAGE_MAP()
public:
    CFtpListView();
    ~CFtpListView() override;

    void SetServerTree(CFtpTreeView* pTree) { m_pTree = pTree; }

    // Shows the files among the entries of a listing (folders are left out) that pass the
    // filter, sorted by the current column.
    void ShowEntries(const std::vector<SFtpEntry>& entries);
    // Deletes every row.
    void Clear();
    // Asks the tree for a new listing of its selection (on a worker).
    void ListFiles();
    // View style, sort and column widths from the settings (also after a settings import).
    void LoadSettings();

    const CString& GetFilter() const { return m_strFilter; }
    // The row's file, or nullptr.
    const SFtpEntry* GetRowEntry(int row) const;
    // The names of the selected rows, in row order.
    std::vector<CString> GetSelectedNames() const;
    // 0 small icons, 1 large icons, 2 list, 3 details.
    int GetViewStyle() const;
    void SetViewStyle(int style);

    DROPEFFECT DragOver();
    BOOL DropFiles(COleDataObject* pDataObject, DROPEFFECT dropEffect);

    // The popup of menu 178 for the list's state: 3 with rows selected, else 4 with its marks.
    CMenu* PrepareContextMenu();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    void SortList(int column, bool ascending) override;

    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnContextMenu(CWnd* pWnd, CPoint point);

    void OnOpen();
    void OnOpenHex();
    void OnUpdateHasSelection(CCmdUI* pCmdUI);
    void OnCopyTo();
    void OnDelete();
    void OnRename();
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnCopyUrl();
    void OnAddToFavorites();
    void OnViewStyle(UINT nID);
    void OnUpdateViewStyle(CCmdUI* pCmdUI);
    void OnSortCommand(UINT nID);
    void OnUpdateSortCommand(CCmdUI* pCmdUI);
    void OnFilterCommand(UINT nID);
    void OnUpdateFilterCommand(CCmdUI* pCmdUI);
    void OnRefresh();
    void OnUpdateRefresh(CCmdUI* pCmdUI);

private:
    void OpenSelected(BOOL binary);
    // The URL of a row's file; empty without a server.
    CString RowUrl(int row) const;
    // The folder of the rows on the server ("" for the login folder "/").
    CString Folder() const;
    int AddRow(const SFtpEntry& entry, CTimeTexts& times);
    BOOL IsServerConnected() const;

    class CDropTarget : public COleDropTarget
    {
    public:
        CFtpListView* m_pList = nullptr;
        DROPEFFECT OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) override { return m_pList->DragOver(); }
        DROPEFFECT OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) override { return m_pList->DragOver(); }
        BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT effect, CPoint) override
        {
            return m_pList->DropFiles(pData, effect);
        }
    };

    CFtpTreeView* m_pTree = nullptr;
    CString m_strFilter;
    CDropTarget m_dropTarget;
    // The files of the rows; a row's data is its index here.
    std::vector<std::unique_ptr<SFtpEntry>> m_entries;
    std::unique_ptr<CLocMenu> m_pMenu;
};

// CXTShellListCtrl: the kit's list of the files of one shell folder, shown beside a
// CXTShellTreeCtrl. WM_SHELLLIST_SHOWFOLDER (a tree item's data) binds the item's folder and
// hands it to PopulateList; a click on a heading sorts by that column with the header's
// arrow. It carries the shell's context menu and properties of a set of files and drags the
// selected files out as a dropped-file list. What a row holds and how rows are filled and
// sorted is the derived list's.
// User-interface thread only; nothing throws out of a handler.
#pragma once

#include "kit/ListCtrl.h"
#include "kit/ShellTreeCtrl.h"

#include <vector>

class CXTShellListCtrl : public CXTListCtrl
{
    DECLARE_DYNAMIC(CXTShellListCtrl)
    DECLARE_MESSAGE_MAP()
public:
    CXTShellListCtrl();
    ~CXTShellListCtrl() override;

    void SetAssociatedTree(CXTShellTreeCtrl* pTree) { m_pTree = pTree; }
    CXTShellTreeCtrl* GetAssociatedTree() const
    {
        return m_pTree && ::IsWindow(m_pTree->m_hWnd) ? m_pTree : nullptr;
    }

    // The row's file-system path; FALSE without one.
    virtual BOOL GetItemPath(int nItem, CString& path) const { return FALSE; }
    // The rows with the state LVIS_SELECTED, in index order.
    std::vector<int> GetSelectedRows() const;

    // The shell's context menu of the files at the screen point (owner this list); the offset
    // of the command chosen goes to OnShellMenuCommand. FALSE when no menu could be made.
    BOOL ShowFilesContextMenu(const std::vector<CString>& paths, CPoint point);
    // Runs the shell's command of that verb ("properties", or MAKEINTRESOURCEA of an offset)
    // on the files without showing the menu.
    BOOL InvokeFilesCommand(const std::vector<CString>& paths, LPCSTR verb, HWND hOwner);
    // The same for items of a shell folder that need not be files (lists relative to it).
    BOOL ShowItemsContextMenu(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items, CPoint point);
    BOOL InvokeItemsCommand(IShellFolder* folder, const std::vector<LPCITEMIDLIST>& items, LPCSTR verb, HWND hOwner);

protected:
    virtual BOOL PopulateList(XT_TVITEMDATA* pFolder, IShellFolder* pShellFolder) { return FALSE; }
    virtual void BuildColumns() {}
    virtual void OnListRequest(WPARAM code, XT_TVITEMDATA* pFolder) {}
    virtual void OnShellMenuCommand(UINT nOffset) {}
    // A command of the shell's menu that the list carries out itself instead of the shell:
    // TRUE when it did (the verb and whether it is the menu's default command, as
    // ShellItems::TrackContextMenu gives them).
    virtual bool OnShellMenuVerb(const CString& verb, bool isDefault) { return false; }
    // After the selected files were dragged out with a move: rows of files that are gone go.
    virtual void OnDraggedOut(const std::vector<int>& rows);
    // The shell folder of a tree item's data (the desktop for the root); empty when unbound.
    static CComPointer<IShellFolder> BindTreeFolder(XT_TVITEMDATA* pFolder);

    int OnCreate(LPCREATESTRUCT lpcs) override;
    BOOL ShowMenuOf(IContextMenu* menu, CPoint point);
    BOOL InvokeCommandOf(IContextMenu* menu, LPCSTR verb, HWND hOwner);
    LRESULT OnShowFolderMessage(WPARAM wParam, LPARAM lParam);
    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    // The handler of WM_SHELLLIST_SHOWFOLDER; a derived list may answer first.
    virtual LRESULT OnShowFolder(WPARAM code, XT_TVITEMDATA* pFolder);

    CXTShellTreeCtrl* m_pTree = nullptr;
};

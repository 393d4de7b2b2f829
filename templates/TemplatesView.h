// CTemplatesView: the tree of the Code Templates Manager pane, and the owner of the live
// template collection. Below the root ("Code Templates") one item per template file, below
// it one item per folder part of the templates' names and one per template. Folders exist
// only as name prefixes; a folder that never receives a template is gone at the next
// reload. Every change is written to its template file at once; a save that fails reloads
// that file and rebuilds its branch, so memory, tree and disk agree. After every change the
// command-bar lists of the templates are rebuilt.
//
// The window is made on demand: by the docking frame when the pane first shows, or hidden
// (child of the main window, id 0) when a templates list or the text view needs the
// collection. The expansion state of the items is stored on destroy and restored at each
// reload. Tree walks never recurse per level: hostile files may nest names deeply.
// User-interface thread only; nothing throws out of a handler.
#pragma once

#include "controls/DpiImageListPair.h"
#include "controls/DragDropTreeCtrl.h"
#include "templates/Templates.h"

#include <functional>

// The record of every folder and template item (the root and the file items have none).
struct CTemplateItemData
{
    HTREEITEM m_hItem = nullptr;
    CTemplate* m_pTemplate = nullptr; // null for a folder
};

class CTemplatesView : public CXTDragDropTreeCtrl
{
    DECLARE_DYNAMIC(CTemplatesView)
    DECLARE_MESSAGE_MAP()
public:
    // The pictures of bitmap 161; an item's own icon has an index from kFirstOwnIcon.
    enum : int
    {
        kClosedFolderImage = 0,
        kOpenFolderImage = 1,
        kTemplateImage = 2,
        kRootImage = 3,
        kFileImage = 4,
        kFirstOwnIcon = 5,
    };

    CTemplatesView();
    ~CTemplatesView() override;

    // Makes the hidden tree window under the parent (nullptr: the main window), which loads
    // the collection; TRUE when the window exists.
    BOOL CreateTree(CWnd* pParent);
    // The live collection; the window is made (hidden) when it does not exist yet.
    CTemplates& GetTemplates();

    // Reads every template file again and rebuilds the tree.
    void Reload();
    // Inserts the template of a template item into the active text view.
    void InsertTemplate(HTREEITEM hItem);
    // The context menu of the item (nullptr: the remembered or selected item), which is the
    // commands' target while the menu is open.
    void ShowContextMenu(HTREEITEM hItem);

    BOOL IsContainerItem(HTREEITEM hItem) const;
    BOOL IsTemplateItem(HTREEITEM hItem) const;
    BOOL IsFileItem(HTREEITEM hItem) const;
    HTREEITEM GetFileItem(HTREEITEM hItem) const;
    CTemplateFile* GetItemFile(HTREEITEM hItem) const;
    CTemplate* GetItemTemplate(HTREEITEM hItem) const;
    // The template Name of the item inside its file; with bWithFile the file's Name first.
    CString GetItemPath(HTREEITEM hItem, BOOL bWithFile) const;
    // The file item of the file, or the item of path inside it ("" gives the file item).
    HTREEITEM FindItem(const CTemplateFile* file, const CString& path) const;
    // Whether the handle is an item of this tree now.
    BOOL ContainsItem(HTREEITEM hItem) const;
    CDpiImageListPair& GetImages() { return m_images; }
    // The item a command applies to: the item of a context menu opened from a templates
    // list, else the selected item.
    HTREEITEM GetTargetItem() const;

    HTREEITEM AddFileItem(CTemplateFile* file);
    HTREEITEM AddTemplateItem(CTemplate& item, HTREEITEM hFileItem);
    HTREEITEM FindOrCreateFolder(const CString& path, HTREEITEM hParent);
    void SortChildren(HTREEITEM hItem, BOOL bRecursive);
    void RemoveItem(HTREEITEM hItem);
    // Renames a file, folder or template item as an edit of its label would; FALSE when
    // refused (a blank name or part, a template name the file holds already).
    BOOL RenameItem(HTREEITEM hItem, const CString& text);
    // Writes the file of the item; when that fails, the file is read again and its branch
    // rebuilt. FALSE on failure (reported by the file).
    BOOL SaveItemFile(HTREEITEM hItem);
    void RestoreExpandedFolders();
    void SaveExpandedFolders();
    // Every item of the tree, depth first in tree order (the root first).
    std::vector<HTREEITEM> AllItems() const;

    // Drag and drop.
    void OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem) override;
    int GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget) override;
    BOOL CanDragItem(HTREEITEM hItem) override;
    void OnItemDropped(HTREEITEM hNewItem) override;
    BOOL IsCopyDrop(HTREEITEM hSource, HTREEITEM hNewItem) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    // The commands (TemplatesViewCommands.cpp), public for the templates lists and tests.
    void OnNewFile();
    void OnImportFiles();
    void OnNewFolder();
    void OnNewTemplate();
    void OnOpenInEditor();
    void OnSaveAs();
    void OnRemove();
    void OnProperties();
    void OnRename();
    void OnInsert();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;

    void OnUpdateContainerCommand(CCmdUI* pCmdUI);
    void OnUpdateNotRoot(CCmdUI* pCmdUI);
    void OnUpdateProperties(CCmdUI* pCmdUI);
    void OnUpdateRename(CCmdUI* pCmdUI);
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult);

    // The picture of an icon file's icon added to the list, else the fallback.
    int AddIconImage(const CString& iconFile, int nIconIndex, int nFallback);
    // Deletes the children of a file item and makes them again from its templates.
    void RebuildFileBranch(HTREEITEM hFileItem);
    // The file's templates written in the order of the tree below the file item.
    void RebuildTemplateList(HTREEITEM hFileItem);
    // A name typed for a folder or template item: trimmed, every part trimmed; FALSE with a
    // message when blank or with a blank part.
    BOOL CheckNewName(CString& name);
    void InvalidateLists();

    HTREEITEM m_hRemembered = nullptr;

private:
    CTemplates m_templates;
    CDpiImageListPair m_images;
};

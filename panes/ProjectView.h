// CProjectView: the tree of the "Projects Manager" pane. Its top item "Projects" holds one
// item per open project (in the order they were opened, each a CProjectDlg owned by its
// item); below a project lie the user's folders and the files he put there, siblings sorted
// folders first, then by caption without regard to case. The active project is drawn bold;
// the PROJECT_* values of tools and templates read it.
//
// The window is made when it is first needed: the pane's first show, a project opened or
// made, or at start-up when there are projects to reopen (or by a test); making it reopens
// the projects listed under "Projects" when "OpenProjectsOnInit" asks, destroying it writes
// that list. Without its window the tree answers as one without projects.
// Every change of a project's branch marks the project modified; its file is written only
// by Save, Save All, the close prompts and the program's close.
//
// Include Folder never enters a disk folder twice (by file identity) nor a reparse point,
// and files already in the target are reported once. No folder lies deeper than a project
// file may nest (kMaxProjectFolderDepth): New Folder, drops and Include Folder stop there
// with a message. Walks over a branch never recurse, and loading and including index a
// folder's children instead of searching them per name. File renames take plain names only
// and never replace another file. User-interface thread only; nothing throws out of a
// handler.
#pragma once

#include "controls/DpiImageListPair.h"
#include "controls/DragDropTreeCtrl.h"
#include "core/NameIndex.h"

#include <set>
#include <unordered_map>
#include <vector>

class CProjectDlg;

enum class ProjectItemKind
{
    Top = 0,
    Project = 1,
    Folder = 2,
    File = 3,
};

// The data of every item but the top item, owned by the item.
struct ProjectItemData
{
    ProjectItemKind kind = ProjectItemKind::Folder;
    CProjectDlg* pProject = nullptr; // projects: owned
    CString strPath;                 // files: the full path as added
    HTREEITEM hItem = nullptr;       // the item the record belongs to
};

class CProjectView : public CXTDragDropTreeCtrl
{
    DECLARE_DYNAMIC(CProjectView)
    DECLARE_MESSAGE_MAP()
public:
    // The pictures of the tree.
    enum : int
    {
        kFolderImage = 0,
        kOpenFolderImage = 1,
        kProjectImage = 2,
        kModifiedProjectImage = 3,
    };

    CProjectView();
    ~CProjectView() override;

    // Makes the tree under the parent (nullptr: the main window) with the style and reopens
    // the remembered projects.
    BOOL CreateTree(CWnd* pParent, DWORD dwStyle);
    // Whether making the tree would reopen remembered projects ("OpenProjectsOnInit" set and
    // at least one project listed): the main frame then makes it at once.
    static BOOL HasProjectsToReopen();

    // Opens the project file (an open project's item when one has that path, compared
    // without regard to case); null adds an empty project for New Project. nullptr when
    // the file cannot be loaded (after its message).
    HTREEITEM AddProject(LPCTSTR pPath);
    HTREEITEM GetActiveProjectItem() const;
    // The project of the item or its nearest project ancestor (nullptr: the selected item).
    CProjectDlg* GetProjectOfItem(HTREEITEM hItem) const;
    int GetProjectCount() const;
    CProjectDlg* GetProject(int index) const;
    // Only the item (nullptr: the selected item's project) is drawn bold.
    void SetActiveProject(HTREEITEM hItem);
    ProjectItemKind GetItemKind(HTREEITEM hItem) const;
    HTREEITEM GetTopItem() const { return m_hTopItem; }

    // The folder item at the path of folder names ("\\Src\\Lib", names compared exactly) below
    // hStart: made where missing, or (FindFolderItem) nullptr where one is missing.
    HTREEITEM FindOrCreateFolderItem(const CString& folderPath, HTREEITEM hStart);
    HTREEITEM FindFolderItem(const CString& folderPath, HTREEITEM hStart);
    // A path the folder holds already (any case) is reported (unless bReport is FALSE) and
    // its item returned.
    HTREEITEM AddFileItem(const CString& path, HTREEITEM hFolder, BOOL bReport = TRUE);
    // A new folder or file item at the end of hParent's children, without looking for one
    // of the same name (the caller knows there is none).
    HTREEITEM InsertFolderItem(const CString& name, HTREEITEM hParent);
    HTREEITEM InsertFileItem(const CString& path, HTREEITEM hFolder);
    // The folders from the item up to its project (0 for a project, 1 for its folders...).
    int GetFolderDepth(HTREEITEM hItem) const;
    // The levels of folders of the branch of a folder item (1 without subfolders; 0 for a file).
    int GetBranchHeight(HTREEITEM hItem) const;
    // Says that folders may nest at most kMaxProjectFolderDepth levels.
    void ReportTooDeep();
    void SortChildren(HTREEITEM hItem, BOOL bRecursive);
    // The file child of the folder with that path (any case); nullptr when none.
    HTREEITEM FindFileChild(HTREEITEM hFolder, const CString& path) const;
    // A file item's path; empty for other items.
    const CString& GetItemFilePath(HTREEITEM hItem) const;
    ProjectItemData* GetProjectData(HTREEITEM hItem) const;
    int GetFileIconIndex(const CString& path);
    // Marks the item's project modified.
    void SetItemProjectModified(HTREEITEM hItem);

    // Adds the files of the disk folder to the item (and its subfolders as folder items);
    // files already there are reported once.
    void IncludeFolder(const CString& folder, HTREEITEM hItem, BOOL bSubfolders);
    // Renames the file item's file on disk to the plain name; FALSE when refused or failed.
    BOOL RenameFileItem(HTREEITEM hItem, const CString& newName);
    // Renames the folder item; FALSE (after a message) when the name is refused.
    BOOL RenameFolderItem(HTREEITEM hItem, const CString& newName);
    // Asks, deletes the file from the disk and, when gone, its item; the project is marked
    // modified whatever the answers.
    void DeleteFileFromDisk(HTREEITEM hItem);
    // Closes the item's project as Close Project does; FALSE when the user cancelled.
    BOOL CloseProject(HTREEITEM hItem);
    // Selects the item and shows the context menu of its kind at the mouse pointer (a
    // right click on an item's picture or caption).
    void ShowContextMenu(HTREEITEM hItem);

    // The File menu's project commands.
    void OnNewProject();
    void OnOpenProject();
    void OnCloseAllProjects();
    void OnSaveAllProjects();

    // Drag and drop: folders and files move (or with Ctrl copy) into projects and folders.
    void OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem) override;
    int GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget) override;
    BOOL CanDragItem(HTREEITEM hItem) override;
    void OnItemDropped(HTREEITEM hNewItem) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    static int CALLBACK CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

protected:
    // Commands and notifications (ProjectViewCommands.cpp).
    void OnNewFolder();
    void OnAddFiles();
    void OnAddActiveFile();
    void OnIncludeFolder();
    void OnSetActiveProject();
    void OnSaveProject();
    void OnCloseProject();
    void OnProperties();
    void OnDelete();
    void OnRename();
    void OnOpen();
    void OnDeleteFromDisc();
    void OnUpdateNewFolder(CCmdUI* pCmdUI);
    void OnUpdateProjectCommand(CCmdUI* pCmdUI);
    void OnUpdateProperties(CCmdUI* pCmdUI);
    void OnUpdateFolderOrFile(CCmdUI* pCmdUI);
    void OnUpdateFileCommand(CCmdUI* pCmdUI);
    void OnUpdateFolderCommand(CCmdUI* pCmdUI);
    void OnDblClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnGetInfoTip(NMHDR* pNMHDR, LRESULT* pResult);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnLocalizeSelf(WPARAM wParam, LPARAM lParam);
    void OnDestroy() override;

    // The "Project Properties" dialog of the project; IDOK or IDCANCEL.
    virtual INT_PTR ShowProperties(CProjectDlg& project);
    // The project item of the item (itself for a project), nullptr for the top item.
    HTREEITEM GetProjectItemOf(HTREEITEM hItem) const;
    // Deletes a project item and its project without saving.
    void RemoveProjectItem(HTREEITEM hItem);
    // One message listing the paths the folder already held.
    void ReportDuplicates(HTREEITEM hFolder, const std::vector<CString>& paths);

private:
    // The file children of a folder item by path (any case) and its folder children by
    // caption: items[position] is the item a name's position stands for.
    struct SChildIndex
    {
        CNameIndex files{NameMatch::NoCase};
        CNameIndex folders{NameMatch::Exact};
        std::vector<HTREEITEM> items;
    };
    void IndexChildren(HTREEITEM hFolder, SChildIndex& index) const;
    HTREEITEM WalkFolderPath(const CString& folderPath, HTREEITEM hStart, BOOL bCreate);
    void ReopenProjects();
    void WriteProjectList();
    void FreeBranchData(HTREEITEM hItem);
    // TRUE when subfolders were left out for lying too deep.
    bool IncludeFolderFiles(const CString& folder, HTREEITEM hItem, BOOL bSubfolders, std::vector<CString>& duplicates);

    HTREEITEM m_hTopItem = nullptr;
    CDpiImageListPair m_images;
    // A file's system icon index to its picture here.
    std::unordered_map<int, int> m_iconCache;
    CString m_strEmpty;
};

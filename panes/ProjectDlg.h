// CProjectDlg: one open project of the projects pane, and its "Project Properties" dialog
// (dialog 222). The object holds what the project file keeps besides the tree (name,
// description, organization, author), the project file's path and whether the project has
// changes that are not in its file; the project's folders and files live in the projects
// tree below its item. LoadProject fills that branch from the file, SaveProject writes the
// branch to it (panes/ProjectFile does the file format).
//
// The project item shows picture 2 while the project is saved and 3 while it is modified.
// A project file that cannot be written is reported, SaveProject answers FALSE and the
// project stays modified, so nothing is lost at close.
//
// Owned by its tree item (the tree deletes it with the item). User-interface thread only.
#pragma once

#include "controls/FileEditCtrl.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

#include <commctrl.h>

class CProjectView;
struct SProjectFile;
struct SProjectFolder;

class CProjectDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CProjectDlg)
    DECLARE_MESSAGE_MAP()
public:
    // pFilePath may be null (a project not yet given a file).
    CProjectDlg(CProjectView* pTree, HTREEITEM hProjectItem, LPCTSTR pFilePath, CWnd* pParent = nullptr);

    // Reads the project file into the project's branch; FALSE after a message when the file
    // cannot be read, has no name (5034) or nests its folders too deep. The modified state is
    // not touched. Neither loading nor saving recurses per folder level.
    BOOL LoadProject();
    // Writes the whole branch to the project file and marks the project saved; FALSE after
    // a message when the file could not be written (the project stays modified and the old
    // file as it was).
    BOOL SaveProject();
    void SetModified(BOOL bModified);
    BOOL IsModified() const { return m_bModified; }
    // The folder item of a path such as "\Src\Lib" below the project item (exact names);
    // the project item for an empty path, nullptr when a name is not found.
    HTREEITEM FindFolderItem(const CString& folderPath) const;
    HTREEITEM GetProjectItem() const { return m_hProjectItem; }

    // The OK rule: a name and a file name without any of / * ? < > |.
    static BOOL IsAcceptable(const CString& name, const CString& filePath);

    int m_bModified = 0;
    CString m_strFilePath;
    // Line breaks are CR LF.
    CString m_strDescription;
    CString m_strOrganization;
    CString m_strAuthor;
    CString m_strName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateOkButton();
    void OnFileChanged();
    void OnNameChanged();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void FillBranch(const SProjectFolder& top, HTREEITEM hTop);
    void ReadBranch(HTREEITEM hTop, SProjectFolder& top) const;

    CProjectView* m_pTree;
    HTREEITEM m_hProjectItem;
    CFileEditCtrl m_fileEdit;
    CDialogButtons m_buttons;
};

/*
 * Carries a project between its file, its branch in the tree and the properties dialog.
 * LoadProject turns the file's record into text fields and tree items; SaveProject builds a new
 * record from those fields and from the tree, which alone holds the files and folders in between.
 * The dialog edits only the path and the text fields: OK stores them and marks the project
 * modified, and nothing reaches the disk until SaveProject runs.
 */
#include "panes/ProjectDlg.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/win/WndMsgMap.h"
#include "panes/PanesHost.h"
#include "panes/ProjectFile.h"
#include "panes/ProjectView.h"
#include "res/ProjectsPaneRes.h"
#include "res/resource.h"

IMPLEMENT_DYNAMIC(CProjectDlg, CLocDialog)

BEGIN_MESSAGE_MAP(CProjectDlg, CLocDialog)
    ON_EN_CHANGE(IDC_PROJECT_FILE, OnFileChanged)
    ON_EN_CHANGE(IDC_PROJECT_NAME, OnNameChanged)
END_MESSAGE_MAP()

CProjectDlg::CProjectDlg(CProjectView* pTree, HTREEITEM hProjectItem, LPCTSTR pFilePath, CWnd* pParent)
    : CLocDialog(IDD_PROJECT, pParent), m_strFilePath(pFilePath ? pFilePath : L""), m_pTree(pTree),
      m_hProjectItem(hProjectItem)
{
}

// --- the project's branch

void CProjectDlg::SetModified(BOOL bModified)
{
    m_bModified = bModified ? 1 : 0;
    // The flag is kept even without a tree window or item; only the image change needs them.
    if (m_pTree && m_pTree->m_hWnd && m_hProjectItem)
    {
        const int image = m_bModified ? CProjectView::kModifiedProjectImage : CProjectView::kProjectImage;
        m_pTree->SetItemImage(m_hProjectItem, image, image);
    }
}

HTREEITEM CProjectDlg::FindFolderItem(const CString& folderPath) const
{
    return m_pTree->FindFolderItem(folderPath, m_hProjectItem);
}

void CProjectDlg::FillBranch(const SProjectFolder& top, HTREEITEM hTop)
{
    // Folder by folder from a stack of its own. The file reader has already dropped a path
    // seen twice in one folder and a folder name seen twice in one parent, so items are
    // added without looking for their like.
    std::vector<std::pair<const SProjectFolder*, HTREEITEM>> pending{{&top, hTop}};
    std::vector<HTREEITEM> expanded;
    while (!pending.empty())
    {
        // The entry is copied out before pop_back destroys it. The last folder pushed is filled
        // first. The record pointers stay good because the record is const here and outlives the
        // loop.
        const auto [folder, hItem] = pending.back();
        pending.pop_back();
        for (const CString& path : folder->files)
            m_pTree->InsertFileItem(path, hItem);
        // A folder whose item cannot be inserted is skipped together with everything below it, as
        // only inserted items are pushed.
        for (const SProjectFolder& child : folder->folders)
            if (HTREEITEM hChild = m_pTree->InsertFolderItem(child.name, hItem))
                pending.emplace_back(&child, hChild);
        if (folder->expanded)
            expanded.push_back(hItem);
    }
    // Expanded once their children are there: an item without children keeps no state.
    for (HTREEITEM hItem : expanded)
        m_pTree->Expand(hItem, TVE_EXPAND);
}

void CProjectDlg::ReadBranch(HTREEITEM hTop, SProjectFolder& top) const
{
    // Folder by folder from a stack of its own; a folder's record is filled before its
    // subfolders are, and the vectors holding them are not touched again once filled.
    std::vector<std::pair<HTREEITEM, SProjectFolder*>> pending{{hTop, &top}};
    while (!pending.empty())
    {
        const auto [hItem, folder] = pending.back();
        pending.pop_back();
        folder->expanded = (m_pTree->GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        std::vector<HTREEITEM> subfolders;
        for (HTREEITEM child = m_pTree->GetChildItem(hItem); child; child = m_pTree->GetNextSiblingItem(child))
        {
            // An item that is neither a file nor a folder is left out of the record, and so is
            // anything below it.
            const ProjectItemKind kind = m_pTree->GetItemKind(child);
            if (kind == ProjectItemKind::File)
                folder->files.push_back(m_pTree->GetItemFilePath(child));
            else if (kind == ProjectItemKind::Folder)
                subfolders.push_back(child);
        }
        // Addresses into folder->folders are taken only in the last loop, when the vector has its
        // final size; growing it later could move the records and leave pending with dangling
        // pointers. The two vectors run in step: children a.c, X, b.c, Y give files {a.c, b.c} and
        // folders {X, Y}, and subfolders[1] is filled into folders[1], both Y.
        folder->folders.reserve(subfolders.size());
        for (HTREEITEM child : subfolders)
            folder->folders.push_back(SProjectFolder{m_pTree->GetItemText(child)});
        for (size_t i = 0; i < subfolders.size(); ++i)
            pending.emplace_back(subfolders[i], &folder->folders[i]);
    }
}

BOOL CProjectDlg::LoadProject()
{
    SProjectFile project;
    const ProjectReadResult result = ReadProjectFile(m_strFilePath, project);
    // A failed read is reported and returns before any field or tree item is changed.
    if (result != ProjectReadResult::Read)
    {
        CLocString text;
        if (result == ProjectReadResult::TooDeep)
            text.Format(IDS_PROJECT_TOO_DEEP, m_strFilePath.GetString(), kMaxProjectFolderDepth);
        else
            text.Format(IDS_CANNOT_OPEN_FILE, m_strFilePath.GetString());
        CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_strName = project.name;
    m_strDescription = project.description;
    m_strOrganization = project.organization;
    m_strAuthor = project.author;
    m_pTree->SetItemText(m_hProjectItem, m_strName);
    FillBranch(project.top, m_hProjectItem);
    // Sorting comes after the fill, when the items to be ordered exist.
    m_pTree->SortChildren(m_hProjectItem, TRUE);
    return TRUE;
}

BOOL CProjectDlg::SaveProject()
{
    SProjectFile project;
    project.name = m_strName;
    project.organization = m_strOrganization;
    project.author = m_strAuthor;
    project.description = m_strDescription;
    // The branch is read afresh at each save, so the record follows the tree as it stands now.
    ReadBranch(m_hProjectItem, project.top);
    const CString folder = GetPathFolder(m_strFilePath);
    // The result is not tested here: if the folder is still missing, the write below fails and
    // reports it.
    if (!folder.IsEmpty())
        CreateFolderTree(folder);
    // An empty path skips the write and takes the same failure branch.
    if (m_strFilePath.IsEmpty() || !WriteProjectFile(m_strFilePath, project))
    {
        CLocString text;
        text.Format(IDS_PROJECT_NOT_SAVED, m_strFilePath.GetString());
        CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Reached only after a successful write, so a project that could not be saved stays marked as
    // modified.
    SetModified(FALSE);
    return TRUE;
}

// --- the properties dialog

BOOL CProjectDlg::IsAcceptable(const CString& name, const CString& filePath)
{
    // FindOneOf gives -1 when none of the characters occurs. Backslash and colon are not in the
    // set, so C:\work\a.qvp passes, while C:/work/a.qvp is refused for its slashes.
    return !name.IsEmpty() && !filePath.IsEmpty() && filePath.FindOneOf(L"/*?<>|") < 0;
}

void CProjectDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    m_buttons.Exchange(pDX);
    DDX_FileEditCtrl(pDX, IDC_PROJECT_FILE, m_fileEdit, FEC_FILE | FEC_BUTTONTIP,
                     LoadStringById(IDS_PROJECT_FILTER));
    DDX_Text(pDX, IDC_PROJECT_FILE, m_strFilePath);
    DDX_Text(pDX, IDC_PROJECT_NAME, m_strName);
    DDX_Text(pDX, IDC_PROJECT_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_PROJECT_ORGANIZATION, m_strOrganization);
    DDX_Text(pDX, IDC_PROJECT_AUTHOR, m_strAuthor);
    // Only on the way from the controls to the members, and after DDX_Text has read the path,
    // which would otherwise overwrite the completed one.
    if (pDX->m_bSaveAndValidate)
        m_strFilePath = WithProjectExtension(m_strFilePath);
}

BOOL CProjectDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_buttons.SetIcons();
    // Needs the controls filled, which the base class call above does through DoDataExchange.
    UpdateOkButton();
    return TRUE;
}

void CProjectDlg::UpdateOkButton()
{
    CString name, file;
    // Read from the controls, because m_strName and m_strFilePath keep their old values until OnOK
    // transfers the data.
    GetDlgItemText(IDC_PROJECT_NAME, name);
    GetDlgItemText(IDC_PROJECT_FILE, file);
    // Enabling never moves the focus.
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(IsAcceptable(name, file));
}

void CProjectDlg::OnFileChanged()
{
    UpdateOkButton();
}

void CProjectDlg::OnNameChanged()
{
    UpdateOkButton();
}

BOOL CProjectDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_PROJECT_FILE && header->code == FEC_NM_POSTBROWSE)
    {
        // A picked file keeps an extension "qvp" in any case.
        CString file;
        GetDlgItemText(IDC_PROJECT_FILE, file);
        // The extension is appended, not exchanged: "work" becomes "work.qvp" and "a.txt" becomes
        // "a.txt.qvp", while "A.QVP" stays as it is.
        if (!file.IsEmpty() && GetPathExtension(file).CompareNoCase(L"qvp") != 0)
            SetDlgItemText(IDC_PROJECT_FILE, file + L".qvp");
    }
    return CLocDialog::OnNotify(wParam, lParam, pResult);
}

void CProjectDlg::OnOK()
{
    // When the transfer fails the dialog stays open, with the tree item and the modified flag
    // unchanged.
    if (!UpdateData(TRUE))
        return;
    if (m_pTree && m_pTree->m_hWnd && m_hProjectItem)
        m_pTree->SetItemText(m_hProjectItem, m_strName);
    // Set on every OK, even if no field was edited. It also gives the item its modified image.
    SetModified(TRUE);
    // Ends the dialog directly; the base class OnOK would transfer the data a second time.
    EndDialog(IDOK);
}

/*
 * Asks which modified documents and projects to keep before they close, showing them in a tree
 * with two groups and check boxes. Filling the tree may already save items or pass over them,
 * depending on the two "on close" settings, and if nothing is left the dialog ends at once with
 * IDOK. Each child item carries the pointer of its document or project, so these must outlive the
 * dialog. Finish turns the ticks into two lists, which the caller queries after the dialog has
 * closed. The ticks are first set by a timer, and each way of finishing has to settle that timer
 * before it reads them.
 */
#include "app/SaveFilesDlg.h"

#include "app/DocumentList.h"
#include "core/LocString.h"
#include "app/QuilvernApp.h"
#include "app/MainFrame.h"
#include "app/FramePanes.h"
#include "panes/PanesSettings.h"
#include "panes/ProjectDlg.h"
#include "panes/ProjectView.h"
#include "editor/EditorSettings.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "hexedit/HexEditDoc.h"
#include "res/resource.h"

#include <algorithm>

// IDCANCEL has no entry and is left to the base class, so cancelling does not pass through Finish
// and collects no ticks.
BEGIN_MESSAGE_MAP(CSaveFilesDlg, CLocDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_SAVE_FILES_OK, OnOkButton)
    ON_BN_CLICKED(IDC_SAVE_FILES_SAVE_ALL, OnSaveAll)
    ON_BN_CLICKED(IDC_SAVE_FILES_CLOSE_ALL, OnCloseAll)
    ON_NOTIFY(NM_CLICK, IDC_SAVE_FILES_TREE, OnTreeClick)
    ON_NOTIFY(TVN_ITEMEXPANDINGW, IDC_SAVE_FILES_TREE, OnTreeItemExpanding)
END_MESSAGE_MAP()

namespace
{
// Tree pictures: the documents' state pictures (0-8), then the folders and projects (9-12).
const int kTextModifiedImage = 1;
const int kHexModifiedImage = 5;
const int kProjectModifiedImage = 12;
// Button pictures of the shared strip.
const int kOkPicture = 0;
const int kCancelPicture = 1;
const int kSaveAllPicture = 19; // "Save" of the shared strip
const int kCloseAllPicture = 15;
const UINT_PTR kCheckTimer = 0;

// "OnClose": 0 lists the modified documents, 1 saves them, 2 does neither.
enum class OnCloseRule
{
    // The numbers are the stored setting values and must not change. Only Save and Ignore are
    // compared for, so an unexpected value such as 7 behaves like List.
    List = 0,
    Save = 1,
    Ignore = 2,
};
}

CSaveFilesDlg::CSaveFilesDlg(BOOL documents, BOOL projects, CQuilvernDoc* skipped, CWnd* parent)
    : CLocDialog(IDD_SAVE_FILES, parent), m_bDocuments(documents), m_bProjects(projects), m_pSkipped(skipped)
{
}

void CSaveFilesDlg::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SAVE_FILES_TREE, m_tree);
    DDX_Control(pDX, IDC_SAVE_FILES_OK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_SAVE_FILES_SAVE_ALL, m_btnSaveAll);
    DDX_Control(pDX, IDC_SAVE_FILES_CLOSE_ALL, m_btnCloseAll);
}

// With the Save rule, documents and projects are saved in here, before the user sees the dialog;
// cancelling afterwards does not undo that.
BOOL CSaveFilesDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_btnOK.SetIconByIndex(kOkPicture);
    m_btnCancel.SetIconByIndex(kCancelPicture);
    m_btnSaveAll.SetIconByIndex(kSaveAllPicture);
    m_btnCloseAll.SetIconByIndex(kCloseAllPicture);

    if (m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1, TRUE))
    {
        // The order of the two strips fixes the picture numbers: the first fills 0 to 8, so
        // kProjectModifiedImage, 12, is the fourth picture of the second (9 + 3).
        m_images.AddBitmap(IDB_DOC_STATE_ICONS, RGB(255, 0, 255), TRUE);
        m_images.AddBitmap(IDB_SAVE_FILES_TREE, RGB(255, 0, 255), TRUE);
        m_tree.SetImageList(m_images.GetImageList(this), TVSIL_NORMAL);
    }

    if (m_bDocuments)
        AddDocuments();
    if (m_bProjects)
        AddProjects();

    // The roots are created with their first item, so two null roots mean that nothing was listed.
    // The timer is then not started and both lists stay empty.
    if (!m_documentsRoot && !m_projectsRoot)
    {
        EndDialog(IDOK); // nothing to ask
        return TRUE;
    }
    // The timer repeats until OnTimer finds the tree visible; one tick that comes too early does
    // no harm.
    SetTimer(kCheckTimer, 1, nullptr);
    // From here OnTreeItemExpanding answers 1, which makes the tree refuse to expand or collapse.
    // It is set last, after the groups have been opened.
    m_nExpandLock = 1;
    return TRUE;
}

void CSaveFilesDlg::AddDocuments()
{
    const auto rule = static_cast<OnCloseRule>(ReadSetting(EditorSettings::OnClose));
    if (rule == OnCloseRule::Ignore)
        return;
    for (CQuilvernDoc* doc : AllEditorDocuments(AfxGetApp()))
    {
        // The skipped document is neither saved nor listed, whatever the rule says.
        if (doc == m_pSkipped || !doc->IsModified())
            continue;
        // A document that cannot be saved automatically is listed instead: the program never
        // closes over text it failed to keep.
        if (rule == OnCloseRule::Save && doc->Save())
            continue;
        if (!m_documentsRoot)
            m_documentsRoot = m_tree.InsertItem(LoadStringById(IDS_MODIFIED_FILES), kTextModifiedImage,
                                                kTextModifiedImage);
        const int image = dynamic_cast<CHexEditDoc*>(doc) ? kHexModifiedImage : kTextModifiedImage;
        HTREEITEM item = m_tree.InsertItem(doc->GetTitle(), image, image, m_documentsRoot);
        // Finish casts this value back to CQuilvernDoc*. Binary and text documents share the
        // group, so the base pointer is what must be stored.
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(doc));
    }
    if (m_documentsRoot)
        m_tree.Expand(m_documentsRoot, TVE_EXPAND);
}

void CSaveFilesDlg::AddProjects()
{
    // Projects live in a pane of the main frame; without that window there are none to ask about.
    CMainFrame* frame = GetQuilvernApp() ? GetQuilvernApp()->GetMainFrame() : nullptr;
    if (!frame || !frame->m_hWnd)
        return;
    const auto rule = static_cast<OnCloseRule>(ReadSetting(PanesSettings::OnCloseProject));
    if (rule == OnCloseRule::Ignore)
        return;
    CProjectView& projects = frame->GetPanes().GetProjects();
    // GetProject returns null past the last index, which ends the loop.
    for (int n = 0; CProjectDlg* project = projects.GetProject(n); ++n)
    {
        if (!project->IsModified())
            continue;
        // A project that cannot be saved automatically is listed instead.
        if (rule == OnCloseRule::Save && project->SaveProject())
            continue;
        if (!m_projectsRoot)
            m_projectsRoot = m_tree.InsertItem(LoadStringById(IDS_MODIFIED_PROJECTS), kProjectModifiedImage,
                                               kProjectModifiedImage);
        HTREEITEM item = m_tree.InsertItem(project->m_strName, kProjectModifiedImage, kProjectModifiedImage, m_projectsRoot);
        m_tree.SetItemData(item, reinterpret_cast<DWORD_PTR>(project));
    }
    if (m_projectsRoot)
        m_tree.Expand(m_projectsRoot, TVE_EXPAND);
}

void CSaveFilesDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kCheckTimer)
    {
        CLocDialog::OnTimer(nIDEvent);
        return;
    }
    // The check boxes exist once the dialog shows (a tick set earlier may be lost): every
    // listed item then starts ticked.
    if (!IsWindowVisible() || !m_tree.IsWindowVisible())
        return;
    // Stopped before ticking, so that a later tick cannot overwrite what the user has changed
    // since.
    KillTimer(kCheckTimer);
    CheckAll(TRUE);
}

// Two levels are enough, since the tree holds only the group roots and their direct children.
void CSaveFilesDlg::CheckAll(BOOL checked)
{
    for (HTREEITEM root = m_tree.GetRootItem(); root; root = m_tree.GetNextSiblingItem(root))
    {
        m_tree.SetCheck(root, checked);
        for (HTREEITEM child = m_tree.GetChildItem(root); child; child = m_tree.GetNextSiblingItem(child))
            m_tree.SetCheck(child, checked);
    }
}

// KillTimer succeeds only while the timer still runs, which tells whether the first ticking has
// happened. A very quick OK therefore returns all items instead of none. The lists are rebuilt
// from the children alone; the box of a group is never read.
void CSaveFilesDlg::Finish()
{
    // A tick not yet made by the first timer counts as made: everything starts ticked.
    if (m_tree.m_hWnd && ::KillTimer(m_hWnd, kCheckTimer))
        CheckAll(TRUE);
    m_checkedDocs.clear();
    if (m_documentsRoot)
        for (HTREEITEM child = m_tree.GetChildItem(m_documentsRoot); child; child = m_tree.GetNextSiblingItem(child))
            if (m_tree.GetCheck(child))
                m_checkedDocs.push_back(reinterpret_cast<CQuilvernDoc*>(m_tree.GetItemData(child)));
    m_checkedProjects.clear();
    if (m_projectsRoot)
        for (HTREEITEM child = m_tree.GetChildItem(m_projectsRoot); child; child = m_tree.GetNextSiblingItem(child))
            if (m_tree.GetCheck(child))
                m_checkedProjects.push_back(reinterpret_cast<CProjectDlg*>(m_tree.GetItemData(child)));
    EndDialog(IDOK);
}

// IDOK and the dialog's own OK button have different ids, so both handlers lead to Finish.
void CSaveFilesDlg::OnOK()
{
    Finish();
}

void CSaveFilesDlg::OnOkButton()
{
    Finish();
}

void CSaveFilesDlg::OnSaveAll()
{
    ::KillTimer(m_hWnd, kCheckTimer);
    CheckAll(TRUE);
    Finish();
}

// The timer has to go first: Finish takes a running timer as "everything ticked" and would undo
// the clearing. The dialog still ends with IDOK, but with both lists empty, which sets it apart
// from cancelling.
void CSaveFilesDlg::OnCloseAll()
{
    ::KillTimer(m_hWnd, kCheckTimer);
    CheckAll(FALSE);
    Finish();
}

void CSaveFilesDlg::OnTreeClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The notification carries no position, so the one of the current message is used. It is in
    // screen coordinates, while HitTest expects those of the tree.
    const DWORD pos = ::GetMessagePos();
    CPoint point(static_cast<LPARAM>(pos));
    m_tree.ScreenToClient(&point);
    UINT flags = 0;
    HTREEITEM item = m_tree.HitTest(point, &flags);
    // Only a click on the check box of a group matters here. A click on its label or on a single
    // item changes no other box.
    if (!item || !(flags & TVHT_ONITEMSTATEICON) || !m_tree.ItemHasChildren(item))
        return;
    // The tree toggles the clicked box itself afterwards: the children take its new state.
    const BOOL checked = !m_tree.GetCheck(item);
    for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
        m_tree.SetCheck(child, checked);
}

void CSaveFilesDlg::OnTreeItemExpanding(NMHDR*, LRESULT* pResult)
{
    // Once set up, the groups stay open.
    *pResult = m_nExpandLock;
}

BOOL CSaveFilesDlg::IsDocumentChecked(const CQuilvernDoc* doc) const
{
    return std::find(m_checkedDocs.begin(), m_checkedDocs.end(), doc) != m_checkedDocs.end();
}

// Changes the collected list only, not the tree, so a call before Finish is lost when Finish
// rebuilds the list. Ticking twice adds no second entry, and clearing an absent document does
// nothing.
void CSaveFilesDlg::SetDocumentChecked(CQuilvernDoc* doc, BOOL checked)
{
    auto found = std::find(m_checkedDocs.begin(), m_checkedDocs.end(), doc);
    if (checked && found == m_checkedDocs.end())
        m_checkedDocs.push_back(doc);
    else if (!checked && found != m_checkedDocs.end())
        m_checkedDocs.erase(found);
}

// Gives FALSE for each project until Finish has run, and for those saved automatically, as they
// were never listed.
BOOL CSaveFilesDlg::IsProjectChecked(const CProjectDlg* project) const
{
    return std::find(m_checkedProjects.begin(), m_checkedProjects.end(), project) != m_checkedProjects.end();
}

/*
 * Joins a folder tree and a file list in one split window and routes commands and requests to
 * them. OnCreate links the two controls, after which a folder chosen through the tree decides what
 * the list can select. Requests reach the controls through GetTree and GetList, which answer
 * nullptr until the windows exist. A file asked for before the tree's first fill is kept in the
 * object and taken up again by a posted message.
 */
#include "panes/BrowserView.h"

#include "core/FileUtil.h"
#include "core/SettingsCatalogue.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "kit/KitMessages.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "panes/ShellList.h"
#include "panes/ShellTree.h"
#include "res/FileBrowserRes.h"
#include "res/resource.h"

#include <iterator>

IMPLEMENT_DYNCREATE(CBrowserView, CSplitWnd)

BEGIN_MESSAGE_MAP(CBrowserView, CSplitWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_CREATE_BAR_CONTROL, OnCreateBarControl)
    ON_MESSAGE(WM_SELECT_FILE_LATER, OnSelectFileLater)
    ON_COMMAND(ID_BROWSER_VIEWS, OnViews)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_VIEWS, OnUpdateViews)
END_MESSAGE_MAP()

const UINT CBrowserView::kToolBar[12] = {ID_PANE_ITEM_OPEN,  ID_PANE_ITEM_OPEN_HEX, 0, ID_PANE_ITEM_NEW_FOLDER,
                                         ID_BROWSER_DELETE,  ID_PANE_ITEM_RENAME,   0, ID_BROWSER_COPY_TO,
                                         ID_BROWSER_MOVE_TO, ID_FAVORITES_ADD,      0, ID_FILE_PROPERTIES};

// The order of the classes matters: GetTree casts the first pane and GetList the second, and
// swapped classes would make both answer nullptr.
CBrowserView::CBrowserView()
    : CSplitWnd(RUNTIME_CLASS(CShellTreeView), RUNTIME_CLASS(CShellListView), L"FileBrowser", L"Split")
{
}

CBrowserView::~CBrowserView() = default;

int CBrowserView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CSplitWnd::OnCreate(lpcs) == -1)
        return -1;
    // The panes are looked up after the base class's OnCreate has succeeded; before that GetTree
    // and GetList have no windows to find. The link is set in both directions.
    CShellTreeCtrl* tree = GetTree();
    CShellListCtrl* list = GetList();
    if (tree && list)
    {
        tree->SetAssociatedList(list);
        list->SetAssociatedTree(tree);
    }
    AddToolBar(kToolBar, static_cast<int>(std::size(kToolBar)));
    ShowToolBar(0, ReadSetting(PanesSettings::FileBrowserToolBar, PanesSettingsRoot()) != 0);
    return 0;
}

void CBrowserView::LoadSettings()
{
    if (!m_hWnd)
        return;
    ShowToolBar(0, ReadSetting(PanesSettings::FileBrowserToolBar, PanesSettingsRoot()) != 0);
    if (CShellListCtrl* list = GetList())
        list->LoadSettings();
}

// Both the pane's window and the control inside it must exist, so callers can use the result
// without checking handles themselves.
CShellTreeCtrl* CBrowserView::GetTree() const
{
    auto* view = dynamic_cast<CShellTreeView*>(GetFirstPane());
    return view && view->m_hWnd && view->GetTreeCtrl().m_hWnd ? &view->GetTreeCtrl() : nullptr;
}

CShellListCtrl* CBrowserView::GetList() const
{
    auto* view = dynamic_cast<CShellListView*>(GetSecondPane());
    return view && view->m_hWnd && view->GetListCtrl().m_hWnd ? &view->GetListCtrl() : nullptr;
}

// --- what the program asks

void CBrowserView::GetCurrentFolder(CString& folder) const
{
    folder.Empty();
    // Three cases: with a pane window and a tree, the tree's selection; with a pane window but no
    // usable tree, the current folder; without a pane window, the stored folder, or the current
    // one when none is stored.
    CWnd* first = m_hWnd ? GetFirstPane() : nullptr;
    if (first && first->m_hWnd)
    {
        CShellTreeCtrl* tree = GetTree();
        if (!tree)
            folder = ::GetCurrentFolder();
        else
            tree->GetSelectedFolderPath(folder); // the root answers the desktop directory
        return;
    }
    folder = ReadSettingText(PanesSettings::ShellTreeFolder, PanesSettingsRoot(), nullptr);
    if (folder.IsEmpty())
        folder = ::GetCurrentFolder();
}

void CBrowserView::GoToFolder(const CString& path)
{
    if (CShellTreeCtrl* tree = GetTree())
        tree->GoToFolder(path);
}

LRESULT CBrowserView::OnSelectFileLater(WPARAM wParam, LPARAM)
{
    // The path is copied and cleared first because SelectFile may store it again when the tree is
    // still not filled. If several messages were posted, the later ones find it empty and do
    // nothing.
    const CString path = m_strPendingFile;
    m_strPendingFile.Empty();
    if (!path.IsEmpty())
        SelectFile(path, m_bPendingFolderOnly);
    return 0;
}

// Brings the tree to the file's folder and then selects the file's row in the list; with
// bFolderOnly it stops after the folder.
void CBrowserView::SelectFile(const CString& path, BOOL bFolderOnly)
{
    CShellTreeCtrl* tree = GetTree();
    CShellListCtrl* list = GetList();
    if (!tree || !list)
        return;
    if (!tree->IsFilled())
    {
        // The tree's first fill is still to come (it was just made): after it.
        m_strPendingFile = path;
        // There is room for one request: a later call before the fill replaces the earlier one.
        m_bPendingFolderOnly = bFolderOnly;
        PostMessage(WM_SELECT_FILE_LATER);
        return;
    }
    const CString longPath = GetLongPath(path);
    CString folder = GetPathFolder(longPath);
    // A drive root of three characters such as "C:\" keeps its backslash, while "C:\Docs\" becomes
    // "C:\Docs", the form compared with the tree's path below.
    if (folder.GetLength() > 3)
        RemoveBackslash(folder);
    CString selected;
    tree->GetSelectedFolderPath(selected);
    if (selected.CompareNoCase(folder) != 0)
    {
        tree->GoToFolder(folder);
        // Read again to learn whether the tree got there. If it did not, the list belongs to
        // another folder, where a file of the same name could be selected by mistake.
        tree->GetSelectedFolderPath(selected);
    }
    if (bFolderOnly || selected.CompareNoCase(folder) != 0)
        return;
    list->SelectRow(list->FindRowByName(GetPathFileName(longPath)));
}

// --- commands

BOOL CBrowserView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    CShellTreeCtrl* tree = GetTree();
    CShellListCtrl* list = GetList();
    switch (nID)
    {
    // These go to the list even while the tree has the focus. The list's answer is final: the
    // frame is not asked afterwards.
    case ID_PANE_ITEM_OPEN:
    case ID_PANE_ITEM_OPEN_HEX:
    case ID_VIEW_SMALLICON:
    case ID_VIEW_LARGEICON:
    case ID_VIEW_LIST:
    case ID_VIEW_DETAILS:
    case ID_BROWSER_REFRESH:
    case ID_BROWSER_HIDDEN_FILES:
    case ID_PANE_ITEM_NEW_FOLDER:
        return list && list->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    case ID_FAVORITES_ADD:
    case ID_FILE_PROPERTIES:
    case ID_BROWSER_DELETE:
    case ID_PANE_ITEM_RENAME:
    case ID_BROWSER_COPY_TO:
    case ID_BROWSER_MOVE_TO:
        // Commands both controls can carry out follow the focus. With the focus elsewhere, such as
        // in a text view, they go to the list.
        if (tree && GetFocus() == tree)
            return tree->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        return list && list->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    default:
        break;
    }
    // The view with the focus (through its control), then the frame itself.
    CWnd* focus = GetFocus();
    // For the remaining commands the focused control is asked first, and what it does not handle
    // goes on to the frame.
    if (tree && focus == tree && tree->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (list && focus == list && list->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CBrowserView::OnViews()
{
    CShellListCtrl* list = GetList();
    if (!list)
        return;
    // Large icons, list, details, small icons, and round again.
    const int next[4] = {1, 2, 3, 0}; // by style: small -> large, large -> list, list -> details, details -> small
    // The current style is the index, so it must lie between 0 and 3. From details, 3, the table
    // gives 0, the small icons.
    list->SetViewStyle(next[list->GetViewStyle()]);
}

void CBrowserView::OnUpdateViews(CCmdUI* pCmdUI)
{
    // Stays enabled.
}

LRESULT CBrowserView::OnCreateBarControl(WPARAM, LPARAM lParam)
{
    auto* control = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    // Other controls, and this command outside a toolbar, get 0 and keep their default type.
    if (!control || control->nID != ID_BROWSER_VIEWS || !control->bToolBar)
        return 0;
    control->controlType = xtpControlSplitButtonPopup;
    return TRUE;
}

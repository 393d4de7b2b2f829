// The main frame's commands and messages for its docking panes: the View commands that show
// them, the request of a pane for its window, the message that closes one, the probe's focus
// line and the file-browser seam. The panes themselves are the panes part (FramePanes.h).
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "controls/ControlHistoryCombo.h"
#include "framework/docview/View.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "kit/DockingPane.h"
#include "panes/ShellTree.h"
#include "res/resource.h"

// --- the panes' messages and commands

LRESULT CMainFrame::OnPaneNotify(WPARAM wParam, LPARAM lParam)
{
    // Only the request for a window is answered; a pane is never kept from closing.
    if (static_cast<int>(wParam) != XTP_DPN_SHOWWINDOW)
        return 0;
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    if (pane && !pane->GetChildHwnd())
        m_panes.ProvidePaneWindow(pane);
    return TRUE;
}

void CMainFrame::OnShowPane(UINT nID)
{
    m_panes.ShowPane(nID);
}

LRESULT CMainFrame::OnClosePane(WPARAM wParam, LPARAM)
{
    // The pane's window stays; showing the pane again shows it.
    m_paneManager.ClosePane(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnDeviceChange(WPARAM wParam, LPARAM lParam)
{
    // Only top-level windows hear of volumes: the file browser's folder tree is told.
    if (CShellTreeCtrl* tree = m_panes.GetFileBrowserView().GetTree())
        tree->OnDeviceChange(static_cast<UINT>(wParam), static_cast<DWORD_PTR>(lParam));
    return TRUE;
}

void CMainFrame::OnUpdatePaneToolbarToggle(CCmdUI* pCmdUI)
{
    if (const SPaneToolBar* bar = FindPaneToolBar(pCmdUI->m_nID))
        pCmdUI->SetCheck(ReadSettingNamed(AppSettings::PaneToolBarVisible, bar->lpszValue, 1) != 0);
}

// --- the probe

CString CMainFrame::DescribeFocus()
{
    HWND focus = ::GetFocus();
    if (!focus)
        return L"none";
    auto holds = [focus](HWND window) { return window && (window == focus || ::IsChild(window, focus)); };
    if (CView* view = GetActiveChildView(); view && holds(view->m_hWnd))
        return L"view";
    if (CXTPControlHistoryCombo* combo = GetSearchCombo(); combo && combo->GetComboBoxCtrl() &&
                                                           holds(combo->GetComboBoxCtrl()->m_hWnd))
        return L"findbox";
    for (const SDockingPane& spec : DockingPanes())
    {
        CXTPDockingPane* pane = m_paneManager.FindPane(static_cast<int>(spec.nID));
        if (pane && holds(pane->GetChildHwnd()))
        {
            CString name;
            name.Format(L"pane:%u", spec.nID);
            return name;
        }
    }
    return L"other";
}

// --- the file-browser seam

CString CPaneFileBrowser::GetCurrentFolder()
{
    CString folder;
    m_frame.GetPanes().GetFileBrowserView().GetCurrentFolder(folder);
    return folder;
}

void CPaneFileBrowser::GoToFolder(const CString& folder)
{
    // The pane shows first: its window (and the tree) is made on its first show.
    m_frame.OnShowPane(ID_PANE_FILE_BROWSER);
    m_frame.GetPanes().GetFileBrowserView().GoToFolder(folder);
}

void CPaneFileBrowser::SelectFile(const CString& path, BOOL folderOnly)
{
    // Only a browser whose window exists follows the opened file.
    m_frame.GetPanes().GetFileBrowserView().SelectFile(path, folderOnly);
}

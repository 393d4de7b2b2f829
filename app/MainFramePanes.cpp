// The main frame's docking panes: the windows made with the frame, the sixteen panes in
// their four groups with their pictures, the windows given to panes as they first show, the
// View commands that show them, the message that closes one, and the file-browser seam.
// The docking frames that wrap pane windows under their toolbars are in
// MainFramePaneFrames.cpp.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/DockingFrame.h"
#include "app/Probe.h"
#include "controls/ControlHistoryCombo.h"
#include "framework/docview/View.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/ImageManager.h"
#include "res/resource.h"

namespace
{
// The projects tree: buttons, lines, label editing, the selection always shown.
const DWORD kProjectsTreeStyle = 0x4000002B;
const DWORD kTaskPanelStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const CRect kLeftPane(0, 0, 240, 120);
const CRect kLeftFindPane(0, 0, 240, 190);
const CRect kBottomPane(0, 0, 230, 150);
}

// --- windows

CWnd* CMainFrame::GetPaneWindow(UINT nID)
{
    switch (nID)
    {
    case ID_PANE_FILE_BROWSER: return &m_wndFileBrowser;
    case ID_PANE_FTP_BROWSER: return &m_wndFtpBrowser;
    case ID_PANE_PROJECTS: return &m_wndProjects;
    case ID_PANE_FAVORITES: return &m_wndFavorites;
    case ID_PANE_RECENT_FILES: return &m_wndRecentFiles;
    case ID_PANE_FIND: return &m_wndFind;
    case ID_PANE_FIND_IN_FILES: return &m_wndFindInFiles;
    case ID_PANE_CLIPBOARDS: return &m_wndClipboards;
    case ID_PANE_ASCII_TABLE: return &m_wndAsciiTable;
    case ID_PANE_CODE_TEMPLATES: return &m_wndTemplates;
    case ID_PANE_FIND_RESULTS_1: return &m_wndFindResults[0];
    case ID_PANE_FIND_RESULTS_2: return &m_wndFindResults[1];
    case ID_PANE_OUTPUT_1: return &m_wndOutput[0];
    case ID_PANE_OUTPUT_2: return &m_wndOutput[1];
    case ID_PANE_CONSOLE_1: return &m_wndConsole[0];
    case ID_PANE_CONSOLE_2: return &m_wndConsole[1];
    default: return nullptr;
    }
}

BOOL CMainFrame::CreatePaneWindow(UINT nID)
{
    // Each window is made a child of the frame, with an empty rectangle and id 0, in the
    // style of its kind; the pane it shows in takes it over.
    switch (nID)
    {
    case ID_PANE_FILE_BROWSER: return m_wndFileBrowser.Create(this, nID, WS_CHILD);
    case ID_PANE_FTP_BROWSER: return m_wndFtpBrowser.Create(this, nID, WS_CHILD);
    case ID_PANE_PROJECTS: return m_wndProjects.Create(this, nID, kProjectsTreeStyle);
    case ID_PANE_FAVORITES: return m_wndFavorites.Create(this, nID, WS_CHILD);
    case ID_PANE_RECENT_FILES: return m_wndRecentFiles.Create(this, nID, WS_CHILD);
    case ID_PANE_FIND: return m_wndFind.Create(this, nID, kTaskPanelStyle);
    case ID_PANE_FIND_IN_FILES: return m_wndFindInFiles.Create(this, nID, kTaskPanelStyle);
    case ID_PANE_CLIPBOARDS: return m_wndClipboards.Create(this, nID, WS_CHILD);
    case ID_PANE_ASCII_TABLE: return m_wndAsciiTable.Create(this, nID, WS_CHILD);
    case ID_PANE_CODE_TEMPLATES: return m_wndTemplates.Create(this, nID, WS_CHILD);
    case ID_PANE_FIND_RESULTS_1: return m_wndFindResults[0].Create(this, 0, WS_CHILD);
    case ID_PANE_FIND_RESULTS_2: return m_wndFindResults[1].Create(this, 0, WS_CHILD);
    case ID_PANE_OUTPUT_1: return m_wndOutput[0].Create(this, nID, WS_CHILD);
    case ID_PANE_OUTPUT_2: return m_wndOutput[1].Create(this, nID, WS_CHILD);
    case ID_PANE_CONSOLE_1: return m_wndConsole[0].Create(this, nID, WS_CHILD);
    case ID_PANE_CONSOLE_2: return m_wndConsole[1].Create(this, nID, WS_CHILD);
    default: return FALSE;
    }
}

// --- creation

void CMainFrame::CreateDockingPanes()
{
    // The buttons of the panes' own toolbars take their pictures when they are made.
    XTPImageManager()->SetIcons(IDR_PANE_TOOLBAR_PICTURES);
    // The windows made with the frame. (The input/output and console panes learn their pane
    // numbers and profile keys here once they are the real ones.)
    for (const SDockingPane& pane : DockingPanes())
        if (pane.bMadeWithFrame)
            CreatePaneWindow(pane.nID);
    // The find panels are made visible; their empty rectangle keeps them out of sight.
    for (CWnd* panel : {static_cast<CWnd*>(&m_wndFind), static_cast<CWnd*>(&m_wndFindInFiles)})
        if (panel->m_hWnd)
            panel->ShowWindow(SW_SHOWNA);

    CXTPDockingPaneManager& panes = m_paneManager;
    auto create = [&](UINT nID, const CRect& rc, XTPDockingPaneDirection side) {
        return panes.CreatePane(nID, rc, side);
    };
    // The browsers at the left, as tabs of one group, the File Browser in front.
    CXTPDockingPane* browser = create(ID_PANE_FILE_BROWSER, kLeftPane, xtpPaneDockLeft);
    CXTPDockingPane* favorites = create(ID_PANE_FAVORITES, kLeftPane, xtpPaneDockLeft);
    CXTPDockingPane* recent = create(ID_PANE_RECENT_FILES, kLeftPane, xtpPaneDockLeft);
    panes.AttachPane(recent, browser);
    panes.AttachPane(favorites, browser);
    CXTPDockingPane* ftp = create(ID_PANE_FTP_BROWSER, kLeftPane, xtpPaneDockLeft);
    CXTPDockingPane* projects = create(ID_PANE_PROJECTS, kLeftPane, xtpPaneDockLeft);
    panes.AttachPane(projects, browser);
    panes.AttachPane(ftp, browser);
    panes.ShowPane(browser, FALSE);

    // The two find panels, collapsed to the left edge.
    CXTPDockingPane* find = create(ID_PANE_FIND, kLeftFindPane, xtpPaneDockLeft);
    CXTPDockingPane* findInFiles = create(ID_PANE_FIND_IN_FILES, kLeftFindPane, xtpPaneDockLeft);
    panes.AttachPane(findInFiles, find);
    panes.ShowPane(find, FALSE);
    panes.ToggleAutoHide(find);

    // The clipboards, the ASCII table and the code templates, collapsed to the left edge.
    CXTPDockingPane* ascii = create(ID_PANE_ASCII_TABLE, kLeftPane, xtpPaneDockLeft);
    panes.ShowPane(ascii, FALSE);
    panes.ToggleAutoHide(ascii);
    CXTPDockingPane* clipboards = create(ID_PANE_CLIPBOARDS, kLeftPane, xtpPaneDockLeft);
    panes.AttachPane(ascii, clipboards);
    panes.AttachPane(create(ID_PANE_CODE_TEMPLATES, kLeftPane, xtpPaneDockLeft), clipboards);
    panes.ShowPane(clipboards, FALSE);
    panes.ToggleAutoHide(clipboards);

    // The results, input/output and console panes, collapsed to the bottom edge.
    CXTPDockingPane* results = create(ID_PANE_FIND_RESULTS_1, kBottomPane, xtpPaneDockBottom);
    for (UINT nID = ID_PANE_FIND_RESULTS_2; nID <= ID_PANE_CONSOLE_2; ++nID)
        panes.AttachPane(create(nID, kBottomPane, xtpPaneDockBottom), results);
    panes.ShowPane(results, FALSE);
    panes.ToggleAutoHide(results);

    // The panes' pictures, also for the View commands.
    const std::vector<UINT>& order = DockingPanePictureOrder();
    std::vector<int> ids(order.begin(), order.end());
    panes.SetIcons(IDB_DOCKING_PANES, ids.data(), static_cast<int>(ids.size()), RGB(255, 0, 255));
    XTPImageManager()->SetIcons(IDB_DOCKING_PANES, order.data(), static_cast<int>(order.size()));
}

// --- the panes' messages and commands

LRESULT CMainFrame::OnPaneNotify(WPARAM wParam, LPARAM lParam)
{
    // Only the request for a window is answered; a pane is never kept from closing.
    if (static_cast<int>(wParam) != XTP_DPN_SHOWWINDOW)
        return 0;
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    if (pane && !pane->GetChildHwnd())
        ProvidePaneWindow(pane);
    return TRUE;
}

void CMainFrame::OnShowPane(UINT nID)
{
    if (CXTPDockingPane* pane = m_paneManager.FindPane(static_cast<int>(nID)))
        m_paneManager.ShowPane(pane, TRUE);
}

LRESULT CMainFrame::OnClosePane(WPARAM wParam, LPARAM)
{
    // The pane's window stays; showing the pane again shows it.
    m_paneManager.ClosePane(static_cast<int>(wParam));
    return 0;
}

LRESULT CMainFrame::OnDeviceChange(WPARAM, LPARAM)
{
    // The file browser's folder tree reads the drives again here once the pane holds the
    // real browser; its placeholder has no drives to read.
    return 0;
}

void CMainFrame::OnUpdatePaneToolbarToggle(CCmdUI* pCmdUI)
{
    if (const SPaneToolBar* bar = FindPaneToolBar(pCmdUI->m_nID))
        pCmdUI->SetCheck(ReadSettingNamed(AppSettings::PaneToolBarVisible, bar->lpszValue, 1) != 0);
}

// --- the probe

void CMainFrame::AddPanesToProbe(CProbeReport& report)
{
    for (const SDockingPane& spec : DockingPanes())
    {
        CXTPDockingPane* pane = m_paneManager.FindPane(static_cast<int>(spec.nID));
        if (!pane)
            continue;
        CString id;
        id.Format(L"%u", spec.nID);
        const CWnd* window = GetPaneWindow(spec.nID);
        const BOOL wrapped = spec.slot != PaneFrameSlot::None && GetPaneFrame(spec.slot) &&
                             pane->GetChildHwnd() == GetPaneFrame(spec.slot)->GetSafeHwnd();
        const wchar_t* state = pane->IsClosed()   ? L"closed"
                               : pane->IsHidden() ? L"collapsed"
                               : pane->IsFloating() ? L"floating"
                                                    : L"docked";
        report.AddLine(L"pane", {{L"id", id},
                                 {L"title", pane->GetTitle()},
                                 {L"state", state},
                                 {L"visible", pane->IsDisplayed() ? L"1" : L"0"},
                                 {L"window", window && window->m_hWnd ? L"1" : L"0"},
                                 {L"wrapped", wrapped ? L"1" : L"0"}});
    }
}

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

void CPaneFileBrowser::GoToFolder(const CString&)
{
    // The browser goes to the folder once the pane holds the real one.
    m_frame.OnShowPane(ID_PANE_FILE_BROWSER);
}

void CPaneFileBrowser::SelectFile(const CString&, BOOL)
{
    // Only a browser that exists follows the opened file; its placeholder has no folders.
}

// The main frame's docking panes: the windows made with the frame, the sixteen panes in
// their four groups with their pictures, the windows given to panes as they first show
// (wrapped in a docking frame under their toolbar where they have one), and the probe's
// lines. The frame's commands and messages for panes stay in MainFramePanes.cpp and
// MainFramePaneFrames.cpp.
#include "app/FramePanes.h"

#include "app/AppSettings.h"
#include "kit/DockingFrame.h"
#include "app/FavoritesProbe.h"
#include "app/TemplatesProbe.h"
#include "app/MainFrame.h"
#include "app/Probe.h"
#include "ftp/FtpListView.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpTreeView.h"
#include "panes/ProjectDlg.h"
#include "panes/ShellList.h"
#include "panes/ShellTree.h"
#include "kit/DockingPane.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/ImageManager.h"
#include "res/FileBrowserRes.h"
#include "res/resource.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace
{
// The projects tree: buttons, lines, label editing, the selection always shown.
const DWORD kProjectsTreeStyle = 0x4000002B;
const DWORD kTaskPanelStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const CRect kLeftPane(0, 0, 240, 120);
const CRect kLeftFindPane(0, 0, 240, 190);
const CRect kBottomPane(0, 0, 230, 150);
const int kBottomPaneFirstMinimum = 270;
// The panes in the order ArrangeForFirstUse makes them.
const UINT kFirstArrangementOrder[] = {
    ID_PANE_FILE_BROWSER,   ID_PANE_FAVORITES,      ID_PANE_RECENT_FILES, ID_PANE_FTP_BROWSER, ID_PANE_PROJECTS,
    ID_PANE_FIND,           ID_PANE_FIND_IN_FILES,  ID_PANE_ASCII_TABLE,  ID_PANE_CLIPBOARDS,  ID_PANE_CODE_TEMPLATES,
    ID_PANE_FIND_RESULTS_1, ID_PANE_FIND_RESULTS_2, ID_PANE_OUTPUT_1,     ID_PANE_OUTPUT_2,    ID_PANE_CONSOLE_1,
    ID_PANE_CONSOLE_2};
}

CFramePanes::~CFramePanes()
{
    if (&CConsoleHost::Current() == &m_consoleHost)
        CConsoleHost::Install(nullptr);
}

// --- windows

void CFramePanes::LoadPaneSettings()
{
    // A pane without its window reads its settings when the window is made.
    m_wndFileBrowser.LoadSettings();
    m_wndFtpBrowser.LoadSettings();
    // The import may have replaced the stored FTP servers.
    m_wndFtpBrowser.ReloadServers();
    for (COutputView* view : {&m_wndOutput[0], &m_wndOutput[1], static_cast<COutputView*>(&m_wndConsole[0]),
                              static_cast<COutputView*>(&m_wndConsole[1])})
        if (view->m_hWnd)
            view->LoadFontAndColors();
    for (CSearchResultView& results : m_wndFindResults)
        if (results.m_hWnd)
            results.LoadFontSettings();
}

CWnd* CFramePanes::GetPaneWindow(UINT nID)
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

BOOL CFramePanes::CreatePaneWindow(UINT nID)
{
    // Each window is made a child of the frame, with an empty rectangle and id 0, in the
    // style of its kind; the pane it shows in takes it over.
    switch (nID)
    {
    case ID_PANE_FILE_BROWSER:
        return m_wndFileBrowser.Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), &m_frame);
    case ID_PANE_FTP_BROWSER:
        return m_wndFtpBrowser.Create(nullptr, nullptr, WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), &m_frame);
    case ID_PANE_PROJECTS: return m_wndProjects.CreateTree(&m_frame, kProjectsTreeStyle);
    case ID_PANE_FAVORITES: return m_wndFavorites.CreateTree(&m_frame);
    case ID_PANE_RECENT_FILES: return m_wndRecentFiles.CreateTree(&m_frame);
    case ID_PANE_FIND: return m_wndFind.Create(&m_frame, nID, kTaskPanelStyle);
    case ID_PANE_FIND_IN_FILES: return m_wndFindInFiles.Create(&m_frame, nID, kTaskPanelStyle);
    case ID_PANE_CLIPBOARDS: return m_wndClipboards.Create(&m_frame, nID, WS_CHILD);
    case ID_PANE_ASCII_TABLE: return m_wndAsciiTable.Create(&m_frame, nID, WS_CHILD);
    case ID_PANE_CODE_TEMPLATES: return m_wndTemplates.CreateTree(&m_frame);
    case ID_PANE_FIND_RESULTS_1: return m_wndFindResults[0].Create(&m_frame, 0, WS_CHILD);
    case ID_PANE_FIND_RESULTS_2: return m_wndFindResults[1].Create(&m_frame, 0, WS_CHILD);
    case ID_PANE_OUTPUT_1: return m_wndOutput[0].Create(&m_frame, nID, WS_CHILD);
    case ID_PANE_OUTPUT_2: return m_wndOutput[1].Create(&m_frame, nID, WS_CHILD);
    case ID_PANE_CONSOLE_1: return m_wndConsole[0].Create(&m_frame, nID, WS_CHILD);
    case ID_PANE_CONSOLE_2: return m_wndConsole[1].Create(&m_frame, nID, WS_CHILD);
    default: return FALSE;
    }
}

CWnd* CFramePanes::MakePaneWindow(UINT nID)
{
    CWnd* window = GetPaneWindow(nID);
    if (!window || window->m_hWnd)
        return window;
    if (!CreatePaneWindow(nID))
        return nullptr;
    // The find panels are made visible; their empty rectangle keeps them out of sight.
    if (nID == ID_PANE_FIND || nID == ID_PANE_FIND_IN_FILES)
        window->ShowWindow(SW_SHOWNA);
    return window;
}

// --- creation

void CFramePanes::LendBrowserPictures()
{
    // The file browser's Delete, Copy to and Move to show the pictures of the pane's Delete and
    // of Copy and Cut.
    const std::pair<UINT, UINT> lent[] = {{IDR_PANE_TOOLBAR_PICTURES, ID_PANE_ITEM_DELETE}, {IDR_MAINFRAME, ID_EDIT_COPY},
                                          {IDR_MAINFRAME, ID_EDIT_CUT}};
    const UINT borrowers[] = {ID_BROWSER_DELETE, ID_BROWSER_COPY_TO, ID_BROWSER_MOVE_TO};
    for (size_t i = 0; i < std::size(lent); ++i)
    {
        std::vector<UINT> ids;
        CSize size;
        if (!XTPLoadToolBarResource(lent[i].first, ids, &size))
            continue;
        std::vector<UINT> pictures;
        for (UINT id : ids)
            if (id != 0)
                pictures.push_back(id == lent[i].second ? borrowers[i] : 0);
        XTPImageManager()->SetIcons(lent[i].first, pictures.data(), static_cast<int>(pictures.size()), size);
    }
}

void CFramePanes::CreateDockingPanes()
{
    // The buttons of the panes' own toolbars take their pictures when they are made.
    XTPImageManager()->SetIcons(IDR_PANE_TOOLBAR_PICTURES);
    XTPImageManager()->SetIcons(IDR_FAVORITES_COMMAND_PICTURES);
    LendBrowserPictures();
    // The input/output and console panes learn their numbers and profile keys first.
    CConsoleHost::Install(&m_consoleHost);
    for (int n = 0; n < 2; ++n)
    {
        m_wndOutput[n].SetPaneIndex(n);
        m_wndOutput[n].SetProfileKeys(L"Output", n ? L"Output2" : L"Output1");
        m_wndConsole[n].SetPaneIndex(n);
        m_wndConsole[n].SetProfileKeys(L"Output", n ? L"Console2" : L"Console1");
    }
    // The windows made with the frame; the others wait until they are shown or needed.
    for (const SDockingPane& pane : DockingPanes())
        if (pane.bMadeWithFrame)
            MakePaneWindow(pane.nID);
    if (CProjectView::HasProjectsToReopen())
        MakePaneWindow(ID_PANE_PROJECTS);

    // The manager knows every pane before a saved layout makes them, in the order the first
    // arrangement makes them.
    CXTPDockingPaneManager& panes = m_frame.GetPaneManager();
    for (UINT nID : kFirstArrangementOrder)
        panes.AddKnownPaneId(static_cast<int>(nID));

    // The panes' pictures, also for the View commands.
    const std::vector<UINT>& order = DockingPanePictureOrder();
    std::vector<int> ids(order.begin(), order.end());
    panes.SetIcons(IDB_DOCKING_PANES, ids.data(), static_cast<int>(ids.size()), RGB(255, 0, 255));
    XTPImageManager()->SetIcons(IDB_DOCKING_PANES, order.data(), static_cast<int>(order.size()));
}

void CFramePanes::ArrangeForFirstUse()
{
    CXTPDockingPaneManager& panes = m_frame.GetPaneManager();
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

    // The groups below start collapsed: each is collapsed before its first tab is selected,
    // so that none of their panes is shown (and given its window) on the way.
    auto collapse = [&](CXTPDockingPane* first) {
        panes.ToggleAutoHide(first);
        panes.SelectPane(first, FALSE);
    };
    // The two find panels, collapsed to the left edge.
    CXTPDockingPane* find = create(ID_PANE_FIND, kLeftFindPane, xtpPaneDockLeft);
    CXTPDockingPane* findInFiles = create(ID_PANE_FIND_IN_FILES, kLeftFindPane, xtpPaneDockLeft);
    panes.AttachPane(findInFiles, find);
    collapse(find);

    // The clipboards, the ASCII table and the code templates, collapsed to the left edge.
    CXTPDockingPane* ascii = create(ID_PANE_ASCII_TABLE, kLeftPane, xtpPaneDockLeft);
    collapse(ascii);
    CXTPDockingPane* clipboards = create(ID_PANE_CLIPBOARDS, kLeftPane, xtpPaneDockLeft);
    panes.AttachPane(ascii, clipboards);
    panes.AttachPane(create(ID_PANE_CODE_TEMPLATES, kLeftPane, xtpPaneDockLeft), clipboards);
    collapse(clipboards);

    // The results, input/output and console panes, collapsed to the bottom edge. The height
    // they are made with shows three rows; the first time they show they take a third of the
    // window, enough for ten rows under their toolbar, heading and tabs where the window has
    // the room, and at most two fifths of it.
    CXTPDockingPane* results = create(ID_PANE_FIND_RESULTS_1, kBottomPane, xtpPaneDockBottom);
    for (UINT nID = ID_PANE_FIND_RESULTS_2; nID <= ID_PANE_CONSOLE_2; ++nID)
        panes.AttachPane(create(nID, kBottomPane, xtpPaneDockBottom), results);
    collapse(results);
    results->GetParentContainer()->SetFirstLengthFromFrame(kBottomPaneFirstMinimum);
}

void CFramePanes::EndFirstArrangement()
{
    m_bArranging = FALSE;
    m_frame.GetPaneManager().EnsurePaneWindows();
}

// --- showing

void CFramePanes::ShowPane(UINT nID)
{
    if (CXTPDockingPane* pane = m_frame.GetPaneManager().FindPane(static_cast<int>(nID)))
        m_frame.GetPaneManager().ShowPane(pane, TRUE);
}


// --- the docking frames

CDockingFrame* CFramePanes::GetPaneFrame(PaneFrameSlot slot)
{
    const int index = static_cast<int>(slot);
    return index >= 0 && index < static_cast<int>(PaneFrameSlot::Count) ? m_paneFrames[index].Get() : nullptr;
}

void CFramePanes::ProvidePaneWindow(CXTPDockingPane* pPane)
{
    const SDockingPane* spec = FindDockingPane(static_cast<UINT>(pPane->GetID()));
    if (!spec || m_bArranging)
        return;
    CWnd* window = MakePaneWindow(spec->nID);
    if (!window)
        return;
    if (spec->slot == PaneFrameSlot::None)
    {
        pPane->Attach(window);
        return;
    }
    CPaneFrameRef& ref = m_paneFrames[static_cast<int>(spec->slot)];
    CDockingFrame* previous = ref.Get();
    // Without a frame the window is attached by itself (and shows no toolbar).
    CDockingFrame* frame = CDockingFrame::WrapPaneWindow(pPane, window);
    if (frame)
    {
        const std::vector<UINT>& buttons = spec->pToolBar->buttons;
        frame->AddToolBar(buttons.data(), static_cast<int>(buttons.size()));
        frame->ShowToolBar(0, ReadSettingNamed(AppSettings::PaneToolBarVisible, spec->pToolBar->lpszValue, 1) != 0);
    }
    ref.Set(frame);
    // The window moved out of the frame it was wrapped in before a layout was applied.
    if (previous && previous != frame)
        DestroyPaneFrame(previous);
}

void CFramePanes::DestroyPaneFrame(CDockingFrame* pFrame)
{
    // The window it hosts belongs to the main frame and outlives it.
    if (CWnd* hosted = pFrame->GetHostedWindow(); hosted && ::GetParent(hosted->m_hWnd) == pFrame->m_hWnd)
    {
        hosted->ShowWindow(SW_HIDE);
        hosted->SetParent(&m_frame);
    }
    pFrame->SetHostedWindow(nullptr);
    pFrame->DestroyWindow();
}

void CFramePanes::DropUnattachedPaneFrames()
{
    for (const SDockingPane& spec : DockingPanes())
    {
        if (spec.slot == PaneFrameSlot::None)
            continue;
        CPaneFrameRef& ref = m_paneFrames[static_cast<int>(spec.slot)];
        CDockingFrame* frame = ref.Get();
        CXTPDockingPane* pane = m_frame.GetPaneManager().FindPane(static_cast<int>(spec.nID));
        if (frame && (!pane || pane->GetChildHwnd() != frame->m_hWnd))
        {
            DestroyPaneFrame(frame);
            ref.Set(nullptr);
        }
    }
}

// --- the probe

void CFramePanes::AddPanesToProbe(CProbeReport& report)
{
    for (const SDockingPane& spec : DockingPanes())
    {
        CXTPDockingPane* pane = m_frame.GetPaneManager().FindPane(static_cast<int>(spec.nID));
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
    // One "console" line per input/output and console pane.
    for (COutputView* view : {&m_wndOutput[0], &m_wndOutput[1], static_cast<COutputView*>(&m_wndConsole[0]),
                              static_cast<COutputView*>(&m_wndConsole[1])})
    {
        CString id, hwnd, pid, history;
        id.Format(L"%u", view->GetPaneId());
        hwnd.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(view->m_hWnd)));
        pid.Format(L"%lu", view->GetProcessId());
        history.Format(L"%u", static_cast<unsigned>(view->GetInputLine().GetHistory().size()));
        // The end of the text, its first line, and what the window shows.
        std::wstring text = view->m_hWnd ? view->GetPaneText() : std::wstring();
        std::wstring head = text.substr(0, std::min(text.find(L'\n'), static_cast<size_t>(200)));
        if (text.size() > 200)
            text.erase(0, text.size() - 200);
        const std::wstring top = view->m_hWnd ? view->GetTopLineText() : std::wstring();
        // The looks it shows: the font's face and height (twips), the background (a COLORREF
        // in hexadecimal).
        CString face, height, background;
        if (view->m_hWnd)
        {
            const CHARFORMATW format = view->GetTextFont();
            face = format.szFaceName;
            height.Format(L"%ld", format.yHeight);
            background.Format(L"%06X", static_cast<unsigned>(view->GetBackground()));
        }
        report.AddLine(L"console", {{L"id", id},
                                    {L"window", hwnd},
                                    {L"running", view->IsProcessRunning() ? L"1" : L"0"},
                                    {L"pid", pid},
                                    {L"input", view->GetInputLine().GetLine().c_str()},
                                    {L"history", history},
                                    {L"font", face},
                                    {L"fontheight", height},
                                    {L"background", background},
                                    {L"text", text.c_str()},
                                    {L"head", head.c_str()},
                                    {L"top", top.c_str()},
                                    {L"end", view->m_hWnd && view->IsShowingEnd() ? L"1" : L"0"}});
    }
    // One "clipboard" line per stored text, oldest first (line breaks show as spaces).
    for (int index = 0; index < m_wndClipboards.GetRecordCount(); ++index)
    {
        CString row;
        row.Format(L"%d", index);
        report.AddLine(L"clipboard", {{L"row", row},
                                      {L"caption", m_wndClipboards.GetRecordCaption(index)},
                                      {L"selected", m_wndClipboards.IsRowSelected(index) ? L"1" : L"0"},
                                      {L"text", m_wndClipboards.GetRecordText(index)}});
    }
    AddFavoritesToProbe(report, m_wndFavorites, m_wndRecentFiles);
    AddTemplatesToProbe(report, m_wndTemplates);
    AddFileBrowserToProbe(report);
    AddFtpBrowserToProbe(report);
    AddProjectsToProbe(report);
}

void CFramePanes::AddProjectsToProbe(CProbeReport& report)
{
    CProjectView& tree = m_wndProjects;
    if (!tree.m_hWnd)
        return;
    HTREEITEM active = tree.GetActiveProjectItem();
    for (HTREEITEM item = tree.GetChildItem(tree.GetTopItem()); item; item = tree.GetNextSiblingItem(item))
    {
        const CProjectDlg* project = tree.GetProjectOfItem(item);
        if (!project)
            continue;
        CString window;
        window.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(tree.m_hWnd)));
        report.AddLine(L"project", {{L"name", tree.GetItemText(item)},
                                    {L"tree", window},
                                    {L"selected", tree.GetSelectedItem() == item ? L"1" : L"0"},
                                    {L"path", project->m_strFilePath},
                                    {L"active", item == active ? L"1" : L"0"},
                                    {L"modified", project->IsModified() ? L"1" : L"0"}});
        // Depth first: each folder's place is its folder path below the project.
        std::vector<std::pair<HTREEITEM, CString>> pending{{item, CString()}};
        while (!pending.empty())
        {
            auto [folder, place] = pending.back();
            pending.pop_back();
            std::vector<std::pair<HTREEITEM, CString>> subfolders;
            for (HTREEITEM child = tree.GetChildItem(folder); child; child = tree.GetNextSiblingItem(child))
            {
                const bool isFolder = tree.GetItemKind(child) == ProjectItemKind::Folder;
                const CString childPlace = place + L"\\" + tree.GetItemText(child);
                report.AddLine(L"projectitem", {{L"project", tree.GetItemText(item)},
                                                {L"kind", isFolder ? L"folder" : L"file"},
                                                {L"place", isFolder ? childPlace : place},
                                                {L"path", tree.GetItemFilePath(child)},
                                                {L"expanded", (tree.GetItemState(child, TVIS_EXPANDED) & TVIS_EXPANDED) ? L"1" : L"0"}});
                if (isFolder)
                    subfolders.emplace_back(child, childPlace);
            }
            pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
        }
    }
}

void CFramePanes::AddFileBrowserToProbe(CProbeReport& report)
{
    // One "filebrowser" line, then a "filerow" line per row in the list's order (at most 500).
    CString folder;
    m_wndFileBrowser.GetCurrentFolder(folder);
    CShellListCtrl* list = m_wndFileBrowser.GetList();
    CShellTreeCtrl* tree = m_wndFileBrowser.GetTree();
    CString rows, view, sort, toolbar, listWindow, treeWindow;
    listWindow.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(list ? list->m_hWnd : nullptr)));
    treeWindow.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(tree ? tree->m_hWnd : nullptr)));
    rows.Format(L"%d", list ? static_cast<int>(list->GetRows().Rows().size()) : -1);
    view.Format(L"%d", list ? list->GetViewStyle() : -1);
    sort.Format(L"%d", list ? list->GetSortColumn() : -1);
    toolbar.Format(L"%d", m_wndFileBrowser.m_hWnd && m_wndFileBrowser.IsToolBarVisible(0) ? 1 : 0);
    report.AddLine(L"filebrowser", {{L"window", m_wndFileBrowser.m_hWnd ? L"1" : L"0"},
                                    {L"folder", folder},
                                    {L"rows", rows},
                                    {L"view", view},
                                    {L"sort", sort},
                                    {L"ascending", list && list->IsSortAscending() ? L"1" : L"0"},
                                    {L"filter", list ? list->GetFilter() : CString()},
                                    {L"hidden", list && list->IsShowingHidden() ? L"1" : L"0"},
                                    {L"toolbar", toolbar},
                                    {L"list", listWindow},
                                    {L"tree", treeWindow}});
    if (!list)
        return;
    const int count = std::min(static_cast<int>(list->GetRows().Rows().size()), 500);
    for (int row = 0; row < count; ++row)
    {
        const UINT state = list->GetItemState(row, LVIS_SELECTED);
        report.AddLine(L"filerow", {{L"name", list->GetRowText(row, 0)},
                                    {L"size", list->GetRowText(row, 1)},
                                    {L"selected", (state & LVIS_SELECTED) ? L"1" : L"0"}});
    }
}

void CFramePanes::AddFtpBrowserToProbe(CProbeReport& report)
{
    CFtpTreeView* tree = m_wndFtpBrowser.GetTree();
    CFtpListView* list = m_wndFtpBrowser.GetList();
    CString toolbar, treeWindow, listWindow;
    toolbar.Format(L"%d", m_wndFtpBrowser.m_hWnd && m_wndFtpBrowser.IsToolBarVisible(0) ? 1 : 0);
    treeWindow.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(tree ? tree->m_hWnd : nullptr)));
    listWindow.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(list ? list->m_hWnd : nullptr)));
    report.AddLine(L"ftpbrowser", {{L"window", m_wndFtpBrowser.m_hWnd ? L"1" : L"0"},
                                   {L"toolbar", toolbar},
                                   {L"tree", treeWindow},
                                   {L"list", listWindow},
                                   {L"selected", tree ? tree->GetItemUrl(nullptr) : CString()},
                                   {L"filter", list ? list->GetFilter() : CString()}});
    if (!tree)
        return;
    CXTTreeCtrl& ctrl = tree->GetTreeCtrl();
    const HTREEITEM selected = ctrl.GetSelectedItem();
    for (HTREEITEM server : tree->GetServerItems())
    {
        CFtpServerDlg* record = tree->GetServerOfItem(server);
        report.AddLine(L"ftpserver", {{L"name", ctrl.GetItemText(server)},
                                      {L"url", record ? record->GetUrl(CString()) : CString()},
                                      {L"connected", record && record->IsConnected() ? L"1" : L"0"},
                                      {L"selected", server == selected ? L"1" : L"0"}});
        // Depth first, each folder with its path on the server.
        std::vector<HTREEITEM> pending;
        for (HTREEITEM child = ctrl.GetChildItem(server); child; child = ctrl.GetNextSiblingItem(child))
            pending.insert(pending.begin(), child);
        while (!pending.empty())
        {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            report.AddLine(L"ftpitem", {{L"server", ctrl.GetItemText(server)},
                                        {L"path", tree->GetItemPath(item)},
                                        {L"bold", tree->IsItemBold(item) ? L"1" : L"0"},
                                        {L"selected", item == selected ? L"1" : L"0"}});
            std::vector<HTREEITEM> children;
            for (HTREEITEM child = ctrl.GetChildItem(item); child; child = ctrl.GetNextSiblingItem(child))
                children.push_back(child);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    if (!list)
        return;
    CLocListCtrl& rows = list->GetListCtrl();
    const int count = std::min(rows.GetItemCount(), 500);
    for (int row = 0; row < count; ++row)
        report.AddLine(L"ftprow", {{L"name", rows.GetItemText(row, 0)},
                                   {L"size", rows.GetItemText(row, 1)},
                                   {L"selected", (rows.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) ? L"1" : L"0"}});
}

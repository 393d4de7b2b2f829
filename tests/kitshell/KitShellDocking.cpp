/*
 * Builds a main window with docking panes, tabs for its MDI documents and a tray icon, and logs
 * what happens to them as short text lines. OnCreate sets the parts up in a fixed order and then
 * lays a stored pane arrangement over the default one. Panes start without content: the pane
 * manager asks for it through OnPaneNotify, and PaneWindow creates the window on the first
 * request. The tab client likewise asks the child frames for picture, text and tooltip by message.
 * On closing, layout and window position are stored before the base class may destroy anything.
 */
#include "KitShellDocking.h"

#include "KitShellDockingRes.h"
#include "KitShellRes.h"

#include "kit/ColorDialog.h"
#include "kit/CommandBars.h"
#include "kit/ControlPopupColor.h"
#include "kit/DockingPaneLayout.h"
#include "kit/DockingPaneTabbedContainer.h"
#include "kit/DockingPaneWindows.h"
#include "kit/WindowList.h"
#include "kit/WindowPos.h"
#include "kit/res/DockingRes.h"

#include "core/LangPack.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"

#include <commctrl.h>

namespace
{
// Picture n of a strip of 16-pixel pictures (magenta shows through); the caller owns it.
HICON StripIcon(UINT nIDBitmap, int nIndex)
{
    HIMAGELIST list = ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDBitmap), 16, 0,
                                           RGB(255, 0, 255), IMAGE_BITMAP, LR_CREATEDIBSECTION);
    // ImageList_GetIcon makes an icon that is independent of the list, so the list can go right
    // after. If the strip fails to load, the result is null.
    HICON icon = list ? ImageList_GetIcon(list, nIndex, ILD_NORMAL) : nullptr;
    if (list)
        ImageList_Destroy(list);
    return icon;
}
}

// --- documents: tabs with state pictures

IMPLEMENT_DYNCREATE(CKitShellChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CKitShellChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_TAB_GET_ICON, OnTabGetIcon)
    ON_MESSAGE(WM_TAB_GET_TEXT, OnTabGetText)
    ON_MESSAGE(WM_TAB_GET_TOOLTIP, OnTabGetTooltip)
END_MESSAGE_MAP()

void CKitShellChildFrame::LoadStateIcon()
{
    // The frame destroys the picture it replaces: the tab client keeps a copy of its own.
    m_icon.Reset(StripIcon(IDR_KS_DOCSTATES, m_nState));
    // Before the window exists only the picture is kept. A null picture, from a strip that did not
    // load, takes the small icon off the frame.
    if (m_hWnd)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon.Get()));
}

int CKitShellChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CMDIChildWnd::OnCreate(lpcs) == -1)
        return -1;
    // Picks up a state chosen before the window existed, since SetStateIcon could not send the
    // picture then.
    LoadStateIcon();
    return 0;
}

void CKitShellChildFrame::OnClose()
{
    // WM_CLOSE is only a request: returning without calling the base class leaves the document
    // open.
    if (m_bKeepOpen)
    {
        kitshell::Log(L"child:kept");
        return;
    }
    CMDIChildWnd::OnClose();
}

void CKitShellChildFrame::SetStateIcon(int nIndex)
{
    if (nIndex == m_nState)
        return;
    // Must be set before LoadStateIcon, which takes it as the index of the picture in the strip.
    m_nState = nIndex;
    LoadStateIcon();
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->RecalcLayout();
}

LRESULT CKitShellChildFrame::OnTabGetIcon(WPARAM, LPARAM)
{
    // The frame still owns this icon. It is destroyed at the next change of state, so a receiver
    // must not keep the bare handle.
    return reinterpret_cast<LRESULT>(m_icon.Get());
}

LRESULT CKitShellChildFrame::OnTabGetText(WPARAM, LPARAM)
{
    // One text for every frame, valid until the next question: the tab client copies it.
    static CString text;
    CDocument* doc = GetActiveDocument();
    text = doc ? doc->GetTitle() : GetWindowText();
    // A document titled "doc.txt" with m_nWindow 2 gives "doc.txt:2"; with 0 the title stays bare.
    if (m_nWindow > 0)
    {
        CString number;
        number.Format(L":%d", m_nWindow);
        text += number;
    }
    return reinterpret_cast<LRESULT>(text.GetString());
}

LRESULT CKitShellChildFrame::OnTabGetTooltip(WPARAM, LPARAM)
{
    // Static because the caller gets a bare pointer into the string, which must outlive this call.
    // The next question from any frame overwrites it.
    static CString text;
    CDocument* doc = GetActiveDocument();
    // The full path where there is one, the title for a document without a path, and the window
    // text when the frame has no document.
    text = !doc ? GetWindowText() : doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
    return reinterpret_cast<LRESULT>(text.GetString());
}

// --- the view's colours

IMPLEMENT_DYNCREATE(CKitShellColorView, CKitShellView)

BEGIN_MESSAGE_MAP(CKitShellColorView, CKitShellView)
    ON_XTP_EXECUTE(ID_KS_COLOR_SELECTOR, OnColorExecute)
    ON_COMMAND(XTP_ID_MORE_COLORS, OnMoreColors)
END_MESSAGE_MAP()

void CKitShellColorView::InsertColor(COLORREF color)
{
    // RGB(255, 128, 0) becomes "#FF8000". A COLORREF holds red in its lowest byte, so printing the
    // number as it is would swap red and blue.
    m_strLastColor.Format(L"#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    kitshell::Log(L"view:color " + m_strLastColor);
}

void CKitShellColorView::OnColorExecute(NMHDR* pNMHDR, LRESULT* pResult)
{
    // For a control of another type the cast gives null: no colour is inserted, yet the
    // notification still counts as handled.
    auto* selector = dynamic_cast<CXTPControlColorSelector*>(reinterpret_cast<NMXTPCONTROL*>(pNMHDR)->pControl);
    if (selector)
        InsertColor(selector->GetColor());
    *pResult = 1;
}

void CKitShellColorView::OnMoreColors()
{
    kitshell::Log(L"view:morecolors");
    CXTColorDialog dialog(0, 0, 0, this);
    // Cancelling the dialog leaves m_strLastColor as it was.
    if (dialog.DoModal() == IDOK)
        InsertColor(dialog.GetColor());
}

// --- the Output pane's frame

IMPLEMENT_DYNAMIC(CKitShellPaneFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CKitShellPaneFrame, CFrameWnd)
    ON_COMMAND(ID_KS_OUTPUT_CLEAR, OnClear)
    ON_COMMAND(ID_KS_OUTPUT_COPY, OnCopyOutput)
    ON_UPDATE_COMMAND_UI(ID_KS_OUTPUT_CLEAR, OnUpdateClear)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

BOOL CKitShellPaneFrame::CreatePaneFrame(CWnd* pParent)
{
    // Created without WS_VISIBLE and with no size.
    if (!Create(nullptr, L"", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent))
        return FALSE;
    static const UINT buttons[] = {ID_KS_OUTPUT_COPY, 0, ID_KS_OUTPUT_CLEAR};
    if (!m_wndToolBar.CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, this) ||
        !m_wndToolBar.SetButtons(buttons, _countof(buttons)))
        return FALSE;
    // Has to follow SetButtons, which fills the bar with the controls walked through here.
    for (int i = 0; i < m_wndToolBar.GetControlCount(); ++i)
        m_wndToolBar.GetControl(i)->SetStyle(xtpButtonCaption);
    // AFX_IDW_PANE_FIRST is the id MFC uses for the window that fills a frame's client area beside
    // its bars.
    if (!m_wndEdit.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                          CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
        return FALSE;
    m_wndEdit.SetWindowText(L"Build started...\r\n0 errors, 0 warnings\r\n");
    m_wndEdit.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    SetActiveViewWindow(&m_wndEdit);
    // Laid out only now that both children exist.
    RecalcLayout();
    return TRUE;
}

// Takes the toolbar's strip off the top and hands back the rest through rcClient: with a bar 26
// high, a client area from 0 to 140 leaves 26 to 140 for the edit window.
void CKitShellPaneFrame::RepositionBars(CRect& rcClient)
{
    // A layout can be asked for while the frame itself is being created, before the toolbar has a
    // window.
    if (!m_wndToolBar.m_hWnd)
        return;
    CSize size = m_wndToolBar.CalcSize();
    m_wndToolBar.MoveWindow(rcClient.left, rcClient.top, rcClient.Width(), size.cy);
    rcClient.top += size.cy;
}

LRESULT CKitShellPaneFrame::OnLocalizeSelf(WPARAM, LPARAM)
{
    ++m_nLocalized;
    return 0; // its children as well
}

void CKitShellPaneFrame::OnClear()
{
    ++m_nClears;
    m_wndEdit.SetWindowText(L"");
    kitshell::Log(L"output:clear");
}

void CKitShellPaneFrame::OnCopyOutput()
{
    kitshell::Log(L"output:copy");
}

void CKitShellPaneFrame::OnUpdateClear(CCmdUI* pCmdUI)
{
    // The button greys out after OnClear has emptied the window and comes back once there is text
    // again.
    pCmdUI->Enable(m_wndEdit.GetWindowTextLength() > 0);
}

// --- the main window

IMPLEMENT_DYNCREATE(CKitShellMainFrame, CKitShellFrame)

const wchar_t CKitShellMainFrame::kLayoutSection[] = L"NormalLayout";

BEGIN_MESSAGE_MAP(CKitShellMainFrame, CKitShellFrame)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_PANE_NOTIFY, OnPaneNotify)
    ON_MESSAGE(WM_TAB_CLICK, OnTabClick)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_MESSAGE(WM_CREATE_BAR_CONTROL, OnCreateControlEx)
    ON_COMMAND_RANGE(ID_KS_PANE_FIRST, ID_KS_PANE_LAST, OnShowPane)
    ON_COMMAND(ID_KS_WINDOW_LIST, OnWindowList)
    ON_COMMAND(ID_KS_TRAY_SHOW, OnTrayShow)
    ON_COMMAND(ID_KS_DUMP_PANES, OnDumpPanes)
    ON_COMMAND(ID_KS_AUTOHIDE_ALL, OnAutoHideAll)
END_MESSAGE_MAP()

int CKitShellMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base class has to go first: the code below uses the command bars and the format bar,
    // which are not made here. Each -1 makes the creation of the main window fail.
    if (CKitShellFrame::OnCreate(lpcs) == -1)
        return -1;
    CXTPCommandBars* bars = GetCommandBars();
    CXTPToolBar* docking = bars->Add(LoadStringById(IDS_KS_DOCKING_BAR), xtpBarTop);
    if (!docking || !docking->LoadToolBar(IDR_KS_DOCKING_BAR))
        return -1;
    // The string id serves twice, as the source of the title and as the bar's number. The number
    // stays the same when the title is translated.
    docking->SetBarID(IDS_KS_DOCKING_BAR);
    DockRightOf(docking, GetBar(IDS_KS_FORMAT_BAR));

    // Undone by Detach in OnDestroy.
    if (!m_wndTabClient.Attach(this, TRUE))
        return -1;
    m_wndTabClient.EnableToolTips();
    if (!m_paneManager.InstallDockingPanes(this))
        return -1;
    m_paneManager.SetTheme(xtpPaneThemeOffice2003);
    // The default arrangement comes first and a stored one replaces it, so the panes already exist
    // when the layout is applied.
    CreatePanes();
    LoadPaneLayout();

    if (!m_trayIcon.Create(L"Kit Shell", this, 0, 0, ID_KS_TRAY_SHOW, 0))
        return -1;
    m_trayIcon.SetIcon(StripIcon(IDR_KS_DOCKING_BAR, 2));
    return 0;
}

// Makes the panes and their first arrangement, but none of their content windows; those follow
// when the manager sends XTP_DPN_SHOWWINDOW.
void CKitShellMainFrame::CreatePanes()
{
    CXTPDockingPaneManager& m = m_paneManager;
    CXTPDockingPane* files = m.CreatePane(ID_KS_PANE_FILES, CRect(0, 0, 210, 200), xtpPaneDockLeft);
    CXTPDockingPane* classes = m.CreatePane(ID_KS_PANE_CLASSES, CRect(0, 0, 210, 200), xtpPaneDockLeft);
    // Attaching puts both panes into one tabbed group, so it needs both to exist. Output and
    // results below are paired in the same way.
    m.AttachPane(classes, files);
    m.ShowPane(files, FALSE);

    CXTPDockingPane* output = m.CreatePane(ID_KS_PANE_OUTPUT, CRect(0, 0, 200, 140), xtpPaneDockBottom);
    CXTPDockingPane* results = m.CreatePane(ID_KS_PANE_RESULTS, CRect(0, 0, 200, 140), xtpPaneDockBottom);
    m.AttachPane(results, output);
    m.ShowPane(output, FALSE);

    CXTPDockingPane* properties = m.CreatePane(ID_KS_PANE_PROPERTIES, CRect(0, 0, 200, 200), xtpPaneDockRight);
    // A toggle, not a setter: the pane was just created docked, so one call tucks it away and a
    // second would bring it back.
    m.ToggleAutoHide(properties);

    CXTPDockingPane* find = m.CreatePane(ID_KS_PANE_FIND, CRect(0, 0, 220, 90), xtpPaneDockRight);
    // The rectangle gives edges, so the floating window is 840 - 600 = 240 wide and 250 - 160 = 90
    // high.
    m.FloatPane(find, CRect(600, 160, 840, 250));

    // Pictures are matched to ids by position in the strip. The same strip serves the panes here
    // and the commands below, so a new pane has to be added at the same place in both arrays.
    static const int ids[] = {ID_KS_PANE_FILES, ID_KS_PANE_CLASSES, ID_KS_PANE_OUTPUT,
                              ID_KS_PANE_RESULTS, ID_KS_PANE_PROPERTIES, ID_KS_PANE_FIND};
    m.SetIcons(IDR_KS_PANEICONS, ids, _countof(ids), RGB(255, 0, 255));
    static const UINT commands[] = {ID_KS_PANE_FILES, ID_KS_PANE_CLASSES, ID_KS_PANE_OUTPUT,
                                    ID_KS_PANE_RESULTS, ID_KS_PANE_PROPERTIES, ID_KS_PANE_FIND};
    XTPImageManager()->SetIcons(IDR_KS_PANEICONS, commands, _countof(commands));
}

void CKitShellMainFrame::LoadPaneLayout()
{
    CXTPDockingPaneLayout layout(&m_paneManager);
    // Without a stored layout, as on a first run, the arrangement made by CreatePanes stays.
    if (layout.Load(kLayoutSection))
        m_paneManager.SetLayout(&layout);
}

void CKitShellMainFrame::SavePaneLayout()
{
    CXTPDockingPaneLayout layout(&m_paneManager);
    // The layout object is empty until the manager fills it, so this comes before Save. The
    // section name must be the one LoadPaneLayout reads.
    m_paneManager.GetLayout(&layout);
    layout.Save(kLayoutSection);
}

// Creates the content of a pane on first use and returns the same window afterwards. The handle
// tests keep a second request from creating the window, or filling in its sample lines, again. The
// windows start hidden, without a size and as children of the main frame.
CWnd* CKitShellMainFrame::PaneWindow(int nID)
{
    const CRect none(0, 0, 0, 0);
    switch (nID)
    {
    case ID_KS_PANE_FILES:
        if (!m_wndFiles.m_hWnd && m_wndFiles.Create(WS_CHILD | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, none, this, 0))
        {
            m_wndFiles.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
            for (LPCWSTR name : {L"main.cpp", L"frame.cpp", L"frame.h", L"panes.cpp", L"readme.txt"})
                m_wndFiles.AddString(name);
        }
        return &m_wndFiles;
    case ID_KS_PANE_CLASSES:
        if (!m_wndClasses.m_hWnd &&
            m_wndClasses.Create(WS_CHILD | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, none, this, 0))
        {
            HTREEITEM frame = m_wndClasses.InsertItem(L"CKitShellFrame");
            m_wndClasses.InsertItem(L"OnCreate", frame);
            m_wndClasses.InsertItem(L"OnClose", frame);
            m_wndClasses.InsertItem(L"CKitShellView");
        }
        return &m_wndClasses;
    case ID_KS_PANE_OUTPUT:
        // Held by pointer, unlike the other contents, which are members of the main frame. It is
        // kept after the first success and reused.
        if (!m_pOutputFrame)
        {
            m_pOutputFrame = new CKitShellPaneFrame;
            if (!m_pOutputFrame->CreatePaneFrame(this))
            {
                m_pOutputFrame = nullptr; // a failed creation deleted the frame
                return nullptr;
            }
        }
        return m_pOutputFrame;
    case ID_KS_PANE_RESULTS:
        if (!m_wndResults.m_hWnd && m_wndResults.Create(WS_CHILD | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, none, this, 0))
        {
            m_wndResults.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
            m_wndResults.AddString(L"frame.cpp(12): CKitShellFrame");
            m_wndResults.AddString(L"frame.h(4): CKitShellFrame");
        }
        return &m_wndResults;
    case ID_KS_PANE_PROPERTIES:
        if (!m_wndProperties.m_hWnd && m_wndProperties.Create(WS_CHILD | LVS_REPORT, none, this, 0))
        {
            m_wndProperties.InsertColumn(0, L"Name", LVCFMT_LEFT, 80);
            m_wndProperties.InsertColumn(1, L"Value", LVCFMT_LEFT, 100);
            // The row must exist before SetItemText can fill its second column.
            m_wndProperties.InsertItem(0, L"Encoding");
            m_wndProperties.SetItemText(0, 1, L"UTF-8");
            m_wndProperties.InsertItem(1, L"Line ends");
            m_wndProperties.SetItemText(1, 1, L"CR LF");
        }
        return &m_wndProperties;
    case ID_KS_PANE_FIND:
        if (!m_wndFind.m_hWnd && m_wndFind.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, none, this, 0))
            m_wndFind.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        return &m_wndFind;
    default:
        // An unknown id yields null, and OnPaneNotify then attaches nothing.
        return nullptr;
    }
}

// The manager names the event in wParam and passes the pane in lParam. Events not dealt with here
// are answered with 0.
LRESULT CKitShellMainFrame::OnPaneNotify(WPARAM wParam, LPARAM lParam)
{
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    if (!pane)
        return 0;
    CString line;
    if (wParam == XTP_DPN_SHOWWINDOW)
    {
        // Counts each request, also one for a pane that already has its window, so the number can
        // be higher than the number of attachments.
        ++m_windowRequests[pane->GetID()];
        line.Format(L"pane:window %d", pane->GetID());
        kitshell::Log(line);
        if (!pane->GetChild())
            if (CWnd* window = PaneWindow(pane->GetID()))
                pane->Attach(window);
        return TRUE;
    }
    if (wParam == XTP_DPN_CLOSEPANE)
    {
        line.Format(L"pane:close %d", pane->GetID());
        kitshell::Log(line);
        // Answers 1 for the one pane whose id is in m_nRefuseClose and 0 for the others.
        return pane->GetID() == m_nRefuseClose ? 1 : 0;
    }
    return 0;
}

LRESULT CKitShellMainFrame::OnTabClick(WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep negative coordinates: a low word of 0xFFFB means -5, not 65531.
    CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CXTPTabManagerItem* item = m_wndTabClient.HitTest(point);
    if (!item)
        return 0;
    // wParam carries the mouse message that hit the tab.
    LPCWSTR kind = wParam == WM_LBUTTONDBLCLK ? L"double" : wParam == WM_MBUTTONDOWN ? L"middle"
                                                          : wParam == WM_RBUTTONDOWN ? L"right" : L"other";
    // Logged before the close below, because the item may no longer exist once its window is gone.
    kitshell::Log(CString(L"tab:") + kind + L" " + item->GetCaption());
    if (wParam == WM_MBUTTONDOWN)
        ::SendMessageW(item->GetHandle(), WM_CLOSE, 0, 0);
    return 1;
}

LRESULT CKitShellMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    CString line;
    // Both values are pointer-sized, so they are cut down to the UINT that %u expects.
    line.Format(L"tray:%u %u", static_cast<UINT>(wParam), static_cast<UINT>(lParam));
    kitshell::Log(line);
    if (lParam == WM_LBUTTONUP)
    {
        OnTrayShow();
        return 1;
    }
    return 0;
}

LRESULT CKitShellMainFrame::OnCreateControlEx(WPARAM wParam, LPARAM lParam)
{
    auto* cs = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    // Only the colour button is built here; other controls go on to the base class's handler.
    if (cs->nID != ID_KS_COLOR)
        return OnCreateControl(wParam, lParam);
    auto* control = new CXTPControlPopupColor;
    CXTPPopupColorBar* bar = CXTPPopupColorBar::CreatePopupColorBar(GetCommandBars());
    // The ids given to these two entries are the ones CKitShellColorView handles: a pick arrives
    // in OnColorExecute, the other in OnMoreColors.
    bar->GetControls()->Add(new CXTPControlColorSelector, ID_KS_COLOR_SELECTOR);
    bar->GetControls()->Add(new CXTPControlButtonColor, XTP_ID_MORE_COLORS);
    control->SetCommandBar(bar);
    // Gives up the reference that came from creating the bar. It must wait until SetCommandBar has
    // handed the bar to the control, or nothing would hold it.
    bar->InternalRelease();
    cs->pControl = control;
    return TRUE;
}

// A command the client does not take goes the usual way. FromHandlePermanent gives null for a
// handle without a lasting object, and then the client is skipped.
BOOL CKitShellMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The tab client's group commands first, as the program's main frame does.
    if (nID >= XTP_ID_WORKSPACE_MOVEPREVIOUS && nID <= XTP_ID_WORKSPACE_NEWVERTICAL)
        if (CWnd* client = CWnd::FromHandlePermanent(m_hWndMDIClient))
            if (client->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
                return TRUE;
    return CKitShellFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CKitShellMainFrame::OnShowPane(UINT nID)
{
    // The menu command and the pane share one number, so the id needs no translation as long as
    // the panes stay within the command range.
    m_paneManager.ShowPane(static_cast<int>(nID));
}

void CKitShellMainFrame::OnWindowList()
{
    CXTWindowList dialog(this);
    dialog.DoModal();
}

void CKitShellMainFrame::OnTrayShow()
{
    // SW_SHOWNA makes a hidden window visible but leaves a minimised one minimised, hence the
    // separate restore. The window comes to the front last, when it can be seen.
    ShowWindow(SW_SHOWNA);
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    SetForegroundWindow();
}

void CKitShellMainFrame::OnAutoHideAll()
{
    // Only docked panes are toggled: the same call on a pane that is already hidden would dock it
    // again.
    for (CXTPDockingPane* pane : m_paneManager.GetPaneList())
        if (!pane->IsClosed() && !pane->IsHidden() && !pane->IsFloating())
            m_paneManager.ToggleAutoHide(pane);
}

void CKitShellMainFrame::OnDumpPanes()
{
    CRect client = m_paneManager.GetClientRect();
    ClientToScreen(&client);
    CString line;
    line.Format(L"dump:client %ld %ld %ld %ld", client.left, client.top, client.right, client.bottom);
    kitshell::Log(line);
    // Logged just as the manager returns it, while the client rectangle above was turned into
    // screen coordinates.
    CRect dock = m_paneManager.GetDockingRect();
    line.Format(L"dump:dock %ld %ld %ld %ld", dock.left, dock.top, dock.right, dock.bottom);
    kitshell::Log(line);
    for (int g = 0; g < m_wndTabClient.GetGroupCount(); ++g)
        for (int i = 0; i < m_wndTabClient.GetItemCount(g); ++i)
        {
            CXTPTabManagerItem* item = m_wndTabClient.GetItem(g, i);
            CRect rc = item->GetRect();
            m_wndTabClient.ClientToScreen(&rc);
            // The caption comes last because it may contain spaces: a reader can take the rest of
            // the line after six numbers.
            line.Format(L"dump:tab %d %d %ld %ld %ld %ld %s", g, i, rc.left, rc.top, rc.right, rc.bottom,
                        item->GetCaption().GetString());
            kitshell::Log(line);
        }
    for (CXTPDockingPane* pane : m_paneManager.GetPaneList())
    {
        CXTPDockingPaneTabbedContainer* group = pane->GetParentContainer();
        CRect rc;
        // The first match wins, so a closed pane is reported as closed whatever else holds for it.
        LPCWSTR state = pane->IsClosed() ? L"closed" : pane->IsFloating() ? L"floating" : pane->IsHidden() ? L"hidden" : L"docked";
        // A floating pane reports its mini window, any other the group it sits in. Tabs of one
        // group therefore log the same rectangle and differ in the selected flag. If neither
        // window can be used, the line ends in four zeros.
        if (pane->IsFloating() && group->GetMiniWnd())
            group->GetMiniWnd()->GetWindowRect(&rc);
        else if (group->IsWindowVisible())
            group->GetWindowRect(&rc);
        line.Format(L"dump:pane %d %s %d %ld %ld %ld %ld", pane->GetID(), state, pane->IsSelected() ? 1 : 0, rc.left,
                    rc.top, rc.right, rc.bottom);
        kitshell::Log(line);
    }
}

void CKitShellMainFrame::OnClose()
{
    // Both are stored while panes and window still exist; the base class's OnClose may destroy
    // them.
    SavePaneLayout();
    CXTWindowPos placement;
    placement.SaveWindowPos(this);
    m_trayIcon.HideIcon();
    CKitShellFrame::OnClose();
}

void CKitShellMainFrame::OnDestroy()
{
    // Done before the base class's clean-up, while the window still has its handle.
    m_wndTabClient.Detach();
    CKitShellFrame::OnDestroy();
}

// --- making the shell

CMultiDocTemplate* KitShellAddMainTemplate(CWinApp& app)
{
    auto* docTemplate = new CMultiDocTemplate(IDR_KITSHELL_TEXT, RUNTIME_CLASS(CKitShellDoc),
                                              RUNTIME_CLASS(CKitShellChildFrame), RUNTIME_CLASS(CKitShellColorView));
    // The application takes over the template, so callers may use the returned pointer but must
    // not delete it.
    app.AddDocTemplate(docTemplate);
    return docTemplate;
}

CKitShellMainFrame* KitShellCreateMainFrame(CWinApp& app, LPCWSTR stateFile)
{
    // The cast relies on KitShellCreateFrame returning the frame passed to it; a null result stays
    // null.
    return static_cast<CKitShellMainFrame*>(KitShellCreateFrame(app, stateFile, new CKitShellMainFrame));
}

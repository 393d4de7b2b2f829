/*
 * Maps the main frame's messages and commands to their handlers and writes a snapshot of the
 * running program for tests. OnProbe passes one report through a row of methods for documents,
 * bars, tabs, panes and search results, then writes it to the probe file; with no such file it
 * does nothing. The lookups of the active child return null when a step is missing, so a caller
 * has one pointer to test. WindowProc offers registered messages to the probe's openers before the
 * message map sees them, and OnProbeType puts a character into a given text view.
 */
#include "app/MainFrame.h"

#include "app/Probe.h"
#include "app/QuilvernApp.h"
#include "app/StartupTrace.h"
#include "app/StateIconProbe.h"
#include "app/SyntaxProbe.h"
#include "app/UpdateDlg.h"
#include "core/UrlParts.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/TextEditView.h"
#include "editor/view/ViewCommon.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/IdleUpdate.h"
#include "framework/win/WndMsgMap.h"
#include "hexedit/HexEditView.h"
#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/KitMessages.h"
#include "kit/ToolBar.h"
#include "kit/res/KitRes.h"
#include "templates/TemplateLists.h"
#include "res/resource.h"

#include <dde.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CMainFrame, CXTPMDIFrameWnd)
IMPLEMENT_DYNAMIC(CMyTrayIcon, CXTTrayIcon)

namespace
{
// The numbers of registered messages are known only at run time, so the map's
// ON_REGISTERED_MESSAGE entries name these variables in place of constants.
UINT g_probeMessage = GetProbeMessage();
UINT g_probeTypeMessage = GetProbeTypeMessage();
UINT g_ddePendingMessage = CMainFrame::GetDdePendingMessage();

// How much the idle command updates cost so far: walks, windows met, messages sent, time.
void AddIdleUpdatesToProbe(CProbeReport& report)
{
    const SIdleUpdateFigures& figures = AfxGetIdleUpdateFigures();
    CString walks, windows, sent, ms;
    walks.Format(L"%llu", figures.walks);
    windows.Format(L"%llu", figures.windows);
    sent.Format(L"%llu", figures.sent);
    // The time is kept in seconds and written in milliseconds: 0.0125 becomes "12.500".
    ms.Format(L"%.3f", figures.seconds * 1000);
    report.AddLine(L"idle", {{L"walks", walks}, {L"windows", windows}, {L"sent", sent}, {L"ms", ms}});
}
}

// A range entry takes every id between its two ends, so an id newly placed inside a range in
// resource.h lands in that handler too. Some commands share a handler on purpose of the map:
// ID_FILE_OPEN and ID_FILE_OPEN_SPLIT both reach OnFileOpen, ID_ADDRESS_BOX and ID_ADDRESS_GO both
// OnAddressGo.
BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_WM_QUERYENDSESSION()
    ON_WM_ENDSESSION()
    ON_COMMAND_RANGE(ID_EXTERNAL_TOOL_FIRST, ID_EXTERNAL_TOOL_LAST, OnToolCommand)
    ON_COMMAND(ID_TOOLS_CONFIGURE, OnConfigureTools)
    ON_COMMAND(XTP_ID_CUSTOMIZE, OnCustomize)
    // The tools list's own button shows only while the bars are customised.
    ON_COMMAND(ID_EXTERNAL_TOOLS_LIST, OnConfigureTools)
    ON_UPDATE_COMMAND_UI_RANGE(ID_EXTERNAL_TOOL_FIRST, ID_EXTERNAL_TOOL_LAST, OnUpdateToolCommand)
    ON_REGISTERED_MESSAGE(g_probeMessage, OnProbe)
    ON_REGISTERED_MESSAGE(g_probeTypeMessage, OnProbeType)
    ON_WM_ENABLE()
    ON_MESSAGE(WM_DDE_ACK, OnDDEAck)
    ON_MESSAGE(WM_DDE_EXECUTE, OnDDEExecute)
    ON_REGISTERED_MESSAGE(g_ddePendingMessage, OnDdePending)
    ON_COMMAND(ID_TRAY_SHOW, OnTrayShow)
    ON_MESSAGE(WM_PANE_NOTIFY, OnPaneNotify)
    ON_MESSAGE(WM_CLOSE_PANE, OnClosePane)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    ON_COMMAND_RANGE(ID_PANE_FILE_BROWSER, ID_PANE_CONSOLE_2, OnShowPane)
    ON_COMMAND_RANGE(ID_PANE_TOOLBAR_FIRST, ID_PANE_TOOLBAR_LAST, OnPaneToolbarToggle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PANE_TOOLBAR_FIRST, ID_PANE_TOOLBAR_LAST, OnUpdatePaneToolbarToggle)
    ON_WM_SIZE()
    ON_MESSAGE(WM_TAB_CLICK, OnTabClientClick)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayNotify)
    ON_COMMAND(ID_VIEW_ALWAYS_ON_TOP, OnAlwaysOnTop)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ALWAYS_ON_TOP, OnUpdateAlwaysOnTop)
    ON_COMMAND(ID_VIEW_LINE_NUMBERS, OnLineNumbers)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LINE_NUMBERS, OnUpdateLineNumbers)
    ON_COMMAND(ID_VIEW_MARK_CURRENT_LINE, OnMarkCurrentLine)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MARK_CURRENT_LINE, OnUpdateMarkCurrentLine)
    ON_COMMAND(ID_VIEW_QUICK_VIEW, OnQuickView)
    ON_COMMAND(ID_COMPARE_FILES, OnCompareFiles)
    ON_COMMAND(ID_COMPARE_CHANGES, OnCompareChanges)
    ON_UPDATE_COMMAND_UI(ID_COMPARE_CHANGES, OnUpdateCompareChanges)
    ON_UPDATE_COMMAND_UI(ID_VIEW_QUICK_VIEW, OnUpdateQuickView)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, OnUpdateClockPane)
    ON_COMMAND(ID_WINDOW_CLOSE, OnCloseWindow)
    ON_COMMAND(ID_VIEW_AUTO_HIDE_PANES, OnAutoHideAllPanes)
    ON_COMMAND(ID_WINDOW_NEW, OnNewWindow)
    ON_COMMAND(ID_WINDOW_LIST, OnWindowList)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateArrangeWindows)
    ON_UPDATE_COMMAND_UI(ID_FIND_BOX, OnUpdateFindBox)
    ON_MESSAGE(WM_CREATE_BAR_CONTROL, OnCreateControl)
    ON_MESSAGE(WM_CREATE_COMMAND_BAR, OnCreateCommandBar)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_OPEN_SPLIT, OnFileOpen)
    ON_COMMAND(ID_FILE_OPEN_HEX, OnOpenHex)
    ON_COMMAND(ID_FILE_OPEN_URL, OnOpenUrl)
    ON_COMMAND(ID_FAVORITES_ADD, OnAddToFavorites)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD, OnUpdateAddToFavorites)
    ON_COMMAND(ID_FAVORITES_ADD_ALL, OnAddAllToFavorites)
    ON_COMMAND(ID_FAVORITES_ORGANIZE, OnOrganizeFavorites)
    ON_COMMAND(ID_ADDRESS_BOX, OnAddressGo)
    ON_COMMAND(ID_ADDRESS_GO, OnAddressGo)
    ON_COMMAND(ID_ADDRESS_GO_HEX, OnAddressGoHex)
    ON_COMMAND(ID_WINDOW_NEXT, OnNextWindow)
    ON_COMMAND(ID_WINDOW_PREVIOUS, OnPrevWindow)
    ON_COMMAND(ID_FIND_IN_FILES, OnFindInFiles)
    ON_UPDATE_COMMAND_UI(ID_FIND_IN_FILES, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_CLEAR_FIND_HISTORY, OnClearFindHistory)
    ON_COMMAND(ID_CLEAR_SEARCH_BAR_HISTORY, OnClearSearchBarHistory)
    ON_COMMAND(ID_CLEAR_FIND_IN_FILES_HISTORY, OnClearFindInFilesHistory)
    ON_COMMAND(ID_HELP_HOME_PAGE, OnHomePage)
    ON_MESSAGE(WM_BALLOON_LINK, OnBalloonLink)
    ON_MESSAGE(WM_UPDATE_JOB_EVENT, OnUpdateJobEvent)
    ON_COMMAND(ID_HELP_CHECK_UPDATES, OnCheckForUpdates)
    ON_COMMAND(ID_FILE_CLOSE_ALL, OnCloseAll)
    ON_COMMAND(ID_FILE_CLOSE_OTHERS, OnCloseOthers)
    ON_COMMAND(ID_FILE_SAVE_ALL, OnSaveAll)
    ON_COMMAND(ID_PROJECT_NEW, OnNewProject)
    ON_COMMAND(ID_PROJECT_OPEN, OnOpenProject)
    ON_COMMAND(ID_PROJECT_SAVE_ALL, OnSaveAllProjects)
    ON_COMMAND(ID_PROJECT_CLOSE_ALL, OnCloseAllProjects)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // A command without an update handler stays enabled.
    m_bAutoMenuEnable = FALSE;
    LoadIntelliSenseOptions(g_IntelliSenseOptions);
}

CMainFrame::~CMainFrame()
{
    // m_syntaxList ends with the frame, so its registration is dropped before the member is
    // destroyed.
    UnregisterSyntaxProbe(m_syntaxList);
}

CMDIFrameWnd* NewMainFrame(const CString& commandBarsFile)
{
    auto* frame = new CMainFrame;
    // Set after the constructor has run, so code in the constructor cannot use the file name yet.
    frame->m_strCommandBarsFile = commandBarsFile;
    return frame;
}

CMainFrame* CQuilvernApp::GetMainFrame() const
{
    // Null while there is no main window or when it is of another class; callers must test the
    // result.
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

void CMainFrame::OnDestroy()
{
    CXTPMDIFrameWnd::OnDestroy();
    // Comes after the base class's handler, so the tab client is still attached while that runs.
    m_wndTabClient.Detach();
}

// --- lookups of the active child

CView* CMainFrame::GetActiveChildView()
{
    // No open child and a child without a view both give null. The hexadecimal and text lookups
    // below build on this, as a cast of null is null again.
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

CQuilvernDoc* CMainFrame::GetActiveEditorDoc()
{
    CMDIChildWnd* child = MDIGetActive();
    // Null stands for no child, no document or a document of another class; the caller cannot tell
    // which.
    return child ? dynamic_cast<CQuilvernDoc*>(child->GetActiveDocument()) : nullptr;
}

CHexEditView* CMainFrame::GetActiveHexView()
{
    return dynamic_cast<CHexEditView*>(GetActiveChildView());
}

CTextEditView* CMainFrame::GetActiveTextView()
{
    return dynamic_cast<CTextEditView*>(GetActiveChildView());
}

void CMainFrame::OnChildFrameActivated(CFrameWnd* pFrame)
{
    // A hexadecimal view has neither line ends nor an encoding to explain.
    const BOOL hex = dynamic_cast<CHexEditView*>(pFrame->GetActiveView()) != nullptr;
    // Both tips are set on each activation, so a change from a hexadecimal view back to text
    // brings them back.
    m_wndStatusBar.SetPaneTip(m_wndStatusBar.CommandToIndex(ID_INDICATOR_LINEEND), hex ? 0 : IDS_TIP_LINE_ENDS);
    m_wndStatusBar.SetPaneTip(m_wndStatusBar.CommandToIndex(ID_INDICATOR_ENCODING), hex ? 0 : IDS_TIP_ENCODING);
    // The templates that fit the active document change with it.
    CXTPControlTemplateList::InvalidateAll(TRUE);
}

void CMainFrame::OnUpdateClockPane(CCmdUI* pCmdUI)
{
    // Reached only when the active view does not answer the pane itself (no document, a
    // view without a clock): the time of day belongs to no document.
    pCmdUI->SetText(ClockPaneText());
}

// --- the probe

void CMainFrame::AddDocumentsToProbe(CProbeReport& report)
{
    // Writes one line per document of each template. The fields in the middle depend on the class
    // of the first view; template, path, modified, active, views and title are there for every
    // document.
    CQuilvernApp* app = GetQuilvernApp();
    if (!app)
        return;
    // Either step may give null; no document line is then marked active.
    CMDIChildWnd* child = MDIGetActive();
    CDocument* active = child ? child->GetActiveDocument() : nullptr;
    for (POSITION tpos = app->GetFirstDocTemplatePosition(); tpos;)
    {
        // GetNextDocTemplate moves the position on and sets it to null after the last template,
        // which ends the loop. The inner loop over documents works the same way.
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        const CString templateName = app->GetTemplateName(docTemplate);
        for (POSITION dpos = docTemplate->GetFirstDocPosition(); dpos;)
        {
            CDocument* doc = docTemplate->GetNextDoc(dpos);
            // The path may be a URL, so it goes through RemoveUrlPassword before it reaches the
            // report file.
            CProbeReport::Fields fields = {{L"template", templateName}, {L"path", RemoveUrlPassword(doc->GetPathName())}};
            // Only the first view is described, so a document shown in several views reports that
            // one's caret. Without a view both casts below fail and just the common fields remain.
            CView* view = doc->GetViews().empty() ? nullptr : doc->GetViews().front();
            if (auto* textView = dynamic_cast<CTextEditView*>(view))
            {
                // The point holds the column in x and the line in y; both are written as they are,
                // with no offset added.
                const CPoint caret = textView->GetCaretTextPos();
                CString line, column;
                line.Format(L"%d", static_cast<int>(caret.y));
                column.Format(L"%d", static_cast<int>(caret.x));
                fields.emplace_back(L"line", line);
                fields.emplace_back(L"column", column);
                auto* textDoc = dynamic_cast<CTextEditDoc*>(doc);
                const CSyntaxColoring* syntax = textDoc ? textDoc->m_pSyntaxColoring : nullptr;
                // A text without syntax colouring gives an empty field, not a missing one.
                fields.emplace_back(L"syntax", syntax ? syntax->m_strDescription : CString());
                const CCrystalTextBuffer* buffer = textDoc ? textDoc->GetTextBuffer() : nullptr;
                CString lines;
                // Reports 0 lines when the document is of another class or has no buffer.
                lines.Format(L"%d", buffer ? buffer->GetLineCount() : 0);
                fields.emplace_back(L"lines", lines);
                fields.emplace_back(L"loading", buffer && buffer->IsLoading() ? L"1" : L"0");
            }
            else if (auto* hexView = dynamic_cast<CHexEditView*>(view))
            {
                auto number = [](UINT value) {
                    CString text;
                    text.Format(L"%u", value);
                    return text;
                };
                fields.emplace_back(L"length", number(hexView->GetDataLength()));
                fields.emplace_back(L"top", number(hexView->m_nTopOffset));
                fields.emplace_back(L"caret", number(hexView->m_nCaretOffset));
                CString selection;
                // The selection may run backwards, so the ends are put in order: an anchor of 40
                // and an end of 16 give "16-40". Without a selection the field is empty.
                if (hexView->HasSelection())
                    selection.Format(L"%u-%u", static_cast<UINT>(std::min(hexView->m_nSelAnchor, hexView->m_nSelEnd)),
                                     static_cast<UINT>(std::max(hexView->m_nSelAnchor, hexView->m_nSelEnd)));
                fields.emplace_back(L"selection", selection);
                fields.emplace_back(L"insert", hexView->m_bInsertMode ? L"1" : L"0");
                // The vertical scroll bar's thumb length in pixels as the system draws it (0: no bar).
                SCROLLBARINFO bar = {sizeof(bar)};
                // The first entry of rgstate describes the bar as a whole. A missing window, a
                // failed call and an invisible bar all lead to a length of 0; a thumb from 20 to
                // 60 gives 40.
                const bool hasBar = hexView->m_hWnd && ::GetScrollBarInfo(hexView->m_hWnd, OBJID_VSCROLL, &bar) &&
                                    !(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
                fields.emplace_back(L"thumb", number(hasBar ? static_cast<UINT>(bar.xyThumbBottom - bar.xyThumbTop) : 0));
                auto* quilvernDoc = dynamic_cast<CQuilvernDoc*>(doc);
                fields.emplace_back(L"readonly", quilvernDoc && quilvernDoc->IsReadOnly() ? L"1" : L"0");
            }
            fields.emplace_back(L"modified", doc->IsModified() ? L"1" : L"0");
            // Compares documents, not windows, so a document open in two child windows counts as
            // active through either.
            fields.emplace_back(L"active", doc == active ? L"1" : L"0");
            CString views;
            views.Format(L"%u", static_cast<unsigned>(doc->GetViews().size()));
            fields.emplace_back(L"views", views);
            fields.emplace_back(L"title", doc->GetTitle());
            report.AddLine(L"document", fields);
        }
    }
}

void CMainFrame::AddBarsToProbe(CProbeReport& report)
{
    CXTPCommandBars* bars = GetCommandBars();
    // The test for bars sits in the loop's condition, so a frame without command bars skips the
    // loop and still reports its status bar.
    for (int i = 0; bars && i < bars->GetCount(); ++i)
    {
        CXTPCommandBar* bar = bars->GetAt(i);
        CString id, row;
        id.Format(L"%u", bar->GetBarID());
        auto* toolBar = dynamic_cast<CXTPToolBar*>(bar);
        // A row of -1 marks a bar that is no toolbar or has no dock bar.
        row.Format(L"%d", toolBar && toolBar->GetDockBar() ? toolBar->GetDockBar()->GetBarRow(toolBar) : -1);
        // The controls it shows: "id:caption", separated by '|'; a toolbar's also by their
        // rectangles in its window, so a test can click one.
        CString controls, rects;
        CXTPControls* list = bar->GetControls();
        for (int n = 0; list && n < list->GetCount(); ++n)
        {
            CXTPControl* control = list->GetAt(n);
            if (!control->IsVisible())
                continue;
            // Taken before either text grows and used for both, so the entries stay in step: the
            // second rectangle in rects belongs to the second entry in controls.
            const wchar_t* separator = controls.IsEmpty() ? L"" : L"|";
            CString entry;
            // Two controls read "5:Open|7:Save", with rectangles such as "0,0,23,22|23,0,46,22".
            entry.Format(L"%s%d:%s", separator, control->GetID(), control->GetCaption().GetString());
            controls += entry;
            // Bars that are not toolbars still add a rectangle of zeros, which keeps the two lists
            // equally long.
            const CRect rect = toolBar ? toolBar->GetControlRect(control) : CRect(0, 0, 0, 0);
            entry.Format(L"%s%d,%d,%d,%d", separator, rect.left, rect.top, rect.right, rect.bottom);
            rects += entry;
        }
        CString window;
        // The handle is widened to 64 bits, so the format fits in 32-bit and 64-bit builds alike.
        window.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(bar->m_hWnd)));
        report.AddLine(L"bar", {{L"id", id},
                                {L"title", bar->GetTitle()},
                                {L"visible", bar->IsVisible() ? L"1" : L"0"},
                                {L"row", row},
                                {L"controls", controls},
                                {L"window", window},
                                {L"rects", rects}});
    }
    CString panes, shown;
    panes.Format(L"%d", m_wndStatusBar.GetCount());
    // What each pane shows (nothing while it is disabled), separated by '|'.
    for (int i = 0; i < m_wndStatusBar.GetCount(); ++i)
    {
        // The separator is added for disabled panes too, so each text keeps its place: with the
        // second of three panes disabled the field reads "A||C".
        if (i > 0)
            shown += L"|";
        if (m_wndStatusBar.IsPaneEnabled(i))
            shown += m_wndStatusBar.GetPaneText(i);
    }
    // A negative index means the status bar has no such pane; the position field is then empty.
    const int position = m_wndStatusBar.CommandToIndex(ID_INDICATOR_POSITION);
    report.AddLine(L"statusbar", {{L"visible", m_wndStatusBar.IsWindowVisible() ? L"1" : L"0"},
                                  {L"panes", panes},
                                  {L"text", m_wndStatusBar.GetCount() ? m_wndStatusBar.GetPaneText(0) : CString()},
                                  {L"position", position >= 0 ? m_wndStatusBar.GetPaneText(position) : CString()},
                                  {L"shown", shown}});
    // This is the window's real style, while alwaysontop below comes from the frame's own setting,
    // so a report can show the two differing.
    const BOOL topmost = (GetExStyle() & WS_EX_TOPMOST) != 0;
    report.AddLine(L"frame", {{L"topmost", topmost ? L"1" : L"0"},
                              {L"alwaysontop", m_nAlwaysOnTop ? L"1" : L"0"},
                              {L"tray", m_trayIcon.IsShowing() ? L"1" : L"0"},
                              {L"caption", GetWindowText()},
                              {L"focus", DescribeFocus()}});
    report.AddLine(L"updateicon", {{L"visible", m_updateTrayIcon.IsShowing() ? L"1" : L"0"},
                                   {L"tip", m_updateTrayIcon.GetTooltipText()},
                                   {L"checking", IsUpdateCheckRunning() ? L"1" : L"0"}});
}

void CMainFrame::AddTabsToProbe(CProbeReport& report)
{
    // Without an attached tab client the report has no tab lines at all.
    if (!m_wndTabClient.IsAttached())
        return;
    const CMDIChildWnd* active = MDIGetActive();
    for (int group = 0; group < m_wndTabClient.GetGroupCount(); ++group)
    {
        for (int i = 0; i < m_wndTabClient.GetItemCount(group); ++i)
        {
            const CXTPTabManagerItem* item = m_wndTabClient.GetItem(group, i);
            CString groupText, icon;
            groupText.Format(L"%d", group);
            icon.Format(L"%d", StateIconIndexOf(item->GetIcon()));
            // Tabs know their child window by its handle, so the active one is found by comparing
            // handles; with no active child none is marked.
            const BOOL isActive = active && active->m_hWnd == item->GetHandle();
            CRect place = item->GetRect();
            // Tab rectangles are reported in screen coordinates, unlike the rectangles of toolbar
            // controls, which are relative to the bar's window.
            m_wndTabClient.ClientToScreen(&place);
            CString rect;
            rect.Format(L"%d,%d,%d,%d", place.left, place.top, place.right, place.bottom);
            report.AddLine(L"tab", {{L"group", groupText},
                                    {L"text", item->GetCaption()},
                                    {L"tooltip", item->GetTooltip()},
                                    {L"icon", icon},
                                    {L"active", isActive ? L"1" : L"0"},
                                    {L"rect", rect}});
        }
    }
}

void CMainFrame::AddFindResultsToProbe(CProbeReport& report)
{
    // The two panes have the indexes 0 and 1 here but appear as 1 and 2 in the report.
    for (int index = 0; index < 2; ++index)
    {
        const CSearchResultView& pane = m_panes.GetFindResults(index);
        const auto& groups = pane.GetModel().GetGroups();
        CString number, count, rows, window, caption;
        number.Format(L"%d", index + 1);
        count.Format(L"%d", static_cast<int>(groups.size()));
        rows.Format(L"%d", pane.GetModel().GetRowCount());
        window.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(pane.m_hWnd)));
        // Only the first group's caption is reported, and nothing when the pane holds no results.
        if (!groups.empty())
            caption = groups.front()->caption;
        // The list's font face and text colour (a COLORREF in hexadecimal) once it has its window.
        CString face, color;
        // Before the list has its window, face and color stay empty, which keeps them apart from
        // real values.
        if (pane.m_hWnd)
        {
            LOGFONTW font{};
            // A control that uses the system font answers WM_GETFONT with null; font then stays
            // zeroed and the face is empty.
            if (HFONT listFont = reinterpret_cast<HFONT>(::SendMessageW(pane.m_hWnd, WM_GETFONT, 0, 0)))
                ::GetObjectW(listFont, sizeof(font), &font);
            face = font.lfFaceName;
            // A COLORREF in hexadecimal reads blue, green, red, so pure red is 0000FF. The
            // "colour" field of the htmlrun lines has the opposite order.
            color.Format(L"%06X", static_cast<unsigned>(ListView_GetTextColor(pane.m_hWnd)));
        }
        report.AddLine(L"results", {{L"pane", number}, {L"groups", count}, {L"rows", rows}, {L"window", window},
                                    {L"caption", caption}, {L"font", face}, {L"textcolor", color}});
        // The first rows themselves, as the list shows them.
        const int shown = std::min(pane.GetModel().GetRowCount(), 100);
        // At most 100 rows are written, while the rows field above holds the full count: 250
        // results give rows=250 and 100 result lines.
        for (int row = 0; row < shown; ++row)
            report.AddLine(L"result", {{L"pane", number}, {L"path", pane.GetCellText(row, 0)},
                                       {L"position", pane.GetCellText(row, 1)}, {L"line", pane.GetCellText(row, 2)},
                                       {L"replaced", pane.GetCellText(row, 3)}});
    }
    // The find-in-files pane: its dialog's window and whether a run is going on.
    CString dialog;
    // The value is 0 as long as the dialog has no window.
    dialog.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(
                               m_panes.GetFindInFilesView().GetDialog().m_hWnd)));
    report.AddLine(L"findinfiles", {{L"dialog", dialog}, {L"busy", IsFindInFilesRunning() ? L"1" : L"0"}});
}

LRESULT CMainFrame::OnProbe(WPARAM, LPARAM)
{
    // An empty path means that no probe was asked for; the message then has no effect and answers
    // 0.
    const CString path = GetProbeFile();
    if (path.IsEmpty())
        return 0;
    CProbeReport report;
    const CQuilvernApp* app = GetQuilvernApp();
    // Lets a test see whether start-up has finished; a missing application counts as not started.
    report.AddLine(L"application", {{L"started", app && app->m_bStartupDone ? L"1" : L"0"}});
    AddStartupTraceToProbe(report);
    AddIdleUpdatesToProbe(report);
    AddDocumentsToProbe(report);
    AddBarsToProbe(report);
    AddTabsToProbe(report);
    m_panes.AddPanesToProbe(report);
    AddFindResultsToProbe(report);
    // The writers registered through AddProbeSection, such as those of the HTML windows, follow
    // the frame's own lines.
    WriteProbeSections(report);
    // The answer tells a sender that waits for it whether the file was written, and so whether it
    // can be read.
    return report.WriteTo(path) ? 1 : 0;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Openers registered by name at run time have no entry in the message map.
    LRESULT result = 0;
    // Registered messages have numbers from 0xC000 up, so the frequent window and WM_USER messages
    // skip the lookup. result counts only when the opener took the message.
    if (message >= 0xC000 && HandleProbeOpenerMessage(m_hWnd, message, wParam, lParam, &result))
        return result;
    return CXTPMDIFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrame::OnProbeType(WPARAM wParam, LPARAM lParam)
{
    // Inert unless a test started the program with the probe.
    if (GetProbeFile().IsEmpty() || !wParam)
        return 0;
    // lParam is a window handle. FromHandlePermanent finds only windows that already have an
    // object, and the cast accepts only text views, so other handles lead to null and an answer of
    // 0.
    auto* view = dynamic_cast<CTextEditView*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(lParam)));
    auto* doc = view ? dynamic_cast<CTextEditDoc*>(view->GetDocument()) : nullptr;
    CCrystalTextBuffer* buffer = doc ? doc->GetTextBuffer() : nullptr;
    if (!buffer)
        return 0;
    // Only the low 16 bits of wParam count: 0x41 inserts "A". A character beyond that range has to
    // be sent as two messages.
    const wchar_t text[2] = {static_cast<wchar_t>(wParam), 0};
    int endLine = 0, endChar = 0;
    return buffer->InsertText(view, 0, 0, text, endLine, endChar, EditActionTyping) ? 1 : 0;
}

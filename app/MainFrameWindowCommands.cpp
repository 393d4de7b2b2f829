// The frame's commands around the windows: Next and Previous Window in a fixed Ctrl+Tab order,
// Find in Files, the clearing of the find histories, the home page and the links of the
// balloon.
#include "app/MainFrame.h"

#include "app/FavoriteLists.h"
#include "app/FrameOptionsHost.h"
#include "app/ToolList.h"
#include "templates/TemplateLists.h"
#include "app/QuilvernApp.h"
#include "controls/ControlHistoryCombo.h"
#include "core/FileUtil.h"
#include "core/UrlKind.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/base/Resources.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

#include <shellapi.h>

namespace
{
const UINT kCtrlTabPeriodMs = 300;

// The controls of the find panes' dialogs whose lists the clearing commands empty.
const int kFindTextCombo = 1022;
const int kReplaceTextCombo = 1053;
const int kFileTypesCombo = 1037;
const int kFolderCombo = 1027;

// The window of the id inside the pane window, at any depth; nullptr when there is none.
HWND FindInPane(CWnd* pane, int id)
{
    CWnd* found = pane && pane->m_hWnd ? pane->GetDescendantWindow(id) : nullptr;
    return found ? found->m_hWnd : nullptr;
}

// Empties the drop-down list of the combo box; what is typed in its edit box stays.
void EmptyComboList(HWND combo)
{
    if (!combo)
        return;
    const int length = ::GetWindowTextLengthW(combo);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(combo, text.data(), length + 1);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    ::SetWindowTextW(combo, text.c_str());
}

void EmptyPaneCombos(CWnd* pane, std::initializer_list<int> ids)
{
    for (int id : ids)
        EmptyComboList(FindInPane(pane, id));
}

// The link name the balloon passes; the repost of "install" carries its own copy.
const wchar_t kInstallLink[] = L"install";
const wchar_t kCloseLink[] = L"close";
}

// --- Ctrl+Tab

void CMainFrame::StepWindowOrder(int step)
{
    CMDIChildWnd* active = MDIGetActive();
    if (!active || !m_hWndMDIClient)
        return;
    if (m_windowOrder.empty())
    {
        // One Ctrl+Tab sequence walks the stacking order it started with.
        for (HWND child = ::GetWindow(active->m_hWnd, GW_HWNDFIRST); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetParent(child) == m_hWndMDIClient && ::GetWindow(child, GW_OWNER) == nullptr)
                m_windowOrder.push_back(child);
        if (m_windowOrder.empty())
            return;
        m_nWindowOrderPos = 0;
        SetTimer(kCtrlTabTimer, kCtrlTabPeriodMs, nullptr);
    }
    const int count = static_cast<int>(m_windowOrder.size());
    m_nWindowOrderPos = ((m_nWindowOrderPos + step) % count + count) % count;
    HWND target = m_windowOrder[static_cast<size_t>(m_nWindowOrderPos)];
    if (::IsWindow(target))
        ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(target), 0);
}

// The frame's timers: Ctrl+Tab's is its own; the file-change check and the auto-saves run
// in the timers part (FrameTimers.h).
void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kCtrlTabTimer)
    {
        // Once Ctrl is released the next Next Window takes a fresh snapshot of the order.
        if (!(::GetKeyState(VK_CONTROL) & 0x8000))
        {
            m_windowOrder.clear();
            m_nWindowOrderPos = 0;
            KillTimer(kCtrlTabTimer);
        }
    }
    else
        m_timers.OnTimer(nIDEvent);
    CXTPMDIFrameWnd::OnTimer(nIDEvent);
}

void CMainFrame::OnNextWindow()
{
    StepWindowOrder(1);
}

void CMainFrame::OnPrevWindow()
{
    StepWindowOrder(-1);
}

// --- Find in Files

void CMainFrame::OnFindInFiles()
{
    OnShowPane(ID_PANE_FIND_IN_FILES);
    CWnd* pane = m_panes.MakePaneWindow(ID_PANE_FIND_IN_FILES);
    HWND findText = FindInPane(pane, kFindTextCombo);
    if (findText)
        ::SetFocus(findText);
    if (!MDIGetActive() || !GetActiveChildView())
        return;
    if (CTextEditView* view = GetActiveTextView())
    {
        CPoint start, end;
        view->GetSelectionRange(start, end);
        // Only the selection's part on its first line.
        if (end.y > start.y)
            end = CPoint(view->GetLineLength(start.y), start.y);
        CString selected;
        if (end != start)
            view->GetText(start, end, selected);
        if (findText && !selected.IsEmpty())
            ::SetWindowTextW(findText, selected);
    }
    HWND folder = FindInPane(pane, kFolderCombo);
    CQuilvernDoc* doc = GetActiveEditorDoc();
    if (folder && doc && ::GetWindowTextLengthW(folder) == 0)
    {
        CString path = GetPathFolder(doc->GetPathName());
        RemoveBackslash(path);
        ::SetWindowTextW(folder, path);
    }
}

// --- find histories

void CMainFrame::OnClearFindHistory()
{
    EmptyPaneCombos(m_panes.MakePaneWindow(ID_PANE_FIND), {kFindTextCombo, kReplaceTextCombo});
}

void CMainFrame::OnClearSearchBarHistory()
{
    if (CXTPControlHistoryCombo* combo = GetSearchCombo())
    {
        const CString text = combo->GetEditText();
        combo->ResetContent();
        combo->SetEditText(text);
    }
}

void CMainFrame::OnClearFindInFilesHistory()
{
    EmptyPaneCombos(m_panes.MakePaneWindow(ID_PANE_FIND_IN_FILES),
                    {kFindTextCombo, kReplaceTextCombo, kFileTypesCombo, kFolderCombo});
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// --- customising

void CMainFrame::OnCustomize()
{
    // The commands offered are those of the active editor's menu.
    if (GetCommandBars())
        RunCustomizeSheet(this, GetActiveHexView() ? IDR_BINARY_DOC : IDR_TEXT_DOC);
    // Whatever it changed, the lists are built again and the tools' shortcuts reloaded;
    // the bars are stored at once, so that a later crash keeps what the user did.
    CXTPControlToolList::InvalidateAll(TRUE);
    CXTPControlFavoriteList::InvalidateAll(TRUE);
    CXTPControlTemplateList::InvalidateAll(TRUE);
    m_tools.LoadToolsAccelerators();
    SaveBarLayout();
}

// --- the maker's web site and the balloon

void CMainFrame::OnHomePage()
{
    // The program's own text: a language pack cannot turn the command into something else.
    CString url;
    if (!AfxLoadStringFromModule(AfxGetResourceHandle(), IDS_HOME_PAGE, url))
        return;
    url.Trim();
    if (GetUrlKind(url) != UrlKind::Http)
        return;
    OpenPageInShell(url);
}

LRESULT CMainFrame::OnBalloonLink(WPARAM wParam, LPARAM lParam)
{
    const auto* name = reinterpret_cast<const wchar_t*>(wParam);
    if (!name)
        return TRUE;
    m_strLastBalloonLink = name;
    if (wcscmp(name, kInstallLink) == 0)
    {
        if (lParam == 0)
        {
            // Carried out once the balloon has gone; the name travels as the program's own.
            PostMessage(WM_BALLOON_LINK, reinterpret_cast<WPARAM>(kInstallLink), 1);
            return TRUE;
        }
        HideUpdateTrayIcon();
        SendMessage(WM_COMMAND, ID_TRAY_SHOW);
        RunUpdateDialog(TRUE);
    }
    else if (wcscmp(name, kCloseLink) == 0)
        HideUpdateTrayIcon();
    return TRUE;
}

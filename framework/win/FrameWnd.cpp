/*
 * Creates a frame with its title, menu, icon and accelerators, routes commands, and answers menu,
 * status text, system-change and DDE messages. LoadFrame gathers the resources of one id, goes
 * through Create, and then loads the accelerators that PreTranslateMessage applies. A command
 * tries the active view window, the frame and the application until one takes it. The last status
 * message is kept in the object, with or without a status bar to show it.
 */
#include "framework/win/FrameWnd.h"

#include "framework/base/Resources.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <dde.h>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_INITMENUPOPUP()
    ON_WM_CLOSE()
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_DESTROY()
    ON_WM_ACTIVATE()
    ON_WM_QUERYENDSESSION()
    ON_WM_DROPFILES()
    ON_WM_ENDSESSION()
    ON_WM_SETTINGCHANGE()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, HandleIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, HandleSetMessageString)
    ON_MESSAGE(WM_DDE_INITIATE, OnDDEInitiate)
    ON_MESSAGE(WM_DDE_TERMINATE, OnDDETerminate)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // The frame writes its title itself (m_bAddToTitle). Only FWS_ADDTOTITLE is taken out:
    // the other two share their bits with WS_THICKFRAME and WS_MINIMIZEBOX, and taking them
    // out cost every frame its sizing border and minimise box.
    cs.style &= ~FWS_ADDTOTITLE;
    // Keeps the frame's own painting out of its children, which could otherwise flicker when the
    // background is erased.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName)
    {
        CMenu menu;
        if (!menu.LoadMenu(lpszMenuName))
            return FALSE;
        // Without Detach the local CMenu would destroy the menu at the end of this block, before
        // the window could take it.
        hMenu = menu.Detach();
    }
    // Both are stored before CreateEx, since messages sent during creation can already reach this
    // object and PreCreateWindow strips FWS_ADDTOTITLE from the style.
    m_strTitle = lpszWindowName;
    m_bAddToTitle = (dwStyle & FWS_ADDTOTITLE) != 0;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext))
    {
        if (hMenu)
            CMenu().Attach(hMenu); // the temporary owns and destroys it
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    AfxLoadString(nIDResource, title);
    int newline = title.Find(L'\n');
    if (newline >= 0)
        title = title.Left(newline);
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    // The menu is optional: Create fails on a menu it cannot load, so the name is passed only when
    // the resource exists.
    HRSRC menuResource = ::FindResourceW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource), RT_MENU);
    if (!Create(cls, title, dwDefaultStyle, rectDefault, pParentWnd,
                menuResource ? MAKEINTRESOURCEW(nIDResource) : nullptr, 0, pContext))
        return FALSE;
    // The result is ignored, so a frame whose id has no accelerator table still counts as loaded.
    LoadAccelTable(MAKEINTRESOURCEW(nIDResource));
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // With -1 a minimised frame is restored, while SW_SHOW leaves any other at its present size,
    // maximised included.
    if (nCmdShow == -1)
        nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
    ShowWindow(nCmdShow);
    BringWindowToTop();
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first (it hands on to its document), then the frame, then the application.
    CWnd* pView = m_pActiveViewWnd;
    // A view without a window is passed over. The first taker ends the search, so a view's handler
    // hides the frame's for the same command.
    if (pView && pView->m_hWnd && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Only keyboard messages are offered to the table. On a match TranslateAcceleratorW has
    // already dealt with the key, and TRUE reports it as handled.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::PostNcDestroy()
{
    // Nothing may touch the object once its window is destroyed.
    delete this;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    Default();
    if (bSysMenu)
        return;
    // Commands are looked up from the active frame's point of view.
    CFrameWnd* target = GetActiveFrame();
    AfxUpdateMenuCmdUI(pPopupMenu, target ? target : this, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    return 0;
}

// A text in lParam wins over the id in wParam; with both zero the message is emptied.
// SetMessageText with a text sends id 0, so the remembered id becomes 0. The id before this call
// is returned.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT previous = m_nIDLastMessage;
    CString text;
    if (lParam)
        text = reinterpret_cast<LPCTSTR>(lParam);
    else if (wParam)
    {
        // A command's string is "status prompt\ntooltip": the bar shows the prompt.
        AfxLoadString(static_cast<UINT>(wParam), text);
        int newline = text.Find(L'\n');
        if (newline >= 0)
            text = text.Left(newline);
    }
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_strMessage = text;
    if (HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR))
        ::SetWindowTextW(bar, text);
    return previous;
}

// --- system changes

void CFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    // A child frame does not pass the change on: the top-level frame already reaches its
    // descendants, and a second walk would deliver it twice.
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SETTINGCHANGE, uFlags, reinterpret_cast<LPARAM>(lpszSection), TRUE);
    CWnd::OnSettingChange(uFlags, lpszSection);
}

void CFrameWnd::OnSysColorChange()
{
    if (!(GetStyle() & WS_CHILD))
        SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE);
    CWnd::OnSysColorChange();
}

// --- DDE

LRESULT CFrameWnd::OnDDEInitiate(WPARAM wParam, LPARAM lParam)
{
    CWinApp* app = AfxGetApp();
    const ATOM application = LOWORD(lParam);
    const ATOM topic = HIWORD(lParam);
    // Only the main window speaks for the application (its executes go there).
    if (!app || app->m_pMainWnd != this || !application || !topic || application != app->m_atomApp ||
        topic != app->m_atomSystemTopic)
        return 0;
    // The client deletes the atoms of the answer: each gets one more reference first.
    wchar_t name[256] = {};
    // GlobalAddAtomW on an existing name raises its count and gives the same atom, so the original
    // values can go into the answer.
    if (::GlobalGetAtomNameW(application, name, _countof(name)))
        ::GlobalAddAtomW(name);
    if (::GlobalGetAtomNameW(topic, name, _countof(name)))
        ::GlobalAddAtomW(name);
    ::SendMessageW(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd),
                   MAKELPARAM(application, topic));
    return 0;
}

LRESULT CFrameWnd::OnDDETerminate(WPARAM wParam, LPARAM)
{
    ::PostMessageW(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // Posted rather than sent, as DDE requires for everything but the initiate and its
    // acknowledgement.
    return 0;
}

#include "framework/docview/MDIFrame.h"

#include "framework/base/Resources.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

// --- CMDIFrameWnd

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
    ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd()
{
    // "Quilvern - a.txt": the program first, as MDI windows usually show it.
    m_bPrefixTitle = FALSE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    CMenu* menu = GetMenu();
    HMENU windowMenu = menu && menu->m_hMenu ? GetWindowMenuPopup(menu->m_hMenu) : nullptr;
    return CreateClient(lpcs, windowMenu ? CMenu::FromHandle(windowMenu) : nullptr);
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    int count = hMenuBar ? ::GetMenuItemCount(hMenuBar) : 0;
    // The window menu stands before the help menu; a bar of one popup has it last.
    int index = count >= 2 ? count - 2 : count - 1;
    return index >= 0 ? ::GetSubMenu(hMenuBar, index) : nullptr;
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    m_hMenuDefault = ::GetMenu(m_hWnd);
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : nullptr;
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    m_hWndMDIClient = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                            WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(AFX_IDW_PANE_FIRST),
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::OnDestroy()
{
    // Windows destroys the menu shown at the end: make it the frame's own, not a template's.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CFrameWnd::OnDestroy();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximized = FALSE;
    HWND active = m_hWndMDIClient
                      ? reinterpret_cast<HWND>(::SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                              reinterpret_cast<LPARAM>(&maximized)))
                      : nullptr;
    if (pbMaximized)
        *pbMaximized = active && maximized;
    return dynamic_cast<CMDIChildWnd*>(FromHandlePermanent(active));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    if (pWndActivate && m_hWndMDIClient)
        ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDISetMenu(HMENU hMenu, HMENU hWindowMenu)
{
    if (!m_hWndMDIClient)
        return;
    if (!hMenu)
    {
        hMenu = m_hMenuDefault;
        hWindowMenu = GetWindowMenuPopup(hMenu);
    }
    if (!hMenu || ::GetMenu(m_hWnd) == hMenu)
        return;
    ::SendMessageW(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenu), reinterpret_cast<LPARAM>(hWindowMenu));
    ::DrawMenuBar(m_hWnd);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CView* CMDIFrameWnd::GetActiveView() const
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : CFrameWnd::GetActiveView();
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, document and frame) first, then this frame and the application.
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWndMDIClient &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The frame places its MDI client itself, beside the bars. The default frame procedure
    // would first stretch the client over the whole frame on each resize, moving and
    // repainting every document window once more before the layout puts it back.
    if (message == WM_SIZE)
        return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
    return ::DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    CFrameWnd* frame = docTemplate->CreateNewFrame(doc, child);
    if (!frame)
    {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        return;
    }
    docTemplate->InitialUpdateFrame(frame, doc);
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// --- CMDIChildWnd

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_MESSAGE(WM_MDIACTIVATE, HandleMDIActivate)
    ON_MESSAGE(WM_SETTEXT, HandleSetText)
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Shown by ActivateFrame once the view is ready, so the child never flashes empty.
    cs.style |= WS_CHILD;
    cs.style &= ~WS_VISIBLE;
    cs.dwExStyle |= WS_EX_MDICHILD;
    return TRUE;
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
    {
        PostNcDestroy(); // as a failed window creation does: the frame is gone
        return FALSE;
    }
    BOOL maximized = FALSE;
    pParentWnd->MDIGetActive(&maximized);
    if (maximized)
        dwStyle |= WS_MAXIMIZE;
    m_strTitle = lpszWindowName;
    m_bAddToTitle = (dwStyle & FWS_ADDTOTITLE) != 0;
    return CreateEx(WS_EX_MDICHILD, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->m_hWndMDIClient, nullptr, pContext);
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    if (pContext)
    {
        if (auto* docTemplate = dynamic_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate))
        {
            m_hMenuShared = docTemplate->m_hMenuShared;
            m_hAccelTable = docTemplate->m_hAccelTable;
        }
    }
    return Create(cls, nullptr, dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND client = ::GetParent(m_hWnd);
    return dynamic_cast<CMDIFrameWnd*>(FromHandlePermanent(client ? ::GetParent(client) : nullptr));
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIDestroy()
{
    ::SendMessageW(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // The MDI client must take its child down itself to keep its window list right.
    MDIDestroy();
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (!IsWindowVisible())
        ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc)
    {
        CString title = doc->GetTitle();
        if (m_nWindow > 0)
        {
            CString number;
            number.Format(L":%d", m_nWindow);
            title += number;
        }
        if (GetWindowText() != title)
            SetWindowText(title);
    }
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && frame->MDIGetActive() == this)
        frame->OnUpdateFrameTitle(TRUE);
}

BOOL CMDIChildWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view (and its document), then this frame; the main frame passes on to the application.
    CWnd* view = m_pActiveViewWnd;
    if (view && view->m_hWnd && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The template's accelerators send their commands to the main frame, where routing starts.
    CMDIFrameWnd* frame = GetMDIFrame();
    if (frame && m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorW(frame->m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CMDIChildWnd::HandleMDIActivate(WPARAM wParam, LPARAM lParam)
{
    HWND activated = reinterpret_cast<HWND>(lParam);
    HWND deactivated = reinterpret_cast<HWND>(wParam);
    OnMDIActivate(activated == m_hWnd, FromHandle(activated), FromHandle(deactivated));
    return Default();
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    if (CView* view = GetActiveView())
        view->OnActivateView(bActivate, view, view);
    if (!frame)
        return;
    if (bActivate)
        frame->MDISetMenu(m_hMenuShared, m_hMenuShared ? frame->GetWindowMenuPopup(m_hMenuShared) : nullptr);
    else if (!pActivateWnd)
        frame->MDISetMenu(nullptr, nullptr); // the last child is going: the frame's own menu
    // The frame's caption names the active document; the last one going leaves none to name
    // (while this message runs the client still counts this child as the active one).
    if (bActivate)
        frame->OnUpdateFrameTitle(TRUE);
    else if (!pActivateWnd)
        frame->OnUpdateFrameTitle(FALSE);
    // The frame's bars and status panes follow the new active child (or its absence) as
    // soon as this activation is over, whether any input follows or not.
    if (bActivate || !pActivateWnd)
        frame->PostMessage(WM_KICKIDLE);
}

LRESULT CMDIChildWnd::HandleSetText(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    // The Window menu lists the children by their titles: it follows a new title at once.
    if (HWND client = ::GetParent(m_hWnd))
        ::SendMessageW(client, WM_MDIREFRESHMENU, 0, 0);
    return result;
}

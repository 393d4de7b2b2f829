/*
 * A child frame that stacks its toolbars at the top and gives the rest of its area to one hosted
 * window. WrapPaneWindow builds such a frame around a window and attaches it to a docking pane.
 * LayOut does the placing; it runs on a size change and from ShowToolBar, but not from AddToolBar,
 * so a toolbar added later is placed at the next of these. Commands and focus go on to the hosted
 * window, which the frame does not own and looks up afresh through GetHostedWindow each time.
 */
#include "kit/DockingFrame.h"

#include "kit/DockingPane.h"
#include "kit/ToolBar.h"

#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNCREATE(CDockingFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CDockingFrame, CFrameWnd)
    ON_WM_SIZE()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CDockingFrame::CDockingFrame() = default;

CDockingFrame::~CDockingFrame()
{
    // The toolbars' windows go before the frame's (they are its children).
    m_toolBars.clear();
}

CXTPToolBar* CDockingFrame::AddToolBar(const UINT* pIds, int nCount)
{
    if (!m_hWnd)
        return nullptr;
    std::unique_ptr<CXTPToolBar> toolBar(dynamic_cast<CXTPToolBar*>(RUNTIME_CLASS(CXTPToolBar)->CreateObject()));
    if (!toolBar || !toolBar->CreateToolBar(WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS, this, AFX_IDW_TOOLBAR) ||
        !toolBar->SetButtons(pIds, nCount))
        return nullptr;
    // The two vectors run in parallel, one flag for each toolbar, so they must grow together. A
    // toolbar that failed above is destroyed by its unique_ptr and enters neither.
    m_toolBars.push_back(std::move(toolBar));
    m_toolBarFlags.push_back(1);
    return m_toolBars.back().get();
}

CDockingFrame* CDockingFrame::WrapPaneWindow(CXTPDockingPane* pPane, CWnd* pWnd)
{
    if (!pPane || !pWnd)
        return nullptr;
    CDockingFrame* frame = new (std::nothrow) CDockingFrame;
    CWnd* mainWnd = AfxGetMainWnd();
    // The flag is raised only once the window exists: a frame whose creation failed is
    // deleted here, never twice.
    if (frame && !frame->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), mainWnd))
    {
        delete frame;
        frame = nullptr;
    }
    if (!frame)
    {
        // Without a frame the pane takes the bare window, so a null result still leaves it
        // attached, unless an argument was null.
        pPane->Attach(pWnd);
        return nullptr;
    }
    // From here the frame deletes itself when its window is destroyed (PostNcDestroy); callers
    // must not delete it.
    frame->m_bAutoDelete = TRUE;
    frame->SetHostedWindow(pWnd);
    pWnd->SetParent(frame);
    pWnd->ShowWindow(SW_SHOW);
    pPane->Attach(frame);
    return frame;
}

CXTPToolBar* CDockingFrame::GetToolBar(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetToolBarCount() ? m_toolBars[static_cast<size_t>(nIndex)].get() : nullptr;
}

CWnd* CDockingFrame::GetHostedWindow() const
{
    // The stored handle is tested and looked up first, and the object pointer is only compared,
    // never followed, as the window may be gone already. The comparison also catches a handle that
    // the system has since given to another window.
    if (!m_pHostedWnd || !::IsWindow(m_hHostedWnd) || CWnd::FromHandlePermanent(m_hHostedWnd) != m_pHostedWnd)
        return nullptr;
    return m_pHostedWnd;
}

void CDockingFrame::SetHostedWindow(CWnd* pWnd)
{
    m_pHostedWnd = pWnd;
    m_hHostedWnd = pWnd ? pWnd->m_hWnd : nullptr;
}

BOOL CDockingFrame::IsToolBarVisible(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetToolBarCount())
        return FALSE;
    // The flag as last set, not the window's state: it stays 1 while the frame itself is hidden.
    return m_toolBarFlags[static_cast<size_t>(nIndex)];
}

void CDockingFrame::ShowToolBar(int nIndex, BOOL bShow)
{
    if (nIndex < 0 || nIndex >= GetToolBarCount())
        return;
    m_toolBarFlags[static_cast<size_t>(nIndex)] = bShow ? 1 : 0;
    // A toolbar left out of the layout would stand under the hosted window: it hides.
    m_toolBars[static_cast<size_t>(nIndex)]->SetVisible(bShow);
    if (m_hWnd)
    {
        CRect rect;
        GetWindowRect(&rect);
        LayOut(rect.Width(), rect.Height());
    }
}

BOOL CDockingFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The hosted window is the frame's only target: what it leaves stays unhandled.
    if (CWnd* hosted = GetHostedWindow())
        return hosted->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDockingFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // Without border and edge the window is as large as its client area. LayOut relies on this,
    // since OnSize passes it the client size, but OnWindowPosChanged and ShowToolBar the window's.
    cs.style &= ~WS_BORDER;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

void CDockingFrame::PostNcDestroy()
{
    // The base class deletes the object here, so it is called only for frames that own themselves.
    if (m_bAutoDelete)
        CFrameWnd::PostNcDestroy();
}

void CDockingFrame::OnSize(UINT nType, int cx, int cy)
{
    CFrameWnd::OnSize(nType, cx, cy);
    LayOut(cx, cy);
}

void CDockingFrame::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CFrameWnd::OnWindowPosChanged(lpwndpos);
    // A mere move needs no layout, as the children travel with the frame.
    if (!(lpwndpos->flags & SWP_NOSIZE))
        LayOut(lpwndpos->cx, lpwndpos->cy);
}

void CDockingFrame::OnSetFocus(CWnd* pOldWnd)
{
    if (CWnd* hosted = GetHostedWindow(); hosted && hosted->IsWindowVisible())
        hosted->SetFocus();
    else
        CFrameWnd::OnSetFocus(pOldWnd);
}

void CDockingFrame::LayOut(int cx, int cy)
{
    if (!m_hWnd)
        return;
    int y = 0;
    for (size_t i = 0; i < m_toolBars.size(); ++i)
    {
        CXTPToolBar* toolBar = m_toolBars[i].get();
        if (!m_toolBarFlags[i] || !toolBar->m_hWnd)
            continue;
        CRect rect;
        toolBar->GetWindowRect(&rect);
        // The first button starts at the frame's left edge, whatever the bar's own margin.
        const int offset = toolBar->GetControlCount() > 0 ? toolBar->GetControlRect(toolBar->GetControl(0)).left : 0;
        // With the first button 3 pixels in, the bar goes to x = -3 and is cx + 6 wide, so the
        // button stands at 0 and the bar reaches 3 pixels past the right edge. The bar keeps its
        // own height.
        toolBar->SetWindowPos(nullptr, -offset, y, cx + 2 * offset, rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        y += rect.Height();
    }
    // Two bars of 26 put the hosted window at 52. In a frame only 40 high its height becomes 0
    // instead of -12.
    if (CWnd* hosted = GetHostedWindow())
        hosted->MoveWindow(0, y, cx, std::max(cy - y, 0), TRUE);
}

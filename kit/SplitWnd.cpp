/*
 * Shows two views in one frame, one above the other when the window is tall and side by side when
 * it is wide. A 2 by 2 splitter holds both views and two spare panes, with one row or column
 * hidden at a time. OnSize switches the layout by moving the second view between cells, and the
 * first view's size is carried from one session to the next in the profile.
 */
#include "kit/SplitWnd.h"

#include "framework/docview/CtrlView.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNCREATE(CSplitWnd, CDockingFrame)

BEGIN_MESSAGE_MAP(CSplitWnd, CDockingFrame)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSplitWnd::CSplitWnd() = default;

CSplitWnd::CSplitWnd(const CRuntimeClass* pFirstViewClass, const CRuntimeClass* pSecondViewClass,
                     LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix)
    : m_strSection(lpszSection), m_strKeyPrefix(lpszKeyPrefix), m_pFirstViewClass(pFirstViewClass),
      m_pSecondViewClass(pSecondViewClass)
{
}

CWnd* CSplitWnd::GetPane(int nIndex) const
{
    // The index names a view, not a cell: 0 is the first view, 1 the second, 2 and 3 the spares.
    // Another index gives null.
    return nIndex >= 0 && nIndex < 4 ? m_pPanes[nIndex] : nullptr;
}

int CSplitWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDockingFrame::OnCreate(lpcs) == -1)
        return -1;
    if (!m_wndSplitter.CreateStatic(this, 2, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return -1;
    SetHostedWindow(&m_wndSplitter);

    CWinApp* app = AfxGetApp();
    const int width = app ? app->GetProfileInt(m_strSection, m_strKeyPrefix + L"Width", kDefaultSize) : kDefaultSize;
    const int height = app ? app->GetProfileInt(m_strSection, m_strKeyPrefix + L"Height", kDefaultSize) : kDefaultSize;
    // The spare tree views fill the cells that stay hidden.
    if (!m_wndSplitter.CreateView(0, 0, m_pFirstViewClass, CSize(width, height), nullptr) ||
        !m_wndSplitter.CreateView(1, 0, m_pSecondViewClass, CSize(0, 0), nullptr) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CTreeView), CSize(0, 0), nullptr) ||
        !m_wndSplitter.CreateView(1, 1, RUNTIME_CLASS(CTreeView), CSize(width, height), nullptr))
        return -1;

    // The panes are noted while they sit in their starting cells. OnSize later exchanges cells,
    // but these pointers keep following the views.
    const int cells[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        m_pPanes[i] = m_wndSplitter.GetPane(cells[i][0], cells[i][1]);
        if (m_pPanes[i])
            m_pPanes[i]->ModifyStyleEx(WS_EX_STATICEDGE, 0);
    }
    // The window starts stacked: with column 1 hidden, the first view is above the second.
    m_wndSplitter.HideColumn(1);
    m_wndSplitter.SetRowInfo(0, height, kMinimumSize);
    m_wndSplitter.SetColumnInfo(0, width, kMinimumSize);
    m_wndSplitter.RecalcLayout();
    return 0;
}

void CSplitWnd::OnSize(UINT nType, int cx, int cy)
{
    CDockingFrame::OnSize(nType, cx, cy);
    // A size message can arrive during creation, before the splitter exists. A minimized window
    // has no useful proportions, so the layout stays as it was.
    if (!m_wndSplitter.m_hWnd || nType == SIZE_MINIMIZED)
        return;
    // 800 by 400 goes side by side; a square window counts as tall. The flag makes sure the panes
    // are exchanged only when the layout really changes, not on every size message.
    if (cy < cx && !m_bSideBySide)
    {
        m_bSideBySide = TRUE;
        // The hidden column is shown before the exchange, and the row that then holds only spares
        // is hidden last.
        m_wndSplitter.ShowColumn(1);
        // The second view moves right of the first; the spare takes its hidden cell.
        m_wndSplitter.ExchangePanes(1, 0, 0, 1);
        m_wndSplitter.HideRow(1);
    }
    else if (cy >= cx && m_bSideBySide)
    {
        m_bSideBySide = FALSE;
        m_wndSplitter.ShowRow(1);
        m_wndSplitter.ExchangePanes(0, 1, 1, 0);
        m_wndSplitter.HideColumn(1);
    }
}

void CSplitWnd::OnDestroy()
{
    CDockingFrame::OnDestroy();
    // Child windows are still there while their parent handles WM_DESTROY, so the first view can
    // usually be measured here; the handle is checked in case it is already gone.
    CWnd* first = m_pPanes[0];
    CWinApp* app = AfxGetApp();
    if (!app || !first || !first->m_hWnd)
        return;
    CRect rect;
    first->GetWindowRect(&rect);
    // Sizes only remembered for the next time while the window goes: one the registry refuses
    // gives the default size then, and nothing could be done about it now.
    static_cast<void>(app->WriteProfileInt(m_strSection, m_strKeyPrefix + L"Width", rect.Width()));
    static_cast<void>(app->WriteProfileInt(m_strSection, m_strKeyPrefix + L"Height", rect.Height()));
}

BOOL CSplitWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view with the keyboard focus alone; otherwise the frame's route without the splitter.
    CWnd* focus = GetFocus();
    // Only the two real views are tried, not the spares. The focus must be on the view itself, as
    // a child window inside it does not match.
    for (int i = 0; i < 2; ++i)
        if (focus && m_pPanes[i] && focus == m_pPanes[i])
            return m_pPanes[i]->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

/*
 * Drives the native status bar control from the list of panes in m_panes, which decides what the
 * control shows. UpdateParts turns the pane widths into part edges and ShowPaneText sends one
 * pane's text and icon; the setters change m_panes first and then call one of the two. At idle
 * time OnUpdateCmdUI asks the frame's handlers about the panes through CXTPStatusCmdUI, whose
 * calls come back to the same setters. Create has to come before SetIndicators, which refuses to
 * work without a window.
 */
#include "kit/StatusBar.h"

#include "core/LocString.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WndMsgMap.h"

#include <commctrl.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPStatusBar, CWnd)

BEGIN_MESSAGE_MAP(CXTPStatusBar, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace
{
// Room around a pane's text: the pane's borders and a little air.
const int kPanePadding = 10;
}

CXTPStatusBar::CXTPStatusBar() = default;

CXTPStatusBar::~CXTPStatusBar()
{
    // Destroyed here, while m_panes still exists, because messages sent during the destruction
    // still reach this object's handlers.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CXTPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!pParentWnd || m_hWnd)
        return FALSE;
    // The low word of dwStyle carries CBRS_ bits, which the native control would read as styles of
    // its own, so just the high word is passed on. The size grip is added for a parent that can be
    // resized.
    DWORD style = (dwStyle & 0xFFFF0000u) | WS_CHILD | CCS_BOTTOM;
    if (pParentWnd->GetStyle() & WS_THICKFRAME)
        style |= SBARS_SIZEGRIP;
    return CreateEx(0, STATUSCLASSNAMEW, nullptr, style, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CXTPStatusBar::OnCreate(LPCREATESTRUCT lpcs)
{
    return CWnd::OnCreate(lpcs);
}

BOOL CXTPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (!m_hWnd || (!lpIDArray && nIDCount > 0))
        return FALSE;
    m_panes.clear();
    // An id without a string makes the result FALSE but still gets its pane, with a text width of
    // 0, so the pane indexes keep matching lpIDArray.
    BOOL ok = TRUE;
    {
        CClientDCHandle dc(m_hWnd);
        CSelectObject selectFont(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        for (int i = 0; i < nIDCount; ++i)
        {
            Pane pane;
            pane.nID = lpIDArray[i];
            if (pane.nID != 0)
            {
                pane.strText = LoadStringById(pane.nID);
                if (pane.strText.IsEmpty())
                    ok = FALSE;
                SIZE extent{};
                ::GetTextExtentPoint32W(dc.Get(), pane.strText, pane.strText.GetLength(), &extent);
                pane.cxText = extent.cx;
            }
            m_panes.push_back(std::move(pane));
        }
    }
    UpdateParts();
    for (int i = 0; i < GetCount(); ++i)
        ShowPaneText(i);
    return ok;
}

// A pane stretches while it has id 0 and no width of its own; SetPaneWidth can turn it into a
// fixed one. Example: a 600 pixel client with a 17 pixel grip, a message pane and texts of 40 and
// 30 pixels. fixed is 50 + 40 = 90, stretch is 600 - 90 - 17 = 493, and the edges are 493, 543 and
// 583.
void CXTPStatusBar::UpdateParts()
{
    if (!m_hWnd || m_panes.empty())
        return;
    CRect client;
    GetClientRect(&client);
    int fixed = 0;
    int stretching = 0;
    for (const Pane& pane : m_panes)
    {
        if (pane.nID == 0 && pane.cxText == 0)
            ++stretching;
        else
            fixed += pane.cxText + kPanePadding;
    }
    int grip = (GetStyle() & SBARS_SIZEGRIP) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    int stretch = stretching ? std::max<int>(0, (client.Width() - fixed - grip) / stretching) : 0;
    std::vector<int> edges;
    int x = 0;
    for (const Pane& pane : m_panes)
    {
        x += (pane.nID == 0 && pane.cxText == 0) ? stretch : pane.cxText + kPanePadding;
        edges.push_back(x);
    }
    // -1 lets the last part run to the right border, so rounding leaves no gap there. The early
    // return on an empty list is what makes back() valid.
    edges.back() = -1;
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

void CXTPStatusBar::ShowPaneText(int nIndex)
{
    if (!m_hWnd || nIndex < 0 || nIndex >= GetCount())
        return;
    const Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    LPCWSTR text = pane.bEnabled ? pane.strText.GetString() : L"";
    SendMessage(SB_SETTEXTW, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text));
    SendMessage(SB_SETICON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pane.icon.Get()));
}

int CXTPStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].nID == nIDFind)
            return static_cast<int>(i);
    return -1;
}

UINT CXTPStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

void CXTPStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    ::SetRectEmpty(lpRect);
    if (m_hWnd && nIndex >= 0 && nIndex < GetCount())
        SendMessage(SB_GETRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

BOOL CXTPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    CString text = lpszNewText ? lpszNewText : L"";
    // Idle updates set the same text over and over; returning here saves the redraw. With bUpdate
    // FALSE a new text is stored and appears at the next ShowPaneText for this pane.
    if (text == pane.strText)
        return TRUE;
    pane.strText = text;
    if (bUpdate)
        ShowPaneText(nIndex);
    return TRUE;
}

CString CXTPStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].strText : CString();
}

BOOL CXTPStatusBar::SetPaneIcon(int nIndex, HICON hIcon)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    pane.icon = CIconHandle(hIcon ? ::CopyIcon(hIcon) : nullptr);
    ShowPaneText(nIndex);
    return TRUE;
}

void CXTPStatusBar::SetPaneWidth(int nIndex, int cxWidth)
{
    if (nIndex < 0 || nIndex >= GetCount() || cxWidth <= 0)
        return;
    // The padding is taken off because UpdateParts adds it back: a width of 60 is stored as 50 and
    // laid out as 60.
    m_panes[static_cast<size_t>(nIndex)].cxText = std::max(0, cxWidth - kPanePadding);
    UpdateParts();
}

void CXTPStatusBar::FitPaneText(int nIndex, LPCTSTR lpszText)
{
    if (!m_hWnd || nIndex < 0 || nIndex >= GetCount() || !lpszText)
        return;
    SIZE extent{};
    {
        CClientDCHandle dc(m_hWnd);
        CSelectObject selectFont(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
        ::GetTextExtentPoint32W(dc.Get(), lpszText, lstrlenW(lpszText), &extent);
    }
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    if (extent.cx <= pane.cxText)
        return;
    pane.cxText = extent.cx;
    UpdateParts();
}

int CXTPStatusBar::GetPaneWidth(int nIndex) const
{
    CRect rect;
    GetItemRect(nIndex, &rect);
    return rect.Width();
}

BOOL CXTPStatusBar::IsPaneEnabled(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() && m_panes[static_cast<size_t>(nIndex)].bEnabled;
}

void CXTPStatusBar::SetPaneEnabled(int nIndex, BOOL bEnabled)
{
    if (nIndex < 0 || nIndex >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(nIndex)];
    // Normalised to TRUE or FALSE so that the comparison also holds for callers passing another
    // nonzero value, and an unchanged state costs no redraw.
    bEnabled = bEnabled ? TRUE : FALSE;
    if (pane.bEnabled == bEnabled)
        return;
    pane.bEnabled = bEnabled;
    ShowPaneText(nIndex);
}

int CXTPStatusBar::GetHeight() const
{
    if (!m_hWnd)
        return 0;
    CRect rect;
    GetWindowRect(&rect);
    return rect.Height();
}

void CXTPStatusBar::OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pTarget)
        return;
    CXTPStatusCmdUI state(this);
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i)
    {
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = m_panes[static_cast<size_t>(i)].nID;
        if (state.m_nID == 0)
            continue; // the message pane belongs to the frame's messages
        // FALSE leaves the pane alone when no handler answers; the bar decides below, from the
        // result.
        const BOOL answered = state.DoUpdate(pTarget, FALSE);
        // A pane that the active view (or the frame) no longer answers must not go on
        // showing another view's figures; one answered again shows its text again unless
        // its handler disabled it.
        if (!answered && bDisableIfNoHndler)
            SetPaneEnabled(i, FALSE);
        else if (answered && !state.m_bEnableChanged)
            SetPaneEnabled(i, TRUE);
    }
}

LRESULT CXTPStatusBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // The bar's own visibility counts: a frame brings its bar up to date before it shows.
    if (GetStyle() & WS_VISIBLE)
        OnUpdateCmdUI(GetParentFrame(), static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CXTPStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // The frame's messages go to the message pane.
    int index = CommandToIndex(0);
    if (index < 0)
        return Default();
    auto text = reinterpret_cast<LPCWSTR>(lParam);
    m_panes[static_cast<size_t>(index)].strText = text ? text : L"";
    ShowPaneText(index);
    return TRUE;
}

void CXTPStatusBar::OnSize(UINT nType, int cx, int cy)
{
    // The native control first moves to its parent's bottom and takes its new width; the edges are
    // then worked out from that width.
    Default();
    UpdateParts();
}

void CXTPStatusBar::OnDestroy()
{
    Default();
}

// --- CCmdUI of panes

void CXTPStatusCmdUI::Enable(BOOL bOn)
{
    // Tells OnUpdateCmdUI that the handler has decided; without it a pane disabled here would be
    // enabled again straight after.
    m_bEnableChanged = TRUE;
    m_pBar->SetPaneEnabled(static_cast<int>(m_nIndex), bOn);
}

void CXTPStatusCmdUI::SetCheck(int)
{
    // Panes have no check state.
}

void CXTPStatusCmdUI::SetText(LPCTSTR lpszText)
{
    m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText);
}

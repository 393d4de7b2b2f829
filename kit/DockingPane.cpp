/*
 * Keeps the title and the window of one pane and answers where the pane is shown. The window is
 * held as a bare handle that GetChildHwnd checks again at each use, so one the program has
 * destroyed counts as none. Whether the pane is docked, floating, hidden or selected is not stored
 * here but read from its group at each call, and without a group the answer is FALSE. Attach lets
 * go of the old window through Detach before it takes the new one.
 */
#include "kit/DockingPane.h"

#include "kit/DockingPaneManager.h"
#include "kit/DockingPaneTabbedContainer.h"

#include "core/LocString.h"
#include "framework/win/FrameWnd.h"

CXTPDockingPane::CXTPDockingPane(CXTPDockingPaneManager* pManager, int nID)
    : CXTPDockingPaneBase(xtpPaneTypeDockingPane, pManager), m_nID(nID)
{
    LoadTitle();
}

CXTPDockingPane::~CXTPDockingPane() = default;

// The text is cut at its first newline: "Files\nF" has it at index 5, which gives the title
// "Files" and the short title "F". Null gives an empty title.
void CXTPDockingPane::SetTitle(LPCTSTR lpszTitle)
{
    CString text = lpszTitle ? lpszTitle : L"";
    int newline = text.Find(L'\n');
    m_strTitle = newline >= 0 ? text.Left(newline) : text;
    m_strShortTitle = newline >= 0 ? text.Mid(newline + 1) : CString();
}

void CXTPDockingPane::LoadTitle()
{
    CString text = LoadStringById(static_cast<UINT>(m_nID));
    if (text.IsEmpty())
        text.Format(L"%d", m_nID);
    SetTitle(text);
}

CXTPDockingPaneTabbedContainer* CXTPDockingPane::GetParentContainer() const
{
    return dynamic_cast<CXTPDockingPaneTabbedContainer*>(m_pParentContainer);
}

HWND CXTPDockingPane::GetChildHwnd() const
{
    return m_hWndChild && ::IsWindow(m_hWndChild) ? m_hWndChild : nullptr;
}

CWnd* CXTPDockingPane::GetChild() const
{
    HWND child = GetChildHwnd();
    return child ? CWnd::FromHandle(child) : nullptr;
}

void CXTPDockingPane::Detach()
{
    HWND child = GetChildHwnd();
    // Cleared before the focus moves, so that code run by the steps below already finds the pane
    // without a window.
    m_hWndChild = nullptr;
    if (!child)
        return;
    // The window is the program's: hidden and given back to the frame, never destroyed.
    if (child == ::GetFocus() || ::IsChild(child, ::GetFocus()))
        m_pManager->FocusActiveView();
    ::ShowWindow(child, SW_HIDE);
    // A child window is destroyed with its parent, so it must not stay under the group's window.
    if (CFrameWnd* site = m_pManager->GetSite(); site && site->m_hWnd)
        ::SetParent(child, site->m_hWnd);
}

void CXTPDockingPane::Attach(CWnd* pWnd)
{
    HWND child = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (child == GetChildHwnd())
        return;
    Detach();
    m_hWndChild = child;
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    // Without a group window the handle is only remembered, and the window stays as it is.
    if (!child || !group || !group->m_hWnd)
        return;
    ::ShowWindow(child, SW_HIDE);
    ::SetParent(child, group->m_hWnd);
    group->UpdatePaneWindows();
}

BOOL CXTPDockingPane::IsHidden() const
{
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    return group && group->GetState() == xtpPaneStateAutoHide;
}

BOOL CXTPDockingPane::IsFloating() const
{
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    return group && group->GetState() == xtpPaneStateFloating;
}

BOOL CXTPDockingPane::IsDocked() const
{
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    return group && group->GetState() == xtpPaneStateDocked;
}

BOOL CXTPDockingPane::IsSelected() const
{
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    return group && group->GetSelected() == this;
}

BOOL CXTPDockingPane::IsDisplayed() const
{
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    if (m_bClosed || !group || group->GetSelected() != this)
        return FALSE;
    switch (group->GetState())
    {
    case xtpPaneStateDocked:
        return TRUE;
    case xtpPaneStateFloating:
        return TRUE;
    // A collapsed group shows its selected pane only while it is slid out.
    case xtpPaneStateAutoHide:
        return group->IsSlidOut();
    }
    return FALSE;
}

void CXTPDockingPane::Select()
{
    m_pManager->SelectPane(this, FALSE);
}

void CXTPDockingPane::SetFocus()
{
    HWND child = GetChildHwnd();
    CXTPDockingPaneTabbedContainer* group = GetParentContainer();
    if (child && ::IsWindowVisible(child))
        ::SetFocus(child);
    else if (group && group->m_hWnd && group->IsWindowVisible())
        group->CWnd::SetFocus();
}

BOOL CXTPDockingPane::HasFocus() const
{
    HWND child = GetChildHwnd();
    HWND focus = ::GetFocus();
    return child && focus && (focus == child || ::IsChild(child, focus));
}

HICON CXTPDockingPane::GetIcon(int nSize) const
{
    return m_pManager->GetIcon(m_nID, nSize);
}

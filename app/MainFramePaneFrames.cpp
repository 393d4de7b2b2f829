// The docking frames of the main frame's panes: list and tree panes show their windows
// wrapped in a CDockingFrame under a toolbar of their own (the panes part wraps them,
// FramePanes.cpp), whose visibility the settings keep (section "CommandBars") and the
// commands 33541 to 33549 toggle.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "kit/DockingFrame.h"
#include "framework/win/WinApp.h"
#include "kit/DockingPane.h"
#include "res/resource.h"

// --- the references

CDockingFrame* CPaneFrameRef::Get()
{
    // The frame deletes itself with its window: once the window is gone the object may be too.
    if (m_pFrame && (!::IsWindow(m_hWnd) || CWnd::FromHandlePermanent(m_hWnd) != m_pFrame))
    {
        m_pFrame = nullptr;
        m_hWnd = nullptr;
    }
    return m_pFrame;
}

void CPaneFrameRef::Set(CDockingFrame* pFrame)
{
    m_pFrame = pFrame && pFrame->m_hWnd ? pFrame : nullptr;
    m_hWnd = m_pFrame ? m_pFrame->m_hWnd : nullptr;
}

// --- the toolbars

void CMainFrame::OnPaneToolbarToggle(UINT nID)
{
    const SPaneToolBar* bar = FindPaneToolBar(nID);
    if (!bar)
        return;
    // The file and FTP browsers bring their own toolbars.
    CBrowserView& browser = m_panes.GetFileBrowserView();
    if (nID == ID_PANE_TOOLBAR_FIRST && browser.m_hWnd)
        browser.ShowToolBar(0, !browser.IsToolBarVisible(0));
    CFtpBrowserView& ftp = m_panes.GetFtpBrowserView();
    if (nID == ID_PANE_TOOLBAR_FIRST + 1 && ftp.m_hWnd)
        ftp.ShowToolBar(0, !ftp.IsToolBarVisible(0));
    for (const SDockingPane& spec : DockingPanes())
    {
        if (spec.pToolBar != bar || spec.slot == PaneFrameSlot::None)
            continue;
        if (CDockingFrame* frame = m_panes.GetPaneFrame(spec.slot))
            frame->ShowToolBar(0, !frame->IsToolBarVisible(0));
    }
    const int value = ReadSettingNamed(AppSettings::PaneToolBarVisible, bar->lpszValue, 1);
    RememberSettingNamed(AppSettings::PaneToolBarVisible, bar->lpszValue, value == 0 ? 1 : 0);
}

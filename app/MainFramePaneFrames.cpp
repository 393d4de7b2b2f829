// The docking frames of the main frame's panes: list and tree panes show their windows
// wrapped in a CDockingFrame under a toolbar of their own, whose visibility the settings keep
// (section "CommandBars") and the commands 33541 to 33549 toggle. A saved layout gives the
// panes fresh pane objects without windows; each window is then wrapped again when its pane
// shows, and the frame that held it before is destroyed, never left behind.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/DockingFrame.h"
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

CDockingFrame* CMainFrame::GetPaneFrame(PaneFrameSlot slot)
{
    const int index = static_cast<int>(slot);
    return index >= 0 && index < static_cast<int>(PaneFrameSlot::Count) ? m_paneFrames[index].Get() : nullptr;
}

// --- giving panes their windows

void CMainFrame::ProvidePaneWindow(CXTPDockingPane* pPane)
{
    const SDockingPane* spec = FindDockingPane(static_cast<UINT>(pPane->GetID()));
    if (!spec)
        return;
    CWnd* window = GetPaneWindow(spec->nID);
    if (!window->m_hWnd && !CreatePaneWindow(spec->nID))
        return;
    if (spec->slot == PaneFrameSlot::None)
    {
        pPane->Attach(window);
        return;
    }
    CPaneFrameRef& ref = m_paneFrames[static_cast<int>(spec->slot)];
    CDockingFrame* previous = ref.Get();
    // Without a frame the window is attached by itself (and shows no toolbar).
    CDockingFrame* frame = CDockingFrame::WrapPaneWindow(pPane, window);
    if (frame)
    {
        const std::vector<UINT>& buttons = spec->pToolBar->buttons;
        frame->AddToolBar(buttons.data(), static_cast<int>(buttons.size()));
        frame->ShowToolBar(0, ReadSettingNamed(AppSettings::PaneToolBarVisible, spec->pToolBar->lpszValue, 1) != 0);
    }
    ref.Set(frame);
    // The window moved out of the frame it was wrapped in before a layout was applied.
    if (previous && previous != frame)
        DestroyPaneFrame(previous);
}

void CMainFrame::DestroyPaneFrame(CDockingFrame* pFrame)
{
    // The window it hosts belongs to the main frame and outlives it.
    if (CWnd* hosted = pFrame->GetHostedWindow(); hosted && ::GetParent(hosted->m_hWnd) == pFrame->m_hWnd)
    {
        hosted->ShowWindow(SW_HIDE);
        hosted->SetParent(this);
    }
    pFrame->SetHostedWindow(nullptr);
    pFrame->DestroyWindow();
}

void CMainFrame::DropUnattachedPaneFrames()
{
    for (const SDockingPane& spec : DockingPanes())
    {
        if (spec.slot == PaneFrameSlot::None)
            continue;
        CPaneFrameRef& ref = m_paneFrames[static_cast<int>(spec.slot)];
        CDockingFrame* frame = ref.Get();
        CXTPDockingPane* pane = m_paneManager.FindPane(static_cast<int>(spec.nID));
        if (frame && (!pane || pane->GetChildHwnd() != frame->m_hWnd))
        {
            DestroyPaneFrame(frame);
            ref.Set(nullptr);
        }
    }
}

// --- the toolbars

void CMainFrame::OnPaneToolbarToggle(UINT nID)
{
    const SPaneToolBar* bar = FindPaneToolBar(nID);
    if (!bar)
        return;
    // The file and FTP browsers bring their own toolbars; until the panes hold the real
    // browsers there is none to show or hide.
    for (const SDockingPane& spec : DockingPanes())
    {
        if (spec.pToolBar != bar || spec.slot == PaneFrameSlot::None)
            continue;
        if (CDockingFrame* frame = GetPaneFrame(spec.slot))
            frame->ShowToolBar(0, !frame->IsToolBarVisible(0));
    }
    const int value = ReadSettingNamed(AppSettings::PaneToolBarVisible, bar->lpszValue, 1);
    WriteSettingNamed(AppSettings::PaneToolBarVisible, bar->lpszValue, value == 0 ? 1 : 0);
}

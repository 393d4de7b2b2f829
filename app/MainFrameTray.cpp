// The main frame and the tray: the tray icon's clicks and menu, the window that goes out of
// sight when minimised in tray mode, and the first showing at the saved placement.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/QuilvernApp.h"
#include "core/LocMenu.h"
#include "framework/win/IdleUpdate.h"
#include "kit/CommandBars.h"
#include "kit/PendingLayouts.h"
#include "kit/WindowPos.h"
#include "res/resource.h"

namespace
{
// Popup 1 of the program's context menus: the tray icon's menu.
const int kTrayMenuPopup = 1;
const UINT kMainTrayIcon = 0;
const UINT kUpdateTrayIcon = 1;

bool IsMinimizing(int nCmdShow)
{
    return nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINNOACTIVE;
}
}

// The window back in sight and in front, maximised when it was (the tray icon, a hand-over
// from a second instance, the end-of-session question).
void CMainFrame::OnTrayShow()
{
    ShowWindow(SW_SHOWNA);
    if (IsIconic())
        ShowWindow(SW_RESTORE);
    if (m_bWasMaximized)
        ShowWindow(SW_SHOWMAXIMIZED);
    SetForegroundWindow();
}

LRESULT CMainFrame::OnTrayNotify(WPARAM wParam, LPARAM lParam)
{
    try
    {
        const UINT icon = static_cast<UINT>(wParam);
        const UINT mouse = static_cast<UINT>(lParam);
        if (icon == kMainTrayIcon && mouse == WM_LBUTTONUP)
        {
            OnTrayShow();
            return 1;
        }
        if (icon == kMainTrayIcon && mouse == WM_RBUTTONUP)
        {
            CLocMenu menu;
            CMenu* popup = menu.LoadMenu(IDR_TEXT_VIEW_CONTEXT) ? menu.GetSubMenu(kTrayMenuPopup) : nullptr;
            if (!popup)
                return 1;
            popup->SetDefaultItem(0, TRUE);
            // The menu closes when the user clicks elsewhere only if its window is in front.
            if (m_trayIcon.GetNotifyWnd())
                ::SetForegroundWindow(m_trayIcon.GetNotifyWnd());
            if (m_menuChooser)
            {
                // The choice is carried out as the command bars would: sent to the frame.
                if (const UINT command = m_menuChooser(popup))
                    SendMessage(WM_COMMAND, command);
            }
            else if (CXTPCommandBars* bars = GetCommandBars())
            {
                CPoint cursor;
                ::GetCursorPos(&cursor);
                bars->TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this, nullptr, this);
            }
            return 1;
        }
        if (icon == kUpdateTrayIcon && mouse == WM_LBUTTONUP)
        {
            OnTrayShow();
            HideUpdateTrayIcon();
            RunUpdateDialog(FALSE);
            return 1;
        }
        return 0;
    }
    catch (...)
    {
        return 0;
    }
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    if (nType == SIZE_MINIMIZED && m_trayIcon.IsShowing() && ReadSetting(AppSettings::HideOnMinimize))
        ShowWindow(SW_HIDE);
    // Restoring from the tray brings back the state the window had before it was minimised.
    if (nType == SIZE_MAXIMIZED || nType == SIZE_RESTORED)
        m_bWasMaximized = nType == SIZE_MAXIMIZED;
    CXTPMDIFrameWnd::OnSize(nType, cx, cy);
}

BOOL CMainFrame::ShowWithSavedPlacement(int nCmdShow)
{
    CXTWindowPos placement;
    placement.LoadWindowPos(this);
    // A start that asks for no particular state (the shell's normal start, or a starter that
    // set none: SW_SHOWDEFAULT) brings the window back as it was left, maximised included.
    const bool noPreference = nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_SHOWDEFAULT;
    const int show = noPreference ? static_cast<int>(placement.showCmd) : nCmdShow;
    // The first picture is complete: the document tabs, the commands' states and the status
    // bar's panes are brought up to date, and the layouts that waited for the queue are done,
    // while the window is still hidden.
    AfxSendIdleUpdate(m_hWnd, TRUE);
    XTPRunPendingLayouts();
    ShowWindow(show);
    if (IsMinimizing(show) && m_trayIcon.IsShowing() && ReadSetting(AppSettings::HideOnMinimize))
        ShowWindow(SW_HIDE);
    return TRUE;
}

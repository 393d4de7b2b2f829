// CXTTrayIcon: one icon in the taskbar's notification area for an owner window.
//
// Create prepares the icon without putting it in the tray: it stays hidden until ShowIcon.
// Its own hidden top-level window receives the shell's callbacks and hands every mouse
// notification to the owner as WM_TRAY_NOTIFY (wParam: the notification id given at
// creation, lParam: the mouse message). When the owner answers 0, a double click sends the
// default command to the owner (WM_COMMAND) and a right click shows the icon's own menu (its
// first popup; the choice goes to the owner) when it was given one. When the taskbar is created anew (Explorer
// restarted), a shown icon is added again.
//
// The icon picture is owned: SetIcon takes over the handle it is given and destroys the one
// it replaces; the destructor removes the icon from the tray and destroys the picture.
// Tips are cut to 126 characters (the shell keeps 127 and a terminator).
// The shell call goes through XTPSetShellNotifyIcon's function, so tests can watch it;
// failures of the shell are results (FALSE), never messages. User-interface thread only.
#pragma once

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

#include <shellapi.h>

// The function the tray icons call instead of Shell_NotifyIconW; null puts the real one back.
using XTPShellNotifyIconFn = BOOL (*)(DWORD dwMessage, NOTIFYICONDATAW* pData);
void XTPSetShellNotifyIcon(XTPShellNotifyIconFn pfn);

class CXTTrayIcon : public CWnd
{
    DECLARE_DYNAMIC(CXTTrayIcon)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kMaxTipLength = 126;

    CXTTrayIcon();
    ~CXTTrayIcon() override;

    // Prepares the icon (hidden) for pOwner with the tip and the icon resource nIconID (0:
    // none yet). FALSE when its window cannot be made.
    BOOL Create(LPCTSTR lpszTip, CWnd* pOwner, UINT nIconID, UINT nMenuID = 0, UINT nDefaultCommand = 0,
                UINT nNotifyID = 0);

    BOOL ShowIcon();
    BOOL HideIcon();
    // Takes the icon out of the tray and destroys the hidden window; Create may follow.
    BOOL RemoveIcon();
    BOOL IsShowing() const { return m_bShowing; }

    // Takes over hIcon (destroying the previous picture); a shown icon is updated at once.
    // Given the picture it has, it shows it again (after a tray locator changed it).
    BOOL SetIcon(HICON hIcon);
    BOOL SetIcon(UINT nIconID);
    HICON GetIcon() const { return m_icon.Get(); }
    BOOL SetTooltipText(LPCTSTR lpszTip);
    CString GetTooltipText() const { return m_strTip; }
    void SetDefaultCommand(UINT nCommand) { m_nDefaultCommand = nCommand; }
    UINT GetDefaultCommand() const { return m_nDefaultCommand; }

    // The window and the id the shell knows the icon by.
    HWND GetNotifyWnd() const { return m_hWnd; }
    UINT GetNotifyID() const { return m_nNotifyID; }
    HWND GetOwnerWnd() const { return m_hOwner; }

protected:
    LRESULT OnTrayCallback(WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    BOOL Notify(DWORD dwMessage);
    // The icon's own menu (nMenuID at creation) at the mouse; the choice goes to the owner.
    void ShowMenu();

    HWND m_hOwner = nullptr;
    UINT m_nNotifyID = 0;
    UINT m_nMenuID = 0;
    UINT m_nDefaultCommand = 0;
    CIconHandle m_icon;
    CString m_strTip;
    BOOL m_bShowing = FALSE;
};

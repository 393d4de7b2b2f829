/*
 * Keeps one notification-area icon in step with the members that describe it: Notify packs the
 * current tip, picture and id into a fresh NOTIFYICONDATAW for each add, modify or delete. While
 * m_bShowing is FALSE the setters only store their values, so the icon can be set up before
 * ShowIcon. Shell callbacks arrive at the hidden window and go to the owner first; only an answer
 * of 0 leads on to the default command or the menu. Nothing reaches the shell until Create has
 * made the window.
 */
#include "kit/TrayIcon.h"

#include "kit/KitMessages.h"

#include "framework/base/Resources.h"
#include "framework/win/Menu.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CXTTrayIcon, CWnd)

namespace
{
XTPShellNotifyIconFn g_pfnNotify = nullptr;

BOOL CallShell(DWORD dwMessage, NOTIFYICONDATAW* pData)
{
    return g_pfnNotify ? g_pfnNotify(dwMessage, pData) : ::Shell_NotifyIconW(dwMessage, pData);
}

UINT TaskbarCreatedMessage()
{
    // The system gives the same number for this string to every caller in the session, so it is
    // registered once and kept; 0 means the registration failed.
    static const UINT message = ::RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

HICON LoadSmallIcon(UINT nIconID)
{
    // Loaded without LR_SHARED, so the handle is the caller's to destroy, as SetIcon's taking over
    // of it requires.
    return static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIconID), IMAGE_ICON,
                                           ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON),
                                           LR_DEFAULTCOLOR));
}
}

void XTPSetShellNotifyIcon(XTPShellNotifyIconFn pfn)
{
    g_pfnNotify = pfn;
}

BEGIN_MESSAGE_MAP(CXTTrayIcon, CWnd)
    ON_MESSAGE(WM_TRAY_NOTIFY, OnTrayCallback)
END_MESSAGE_MAP()

CXTTrayIcon::CXTTrayIcon() = default;

CXTTrayIcon::~CXTTrayIcon()
{
    RemoveIcon();
}

BOOL CXTTrayIcon::Create(LPCTSTR lpszTip, CWnd* pOwner, UINT nIconID, UINT nMenuID, UINT nDefaultCommand,
                         UINT nNotifyID)
{
    // A second Create starts from a hidden icon and a new window. The old picture stays in m_icon,
    // so nIconID 0 keeps it.
    RemoveIcon();
    // A top-level window (hidden, without owner): only those hear "TaskbarCreated".
    if (!CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr))
        return FALSE;
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    m_nNotifyID = nNotifyID;
    m_nMenuID = nMenuID;
    m_nDefaultCommand = nDefaultCommand;
    SetTooltipText(lpszTip);
    if (nIconID)
        SetIcon(nIconID);
    return TRUE;
}

BOOL CXTTrayIcon::Notify(DWORD dwMessage)
{
    if (!m_hWnd)
        return FALSE;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = m_hWnd;
    data.uID = m_nNotifyID;
    data.uFlags = NIF_MESSAGE | NIF_TIP | (m_icon ? NIF_ICON : 0);
    data.uCallbackMessage = WM_TRAY_NOTIFY;
    data.hIcon = m_icon.Get();
    lstrcpynW(data.szTip, m_strTip, _countof(data.szTip));
    return CallShell(dwMessage, &data);
}

BOOL CXTTrayIcon::ShowIcon()
{
    if (!m_hWnd)
        return FALSE;
    if (m_bShowing)
        return TRUE;
    // A failed add leaves the flag FALSE, so a later ShowIcon tries again.
    m_bShowing = Notify(NIM_ADD);
    return m_bShowing;
}

BOOL CXTTrayIcon::HideIcon()
{
    if (!m_bShowing)
        return m_hWnd != nullptr;
    m_bShowing = FALSE;
    return Notify(NIM_DELETE);
}

BOOL CXTTrayIcon::RemoveIcon()
{
    if (!m_hWnd)
        return FALSE;
    // The icon goes before the window, because the shell knows it by that window's handle.
    HideIcon();
    DestroyWindow();
    return TRUE;
}

BOOL CXTTrayIcon::SetIcon(HICON hIcon)
{
    // The same picture again puts it back in the tray (something else may have changed it).
    if (hIcon == m_icon.Get())
        return !m_bShowing || Notify(NIM_MODIFY);
    m_icon.Reset(hIcon);
    return !m_bShowing || Notify(NIM_MODIFY);
}

BOOL CXTTrayIcon::SetIcon(UINT nIconID)
{
    HICON icon = LoadSmallIcon(nIconID);
    return icon && SetIcon(icon);
}

BOOL CXTTrayIcon::SetTooltipText(LPCTSTR lpszTip)
{
    m_strTip = lpszTip ? lpszTip : L"";
    if (m_strTip.GetLength() > kMaxTipLength)
        m_strTip = m_strTip.Left(kMaxTipLength);
    return !m_bShowing || Notify(NIM_MODIFY);
}

LRESULT CXTTrayIcon::OnTrayCallback(WPARAM, LPARAM lParam)
{
    if (!m_hOwner || !::IsWindow(m_hOwner))
        return 0;
    // No NIM_SETVERSION is ever sent, so lParam is the plain mouse message, such as WM_RBUTTONUP.
    const UINT mouseMessage = static_cast<UINT>(lParam);
    // The owner may be destroyed while it handles the message; the local handle lets the check
    // afterwards notice that.
    HWND owner = m_hOwner;
    LRESULT answer = ::SendMessageW(owner, WM_TRAY_NOTIFY, m_nNotifyID, lParam);
    if (answer != 0 || !::IsWindow(owner))
        return 0;
    if (mouseMessage == WM_LBUTTONDBLCLK && m_nDefaultCommand)
        ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(m_nDefaultCommand, 0), 0);
    else if (mouseMessage == WM_RBUTTONUP && m_nMenuID)
        ShowMenu();
    return 0;
}

void CXTTrayIcon::ShowMenu()
{
    CMenu menu;
    menu.Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nMenuID)));
    HMENU popup = menu.GetSafeHmenu() ? ::GetSubMenu(menu.GetSafeHmenu(), 0) : nullptr;
    if (popup)
    {
        if (m_nDefaultCommand)
            ::SetMenuDefaultItem(popup, m_nDefaultCommand, FALSE);
        POINT at;
        ::GetCursorPos(&at);
        // The menu closes when the user clicks elsewhere only while our window is in front.
        ::SetForegroundWindow(m_hWnd);
        // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed.
        UINT command = static_cast<UINT>(
            ::TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd, nullptr));
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
        if (command && ::IsWindow(m_hOwner))
            ::PostMessageW(m_hOwner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
}

LRESULT CXTTrayIcon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Without the test for 0, a failed registration would make every WM_NULL, which ShowMenu
    // posts, look like a new taskbar.
    if (message == TaskbarCreatedMessage() && message != 0)
    {
        // The new taskbar knows nothing of us: a shown icon goes in again.
        if (m_bShowing)
            m_bShowing = Notify(NIM_ADD);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

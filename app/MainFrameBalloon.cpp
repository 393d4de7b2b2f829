// The main frame's update balloon: an HTML tooltip in balloon style pointing at the program's
// tray icon (or the update's), whose message links ("install", "close") come back as WM_BALLOON_LINK.
#include "app/MainFrame.h"

#include "htmltext/TrayIconPosition.h"
#include "res/resource.h"

namespace
{
// The balloon's look: fades of one step, shown for 15 seconds, a soft gradient.
const UINT kBalloonBehaviour = PPTOOLTIP_NOCLOSE_OVER | PPTOOLTIP_DISABLE_AUTOPOP;
const int kBalloonEffect = 13;
const BYTE kBalloonGranularity = 5;
}

int CMainFrame::ShowTrayBalloon(const CString& html, POINT& point, CXTTrayIcon* icon)
{
    CXTTrayIcon& tray = icon ? *icon : m_trayIcon;
    if (!m_balloonTip.GetSafeHwnd())
    {
        if (!m_balloonTip.Create(this, TRUE))
            return -1;
        m_balloonTip.SetShowOptions(kBalloonBehaviour);
        m_balloonTip.SetLinkCallback(m_hWnd, WM_BALLOON_LINK, 0);
        m_balloonTip.SetDelayTime(CPPToolTip::DelayFadeIn, 1);
        m_balloonTip.SetDelayTime(CPPToolTip::DelayFadeOut, 1);
        m_balloonTip.SetDelayTime(CPPToolTip::DelayAutoPop, 15000);
        m_balloonTip.SetBackgroundEffect(kBalloonEffect, kBalloonGranularity);
        m_balloonTip.SetBackgroundColours(RGB(0xFF, 0xFF, 0xFF), RGB(0xF0, 0xF7, 0xFF), RGB(0xC0, 0xC0, 0xD0));
    }
    CTrayIconPosition locator;
    locator.StartTracking(tray.GetNotifyWnd(), tray.GetNotifyID());
    const int found = locator.GetIconRect(point, 0, 0);
    // A pixel scan shows a black marker in place of the icon: the icon comes back at once.
    if (tray.GetIcon())
        locator.RestoreIcon(tray.GetIcon());
    if (found == -1)
    {
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        point = {width - 34, height - 10};
    }
    m_balloonTip.ShowTipAtPoint(point, html);
    m_nLastBalloonResult = found;
    m_lastBalloonPoint = point;
    return found;
}

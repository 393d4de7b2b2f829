/*
 * Carries a window's placement between a live window and the application's profile. The object is
 * itself a WINDOWPLACEMENT, so its members are the record that is stored. On the way in, Load
 * checks the size and lets Validate mend a local copy, which replaces the members only once it is
 * accepted. On the way out, SaveWindowPos fills the members from the window and reduces them to a
 * plain state before Save writes them.
 */
#include "kit/WindowPos.h"

#include "kit/ScreenFit.h"
#include "kit/res/DockingRes.h"

#include "core/LocString.h"
#include "framework/win/WinApp.h"

#include <cstring>
#include <memory>

namespace
{
const int kMinSize = 8;

CString SectionOr(LPCTSTR lpszSection)
{
    // Only a null pointer selects the built-in name; an empty string is passed on as given.
    return lpszSection ? CString(lpszSection) : LoadBuiltInString(XTP_IDS_REG_SETTINGS);
}

CString EntryOr(LPCTSTR lpszEntry)
{
    return lpszEntry ? CString(lpszEntry) : LoadBuiltInString(XTP_IDS_REG_WINDOWPOS);
}
}

CXTWindowPos::CXTWindowPos()
{
    std::memset(static_cast<WINDOWPLACEMENT*>(this), 0, sizeof(WINDOWPLACEMENT));
    // Win32 expects length to hold the structure's size, and Validate refuses a record where it
    // does not.
    length = sizeof(WINDOWPLACEMENT);
    showCmd = SW_SHOW;
}

BOOL CXTWindowPos::Validate(WINDOWPLACEMENT& wp)
{
    if (wp.length != sizeof(WINDOWPLACEMENT))
        return FALSE;
    if (!XTPIsStoredRectValid(wp.rcNormalPosition, kMinSize))
        return FALSE;
    CRect rc(wp.rcNormalPosition);
    switch (wp.showCmd)
    {
    case SW_SHOWMAXIMIZED:
        break;
    case SW_HIDE:
    case SW_SHOWNORMAL:
    case SW_SHOWMINIMIZED:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNA:
    case SW_RESTORE:
        // Only a maximised window comes back as it was; anything else opens normal.
        wp.showCmd = SW_SHOWNORMAL;
        break;
    default:
        return FALSE;
    }
    // With no flags set, the minimised position is not applied and no restore-to-maximised request
    // survives from the stored record.
    wp.flags = 0;
    wp.ptMinPosition = CPoint(-1, -1);
    wp.ptMaxPosition = CPoint(-1, -1);
    XTPFitRectToWorkArea(rc);
    wp.rcNormalPosition = rc;
    return TRUE;
}

BOOL CXTWindowPos::Load(LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    LPBYTE data = nullptr;
    UINT bytes = 0;
    if (!app->GetProfileBinary(SectionOr(lpszSection), EntryOr(lpszEntry), &data, &bytes))
        return FALSE;
    // The profile call allocates the buffer and the caller must free it; owning it before the size
    // check covers the early returns too.
    std::unique_ptr<BYTE[]> owned(data);
    if (bytes != sizeof(WINDOWPLACEMENT))
        return FALSE;
    WINDOWPLACEMENT wp;
    std::memcpy(&wp, data, sizeof(wp));
    if (!Validate(wp))
        return FALSE;
    *static_cast<WINDOWPLACEMENT*>(this) = wp;
    return TRUE;
}

BOOL CXTWindowPos::Save(LPCTSTR lpszSection, LPCTSTR lpszEntry) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    WINDOWPLACEMENT wp = *this;
    return app->WriteProfileBinary(SectionOr(lpszSection), EntryOr(lpszEntry), reinterpret_cast<LPBYTE>(&wp),
                                   sizeof(wp));
}

BOOL CXTWindowPos::LoadWindowPos(CWnd* pWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    if (!Load(lpszSection, lpszEntry))
    {
        // A failed Load leaves the members alone, so showCmd could still hold the result of an
        // earlier call.
        showCmd = SW_SHOW;
        return FALSE;
    }
    if (!pWnd || !pWnd->m_hWnd)
        return TRUE;
    // A copy, so that hiding applies to this call only and showCmd keeps the stored state for the
    // caller.
    WINDOWPLACEMENT apply = *this;
    // The rectangle now; showing is the caller's, with showCmd.
    if (!pWnd->IsWindowVisible())
        apply.showCmd = SW_HIDE;
    return pWnd->SetWindowPlacement(&apply);
}

BOOL CXTWindowPos::SaveWindowPos(CWnd* pWnd, LPCTSTR lpszSection, LPCTSTR lpszEntry)
{
    if (!pWnd || !pWnd->m_hWnd || !pWnd->GetWindowPlacement(this))
        return FALSE;
    // A minimised window is not zoomed, so it is stored as normal even if it was maximised before.
    showCmd = pWnd->IsZoomed() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    flags = 0;
    return Save(lpszSection, lpszEntry);
}

/*
 * Localises a resizable dialog from its template's section of the language pack and keeps its
 * placement in the application's profile. AutoLoadPlacement stores the section name and restores
 * at once, so it needs the window to exist; the same name later makes OnDestroy save. With an
 * empty name nothing is loaded or saved.
 */
#include "kit/ResizeDialog.h"

#include "kit/ScreenFit.h"

#include "core/LangManager.h"
#include "core/LocDialogs.h"

#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <memory>

IMPLEMENT_DYNAMIC(CXTResizeDialog, CResizableDialog)

BEGIN_MESSAGE_MAP(CXTResizeDialog, CResizableDialog)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

const wchar_t CXTResizeDialog::kPlacementEntry[] = L"WindowPlacement";

BOOL CXTResizeDialog::OnInitDialog()
{
    CResizableDialog::OnInitDialog();
    Localize();
    return TRUE;
}

BOOL CXTResizeDialog::Localize()
{
    if (!m_hWnd || !g_pLangManager)
        return FALSE;
    return g_pLangManager->GetCurrentPack().LocalizeWindowSection(LocTemplateSection(m_lpszTemplateName), this);
}

LRESULT CXTResizeDialog::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

void CXTResizeDialog::AutoLoadPlacement(LPCTSTR lpszSection)
{
    m_strPlacementSection = lpszSection ? lpszSection : L"";
    if (!m_strPlacementSection.IsEmpty())
        LoadPlacement();
}

BOOL CXTResizeDialog::LoadPlacement()
{
    CWinApp* app = AfxGetApp();
    if (!app || !m_hWnd)
        return FALSE;
    LPBYTE raw = nullptr;
    UINT bytes = 0;
    if (!app->GetProfileBinary(m_strPlacementSection, kPlacementEntry, &raw, &bytes))
        return FALSE;
    // The buffer from GetProfileBinary belongs to the caller; holding it here frees it on the
    // early returns too.
    std::unique_ptr<BYTE[]> data(raw);
    WINDOWPLACEMENT stored{};
    if (bytes != sizeof(stored))
        return FALSE;
    memcpy(&stored, data.get(), sizeof(stored));
    // Stored by an earlier run (or by anyone): only a sane rectangle, and on a monitor that
    // is there (one that has gone gives way to the nearest work area).
    if (!XTPIsStoredRectValid(stored.rcNormalPosition, 1))
        return FALSE;
    CRect rect(stored.rcNormalPosition);
    if (rect.Width() > 32767 || rect.Height() > 32767)
        return FALSE;
    XTPFitRectToWorkArea(rect);
    // The current placement is read first so that its minimised and maximised positions are kept
    // and just the normal rectangle changes.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!::GetWindowPlacement(m_hWnd, &wp))
        return FALSE;
    wp.rcNormalPosition = rect;
    wp.flags = 0;
    // A dialog still hidden, as during OnInitDialog, stays hidden. One closed maximised comes back
    // at its normal size.
    wp.showCmd = ::IsWindowVisible(m_hWnd) ? SW_SHOWNORMAL : SW_HIDE;
    return ::SetWindowPlacement(m_hWnd, &wp);
}

BOOL CXTResizeDialog::SavePlacement()
{
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!app || !m_hWnd || !::GetWindowPlacement(m_hWnd, &wp))
        return FALSE;
    return app->WriteProfileBinary(m_strPlacementSection, kPlacementEntry, reinterpret_cast<LPBYTE>(&wp), sizeof(wp));
}

void CXTResizeDialog::OnDestroy()
{
    // Saved while the window still exists, since its placement is read from it.
    if (!m_strPlacementSection.IsEmpty())
        SavePlacement();
    CResizableDialog::OnDestroy();
}

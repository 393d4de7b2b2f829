// The main frame's saved layout and looks: the command bars' options and state, the
// keyboard shortcuts, always on top, the status bar's visibility and the document tabs.
#include "app/MainFrame.h"

#include "app/QuilvernApp.h"
#include "core/RegKeyEx.h"
#include "kit/CommandBars.h"
#include "kit/ShortcutManager.h"
#include "kit/ToolBar.h"
#include "res/resource.h"

namespace
{
// The profile name of the command-bar state; its options live in "<name>-Options".
const wchar_t kCommandBarsProfile[] = L"CommandBars";
}

void CMainFrame::LoadLayout()
{
    if (CXTPCommandBars* bars = GetCommandBars())
    {
        CString optionsSection;
        optionsSection.Format(L"%s-Options", kCommandBarsProfile);
        // Options or a state that cannot be read leave the bars as they are.
        bars->LoadOptions(optionsSection);
        bars->LoadBarState(kCommandBarsProfile, TRUE);
    }

    CQuilvernApp* app = GetQuilvernApp();
    CRegKeyEx key;
    if (app && key.Open(HKEY_CURRENT_USER, app->m_strSettingsKey, CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
    {
        DWORD value = 0;
        m_nAlwaysOnTop = key.QueryDWORDValue(L"KeepWindowVisible", value) == ERROR_SUCCESS && value != 0;
        ApplyAlwaysOnTop();
        value = 1;
        key.QueryDWORDValue(L"ShowStatusBar", value);
        m_wndStatusBar.ShowWindow(value ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

void CMainFrame::ApplyAlwaysOnTop()
{
    SetWindowPos(m_nAlwaysOnTop ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CMainFrame::DockRightOf(CXTPToolBar* pBar, CXTPToolBar* pNeighbour)
{
    if (!pBar || !pNeighbour || !GetCommandBars())
        return;
    RecalcLayout(TRUE);
    CRect rect;
    pNeighbour->GetWindowRect(&rect);
    rect.OffsetRect(rect.Width(), 0);
    GetCommandBars()->DockCommandBar(pBar, &rect, pNeighbour->GetDockBar());
}

void CMainFrame::ApplyTabTheme(int nKind, int nValue)
{
    // The document tabs take the look when they are made and whenever it changes.
    m_tabTheme = TabThemeFromSetting(nKind, nValue);
}

void CMainFrame::LoadUserShortcuts()
{
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->GetShortcutManager()->LoadShortcuts(L"", L"Accelerators");
}

void CMainFrame::AddInsertModeKey()
{
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->GetShortcutManager()->EnsureKeyCommand(VK_INSERT, ID_HEX_INSERT_MODE);
}

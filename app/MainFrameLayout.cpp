// The main frame's saved layout and looks: the command bars' options and state, the docking
// layout, the keyboard shortcuts, always on top, the status bar's visibility and the
// document tabs.
#include "app/MainFrame.h"

#include "app/QuilvernApp.h"
#include "core/RegKeyEx.h"
#include "kit/CommandBars.h"
#include "kit/DockingPaneLayout.h"
#include "kit/ShortcutManager.h"
#include "kit/ToolBar.h"
#include "res/resource.h"

namespace
{
// The profile name of the command-bar state; its options live in "<name>-Options".
const wchar_t kCommandBarsProfile[] = L"CommandBars";
// The profile section of the docking layout.
const wchar_t kDockingLayoutSection[] = L"NormalLayout";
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
    // A layout that does not fit the panes is not applied: they stay where they are made.
    CXTPDockingPaneLayout layout(&m_paneManager);
    if (layout.Load(kDockingLayoutSection) && m_paneManager.SetLayout(&layout))
        DropUnattachedPaneFrames();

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
    const STabTheme theme = TabThemeFromSetting(nKind, nValue);
    CXTPTabPaintManager* paint = m_wndTabClient.GetPaintManager();
    paint->SetAppearance(theme.nAppearance);
    paint->SetColor(theme.nColorSet);
    paint->m_bHotTracking = paint->m_bBoldSelected = theme.bOptionsAB;
    paint->m_bDisableLunaColors = theme.bDisableLuna;
    paint->m_bOneNoteColors = theme.bOptionC;
    paint->m_bStaticFrame = theme.bOptionD;
    if (m_wndTabClient.IsAttached())
        m_wndTabClient.Refresh();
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

// The main frame's saved layout (read at creation, written at close) and looks: the command
// bars' options and state, the docking layout, the keyboard shortcuts, the window placement,
// always on top, the status bar's visibility and the document tabs.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/QuilvernApp.h"
#include "core/RegKeyEx.h"
#include "kit/CommandBars.h"
#include "kit/DockingPaneLayout.h"
#include "kit/ShortcutManager.h"
#include "kit/ToolBar.h"
#include "kit/WindowPos.h"
#include "res/resource.h"
#include "templates/TemplateLists.h"

namespace
{
// The profile name of the command-bar state; its options live in "<name>-Options".
const wchar_t kCommandBarsProfile[] = L"CommandBars";
// The profile section of the docking layout.
const wchar_t kDockingLayoutSection[] = L"NormalLayout";
}

void CMainFrame::LoadLayout()
{
    LoadBarLayout();
    ApplySavedDockingLayout();
    LoadWindowLayout();
}

void CMainFrame::LoadBarLayout()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    // The templates bar hidden only for want of templates is stored as shown.
    if (CXTPToolBarTemplate* templatesBar = CXTPToolBarTemplate::FindIn(bars))
        templatesBar->ShowIfAutoHidden();
    CString optionsSection;
    optionsSection.Format(L"%s-Options", kCommandBarsProfile);
    // Options or a state that cannot be read leave the bars as they are.
    bars->LoadOptions(optionsSection);
    bars->LoadBarState(kCommandBarsProfile, TRUE);
}

BOOL CMainFrame::ApplySavedDockingLayout()
{
    // A layout that does not fit the panes is not applied: they stay where they are made.
    CXTPDockingPaneLayout layout(&m_paneManager);
    if (!layout.Load(kDockingLayoutSection) || !m_paneManager.SetLayout(&layout))
        return FALSE;
    m_panes.DropUnattachedPaneFrames();
    return TRUE;
}

void CMainFrame::LoadWindowLayout()
{
    CQuilvernApp* app = GetQuilvernApp();
    CRegKeyEx key;
    if (app && key.Open(HKEY_CURRENT_USER, app->m_strSettingsKey, CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
    {
        m_nAlwaysOnTop = ReadSetting(AppSettings::KeepWindowVisible, key) != 0;
        ApplyAlwaysOnTop();
        m_wndStatusBar.ShowWindow(ReadSetting(AppSettings::ShowStatusBar, key) ? SW_SHOWNA : SW_HIDE);
    }
    RecalcLayout();
}

void CMainFrame::SaveBarLayout()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    // The templates bar hidden only for want of templates is stored as shown.
    CXTPToolBarTemplate* autoHidden = CXTPToolBarTemplate::FindIn(bars);
    if (autoHidden && autoHidden->IsAutoHidden() && !autoHidden->IsVisible())
        autoHidden->SetVisible(TRUE);
    else
        autoHidden = nullptr;
    CString optionsSection;
    optionsSection.Format(L"%s-Options", kCommandBarsProfile);
    bars->SaveOptions(optionsSection);
    bars->SaveBarState(kCommandBarsProfile);
    if (bars->GetShortcutManager()->GetAccelTable())
        bars->GetShortcutManager()->SaveShortcuts(L"", L"Accelerators");
    if (autoHidden)
        bars->HideCommandBarKeepingPlace(autoHidden);
}

void CMainFrame::SaveLayout()
{
    SaveBarLayout();
    CXTPDockingPaneLayout layout(&m_paneManager);
    m_paneManager.GetLayout(&layout);
    layout.Save(kDockingLayoutSection);
    CXTWindowPos placement;
    placement.SaveWindowPos(this);
    m_panes.GetFindInFilesView().SaveSettings();

    CQuilvernApp* app = GetQuilvernApp();
    CRegKeyEx key;
    if (app && key.Open(HKEY_CURRENT_USER, app->m_strSettingsKey, CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
    {
        RememberSetting(AppSettings::KeepWindowVisible, m_nAlwaysOnTop ? 1 : 0, key);
        RememberSetting(AppSettings::ShowStatusBar, m_wndStatusBar.m_hWnd && m_wndStatusBar.IsWindowVisible() ? 1 : 0, key);
    }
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

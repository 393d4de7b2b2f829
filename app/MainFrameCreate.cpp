// The creation of the main frame (WM_CREATE): the tray icon, the status bar, the command bars
// with the menu bar and the six toolbars, the looks, the document tabs and the docking-pane
// manager, and the saved layout.
#include "app/MainFrame.h"

#include "app/AppSettings.h"
#include "app/CompareProbe.h"
#include "app/PreviewProbe.h"
#include "app/FavoriteLists.h"
#include "app/HtmlTextProbe.h"
#include "app/OptionsProbe.h"
#include "app/QuilvernApp.h"
#include "app/StartupTrace.h"
#include "app/ToolList.h"
#include "app/SyntaxProbe.h"
#include "core/LocString.h"
#include "core/TextFileRead.h"
#include "framework/base/Resources.h"
#include "framework/res/FrameworkRes.h"
#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/ImageManager.h"
#include "kit/MenuBar.h"
#include "kit/PaintManager.h"
#include "kit/ToolBar.h"
#include "res/ReadOnlyRes.h"
#include "res/resource.h"
#include "templates/TemplateLists.h"

namespace
{
// The toolbars in the order they are made; each bar's id is its title string.
struct SBarSpec
{
    UINT nTitle;
    UINT nResource;
    BOOL bVisible;
};
const SBarSpec kToolBars[] = {
    {IDS_BAR_STANDARD, IDR_MAINFRAME, TRUE},
    {IDS_BAR_SEARCH, IDR_TOOLBAR_SEARCH, TRUE},
    {IDS_BAR_ADDRESS, IDR_TOOLBAR_ADDRESS, FALSE},
    {IDS_BAR_EXTERNAL_TOOLS, IDR_TOOLBAR_EXTERNAL_TOOLS, FALSE},
    {IDS_BAR_CODE_TEMPLATES, IDR_TOOLBAR_CODE_TEMPLATES, TRUE},
    {IDS_BAR_FAVORITES, IDR_TOOLBAR_FAVORITES, FALSE},
};
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CXTPMDIFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // A frame kept in front is made topmost from the start: once it owns the tooltips of its
    // bars, Wine no longer makes it topmost afterwards (Windows does; LoadLayout asks again).
    if (ReadSetting(AppSettings::KeepWindowVisible))
        cs.dwExStyle |= WS_EX_TOPMOST;
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTPMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    RegisterOptionsProbe();
    RegisterToolsProbe();
    RegisterHtmlTextProbe();
    RegisterCompareProbe();
    RegisterPreviewProbe();
    RegisterSyntaxProbe(m_syntaxList);
    CreateTrayIcon();
    if (!ReadSetting(AppSettings::MultipleInstances) && HandOverToRunningInstance())
        return -1;
    if (ReadSetting(AppSettings::ShowTrayIcon))
        m_trayIcon.ShowIcon();
    if (!CreateStatusBar() || !CreateCommandBars() || !CreateBars())
        return -1;
    ApplyThemes();
    MarkStartup(StartupStage::Bars);
    m_panes.BeginFirstArrangement();
    m_panes.CreateDockingPanes();
    g_bAutoDetectUTF8 = ReadSetting(AppSettings::AutoDetectUTF8);
    LoadBarLayout();
    // The panes are made once: by the saved layout, or where they first go without one.
    if (!ApplySavedDockingLayout())
        m_panes.ArrangeForFirstUse();
    LoadWindowLayout();
    m_panes.EndFirstArrangement();
    MarkStartup(StartupStage::Panes);
    m_timers.Start();
    m_wndStatusBar.SetPaneTip(m_wndStatusBar.CommandToIndex(ID_INDICATOR_CLOCK), IDS_TIP_CLOCK);
    m_wndStatusBar.SetPaneTip(m_wndStatusBar.CommandToIndex(ID_INDICATOR_ELAPSED), IDS_TIP_ELAPSED);
    return 0;
}

void CMainFrame::CreateTrayIcon()
{
    // Made hidden; a frame without it still works, so a failure is no reason to stop.
    CString caption;
    AfxLoadString(AFX_IDS_APP_TITLE, caption);
    m_trayIcon.Create(caption, this, TrayIconFromSetting(ReadSetting(AppSettings::TrayIcon)), 0, ID_TRAY_SHOW, 0);
}

BOOL CMainFrame::CreateStatusBar()
{
    int count = 0;
    const UINT* indicators = StatusBarIndicators(&count);
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, count))
        return FALSE;
    m_wndStatusBar.LocalizeKeyPanes();
    // The overwrite pane reads READ for a read-only document.
    m_wndStatusBar.FitPaneText(m_wndStatusBar.CommandToIndex(ID_INDICATOR_OVR), LoadStringById(IDS_INDICATOR_READ_ONLY));
    return TRUE;
}

CString CMainFrame::GetCommandBarsFile() const
{
    if (!m_strCommandBarsFile.IsEmpty())
        return m_strCommandBarsFile;
    CQuilvernApp* app = GetQuilvernApp();
    return app ? app->GetAppDataFolder(L"CommandBars") : CString();
}

BOOL CMainFrame::CreateCommandBars()
{
    XTPPaintManager()->SetTheme(xtpThemeOfficeXP);
    if (!InitCommandBars(RUNTIME_CLASS(CXTPCommandBars)))
        return FALSE;
    CXTPCommandBars* bars = GetCommandBars();
    bars->EnableDocking(CBRS_ALIGN_ANY);
    XTPImageManager()->SetMaskColor(RGB(255, 0, 255));
    bars->SetCustomizationDataFileName(GetCommandBarsFile());
    return TRUE;
}

BOOL CMainFrame::CreateBars()
{
    CXTPCommandBars* bars = GetCommandBars();
    CXTPMenuBar* menuBar = bars->SetMenu(LoadStringById(IDS_BAR_MENU), IDR_MAINFRAME);
    if (!menuBar)
        return FALSE;
    menuBar->SetBarID(IDS_BAR_MENU);
    // A maximised document window shows only its Close button in the menu bar.
    menuBar->SetFlags(xtpFlagHideMinimizeBox | xtpFlagHideMaximizeBox);

    // The bands go in once the bars are made, already hidden or in their rows.
    CXTPDockBar* dock = bars->GetDockBar();
    dock->DeferNewBands();
    for (const SBarSpec& spec : kToolBars)
    {
        // The Favorites Bar shows the favorites tree's context menu for its items.
        // So does the Code Templates Bar with the templates pane's.
        const CRuntimeClass* barClass = spec.nResource == IDR_TOOLBAR_FAVORITES        ? RUNTIME_CLASS(CXTPToolBarFavorites)
                                        : spec.nResource == IDR_TOOLBAR_CODE_TEMPLATES ? RUNTIME_CLASS(CXTPToolBarTemplate)
                                                                                       : nullptr;
        CXTPToolBar* bar = bars->Add(LoadStringById(spec.nTitle), xtpBarTop, barClass);
        if (!bar || !bar->LoadToolBar(spec.nResource))
            return FALSE;
        bar->SetBarID(spec.nTitle);
        bar->SetVisible(spec.bVisible);
    }
    CXTPToolBar* search = bars->GetToolBar(IDS_BAR_SEARCH);
    dock->DeferredDockAfter(search, bars->GetToolBar(IDS_BAR_STANDARD));
    dock->DeferredDockAfter(bars->GetToolBar(IDS_BAR_ADDRESS), search);
    dock->DeferredDockAfter(bars->GetToolBar(IDS_BAR_EXTERNAL_TOOLS), search);
    dock->InsertDeferredBands();
    return TRUE;
}

void CMainFrame::ApplyThemes()
{
    const int disableLuna = ReadSetting(AppSettings::DisableLunaColors);
    XTPColorManager()->DisableLunaColors(disableLuna);
    GetCommandBars()->SetTheme(CommandBarThemeFromSetting(ReadSetting(AppSettings::Theme)));
    XTPPaintManager()->m_bUseDisabledIcons = TRUE;
    // The tabs take the look chosen for them, not the command bars' theme.
    m_wndTabClient.SetAutoTheme(FALSE);
    ApplyTabTheme(ReadSetting(AppSettings::TabTheme), disableLuna);

    CXTPCommandBarsOptions* options = GetCommandBars()->GetCommandBarsOptions();
    options->bAlwaysShowFullMenus = TRUE;
    int hiddenCount = 0;
    const UINT* hidden = HiddenMenuCommands(&hiddenCount);
    options->AddHiddenCommands(hidden, hiddenCount);

    // The menu commands without a button take their pictures from these.
    XTPImageManager()->SetIcons(IDR_PICTURES_EDITING);
    XTPImageManager()->SetIcons(IDR_PICTURES_VIEWING);

    // Document tabs in groups, with tooltips; the docking panes with their theme.
    if (m_wndTabClient.Attach(this, TRUE))
        m_wndTabClient.EnableToolTips(TRUE);
    if (m_paneManager.InstallDockingPanes(this))
        m_paneManager.SetTheme(PaneThemeFromSetting(ReadSetting(AppSettings::PaneTheme)));
}

CXTPToolBar* CMainFrame::GetToolBarOfResource(UINT nIDResource) const
{
    CXTPCommandBars* bars = GetCommandBars();
    for (int i = 0; bars && i < bars->GetCount(); ++i)
    {
        auto* bar = dynamic_cast<CXTPToolBar*>(bars->GetAt(i));
        if (bar && bar->GetResourceID() == nIDResource)
            return bar;
    }
    return nullptr;
}

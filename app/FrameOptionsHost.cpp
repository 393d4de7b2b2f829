/*
 * Carries out what the options and customise pages ask for on the running main window. Requests
 * about the window go through MainFrameOf, which is asked again on each call, and do nothing or
 * give an empty answer when there is no usable main frame. Elevation and shell associations go to
 * the application and template lists to their own class, so these need no frame. The two Run
 * functions install a host for as long as their sheet is open.
 */
#include "app/FrameOptionsHost.h"

#include "app/FrameThemes.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"

#include "core/RegFile.h"
#include "ftp/FtpServerStore.h"
#include "kit/CommandBars.h"
#include "kit/PaintManager.h"

#include "options/ConfigPropertySheet.h"
#include "options/CustomizeSheet.h"
#include "templates/TemplateLists.h"

namespace
{
// Gives null for a null pointer, for a frame of another class and for a main frame whose window is
// not there, so callers need just one test.
CMainFrame* MainFrameOf(CMDIFrameWnd* frame)
{
    auto* main = dynamic_cast<CMainFrame*>(frame);
    return main && main->m_hWnd ? main : nullptr;
}
}

void CFrameOptionsHost::SetAlwaysOnTop(BOOL bOnTop)
{
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->SetAlwaysOnTop(bOnTop);
}

void CFrameOptionsHost::ShowTrayIcon(BOOL bShow, UINT nIconId)
{
    CMainFrame* main = MainFrameOf(m_frame);
    if (!main)
        return;
    CMyTrayIcon& tray = main->GetTrayIcon();
    if (bShow)
    {
        // The picture is set before the icon is shown, so the tray does not show the previous one
        // first. When hiding, nIconId is not used.
        tray.SetIcon(nIconId);
        tray.ShowIcon();
    }
    else
    {
        tray.HideIcon();
    }
}

void CFrameOptionsHost::ResetAutoSaveTimers()
{
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->GetTimers().ResetAutoSaveTimers();
}

void CFrameOptionsHost::TrimRecentFiles(int /*nMax*/)
{
    // The tree reads the stored limit itself, which the page has just written.
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->GetPanes().GetRecentFiles().TrimToMaxRecentFiles(nullptr);
}

void CFrameOptionsHost::LoadLayout()
{
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->LoadLayout();
}

void CFrameOptionsHost::ReloadPanes()
{
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->GetPanes().LoadPaneSettings();
}

CView* CFrameOptionsHost::GetActiveChildView()
{
    CMainFrame* main = MainFrameOf(m_frame);
    return main ? main->GetActiveChildView() : nullptr;
}

void CFrameOptionsHost::UpdateFrameTitles()
{
    CMainFrame* main = MainFrameOf(m_frame);
    if (!main)
        return;
    // There is no active child when no document window is open; the main title is updated in
    // either case.
    if (CMDIChildWnd* child = main->MDIGetActive())
        child->OnUpdateFrameTitle(TRUE);
    main->OnUpdateFrameTitle(TRUE);
}

// Sets the Luna switch first, then the themes of the command bars, the tabs and the panes. The
// frame may have no command bars, and the other themes are still applied.
void CFrameOptionsHost::ApplyThemes(int nTheme, int nTabTheme, int nPaneTheme, BOOL bDisableLuna)
{
    CMainFrame* main = MainFrameOf(m_frame);
    if (!main)
        return;
    XTPColorManager()->DisableLunaColors(bDisableLuna);
    if (CXTPCommandBars* bars = main->GetCommandBars())
        bars->SetTheme(CommandBarThemeFromSetting(nTheme));
    main->ApplyTabTheme(nTabTheme, bDisableLuna);
    main->GetPaneManager().SetTheme(PaneThemeFromSetting(nPaneTheme));
    // Repaints the frame and all its children at once, after the last theme is set, so that old
    // and new looks do not stay mixed.
    main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    main->RecalcLayout();
}

// The list is a member of the main frame: the caller must not delete it or keep it longer than the
// frame.
CSyntaxList* CFrameOptionsHost::GetSyntaxList()
{
    CMainFrame* main = MainFrameOf(m_frame);
    return main ? &main->m_syntaxList : nullptr;
}

void CFrameOptionsHost::SaveLayout()
{
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->SaveLayout();
}

CString CFrameOptionsHost::GetCommandBarsFile()
{
    CMainFrame* main = MainFrameOf(m_frame);
    return main ? main->GetCommandBarsFile() : CString();
}

BOOL CFrameOptionsHost::IsElevated()
{
    CQuilvernApp* app = GetQuilvernApp();
    return app && app->IsElevated();
}

void CFrameOptionsHost::RemoveShellAssociations()
{
    if (CQuilvernApp* app = GetQuilvernApp())
        app->WithdrawShellAssociations();
}

void CFrameOptionsHost::ApplyShellAssociations()
{
    if (CQuilvernApp* app = GetQuilvernApp())
        app->ApplyShellAssociations();
}

void CFrameOptionsHost::ReloadAccelerators()
{
    if (CMainFrame* main = MainFrameOf(m_frame))
        main->LoadUserShortcuts();
}

bool CFrameOptionsHost::AcceptsImportedText(const SRegDataText& value)
{
    return IsStorableFtpServerText(value.subKey, value.name, value.text);
}

// A bar that does not exist counts as not hidden.
BOOL CFrameOptionsHost::IsTemplatesBarAutoHidden()
{
    CMainFrame* main = MainFrameOf(m_frame);
    const CXTPToolBarTemplate* bar = CXTPToolBarTemplate::FindIn(main ? main->GetCommandBars() : nullptr);
    return bar && bar->IsAutoHidden();
}

void CFrameOptionsHost::ShowTemplatesBar()
{
    CMainFrame* main = MainFrameOf(m_frame);
    CXTPCommandBars* bars = main ? main->GetCommandBars() : nullptr;
    if (CXTPToolBarTemplate* bar = CXTPToolBarTemplate::FindIn(bars))
    {
        // Auto-hide is switched off before the bar is shown, so that it stays in view.
        bar->SetAutoHidden(FALSE);
        bars->ShowCommandBar(bar, TRUE);
    }
}

void CFrameOptionsHost::RebuildTemplateLists()
{
    CXTPControlTemplateList::InvalidateAll(TRUE);
}

// The order of these locals matters: they are destroyed in reverse, so the sheet goes first, then
// the scope, and the host that the scope points to goes last.
INT_PTR RunOptionsSheet(CMDIFrameWnd* frame, BOOL toolsOnly)
{
    CFrameOptionsHost host(frame);
    COptionsHostScope scope(&host);
    CConfigPropertySheet sheet(toolsOnly, frame);
    return sheet.DoModal();
}

INT_PTR RunCustomizeSheet(CMDIFrameWnd* frame, UINT nIDMenu)
{
    CMainFrame* main = MainFrameOf(frame);
    // Without command bars there is nothing to customise, and the caller gets the same answer as
    // when the user cancels.
    if (!main || !main->GetCommandBars())
        return IDCANCEL;
    CFrameOptionsHost host(frame);
    COptionsHostScope scope(&host);
    CCustomizeSheet sheet(main->GetCommandBars(), frame, nIDMenu);
    return sheet.DoModal();
}

// CFrameOptionsHost: the options pages' host over the main frame (options/OptionsHost.h):
// always on top, the tray icon, the auto-save timers, the layout, the active view, the
// themes, the syntax definitions, and for the settings package the layout, the command
// bars' file, the registrations and the shortcuts; the code-template lists and their bar;
// the recent files' limit, and the panes' settings read again after a settings import.
// RunOptionsSheet shows the options sheet, RunCustomizeSheet the customise sheet, modally
// over the main window with this host installed. User-interface thread only.
#pragma once

#include "options/OptionsHost.h"

class CMDIFrameWnd;

class CFrameOptionsHost : public IOptionsHost
{
public:
    explicit CFrameOptionsHost(CMDIFrameWnd* frame) : m_frame(frame) {}

    void SetAlwaysOnTop(BOOL bOnTop) override;
    void ShowTrayIcon(BOOL bShow, UINT nIconId) override;
    void ResetAutoSaveTimers() override;
    void TrimRecentFiles(int nMax) override;
    void LoadLayout() override;
    void ReloadPanes() override;
    CView* GetActiveChildView() override;
    void UpdateFrameTitles() override;
    void ApplyThemes(int nTheme, int nTabTheme, int nPaneTheme, BOOL bDisableLuna) override;
    CSyntaxList* GetSyntaxList() override;
    void SaveLayout() override;
    CString GetCommandBarsFile() override;
    BOOL IsElevated() override;
    void RemoveShellAssociations() override;
    void ApplyShellAssociations() override;
    void ReloadAccelerators() override;
    BOOL IsTemplatesBarAutoHidden() override;
    void ShowTemplatesBar() override;
    void RebuildTemplateLists() override;

private:
    CMDIFrameWnd* m_frame;
};

// toolsOnly: only the external tools' page. Returns the sheet's DoModal result.
INT_PTR RunOptionsSheet(CMDIFrameWnd* frame, BOOL toolsOnly);
// The customise sheet over the frame's command bars, its commands from the menu resource.
INT_PTR RunCustomizeSheet(CMDIFrameWnd* frame, UINT nIDMenu);

// IOptionsHost: what the options pages ask of the main frame, the application and the panes.
// The application installs its host while the sheet runs (COptionsHostScope); without one,
// the stand-in answers (COptionsHostStandIn: every call to the frame does nothing and the
// settings root is the application's settings key), so pages work in tests with a recording
// host of their own built on the stand-in. What the frame must answer is pure here, so a host
// of the program that forgets one does not compile. Views are not reached through the host:
// the pages walk the open documents' views themselves (OptionsViews.h).
// User-interface thread only; no call throws.
#pragma once

#include "framework/base/String.h"

class CSyntaxList;
class CView;
struct SRegDataText;

class IOptionsHost
{
public:
    virtual ~IOptionsHost() = default;

    // The key below HKEY_CURRENT_USER that holds the program's settings.
    virtual CString GetSettingsKey();
    // "KeepWindowVisible"
    virtual void SetAlwaysOnTop(BOOL bOnTop) = 0;
    // "ShowTrayIcon" and the icon resource that "TrayIcon" names.
    virtual void ShowTrayIcon(BOOL bShow, UINT nIconId) = 0;
    // The auto-save periods changed: every open document's timer is armed again.
    virtual void ResetAutoSaveTimers() = 0;
    // "MaxRecentFiles" changed: the recent-files list keeps at most that many per folder.
    virtual void TrimRecentFiles(int nMax) = 0;
    // The main frame's bars and docking layout are read again (after a settings import).
    virtual void LoadLayout() = 0;
    // The pane windows that exist read their settings again (after a settings import): the
    // looks of the output, console and find-results panes, the browsers' lists, the FTP
    // servers.
    virtual void ReloadPanes() = 0;
    // The view of the active document window, null without one.
    virtual CView* GetActiveChildView() = 0;
    // The active document window renews its caption ("ShowFilePath").
    virtual void UpdateFrameTitles() = 0;
    // The looks of the command bars, document tabs and docking panes for the stored list
    // indexes ("Theme", "TabTheme", "PaneTheme") and "DisableLunaColors"; the main window
    // and its bars are redrawn.
    virtual void ApplyThemes(int nTheme, int nTabTheme, int nPaneTheme, BOOL bDisableLuna) = 0;
    // The id of the interface language now shown (the file types are kept per language).
    virtual int GetLanguageId();
    // The main frame's syntax definitions; null when there is none.
    virtual CSyntaxList* GetSyntaxList() = 0;
    // The program's registration with the shell for the current user
    // (core/ShellRegistrar.h; descriptions are string-table ids). The program file is the
    // running one.
    virtual BOOL RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId,
                                   UINT descriptionId);
    virtual BOOL UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId);
    // ".qvp" and ".qvr" as the stored association settings say.
    virtual void RegisterProjectAndResultTypes();

    // --- the settings package (a settings import replaces the stored settings)
    // The main frame stores its layout and the command bars' state, so that an export
    // carries what is shown now.
    virtual void SaveLayout() = 0;
    // The command bars' state file; empty when the program keeps none.
    virtual CString GetCommandBarsFile() = 0;
    // Whether this process may write the settings of all users (HKEY_LOCAL_MACHINE).
    virtual BOOL IsElevated() = 0;
    // Withdraws every registration the stored association settings made, or makes them.
    virtual void RemoveShellAssociations() = 0;
    virtual void ApplyShellAssociations() = 0;
    // The main frame reads its keyboard shortcuts ("Accelerators") again.
    virtual void ReloadAccelerators() = 0;
    // Whether a text value of an imported package may be stored (subKey below the settings
    // key): a value that would change a command the program sends to a server may not.
    virtual bool AcceptsImportedText(const SRegDataText& value) = 0;

    // --- the code-template lists (the customise sheet's "Code Templates" page)
    // Whether the Code Templates Bar is hidden now only because it shows no template.
    virtual BOOL IsTemplatesBarAutoHidden() = 0;
    // Shows the Code Templates Bar (the first one of the command bars).
    virtual void ShowTemplatesBar() = 0;
    // Every templates list of the menus and bars is built again.
    virtual void RebuildTemplateLists() = 0;
};

// The host while none is installed: the frame's calls do nothing, its questions get the
// empty answer (no view, no syntax list, no command-bars file, not elevated).
class COptionsHostStandIn : public IOptionsHost
{
public:
    void SetAlwaysOnTop(BOOL) override {}
    void ShowTrayIcon(BOOL, UINT) override {}
    void ResetAutoSaveTimers() override {}
    void TrimRecentFiles(int) override {}
    void LoadLayout() override {}
    void ReloadPanes() override {}
    CView* GetActiveChildView() override { return nullptr; }
    void UpdateFrameTitles() override {}
    void ApplyThemes(int, int, int, BOOL) override {}
    CSyntaxList* GetSyntaxList() override { return nullptr; }
    void SaveLayout() override {}
    CString GetCommandBarsFile() override { return CString(); }
    BOOL IsElevated() override { return FALSE; }
    void RemoveShellAssociations() override {}
    void ApplyShellAssociations() override {}
    void ReloadAccelerators() override {}
    bool AcceptsImportedText(const SRegDataText&) override { return true; }
    BOOL IsTemplatesBarAutoHidden() override { return FALSE; }
    void ShowTemplatesBar() override {}
    void RebuildTemplateLists() override {}
};

// The installed host, or the stand-in.
IOptionsHost& OptionsHost();

// Installs host for the scope's life and puts the previous one back after.
class COptionsHostScope
{
public:
    explicit COptionsHostScope(IOptionsHost* host);
    ~COptionsHostScope();
    COptionsHostScope(const COptionsHostScope&) = delete;
    COptionsHostScope& operator=(const COptionsHostScope&) = delete;

private:
    IOptionsHost* m_previous;
};

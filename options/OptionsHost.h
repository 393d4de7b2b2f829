// IOptionsHost: what the options pages ask of the main frame, the application and the panes.
// The application installs its host while the sheet runs (COptionsHostScope); without one,
// every call is a no-op and the settings root is the application's settings key, so pages
// work in tests with a recording host of their own. Views are not reached through the host:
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
    virtual void SetAlwaysOnTop(BOOL /*bOnTop*/) {}
    // "ShowTrayIcon" and the icon resource that "TrayIcon" names.
    virtual void ShowTrayIcon(BOOL /*bShow*/, UINT /*nIconId*/) {}
    // The auto-save periods changed: every open document's timer is armed again.
    virtual void ResetAutoSaveTimers() {}
    // "MaxRecentFiles" changed: the recent-files list keeps at most that many per folder.
    virtual void TrimRecentFiles(int /*nMax*/) {}
    // The main frame's bars and docking layout are read again (after a settings import).
    virtual void LoadLayout() {}
    // The panes that exist read their settings again (fonts, colours, lists, templates).
    virtual void ReloadPanes() {}
    // The view of the active document window, null without one.
    virtual CView* GetActiveChildView() { return nullptr; }
    // The active document window renews its caption ("ShowFilePath").
    virtual void UpdateFrameTitles() {}
    // The looks of the command bars, document tabs and docking panes for the stored list
    // indexes ("Theme", "TabTheme", "PaneTheme") and "DisableLunaColors"; the main window
    // and its bars are redrawn.
    virtual void ApplyThemes(int /*nTheme*/, int /*nTabTheme*/, int /*nPaneTheme*/, BOOL /*bDisableLuna*/) {}
    // The id of the interface language now shown (the file types are kept per language).
    virtual int GetLanguageId();
    // The main frame's syntax definitions; null when there is none.
    virtual CSyntaxList* GetSyntaxList() { return nullptr; }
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
    virtual void SaveLayout() {}
    // The command bars' state file; empty when the program keeps none.
    virtual CString GetCommandBarsFile() { return CString(); }
    // Whether this process may write the settings of all users (HKEY_LOCAL_MACHINE).
    virtual BOOL IsElevated() { return FALSE; }
    // Withdraws every registration the stored association settings made, or makes them.
    virtual void RemoveShellAssociations() {}
    virtual void ApplyShellAssociations() {}
    // The main frame reads its keyboard shortcuts ("Accelerators") again.
    virtual void ReloadAccelerators() {}
    // Whether a text value of an imported package may be stored (subKey below the settings
    // key): a value that would change a command the program sends to a server may not.
    virtual bool AcceptsImportedText(const SRegDataText& /*value*/) { return true; }

    // --- the code-template lists (the customise sheet's "Code Templates" page)
    // Whether the Code Templates Bar is hidden now only because it shows no template.
    virtual BOOL IsTemplatesBarAutoHidden() { return FALSE; }
    // Shows the Code Templates Bar (the first one of the command bars).
    virtual void ShowTemplatesBar() {}
    // Every templates list of the menus and bars is built again.
    virtual void RebuildTemplateLists() {}
};

// The installed host, or the no-op host.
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

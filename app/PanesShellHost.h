// CShellPanesHost: the shell's side of what the file panes need (CPanesHost): the settings
// key, opening files as text or binary, the active and open documents' paths, the quick
// view while it is the active child, the main window, rebuilding the favorites lists
// after a change, and the projects' file filter, start folder and save-files dialog. Owned by the application, which installs it at start-up.
// User-interface thread only.
#pragma once

#include "panes/PanesHost.h"

class CQuilvernApp;

class CShellPanesHost : public CPanesHost
{
public:
    explicit CShellPanesHost(CQuilvernApp& app) : m_app(app) {}

    CString GetSettingsKey() override;
    CDocument* OpenFile(const CString& path, BOOL binary) override;
    CString GetActiveDocumentPath() override;
    std::vector<CString> GetOpenDocumentPaths() override;
    CQuickViewDoc* GetActiveQuickView() override;
    void OnFavoritesChanged() override;
    CCrystalEditView* GetActiveTextView() override;
    BOOL InsertIntoHexView(const CString& text) override;
    void AddFavorite(const CString& path) override;
    CString GetBrowserFolder() override;
    // The save-files dialog listing the modified projects.
    BOOL ChooseProjectsToSave(const std::vector<CProjectDlg*>& projects, std::vector<CProjectDlg*>& toSave) override;

private:
    CQuilvernApp& m_app;
};

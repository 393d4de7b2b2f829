// CShellFindHost: the shell's side of what the Find and Replace pane needs (CFindHost): the
// active editor document, the text and binary documents open on files (not the quick view's
// preview), the two find-results panes of the main frame, the toolbar's find box, the
// finished notice with its "Do not show again" box, and hiding the pane.
// Owned by the application, which installs it at start-up. User-interface thread only.
#pragma once

#include "search/FindHost.h"

class CQuilvernApp;

class CShellFindHost : public CFindHost
{
public:
    explicit CShellFindHost(CQuilvernApp& app) : m_app(app) {}

    CDocument* GetActiveEditorDoc() override;
    std::vector<SOpenFileDocument> GetOpenFileDocuments() override;
    CSearchResultView* GetResultList(int index) override;
    void ShowResultList(int index) override;
    void PutIntoFindBox(const CString& text) override;
    void ShowSearchFinished() override;
    void HideFindPane(BOOL close) override;
    void HideFindInFilesPane(BOOL close) override;

private:
    void HidePane(UINT nPaneID, BOOL close);

    CQuilvernApp& m_app;
};

// CShellTemplatesHost: the shell's side of the code templates (CTemplatesHost): the active
// editor document and text view of the main frame, the main window, opening a file as text,
// the templates pane, which owns the live collection, and the projects pane's active project.
// Owned by the application, which installs it at start-up. User-interface thread only.
#pragma once

#include "templates/Templates.h"
#include "templates/TemplatesHost.h"

class CQuilvernApp;

class CShellTemplatesHost : public CTemplatesHost
{
public:
    explicit CShellTemplatesHost(CQuilvernApp& app) : m_app(app) {}

    CString GetActiveDocumentPath() override;
    CTextEditView* GetActiveTextView() override;
    void ReloadTemplates() override;
    CTemplatesView* GetTemplatesView() override;
    CWnd* GetMainWindow() override;
    void OpenDocumentFile(const CString& path) override;
    STemplateProject GetActiveProject() override;

    // The live collection of the templates pane, its window made hidden at the first call;
    // an empty collection while there is no main frame.
    CTemplates& EnsureTemplatesLoaded();

private:
    CQuilvernApp& m_app;
    CTemplates m_none;
};

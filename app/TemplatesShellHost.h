// CShellTemplatesHost: the shell's side of the code templates (CTemplatesHost): the active
// editor document and text view of the main frame, and the live template collection, loaded
// when the text view first asks for templates (the templates pane takes it over once it
// exists). No project is ever active yet. Owned by the application, which installs it at
// start-up. User-interface thread only.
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

    // The live collection, loaded at the first call.
    CTemplates& EnsureTemplatesLoaded();

private:
    CQuilvernApp& m_app;
    CTemplates m_templates;
    BOOL m_bLoaded = FALSE;
};

// The test MDI shell's editor mode: files open into the editor's text document with a view
// derived from the text view, in the default colours and "Courier New", with the shell's own
// menu and accelerators of the text view's commands. The shell program and the editor tests
// share these classes. User-interface thread only.
#pragma once

#include "editor/view/CrystalTextView.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WinApp.h"

class CShellEditView : public CCrystalTextView
{
    DECLARE_DYNCREATE(CShellEditView)
    DECLARE_MESSAGE_MAP()
public:
    // The shell's font: "Courier New" of 10 points, fixed pitch (Liberation Mono under Wine).
    static LOGFONTW ShellFont();

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
};

// Adds the template of text files in the editor's document and the shell's text view;
// returns it (owned by the application).
CMultiDocTemplate* ShellAddEditorTemplate(CWinApp& app);

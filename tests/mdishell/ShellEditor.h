// The test MDI shell's editor mode: files open into the editor's text document with a view
// derived from the edit view, in the default colours and "Courier New", with line numbers
// and syntax colours (the definition the file's extension chooses from the syntax folder
// beside the program), and with the shell's own menu and accelerators of the view's
// commands: the file is edited, undone and saved as in the program. The shell program and the editor tests share these classes. User-interface
// thread only.
#pragma once

#include "editor/view/CrystalEditView.h"
#include "editor/view/ViewSyntaxSource.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WinApp.h"

class CSyntaxColoring;
class CSyntaxList;

class CShellEditView : public CCrystalEditView
{
    DECLARE_DYNCREATE(CShellEditView)
    DECLARE_MESSAGE_MAP()
public:
    CShellEditView();

    // The shell's font: "Courier New" of 10 points, fixed pitch (Liberation Mono under Wine).
    static LOGFONTW ShellFont();

    // The definition that colours the rows (none: plain text).
    CSyntaxColoring* GetSyntax() const { return m_pSyntax; }
    void SetSyntax(CSyntaxColoring* syntax);

    LineParseState ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count) override;
    LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count) override;
    void OnInitialUpdate() override;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;

private:
    CViewSyntaxSource m_syntaxSource;
    CSyntaxColoring* m_pSyntax = nullptr;
};

// Editor mode's set-up switches, applied to a view (lines and columns from 1):
// "/bookmark=LINE", "/numbered=DIGIT:LINE", "/select=LINE:COLUMN-LINE:COLUMN". They put
// marks and a selection on screen before the commands that set them exist. FALSE for any
// other text; lines outside the document are ignored.
bool ShellApplyEditorSwitch(CShellEditView& view, const wchar_t* arg);

// The shell's syntax definitions, loaded from the syntax folder on first use.
CSyntaxList& ShellSyntaxList();

// Adds the template of text files in the editor's document and the shell's text view;
// returns it (owned by the application).
CMultiDocTemplate* ShellAddEditorTemplate(CWinApp& app);

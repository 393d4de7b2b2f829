// CShellTextViewHost: the shell's side of what the text views need (CTextViewHost): the
// active text view of the main frame, the ids of the status bar's panes, the docking panes
// (the Find and Replace pane is shown on Ctrl+F), the find dialog of that pane, and the find
// box on the Search bar (toolbar 136) when the bar holds a combo box for it. The code
// templates are the application's live collection, and each text view prints through a print
// engine of its own. Window transparency and the IntelliSense settings are the base class's
// own work, which serves the program as it is; the file filters of Insert File are the
// document host's (the user's list). Owned by the application, which installs it at
// start-up. User-interface thread only; nothing here throws.
#pragma once

#include "editor/view/TextViewHost.h"

class CQuilvernApp;
class CXTPControlComboBox;
class CFindDialog;

class CShellTextViewHost : public CTextViewHost
{
public:
    explicit CShellTextViewHost(CQuilvernApp& app) : m_app(app) {}

    CTextEditView* GetActiveTextView() override;
    UINT GetStatusPaneId(int nIndex) override;
    void ShowPane(UINT nPaneId) override;

    CString GetFindBoxText() override;
    void SetFindBoxText(const CString& text) override;
    void AddFindBoxHistory(const CString& text) override;
    BOOL IsFindBoxFocused() override;
    void FocusFindBox() override;
    BOOL IsSearchBarVisible() override;
    void ShowSearchBar() override;

    // The find dialog of the Find and Replace pane (TextViewShellHostFind.cpp).
    BOOL IsFindDialogCreated() override;
    CString GetFindText() override;
    void SetFindText(const CString& text) override;
    void AddFindHistory(const CString& text) override;
    void FocusFindText() override;
    void SetFindScopeActiveDocument() override;
    BOOL GetFindRecording() override;
    void SetFindRecording(BOOL on) override;
    BOOL FindNext(FindDirection direction) override;
    void UpdateFindControls() override;

    // The multiple-clipboards pane of the main frame.
    void PasteNextClipboard(CTextEditView& view) override;

    std::unique_ptr<ICrystalPageInfo> CreatePageInfo(CTextEditView& view) override;
    std::unique_ptr<ICrystalPageInfo> CreateBinaryPageInfo(CView& view) override;
    // The print engine shows its own preview.
    BOOL CanPrintPreview() override { return TRUE; }

    // The application's live template collection (CShellTemplatesHost).
    void EnsureTemplatesLoaded() override;
    int GetTemplateFileCount() override;
    CCodeTemplateFile* GetTemplateFile(int nIndex) override;
    unsigned GetTemplatesGeneration() override;

private:
    // The find box of the Search bar, when it is a combo box; else nullptr.
    CXTPControlComboBox* FindBox();
    // The find pane's dialog; make: its window is made first when it is not yet.
    CFindDialog* FindDialog(bool make = false);

    CQuilvernApp& m_app;
};

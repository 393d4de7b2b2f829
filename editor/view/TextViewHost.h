// CTextViewHost: what the program's text view (CTextEditView) needs from the parts of the
// program above the editor: the find dialog and its find box, the find box of the command
// bars, the Find and Replace pane, the status bar, window transparency, the code templates
// and the print engine. The base class is the stand-alone behaviour, small stand-ins that
// keep each contract:
//   - find dialog: keeps its text and history (plain, case-blind search), its scope and its
//     recording switch; FindNext searches the active text view's whole text from the end of
//     its selection (backward: from its start) with wrap, selects the match or says 5135;
//   - find box of the command bars: a text, a history and a focus flag; the Search bar is
//     always shown, panes are not there, status panes have no ids;
//   - transparency: the layered style and alpha set on the window itself;
//   - code templates: none (the templates area answers in the program, tests with lists
//     of their own);
//   - print engine: none (the view prints through its own printing).
// The shell installs a host of its own with Install; tests install one that answers or
// records. The host is not owned by the views and must outlive them.
// User-interface thread only. Nothing here throws.
#pragma once

#include "core/SettingsCatalogue.h"
#include "editor/search/SearchFlag.h"
#include "editor/view/CodeTemplates.h"
#include "framework/base/String.h"

#include <memory>
#include <vector>

class CCrystalTextView;
class CTextEditView;
class CView;
class CWnd;
class ICrystalPageInfo;

class CTextViewHost
{
public:
    virtual ~CTextViewHost();

    // --- the find dialog (shown in the Find and Replace pane)
    virtual BOOL IsFindDialogCreated() { return TRUE; }
    virtual CString GetFindText() { return m_strFindText; }
    virtual void SetFindText(const CString& text) { m_strFindText = text; }
    // Puts the text at the top of the find box's history (an older equal entry goes).
    virtual void AddFindHistory(const CString& text);
    virtual void FocusFindText() {}
    // Checks "Active Document" (1093) among the scope buttons.
    virtual void SetFindScopeActiveDocument() { m_nFindScope = 1093; }
    // While on, every match a search finds is also added to the results list.
    virtual BOOL GetFindRecording() { return m_bRecording; }
    virtual void SetFindRecording(BOOL on) { m_bRecording = on; }
    // The next (Backward: previous) match of the dialog's text from the caret of the active
    // view, with wrap; selects it or tells the user 5135. FALSE when nothing was found.
    virtual BOOL FindNext(FindDirection direction);
    // Refreshes the dialog's scope and buttons for the active view.
    virtual void UpdateFindControls() {}

    // --- the find box of the command bars (on the Search bar, toolbar 136)
    virtual CString GetFindBoxText() { return m_strFindBoxText; }
    virtual void SetFindBoxText(const CString& text) { m_strFindBoxText = text; }
    virtual void AddFindBoxHistory(const CString& text);
    // TRUE while the keyboard focus is in the box's edit field.
    virtual BOOL IsFindBoxFocused() { return m_bFindBoxFocused; }
    // The box's edit field gets the focus with all its text selected.
    virtual void FocusFindBox() { m_bFindBoxFocused = TRUE; }
    virtual BOOL IsSearchBarVisible() { return TRUE; }
    virtual void ShowSearchBar() {}

    // --- the main frame
    // Shows and activates the docking pane (33062-33077), making its window the first time.
    virtual void ShowPane(UINT nPaneId) {}
    // The command id of the status bar's pane at the index; 0 when there is none.
    virtual UINT GetStatusPaneId(int nIndex) { return 0; }
    // The text view that commands go to; the stand-in knows none.
    virtual CTextEditView* GetActiveTextView() { return m_pActiveView; }
    // 0 opaque; otherwise layered with alpha (100 - percent) * 255 / 100.
    virtual void SetWindowTransparency(HWND hWnd, int nPercent);

    // --- settings of the "IntelliSense" section below the settings key
    virtual int ReadIntelliSenseInt(const SSetting& setting);
    virtual BOOL WriteIntelliSenseInt(const SSetting& setting, int nValue);

    // --- code templates
    // Makes sure the template files are loaded (the Code Templates pane window exists).
    virtual void EnsureTemplatesLoaded() {}
    virtual int GetTemplateFileCount() { return 0; }
    // nullptr for an index out of range.
    virtual CCodeTemplateFile* GetTemplateFile(int nIndex) { return nullptr; }
    // Changes whenever template objects may have gone (a reload, a file's list changed): a
    // suggestion list filled before holds pointers that must not be used.
    virtual unsigned GetTemplatesGeneration() { return 0; }

    // --- editing commands
    // Pastes the next record of the multiple-clipboards pane into the view; the stand-in has
    // no pane and does nothing.
    virtual void PasteNextClipboard(CTextEditView& view) {}

    // --- printing
    // A new print object for the view, loaded with the stored print settings; null without a
    // print engine (the view then prints through its own printing).
    virtual std::unique_ptr<ICrystalPageInfo> CreatePageInfo(CTextEditView& view);
    // The same for a view of another kind (a hexadecimal view); null without a print engine.
    virtual std::unique_ptr<ICrystalPageInfo> CreateBinaryPageInfo(CView& view);
    // Print preview needs the print engine; the stand-in has none.
    virtual BOOL CanPrintPreview() { return FALSE; }

    static CTextViewHost& Current();
    // Makes host the one of every text view; nullptr goes back to the stand-alone host.
    static void Install(CTextViewHost* host);

    // The view the stand-in searches in (tests and the shell set it).
    CTextEditView* m_pActiveView = nullptr;
    std::vector<CString> m_findHistory;
    std::vector<CString> m_findBoxHistory;
    int m_nFindScope = 1093;

protected:
    CString m_strFindText;
    CString m_strFindBoxText;
    BOOL m_bRecording = FALSE;
    BOOL m_bFindBoxFocused = FALSE;
};

// Puts text at the top of a history list, removing an older equal entry (the box's rules:
// blanks around it trimmed; an empty text is not added).
void AddToHistoryList(std::vector<CString>& history, const CString& text);
// Searches the view's whole text for what (plain, case-blind) from its selection's end
// (backward: start) with wrap and selects the match; FALSE when there is none.
BOOL FindInTextView(CCrystalTextView& view, const CString& what, BOOL backward);

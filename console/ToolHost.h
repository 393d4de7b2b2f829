// CToolHost: what an external tool needs from the program around it: the active document
// (its path and its save), the text view's caret and selection, the active project's
// fields, the two input/output panes, the settings root, the questions and messages it
// shows, and the choosers of its properties dialog. The base class is the stand-alone behaviour (no document, no view, no project, no
// panes; questions and messages go to the user); the shell installs its own host while its
// main frame exists, and tests install one that answers. User-interface thread only.
#pragma once

#include "framework/base/String.h"

#include <map>
#include <vector>

class COutputView;
class CWnd;

// The fields of the active project the tool variables give.
struct SToolProject
{
    CString filePath;
    CString name;
    CString description;
    CString organization;
    CString author;
};

class CToolHost
{
public:
    virtual ~CToolHost() = default;

    static CToolHost& Current();
    // nullptr puts the stand-alone host back.
    static void Install(CToolHost* host);

    // TRUE when a document is active; path is its file (empty while untitled).
    virtual BOOL GetActiveDocument(CString& path) { return FALSE; }
    // Saves the active document when it is modified; FALSE when that save failed (the user
    // was told why) or its Save As was cancelled.
    virtual BOOL SaveActiveDocument() { return TRUE; }
    // TRUE when a text view is active: its caret (0-based line and character) and selection.
    virtual BOOL GetActiveTextView(int& line, int& column, CString& selection) { return FALSE; }
    // TRUE when a project is active (the projects pane's), with its fields.
    virtual BOOL GetActiveProject(SToolProject& project) { return FALSE; }

    // Input/output pane 0 or 1: its view, nullptr when the program has none.
    virtual COutputView* GetOutputPane(int index) { return nullptr; }
    // The pane's window exists and shows.
    virtual BOOL IsOutputPaneVisible(int index) { return FALSE; }
    // Shows the pane, its window made first when it has none; FALSE when it cannot show.
    virtual BOOL ShowOutputPane(int index) { return FALSE; }

    // The settings key below HKEY_CURRENT_USER ("Software\Brasmoor\Quilvern").
    virtual CString GetSettingsRoot();

    // Asks for a tool's parameters (prompt string 5147); FALSE when cancelled.
    virtual BOOL PromptParameters(CString& parameters);
    // A message box of the type; the button chosen.
    virtual int ShowMessage(const CString& text, UINT type);

    // The stored tools changed: the shortcuts and the tools lists follow.
    virtual void ToolsChanged() {}
    // The stored tools were renumbered and g_mapToolProcesses with them (Renumber: the numbers
    // that kept a process before, old number -> new one): what waits for a tool follows it.
    virtual void ToolsRenumbered(const std::vector<UINT>& before, const std::map<UINT, UINT>& numbers) {}

    // The choosers of the properties dialog, owned by parent; FALSE (nothing changed) on
    // Cancel. A program to run (path: the current command on entry).
    virtual BOOL AskProgramPath(CWnd* parent, CString& path);
    // A folder (the picker titled "Select folder:").
    virtual BOOL AskFolder(CWnd* parent, CString& folder);
    // An icon of a file, environment strings in the chosen path expanded.
    virtual BOOL AskIcon(CWnd* parent, CString& file, int& index);
};

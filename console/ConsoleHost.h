// CConsoleHost: what the input/output and console panes need from the main frame: showing
// or closing their docking pane, the closing flag, the main window, and a new untitled text
// document made from a file. The base class is the stand-alone behaviour (no frame: nothing
// to show or close, never closing, no documents); the shell installs its own host while its
// main frame exists, and tests install one that records. User-interface thread only.
#pragma once

#include <windows.h>

class CWnd;

class CConsoleHost
{
public:
    virtual ~CConsoleHost() = default;

    static CConsoleHost& Current();
    // nullptr puts the stand-alone host back.
    static void Install(CConsoleHost* host);

    // Shows (bShow) or closes the docking pane of the id (33074 ... 33077).
    virtual void ShowPane(UINT nPaneId, BOOL bShow) {}
    // TRUE while the main window closes: an ended shell is not started again.
    virtual BOOL IsClosing() { return FALSE; }
    // A new untitled text document loaded from the file (line ends detected), marked
    // modified; FALSE when none could be made. The file stays the caller's.
    virtual BOOL OpenModifiedDocumentFromFile(LPCWSTR path) { return FALSE; }
    virtual CWnd* GetMainWindow() { return nullptr; }
};

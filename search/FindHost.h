// CFindHost: what the find panes need of the program around it: the active editor document,
// the editor's documents open on files, the two find-results lists, the toolbar's find box,
// the messages it shows and the pane it lives in. The base class is the stand-alone
// behaviour (the framework's main window, documents and message boxes, no results lists);
// the shell installs one that reaches its main frame, and tests install one that answers
// the messages and records them.
//
// Not owned by the find pane; it must outlive it. User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

class CCrystalTextBuffer;
class CDocument;
class CSearchResultView;
class CView;

// A document of the editor open on a file: replace in files changes the file there, in the
// text the user sees and can undo, and never writes the file under it.
struct SOpenFileDocument
{
    CString path; // as the document holds it
    // The document's text; null when it shows the file in a form replace cannot change
    // (bytes): the file is then left as it is.
    CCrystalTextBuffer* text = nullptr;
};

class CFindHost
{
public:
    virtual ~CFindHost() = default;

    // The document of the active MDI child, or null.
    virtual CDocument* GetActiveEditorDoc();
    // The editor's documents that are open on files (untitled ones left out). Valid until
    // the next message runs: a caller asks again after letting messages run.
    virtual std::vector<SOpenFileDocument> GetOpenFileDocuments();
    // The find-results list n (0 or 1), or null when there is none to record into.
    virtual CSearchResultView* GetResultList(int index) { return nullptr; }
    // Brings the find-results pane n to the front (posts its View command to the main window).
    virtual void ShowResultList(int index);
    // Puts the text into the toolbar's find box and at the top of its history.
    virtual void PutIntoFindBox(const CString& text) {}
    // Makes the view's frame the active MDI child.
    virtual void ActivateView(CView& view);
    // A message box with the text; the button pressed.
    virtual int ShowMessage(const CString& text, UINT type);
    // "The search has finished." with its "Do not show again" box (value "Find624").
    virtual void ShowSearchFinished();
    // Hides (close: closes) the pane of the find dialog and gives the focus to the active
    // document's view.
    virtual void HideFindPane(BOOL close) {}
    // The same for the Find and Replace in Files pane.
    virtual void HideFindInFilesPane(BOOL close) {}
    // Redraws the main window at once (after the mark options changed).
    virtual void RedrawMainWindow();

    static CFindHost& Current();
    // Makes host the find pane's; nullptr goes back to the stand-alone host.
    static void Install(CFindHost* host);
};

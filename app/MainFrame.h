// CMainFrame: the program's single MDI main window. It holds what the documents and the
// application read across the program: the syntax definitions, the closing and
// exit-requested flags, the tab-menu document, the auto-save timer counter, the file browser
// seam and the lookups of the active child's document and views. Its creation reads the
// settings it needs, tries the hand-over to a running instance and sets the text reader's
// UTF-8 detection; command bars, panes, status bar, tray icons and timers join it as the
// shell grows. It also answers the probe (Probe.h).
// Created on the heap by the application, which it outlives by nothing: it deletes itself
// when its window is destroyed. User-interface thread only.
#pragma once

#include "app/FileBrowserSeam.h"
#include "editor/syntax/SyntaxList.h"
#include "framework/docview/MDIFrame.h"

class CQuilvernDoc;
class CHexEditView;
class CTextEditView;
class CProbeReport;

class CMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
    DECLARE_MESSAGE_MAP()
public:
    CMainFrame();
    ~CMainFrame() override;

    // Hands out the next auto-save timer id (the first is 6); ids are never reused.
    UINT AddAutoSaveTimer(BOOL binary);

    // The active MDI child's editor document, hexadecimal view, text view and view of any
    // class; nullptr when nothing fits.
    CQuilvernDoc* GetActiveEditorDoc();
    CHexEditView* GetActiveHexView();
    CTextEditView* GetActiveTextView();
    CView* GetActiveChildView();

    // The file browser, or the seam that stands for it (never null).
    CFileBrowserSeam& GetFileBrowser() { return m_pFileBrowser ? *m_pFileBrowser : m_noFileBrowser; }
    // The pane plugs itself in (not owned; nullptr unplugs it).
    void SetFileBrowser(CFileBrowserSeam* browser) { m_pFileBrowser = browser; }

    // Shows the window with the start-up show command.
    void ShowWithSavedPlacement(int nCmdShow);

    // Every open document as "document" lines of a probe report.
    void AddDocumentsToProbe(CProbeReport& report);

    CSyntaxList m_syntaxList;
    UINT m_nAutoSaveTimerCounter = 5;
    // Raised while the program closes documents itself: closing the last one then opens no
    // new untitled one.
    BOOL m_bClosing = FALSE;
    BOOL m_bExitRequested = FALSE;
    // While the context menu of an MDI tab is open, the document of that tab.
    CQuilvernDoc* m_pTabMenuDoc = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnClose() override;
    // Hands the command line to an instance that already runs; TRUE when it took it.
    BOOL HandOverToRunningInstance();
    LRESULT OnProbe(WPARAM wParam, LPARAM lParam);

private:
    CFileBrowserSeam m_noFileBrowser;
    CFileBrowserSeam* m_pFileBrowser = nullptr;
};

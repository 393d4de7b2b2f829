// The classes of the test MDI shell: a text document (UTF-8 lines), a view that draws them,
// the main frame, and the registration of the text template. The shell program and the
// framework tests share them. User-interface thread only.
#pragma once

#include "framework/docview/DocTemplate.h"
#include "framework/docview/MDIFrame.h"
#include "framework/docview/View.h"
#include "framework/ole/Ole.h"
#include "framework/win/WinApp.h"

#include <vector>

class CShellTextDoc : public CDocument
{
    DECLARE_DYNCREATE(CShellTextDoc)
public:
    std::vector<CString> m_lines;
    void LoadContents(CFile& file) override;
    void SaveContents(CFile& file) override;
    void DeleteContents() override { m_lines.clear(); }
};

class CShellTextView : public CView
{
    DECLARE_DYNCREATE(CShellTextView)
public:
    CShellTextDoc* GetDocument() const { return static_cast<CShellTextDoc*>(CView::GetDocument()); }
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Text dropped on the view is added to the document as lines.
    DWORD OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DWORD OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DWORD dropEffect, CPoint point) override;
    // What the last OnUpdate was told, for the tests.
    int m_nUpdates = 0;
    LPARAM m_lastHint = 0;
};

class CShellMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CShellMainFrame)
    DECLARE_MESSAGE_MAP()
protected:
    void OnAppExit() { SendMessage(WM_CLOSE); }
};

// Adds the text template to the application; returns it (owned by the application).
CMultiDocTemplate* ShellAddTextTemplate(CWinApp& app, const CRuntimeClass* frameClass = nullptr);
// Makes the main frame and makes it the application's main window; nullptr on failure.
CShellMainFrame* ShellCreateMainFrame(CWinApp& app);
// Closes every document without asking and destroys the main frame without ending the
// thread's message loop (tests make and drop main frames one after another).
void ShellDestroyMainFrame(CWinApp& app, CFrameWnd* frame);

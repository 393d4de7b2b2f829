// The document/view side of CFrameWnd: views made from the creation context, the active
// view and document, layout, titles and closing.
#include "framework/docview/DocTemplate.h"
#include "framework/docview/PreviewView.h"
#include "framework/docview/View.h"
#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "framework/win/WindowPos.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

namespace
{
// The first view below hWnd: the pane AFX_IDW_PANE_FIRST, looked for depth first (a splitter
// holds its first pane under the same id).
CView* FindFirstView(HWND hWnd)
{
    for (HWND child = ::GetTopWindow(hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        if (::GetDlgCtrlID(child) != AFX_IDW_PANE_FIRST)
            continue;
        if (auto* view = dynamic_cast<CView*>(CWnd::FromHandlePermanent(child)))
            return view;
        if (CView* inner = FindFirstView(child))
            return inner;
    }
    return nullptr;
}
}

CView* CFrameWnd::GetActiveView() const
{
    return dynamic_cast<CView*>(m_pActiveViewWnd);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = GetActiveView();
    if (pViewNew == m_pActiveViewWnd)
        return;
    SetActiveViewWindow(pViewNew);
    if (!bNotify)
        return;
    if (old)
        old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CCreateContext* CFrameWnd::GetCreateContext(LPCREATESTRUCT lpcs) const
{
    if (!lpcs || !lpcs->lpCreateParams)
        return nullptr;
    if (lpcs->dwExStyle & WS_EX_MDICHILD)
        return reinterpret_cast<CCreateContext*>(static_cast<MDICREATESTRUCTW*>(lpcs->lpCreateParams)->lParam);
    return static_cast<CCreateContext*>(lpcs->lpCreateParams);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (static_cast<int>(Default()) == -1)
        return -1;
    if (!OnCreateClient(lpcs, GetCreateContext(lpcs)))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view)
    {
        delete object;
        return nullptr;
    }
    // A view that fails has deleted itself in PostNcDestroy once it had a window; one that
    // never got that far is leaked rather than risk deleting it twice.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible)
{
    CView* view = GetActiveView();
    if (!view)
    {
        view = FindFirstView(m_hWnd);
        if (view)
            SetActiveView(view, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    if (bMakeVisible)
    {
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    if (CDocument* doc = GetActiveDocument())
        doc->UpdateFrameCounts();
    else
        OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    RepositionBars(client);
    if (AfxGetPreviewView(this))
    {
        // The preview's toolbar, sized to its buttons, across the top.
        HWND bar = ::GetDlgItem(m_hWnd, AFX_IDW_TOOLBAR);
        if (bar && ::IsWindowVisible(bar))
        {
            RECT barRect{};
            ::GetWindowRect(bar, &barRect);
            const int height = barRect.bottom - barRect.top;
            AfxMoveWindow(bar, client.left, client.top, client.Width(), height, TRUE);
            client.top = std::min(client.bottom, client.top + height);
        }
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST))
        AfxMoveWindow(pane, client.left, client.top, client.Width(), client.Height(), TRUE);
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pActiveViewWnd && m_pActiveViewWnd->m_hWnd)
        m_pActiveViewWnd->SetFocus();
    else
        Default();
}

void CFrameWnd::OnDestroy()
{
    // A preview ends while its print view still exists.
    if (CPreviewView* preview = AfxGetPreviewView(this))
        preview->ClosePreview();
    // The views go after the frame: nobody may route to them any more.
    SetActiveViewWindow(nullptr);
    Default();
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    Default();
    if (CView* view = GetActiveView())
        view->OnActivateFrame(nState, this);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && m_bAddToTitle && doc ? static_cast<LPCTSTR>(doc->GetTitle()) : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    if (!m_hWnd)
        return;
    CString text;
    if (lpszDocName && *lpszDocName)
    {
        CString doc = lpszDocName;
        if (m_nWindow > 0)
        {
            CString number;
            number.Format(L":%d", m_nWindow);
            doc += number;
        }
        if (m_strTitle.IsEmpty())
            text = doc;
        else if (m_bPrefixTitle)
            text = doc + L" - " + m_strTitle;
        else
            text = m_strTitle + L" - " + doc;
    }
    else
        text = m_strTitle;
    if (GetWindowText() != text)
        SetWindowText(text);
}

void CFrameWnd::OnClose()
{
    // Closing a frame that shows a print preview ends the preview.
    if (CPreviewView* preview = AfxGetPreviewView(this))
    {
        preview->ClosePreview();
        return;
    }
    HWND self = m_hWnd;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
    {
        // The main frame takes every document along, after asking about each.
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(self))
            return; // closing the documents took this frame along
    }
    else if (CDocument* doc = GetActiveDocument())
    {
        if (!doc->CanCloseFrame(this))
            return;
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        return app->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnEndSession(BOOL bEnding)
{
    CWinApp* app = AfxGetApp();
    if (bEnding && app && app->m_pMainWnd == this)
        app->CloseAllDocuments(TRUE);
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    // Take the names first: opening a document may show messages and pump.
    std::vector<CString> names = AfxGetDroppedFileNames(hDropInfo);
    ::DragFinish(hDropInfo);
    ActivateFrame();
    CWinApp* app = AfxGetApp();
    for (const CString& name : names)
    {
        if (app)
            app->OpenDocumentFile(name);
    }
}

// Views that are a common control: the window is the control itself (its class and
// default style come from the constructor), painted by the control. CListView and CTreeView
// give the control's wrapper; the object GetListCtrl/GetTreeCtrl return is a temporary that
// lives until the thread's next idle time. User-interface thread only.
#pragma once

#include "framework/controls/ListTreeCtrl.h"
#include "framework/docview/View.h"

class CCtrlView : public CView
{
    DECLARE_DYNAMIC(CCtrlView)
    DECLARE_MESSAGE_MAP()
public:
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}
    void OnDraw(CDC*) override {}
    void OnPaint() override { Default(); }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    CString m_strClass;
    DWORD m_dwDefaultStyle;
};

class CListView : public CCtrlView
{
    DECLARE_DYNCREATE(CListView)
public:
    CListView() : CCtrlView(WC_LISTVIEWW, AFX_WS_DEFAULT_VIEW) {}
    CListCtrl& GetListCtrl() const { return *AfxWndFromHandle<CListCtrl>(m_hWnd); }
};

class CTreeView : public CCtrlView
{
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView() : CCtrlView(WC_TREEVIEWW, AFX_WS_DEFAULT_VIEW) {}
    CTreeCtrl& GetTreeCtrl() const { return *AfxWndFromHandle<CTreeCtrl>(m_hWnd); }
};

/*
 * Ties a comparison window's frame to the comparison document, although the active view may be a
 * side view with a document of its own. GetDiffDoc relies on GetActiveDocument and both tab
 * handlers rely on GetDiffDoc, so a change to that lookup also changes the tab's text and tooltip.
 */
#include "compare/DiffChildFrame.h"

#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "compare/DiffTextView.h"
#include "framework/win/WndMsgMap.h"
#include "kit/KitMessages.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CDiffChildFrame, CChildFrame)

BEGIN_MESSAGE_MAP(CDiffChildFrame, CChildFrame)
    ON_WM_CREATE()
    ON_MESSAGE(WM_TAB_GET_TEXT, OnDiffTabGetText)
    ON_MESSAGE(WM_TAB_GET_TOOLTIP, OnDiffTabGetTooltip)
END_MESSAGE_MAP()

int CDiffChildFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    m_nStateIcon = kStateIcon;
    if (CChildFrame::OnCreate(lpcs) == -1)
        return -1;
    // The comparison's own keys instead of the text editor's (loaded from the resources, so
    // the system frees the old table).
    LoadAccelTable(MAKEINTRESOURCEW(IDR_COMPARE_ACCELERATORS));
    return 0;
}

CDocument* CDiffChildFrame::GetActiveDocument()
{
    // A side view's own document is just one side; its parent window is the form, whose document
    // is the comparison. For another active view the base class answers.
    if (auto* side = dynamic_cast<CDiffTextView*>(GetActiveView()))
        if (CWnd* form = side->GetParent())
            if (auto* view = dynamic_cast<CView*>(form))
                return view->GetDocument();
    return CChildFrame::GetActiveDocument();
}

CDiffDoc* CDiffChildFrame::GetDiffDoc()
{
    return dynamic_cast<CDiffDoc*>(GetActiveDocument());
}

LRESULT CDiffChildFrame::OnDiffTabGetText(WPARAM, LPARAM)
{
    // One answer for every frame, valid until the next question: the tab client copies it.
    static CString text;
    CDiffDoc* doc = GetDiffDoc();
    const CString title = doc ? doc->GetComparisonTitle() : GetTitle();
    // With m_nWindow 2 the title "a <-> b" becomes "a <-> b:2"; at 0 it stays bare.
    if (m_nWindow > 0)
        text.Format(L"%s:%d", title.GetString(), m_nWindow);
    else
        text = title;
    return reinterpret_cast<LRESULT>(text.GetString());
}

LRESULT CDiffChildFrame::OnDiffTabGetTooltip(WPARAM, LPARAM)
{
    static CString text;
    // The string outlives the call, so it is emptied first: a side without a path then gives an
    // empty tooltip, not the previous one.
    text.Empty();
    CDiffDoc* doc = GetDiffDoc();
    CDiffTextDoc* left = doc ? doc->GetLeft() : nullptr;
    CDiffTextDoc* right = doc ? doc->GetRight() : nullptr;
    if (left && right && !left->GetPathName().IsEmpty() && !right->GetPathName().IsEmpty())
        text = GetDocumentDisplayName(left) + L" <-> " +
               GetDocumentDisplayName(right);
    return reinterpret_cast<LRESULT>(text.GetString());
}

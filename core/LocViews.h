// The localising views: a form view whose template's section is applied at its first
// update and on WM_LOCALIZE_SELF (as for CLocDialog, never a caption: a form is a child),
// and a list view whose column headings inserted by id follow the language (as for
// CLocListCtrl). Both answer WM_LOCALIZE_SELF with 1. Views belong to their frame and
// delete themselves with their window. User-interface thread only; nothing throws.
#pragma once

#include "core/LocControls.h"
#include "framework/docview/CtrlView.h"
#include "framework/docview/FormView.h"

class CLocFormView : public CFormView
{
    DECLARE_DYNAMIC(CLocFormView)
    DECLARE_MESSAGE_MAP()
public:
    explicit CLocFormView(UINT nIDTemplate) : CFormView(nIDTemplate), m_nIDTemplate(nIDTemplate) {}
    explicit CLocFormView(LPCTSTR lpszTemplateName);

    // The framework's initial update (data into the controls), then Localize.
    void OnInitialUpdate() override;
    // Applies the template's section; FALSE without a window or a current pack.
    virtual BOOL Localize();

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);

private:
    UINT m_nIDTemplate = 0;
    CString m_strTemplateName; // for a template known by name
};

class CLocListView : public CListView
{
    DECLARE_DYNCREATE(CLocListView)
    DECLARE_MESSAGE_MAP()
public:
    // The list control of the view, with column insertion by heading id.
    CLocListCtrl& GetListCtrl() const { return *AfxWndFromHandle<CLocListCtrl>(m_hWnd); }
    // Re-texts the headings inserted by id; FALSE without a header control.
    virtual BOOL Localize() { return LocalizeListHeadings(m_hWnd); }

protected:
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
};

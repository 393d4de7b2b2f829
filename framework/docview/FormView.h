// CFormView: a view made from a dialog template, its controls filled by DoDataExchange
// (UpdateData(FALSE) at the initial update). The template's popup styles are dropped: the
// form is a child of its frame. Anchors added in OnInitialUpdate (after the base call) are
// measured against the template's size, so controls stretch with the view from the first
// layout on. Tab and the other dialog keys work inside the form after the frame's
// accelerators had their turn. Creation fails (FALSE) when the template is missing.
// User-interface thread only.
#pragma once

#include "framework/dialogs/ResizableLayout.h"
#include "framework/docview/View.h"

#include <vector>

class CFormView : public CView, public CResizableLayout
{
    DECLARE_DYNAMIC(CFormView)
    DECLARE_MESSAGE_MAP()
public:
    explicit CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)) {}
    explicit CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnDraw(CDC*) override {}
    void OnPaint() override { Default(); }
    void OnInitialUpdate() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // The size of the template in pixels (after creation).
    CSize GetTemplateSize() const { return m_sizeTemplate; }

protected:
    CWnd* GetResizableWnd() const override { return const_cast<CFormView*>(this); }
    void GetTotalClientRect(LPRECT lpRect) const override;
    CCreateContext* GetCreateContext(LPCREATESTRUCT lpcs) const override { return m_pCreateContext; }

private:
    LRESULT HandleFormInitialUpdate(WPARAM, LPARAM);
    LPCTSTR m_lpszTemplateName;
    CCreateContext* m_pCreateContext = nullptr;
    CSize m_sizeTemplate;
    bool m_bLayoutReady = false; // anchors measured; from now on the client area counts
};

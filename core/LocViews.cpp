/*
 * Gives form and list views the same answer to WM_LOCALIZE_SELF as dialogs. A form view remembers
 * its template from construction and, after its initial update, applies the pack section of that
 * template.
 */
#include "core/LocViews.h"

#include "core/LangManager.h"
#include "core/LocDialogs.h"

IMPLEMENT_DYNAMIC(CLocFormView, CFormView)
IMPLEMENT_DYNCREATE(CLocListView, CListView)

BEGIN_MESSAGE_MAP(CLocFormView, CFormView)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLocListView, CListView)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CLocFormView::CLocFormView(LPCTSTR lpszTemplateName) : CFormView(lpszTemplateName)
{
    // Exactly one of the two members is filled, and Localize tells by an empty name that the
    // number counts.
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDTemplate = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    else
        m_strTemplateName = lpszTemplateName;
}

void CLocFormView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    Localize();
}

BOOL CLocFormView::Localize()
{
    if (!m_hWnd || !g_pLangManager)
        return FALSE;
    // Shares the dialogs' naming, so a form with template 200 reads section "DLG_200".
    const CString section =
        LocTemplateSection(m_strTemplateName.IsEmpty() ? MAKEINTRESOURCEW(m_nIDTemplate) : m_strTemplateName.GetString());
    return g_pLangManager->GetCurrentPack().LocalizeWindowSection(section, this);
}

LRESULT CLocFormView::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

LRESULT CLocListView::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

/*
 * Puts the current language on dialogs, pages and sheets, first from OnInitDialog and later on
 * WM_LOCALIZE_SELF, both through the virtual Localize. Dialogs and pages turn their template into
 * a section name with LocTemplateSection and let the pack re-text the window. A page also holds
 * its tab caption, first prepared in its constructor, before it has a window. The sheet has each
 * localising page refresh itself and then copies the caption onto the tab.
 */
#include "core/LocDialogs.h"

#include "core/LangManager.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CLocDialog, CDialog)
IMPLEMENT_DYNAMIC(CLocPropertyPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CLocPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CLocDialog, CDialog)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLocPropertyPage, CPropertyPage)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CLocPropertySheet, CPropertySheet)
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

namespace
{
// Null while there is no language manager; callers then take nothing from a pack.
const CLangPack* CurrentPack()
{
    return g_pLangManager ? &g_pLangManager->GetCurrentPack() : nullptr;
}
}

CString LocTemplateSection(LPCTSTR lpszTemplateName)
{
    // A number packed into the pointer must not be read as text. Template 129 gives "DLG_129";
    // null also takes the path below and gives "DLG_0".
    if (lpszTemplateName && !IS_INTRESOURCE(lpszTemplateName))
        return lpszTemplateName;
    CString section;
    section.Format(L"DLG_%d", static_cast<int>(reinterpret_cast<UINT_PTR>(lpszTemplateName)));
    return section;
}

// --- dialogs

BOOL CLocDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    Localize();
    return TRUE;
}

BOOL CLocDialog::Localize()
{
    const CLangPack* pack = CurrentPack();
    if (!m_hWnd || !pack)
        return FALSE;
    return pack->LocalizeWindowSection(LocTemplateSection(m_lpszTemplateName), this);
}

LRESULT CLocDialog::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

// --- pages

CLocPropertyPage::CLocPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nSize)
    : CPropertyPage(nIDTemplate, 0, nSize), m_nIDCaption(nIDCaption)
{
    // The base class gets caption 0 and the text is set here, so that m_psp already carries the
    // title when the sheet creates its tabs.
    TakeCaption(CurrentCaption());
}

CLocPropertyPage::CLocPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, UINT nSize)
    : CPropertyPage(lpszTemplateName, 0, nSize), m_nIDCaption(nIDCaption)
{
    TakeCaption(CurrentCaption());
}

// The tab text in the current language; empty when the template's own caption should stay.
CString CLocPropertyPage::CurrentCaption() const
{
    // A caption given by id follows every change of language, not only the first one.
    if (m_nIDCaption)
        return LoadStringById(m_nIDCaption);
    const CLangPack* pack = CurrentPack();
    return pack ? CString(pack->GetValue(LocTemplateSection(m_lpszTemplateName), L"CAPTION")) : CString();
}

void CLocPropertyPage::TakeCaption(const CString& caption)
{
    // An empty caption keeps the one already held, so a missing entry does not blank the tab.
    if (!caption.IsEmpty())
        m_strCaption = caption;
    if (m_strCaption.IsEmpty())
        return;
    // The title points into m_strCaption, whose buffer may move on assignment, so it is set again
    // each time. Without PSP_USETITLE the template's own caption would be shown.
    m_psp.pszTitle = m_strCaption;
    m_psp.dwFlags |= PSP_USETITLE;
}

BOOL CLocPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    Localize();
    return TRUE;
}

BOOL CLocPropertyPage::Localize()
{
    // A page is a child window: its section gives control texts only, never a caption.
    const CLangPack* pack = CurrentPack();
    if (m_hWnd && pack && m_lpszTemplateName)
        pack->LocalizeWindowSection(LocTemplateSection(m_lpszTemplateName), this);
    TakeCaption(CurrentCaption());
    return TRUE;
}

LRESULT CLocPropertyPage::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

// --- sheets

CLocPropertySheet::CLocPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(LoadStringById(nIDCaption).GetString(), pParentWnd, iSelectPage)
{
}

BOOL CLocPropertySheet::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    Localize();
    return TRUE;
}

BOOL CLocPropertySheet::Localize()
{
    if (!m_hWnd)
        return FALSE;
    HWND tabs = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    for (size_t i = 0; i < m_pages.size(); i++)
    {
        auto* page = DYNAMIC_DOWNCAST(CLocPropertyPage, m_pages[i]);
        if (!page)
            continue;
        // Comes before the tab is written because it renews m_strCaption, which it does even for a
        // page whose window does not exist yet.
        page->Localize();
        if (tabs && (page->m_psp.dwFlags & PSP_USETITLE) && !page->m_strCaption.IsEmpty())
        {
            TCITEMW item = {};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<LPWSTR>(page->m_strCaption.GetString());
            // The position in m_pages doubles as the tab index, so i also counts the pages skipped
            // above.
            TabCtrl_SetItem(tabs, static_cast<int>(i), &item);
        }
    }
    return TRUE;
}

CLocPropertyPage* CLocPropertySheet::GetPage(int nPage) const
{
    return DYNAMIC_DOWNCAST(CLocPropertyPage, CPropertySheet::GetPage(nPage));
}

// Gives nullptr when the active page is not a CLocPropertyPage, so callers must check.
CLocPropertyPage* CLocPropertySheet::GetActivePage() const
{
    return DYNAMIC_DOWNCAST(CLocPropertyPage, CPropertySheet::GetActivePage());
}

LRESULT CLocPropertySheet::OnLocalizeSelf(WPARAM, LPARAM)
{
    Localize();
    return 1;
}

/*
 * Puts C++ objects behind the system's property sheet and its pages. The sheet copies its pages'
 * structures into one array and always creates the window modeless; DoModal then runs the
 * framework's own loop over it until no current page is left. Each page window is attached to its
 * object through the lParam of its structure, and the sheet's notifications reach the page's
 * virtual methods through OnNotify. Pages report a closing OK back with NoteApplied, which decides
 * between IDOK and IDCANCEL.
 */
#include "framework/dialogs/PropertySheet.h"

#include "framework/base/Resources.h"
#include "framework/controls/ListTreeCtrl.h"
#include "framework/win/WinApp.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

// --- pages

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam) noexcept
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The sheet made the page window from the page's structure: attach it to its object here,
    // its first chance. Exceptions would cross the sheet's code: stop them here.
    auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    // Construct put the page object's address into lParam.
    auto* pPage = psp ? reinterpret_cast<CPropertyPage*>(psp->lParam) : nullptr;
    if (!pPage)
        return TRUE;
    try
    {
        if (!pPage->m_hWnd)
            pPage->SubclassWindow(hWnd);
        return pPage->OnInitDialog();
    }
    catch (...)
    {
        AfxReportHandlerException();
        return TRUE;
    }
}

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption, UINT nSize)
{
    Construct(nIDTemplate, nIDCaption);
    // Construct writes the full structure size, so the caller's size has to be set after it.
    m_psp.dwSize = nSize;
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption, UINT nSize)
{
    if (IS_INTRESOURCE(lpszTemplateName))
        Construct(static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName)), nIDCaption);
    else
    {
        // The name is stored in the object first; Construct with id 0 then leaves it in place.
        SetTemplate(lpszTemplateName);
        Construct(0, nIDCaption);
        m_psp.pszTemplate = m_lpszTemplateName;
    }
    m_psp.dwSize = nSize;
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    // Id 0 keeps whatever template the object already has.
    if (nIDTemplate)
    {
        m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
        m_nIDHelp = nIDTemplate;
    }
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags = PSP_DEFAULT;
    m_psp.hInstance = AfxGetResourceHandle();
    m_psp.pszTemplate = m_lpszTemplateName;
    m_psp.pfnDlgProc = &AfxPropPageDlgProc;
    // The structure holds the object's own address, so a page must not be copied or moved after
    // this.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    // Without a caption id the tab shows the title from the dialog template. With one, pszTitle
    // points into m_strCaption and has to be set again if that string changes.
    if (nIDCaption)
    {
        AfxLoadString(nIDCaption, m_strCaption);
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

// Null when the parent window has no permanent object or that object is not a CPropertySheet.
CPropertySheet* CPropertyPage::GetSheet() const
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// BuildPropPageArray sets the flag again for every new sheet window, so a page object used a
// second time skips its first refresh again.
BOOL CPropertyPage::OnSetActive()
{
    // The first time the controls were filled by OnInitDialog.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// FALSE, from a failed exchange or validation, keeps the page: OnNotify turns it into the TRUE
// that PSN_KILLACTIVE takes as a refusal.
BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

// Accepts in every case; a page that can refuse OK or Apply overrides this and returns FALSE,
// which keeps the sheet open on that page.
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

// Has no effect before the page window exists, because there is no parent to tell.
void CPropertyPage::SetModified(BOOL bChanged)
{
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet)
        ::SendMessageW(sheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// The sheet hands the message to its pages in turn and returns the first nonzero answer.
LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(::GetParent(m_hWnd), PSM_QUERYSIBLINGS, wParam, lParam);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // Only notifications from the sheet itself are page events; those from the page's controls
    // take the normal dialog route.
    if (hdr->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, pResult);
    switch (hdr->code)
    {
    // The answers differ in sense from one notification to the next: 0 accepts an activation and
    // -1 refuses it, while for PSN_KILLACTIVE, PSN_QUERYCANCEL and PSN_WIZFINISH a TRUE means
    // stop, hence the swapped values.
    case PSN_SETACTIVE: *pResult = OnSetActive() ? 0 : -1; return TRUE;
    case PSN_KILLACTIVE: *pResult = OnKillActive() ? FALSE : TRUE; return TRUE;
    case PSN_APPLY:
    {
        BOOL ok = OnApply();
        // lParam of the notification is set when the sheet closes (OK rather than Apply).
        if (ok && reinterpret_cast<PSHNOTIFY*>(lParam)->lParam)
            if (CPropertySheet* sheet = GetSheet())
                sheet->NoteApplied();
        *pResult = ok ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        return TRUE;
    }
    case PSN_RESET: OnReset(); *pResult = 0; return TRUE;
    case PSN_QUERYCANCEL: *pResult = OnQueryCancel() ? FALSE : TRUE; return TRUE;
    // The wizard handlers' values go to the sheet unchanged: 0 moves on, -1 stays on the page, and
    // another value names the page to go to by its template id.
    case PSN_WIZBACK: *pResult = OnWizardBack(); return TRUE;
    case PSN_WIZNEXT: *pResult = OnWizardNext(); return TRUE;
    case PSN_WIZFINISH: *pResult = OnWizardFinish() ? FALSE : TRUE; return TRUE;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // The sheet does the keyboard handling for its pages.
    return FALSE;
}

// --- sheets

CPropertySheet::CPropertySheet()
{
    Construct(static_cast<LPCTSTR>(nullptr));
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    // The window has to go while the object is still a CPropertySheet; in the base destructor this
    // class's overrides would no longer be reached.
    if (m_hWnd)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    CString caption;
    if (nIDCaption)
        AfxLoadString(nIDCaption, caption);
    Construct(caption.GetString(), pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    m_pParentWnd = pParentWnd;
    // The whole header is reset, so flags such as the one from SetWizardMode must be set after
    // Construct. The page list is not touched.
    m_psh = PROPSHEETHEADERW{};
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Before the window exists the list entry is enough, since BuildPropPageArray picks it up. An
    // open sheet also needs a page handle, which belongs to the sheet once PSM_ADDPAGE succeeds.
    // On failure the handle and the list entry are both taken back before the exception, so the
    // list and the tabs still agree.
    m_pages.push_back(pPage);
    if (m_hWnd)
    {
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPageW(&pPage->m_psp);
        if (!hPage || !::SendMessageW(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage)))
        {
            if (hPage)
                ::DestroyPropertySheetPage(hPage);
            m_pages.pop_back();
            AfxThrowMemoryException();
        }
    }
}

// A page that is not in the sheet is ignored, whereas the overload by index throws for an index
// out of range.
void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int index = GetPageIndex(pPage);
    if (index >= 0)
        RemovePage(index);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= static_cast<int>(m_pages.size()))
        AfxThrowInvalidArgException();
    // The same index serves the window and the list, which works because AddPage appends to both
    // and so keeps them in the same order.
    if (m_hWnd)
        ::SendMessageW(m_hWnd, PSM_REMOVEPAGE, nPage, 0);
    m_pages.erase(m_pages.begin() + nPage);
}

int CPropertySheet::GetPageCount() const
{
    if (m_hWnd)
    {
        // An open sheet is counted by its tabs, a sheet without a window by its list.
        HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
        if (tab)
            return TabCtrl_GetItemCount(tab);
    }
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= static_cast<int>(m_pages.size()))
        AfxThrowInvalidArgException();
    return m_pages[static_cast<size_t>(nPage)];
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (size_t i = 0; i < m_pages.size(); i++)
        if (m_pages[i] == pPage)
            return static_cast<int>(i);
    return -1;
}

int CPropertySheet::GetActiveIndex() const
{
    // Before creation the answer is the page the sheet will open on.
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    HWND tab = reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL));
    return tab ? TabCtrl_GetCurSel(tab) : -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd)
    {
        // The current page window is asked first; the tab index is only the fallback when that
        // window has no page object attached.
        HWND page = GetCurrentPageHwnd();
        if (auto* p = dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(page)))
            return p;
    }
    int index = GetActiveIndex();
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)] : nullptr;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (!m_hWnd)
    {
        // The index is not checked here: BuildPropPageArray replaces one beyond the last page by
        // 0.
        m_psh.nStartPage = nPage;
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, nPage, 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int index = GetPageIndex(pPage);
    return index >= 0 && SetActivePage(index);
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return AfxWndFromHandle<CTabCtrl>(reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText;
    // Only the PSH_PROPTITLE bit is taken from nStyle, so the other header flags, wizard mode
    // among them, survive.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd)
        SendMessage(PSM_SETTITLEW, nStyle, reinterpret_cast<LPARAM>(m_strCaption.GetString()));
}

// Runs before each creation. The structures are copied, so a change to a page's m_psp after this
// does not reach the array, and m_pageStructs has to stay unchanged while PropertySheetW reads it
// through ppsp.
void CPropertySheet::BuildPropPageArray()
{
    m_pageStructs.clear();
    for (CPropertyPage* page : m_pages)
    {
        page->m_bFirstSetActive = TRUE;
        m_pageStructs.push_back(page->m_psp);
    }
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.nPages = static_cast<UINT>(m_pageStructs.size());
    m_psh.ppsp = m_pageStructs.empty() ? nullptr : m_pageStructs.data();
    m_psh.pszCaption = m_strCaption;
    m_psh.hInstance = AfxGetResourceHandle();
    // For example, start page 3 in a sheet of two pages becomes 0.
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;
}

BOOL CPropertySheet::CreateSheetWindow(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle)
{
    BuildPropPageArray();
    m_psh.hwndParent = hWndParent;
    // PSH_MODELESS makes PropertySheetW return the window handle at once instead of running the
    // system's loop; modal sheets need this too, as DoModal pumps the messages itself. The flag is
    // taken out again after the call.
    m_psh.dwFlags |= PSH_MODELESS;
    m_bApplied = FALSE;
    m_bInitFailed = FALSE;
    // The hook attaches this object to the sheet window while it is being created, early enough
    // for WindowProc to see WM_INITDIALOG. It must be removed right after, or it could catch
    // another window.
    HookWindowCreate(this);
    INT_PTR rc = ::PropertySheetW(&m_psh);
    UnhookWindowCreate();
    m_psh.dwFlags &= ~PSH_MODELESS;
    HWND hWnd = reinterpret_cast<HWND>(rc);
    if (m_bInitFailed && m_hWnd)
        DestroyWindow();
    // Fails as well when the returned window is not the one attached to this object.
    if (!hWnd || rc == -1 || hWnd != m_hWnd || m_bInitFailed)
        return FALSE;
    // A style of -1 keeps the sheet's own. Any other value replaces all style bits, so it has to
    // include WS_VISIBLE if the sheet is to stay visible; the extended style below is only added
    // to.
    if (dwStyle != (DWORD)-1)
        ModifyStyle(~0u, dwStyle, SWP_FRAMECHANGED);
    if (dwExStyle)
        ModifyStyleEx(0, dwExStyle, SWP_FRAMECHANGED);
    return TRUE;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    if (m_hWnd)
        return FALSE;
    m_bModeless = TRUE;
    // A null parent keeps the one given at construction.
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return CreateSheetWindow(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, dwStyle, dwExStyle);
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd)
        return -1;
    m_bModeless = FALSE;
    HWND hWndOwner = AfxGetModalOwner(m_pParentWnd);
    CModalOwnerLock ownerLock(hWndOwner);
    // Stays -1 unless the window is created.
    m_nModalResult = -1;
    try
    {
        if (CreateSheetWindow(hWndOwner, (DWORD)-1, 0))
        {
            // IDCANCEL stands until the sheet ends. IDOK alone does not count as confirmation:
            // without NoteApplied the result still becomes IDCANCEL.
            m_nModalResult = IDCANCEL;
            m_nFlags |= WF_CONTINUEMODAL;
            RunModalLoop(0);
            // EndDialog may have given a value of its own; otherwise OK or not decides.
            if (m_nModalResult == IDOK || m_nModalResult == IDCANCEL)
                m_nModalResult = m_bApplied ? IDOK : IDCANCEL;
        }
    }
    catch (...)
    {
        m_nModalResult = -1;
        // The exception left the loop midway; with these flags still set, a later EndDialog would
        // believe the loop is running.
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        AfxReportHandlerException();
    }
    AfxShowPendingReports();
    // Must come before DestroyWindow, while the sheet still shows, so that the activation returns
    // to the owner.
    ownerLock.Release(m_hWnd);
    if (m_hWnd)
        DestroyWindow();
    return m_nModalResult;
}

BOOL CPropertySheet::ContinueModal()
{
    // The sheet has no current page once OK or Cancel ended it.
    return CWnd::ContinueModal() && m_hWnd && GetCurrentPageHwnd() != nullptr;
}

// Only a modeless sheet is destroyed here. A modal one is left to DoModal, which first enables the
// owner.
void CPropertySheet::EndDialog(int nEndID)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else
        m_nModalResult = nEndID;
    if (m_bModeless)
        DestroyWindow();
    else
        PostMessage(PSM_PRESSBUTTON, PSBTN_CANCEL);
}

BOOL CPropertySheet::OnInitDialog()
{
    // Stacked tabs are the control's default; without them the tabs stay in one row that scrolls.
    if (!m_bStacked)
    {
        if (CWnd* tab = GetTabControl())
            tab->ModifyStyle(TCS_MULTILINE, TCS_SINGLELINE);
    }
    return TRUE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // The control sets itself up first (pages, tabs, buttons), then the derived sheet.
        LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // A sheet that cannot set itself up is reported and ends: Create and DoModal fail.
        try
        {
            OnInitDialog();
        }
        catch (...)
        {
            // PropertySheetW is still running at this point, so the window is only marked;
            // CreateSheetWindow destroys it after the call returns.
            m_bInitFailed = TRUE;
            AfxReportHandlerException();
        }
        return result;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Messages for windows outside the sheet are left to others.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    // Ctrl+Tab, Ctrl+Page Up/Down, Tab, mnemonics: the sheet's own keyboard handling,
    // through the message so that derived sheets can take part.
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

BOOL CPropertySheet::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Only commands and their UI updates with ids below 0xF000 go on to the application object;
    // whatever else the sheet did not handle stops here.
    if ((nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID >= 0xF000)
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

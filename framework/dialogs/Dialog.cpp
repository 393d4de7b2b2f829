#include "framework/dialogs/Dialog.h"

#include "framework/base/Resources.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, HandleOK)
    ON_COMMAND(IDCANCEL, HandleCancel)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) noexcept
{
    if (message != WM_INITDIALOG)
        return FALSE;
    // The system's dialog procedure lies between this one and AfxWndProc: nothing may pass it.
    try
    {
        auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
        return pDlg ? pDlg->OnInitDialog() : TRUE;
    }
    catch (...)
    {
        // A dialog that could not set itself up is not shown half-ready.
        AfxReportHandlerException();
        if (auto* pDlg = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd)))
            pDlg->EndModalLoop(-1);
        return TRUE;
    }
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    SetTemplate(lpszTemplateName);
}

void CDialog::SetTemplate(LPCTSTR lpszTemplateName)
{
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    }
    else
    {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
        m_nIDHelp = 0;
    }
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

LPCDLGTEMPLATE CDialog::LoadTemplate() const
{
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, m_lpszTemplateName, RT_DIALOG);
    if (!resource)
        return nullptr;
    HGLOBAL loaded = ::LoadResource(module, resource);
    return loaded ? static_cast<LPCDLGTEMPLATE>(::LockResource(loaded)) : nullptr;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE lpTemplate, HWND hWndParent)
{
    if (!lpTemplate)
        return FALSE;
    HookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(AfxGetResourceHandle(), lpTemplate, hWndParent, &AfxDlgProc,
                                             reinterpret_cast<LPARAM>(this));
    UnhookWindowCreate();
    return hWnd != nullptr && hWnd == m_hWnd;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_lpszTemplateName = MAKEINTRESOURCEW(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    return Create(m_lpszTemplateName, pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (lpszTemplateName != m_lpszTemplateName)
        SetTemplate(lpszTemplateName);
    m_pParentWnd = pParentWnd;
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    return CreateFromTemplate(LoadTemplate(), pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpDialogTemplate, pParentWnd ? pParentWnd->m_hWnd : nullptr);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

namespace
{
HWND TopLevelOf(HWND hWnd)
{
    while (hWnd && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return hWnd;
}

// The innermost modal dialog or sheet running on this thread: a top-level window in its
// modal loop that is still enabled (the ones it runs inside are disabled as its owners).
HWND RunningModalWindow()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM param) -> BOOL {
            CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
            if (!pWnd || !(pWnd->m_nFlags & WF_MODALLOOP) || !::IsWindowEnabled(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(param) = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The window a modal window without a parent belongs to. While a modal dialog or sheet runs,
// that is the modal window itself, not the main window it has disabled: owned by the main
// window, the new dialog would enable and activate it when it ends (the system's EndDialog
// does that for the owner) and the sheet would fall behind a main window that takes input.
HWND DefaultModalOwner()
{
    if (HWND modal = RunningModalWindow())
        return modal;
    CWnd* pMain = AfxGetMainWnd();
    return pMain && pMain->m_hWnd ? pMain->m_hWnd : ::GetActiveWindow();
}
}

HWND AfxGetModalOwner(CWnd* pParentWnd)
{
    HWND hWnd = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    return TopLevelOf(hWnd ? hWnd : DefaultModalOwner());
}

namespace
{
bool CanBeActivated(HWND hWnd)
{
    return hWnd && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd);
}

// Whether the focus can go back to the window inside the top-level window: it is there, shown
// and enabled with all its parents, and no document window that holds it has stopped being
// the active one (the modal window may have activated another document).
bool CanTakeFocusBack(HWND hWndFocus, HWND hWndTop)
{
    if (!hWndFocus || !::IsWindow(hWndFocus) || !::IsWindowVisible(hWndFocus))
        return false;
    if (hWndFocus != hWndTop && !::IsChild(hWndTop, hWndFocus))
        return false;
    for (HWND hWnd = hWndFocus; hWnd && hWnd != hWndTop; hWnd = ::GetParent(hWnd))
    {
        if (!::IsWindowEnabled(hWnd))
            return false;
        if (::GetWindowLongPtrW(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD)
        {
            const HWND active = reinterpret_cast<HWND>(::SendMessageW(::GetParent(hWnd), WM_MDIGETACTIVE, 0, 0));
            if (active != hWnd)
                return false;
        }
    }
    return true;
}
}

CModalOwnerLock::CModalOwnerLock(HWND hWndOwner)
    : m_hWndOwner(hWndOwner), m_hWndActive(::GetActiveWindow()), m_hWndFocus(::GetFocus())
{
    if (hWndOwner && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner))
    {
        ::EnableWindow(hWndOwner, FALSE);
        m_disabled = true;
    }
}

void CModalOwnerLock::Release(HWND hWndModal)
{
    if (m_released)
        return;
    m_released = true;
    if (m_disabled)
        ::EnableWindow(m_hWndOwner, TRUE);
    m_disabled = false;
    if (!hWndModal)
        return;
    const HWND back = m_hWndActive != hWndModal && CanBeActivated(m_hWndActive) ? m_hWndActive : m_hWndOwner;
    if (!CanBeActivated(back))
        return;
    // The system may have activated the owner already (the end of a dialog), or nothing (the
    // active window was hidden over its disabled owner).
    const HWND active = ::GetActiveWindow();
    if (active && active != hWndModal && active != back)
        return;
    if (active != back)
        ::SetActiveWindow(back);
    if (::GetActiveWindow() == back && ::GetFocus() != m_hWndFocus && CanTakeFocusBack(m_hWndFocus, back))
        ::SetFocus(m_hWndFocus);
}

HWND CDialog::PreModal()
{
    return AfxGetModalOwner(m_pParentWnd);
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE lpTemplate = LoadTemplate();
    if (!lpTemplate || m_hWnd)
        return -1;
    HWND hWndOwner = PreModal();
    CModalOwnerLock ownerLock(hWndOwner);
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    try
    {
        if (CreateFromTemplate(lpTemplate, hWndOwner))
        {
            if (m_nFlags & WF_CONTINUEMODAL)
            {
                DWORD flags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    flags |= MLF_NOIDLEMSG;
                RunModalLoop(flags);
            }
            if (m_hWnd)
                SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    catch (...)
    {
        m_nModalResult = -1;
        m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        AfxReportHandlerException();
    }
    AfxShowPendingReports();
    m_nFlags &= ~WF_CONTINUEMODAL;
    ownerLock.Release(m_hWnd);
    if (m_hWnd)
        DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    else
        m_nModalResult = nResult;
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    if (ILocalizer* localizer = AfxGetLocalizer())
        localizer->LocalizeDialog(m_hWnd, m_nIDHelp);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // Keyboard and mouse input of the dialog and its controls: tab order, mnemonics,
    // default and cancel buttons.
    bool input = (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
                 (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST);
    if (!input)
        return FALSE;
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return FALSE;
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands (not control notifications) go on to the owner and the application.
    if ((nCode != (int)CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID >= 0xF000)
        return FALSE;
    if (nCode == (int)CN_COMMAND && ::GetDlgItem(m_hWnd, nID))
        return FALSE; // a button of this dialog
    CWnd* pOwner = GetOwner();
    if (pOwner && pOwner->m_hWnd != m_hWnd && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDialog::OnKickIdle(WPARAM, LPARAM)
{
    UpdateDialogControls(this, FALSE);
    return FALSE;
}

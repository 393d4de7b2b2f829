/*
 * Turns a dialog template into a child view and keeps its controls laid out as the view is
 * resized. Create patches a copy of the template, makes the window and records its client size.
 * WM_INITIALUPDATE later runs OnInitialUpdate, then sets m_bLayoutReady, and from there on OnSize
 * arranges the controls.
 */
#include "framework/docview/FormView.h"

#include "framework/base/AfxBase.h"
#include "framework/win/WndMsgMap.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_INITIALUPDATE, HandleFormInitialUpdate)
END_MESSAGE_MAP()

namespace
{
// The dialog procedure of forms: the dialog class does the rest.
INT_PTR CALLBACK FormDlgProc(HWND, UINT message, WPARAM, LPARAM) noexcept
{
    return message == WM_INITDIALOG ? TRUE : FALSE;
}
}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    if (!pParentWnd || m_hWnd)
        return FALSE;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceW(module, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    const void* source = loaded ? ::LockResource(loaded) : nullptr;
    DWORD size = resource ? ::SizeofResource(module, resource) : 0;
    if (!source || size < sizeof(DLGTEMPLATE))
        return FALSE;

    // A private copy whose styles make it a child window.
    std::vector<BYTE> copy(static_cast<const BYTE*>(source), static_cast<const BYTE*>(source) + size);
    const auto* words = reinterpret_cast<const WORD*>(copy.data());
    // An extended template starts with 1 and 0xFFFF and holds its extended style at byte 8 and its
    // style at 12; a plain one has the style at 0 and the extended style at 4.
    bool extended = words[0] == 1 && words[1] == 0xFFFF;
    DWORD* pStyle = reinterpret_cast<DWORD*>(copy.data() + (extended ? 12 : 0));
    DWORD* pExStyle = reinterpret_cast<DWORD*>(copy.data() + (extended ? 8 : 4));
    DWORD style = *pStyle;
    style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE | WS_BORDER |
               WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    style |= WS_CHILD | DS_CONTROL | (dwStyle & WS_VISIBLE);
    std::memcpy(pStyle, &style, sizeof(style));
    DWORD exStyle = 0;
    std::memcpy(&exStyle, pExStyle, sizeof(exStyle));
    exStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
    if (dwStyle & WS_BORDER)
        exStyle |= WS_EX_CLIENTEDGE;
    std::memcpy(pExStyle, &exStyle, sizeof(exStyle));

    // The dialog is created with a parameter of 0, so the context travels in this member, which
    // GetCreateContext returns while the window is being made.
    m_pCreateContext = pContext;
    HookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(module, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()),
                                             pParentWnd->m_hWnd, &FormDlgProc, 0);
    UnhookWindowCreate();
    m_pCreateContext = nullptr;
    if (!hWnd || hWnd != m_hWnd)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // Measured before MoveWindow below, while the dialog still has the size its template gave it.
    m_sizeTemplate = client.Size();
    SetDlgCtrlID(static_cast<int>(nID));
    // An empty rect, as CFrameWnd::CreateView passes, keeps the template's size until the frame
    // lays out its pane.
    if (rect.right > rect.left && rect.bottom > rect.top)
        MoveWindow(&rect);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

LRESULT CFormView::HandleFormInitialUpdate(WPARAM, LPARAM)
{
    OnInitialUpdate();
    // Set only after OnInitialUpdate, since anchors added there must be measured against
    // m_sizeTemplate, not the current client area.
    m_bLayoutReady = true;
    ArrangeLayout();
    return 0;
}

void CFormView::GetTotalClientRect(LPRECT lpRect) const
{
    if (m_bLayoutReady)
        ::GetClientRect(m_hWnd, lpRect);
    else
        ::SetRect(lpRect, 0, 0, m_sizeTemplate.cx, m_sizeTemplate.cy);
}

void CFormView::OnSize(UINT nType, int, int)
{
    Default();
    if (m_bLayoutReady && nType != SIZE_MINIMIZED)
        ArrangeLayout();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // The frame's accelerators win over the dialog keys.
    if (CFrameWnd* frame = GetParentFrame())
    {
        if (frame->PreTranslateMessage(pMsg))
            return TRUE;
    }
    // Nonzero means the dialog manager has already processed the key, so the caller must not
    // dispatch it again.
    return ::IsDialogMessageW(m_hWnd, pMsg);
}

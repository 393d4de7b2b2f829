/*
 * Takes over a push button's window style, keeps the state that the new style can no longer hold,
 * and gathers what a theme needs for each paint. TakeOverStyle runs both before creation and at
 * subclassing and sets m_bOwnerDrawn, which the message handlers test so that other kinds of
 * button keep the system's behaviour. Handlers only record state and invalidate; the drawing
 * itself happens in DrawItem, which passes a fresh description to the current theme.
 */
#include "kit/Button.h"

#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CXTButton, CButton)

BEGIN_MESSAGE_MAP(CXTButton, CButton)
    ON_WM_GETDLGCODE()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
    ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)
END_MESSAGE_MAP()

namespace
{
// BS_OWNERDRAW counts as well, so a style that TakeOverStyle has already changed is still
// recognised when it comes through again.
bool IsPushButtonType(DWORD type)
{
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}
}

// A theme exists from the start and SetTheme replaces it only with another object, so m_pTheme can
// be used without a null check.
CXTButton::CXTButton() : m_pTheme(new CXTButtonTheme) {}

CXTButton::~CXTButton() = default;

BOOL CXTButton::SetTheme(int nThemeId)
{
    CXTButtonTheme* theme = CXTButtonTheme::CreateTheme(nThemeId);
    // An unknown number has to stop here: passing null on would install the standard theme instead
    // of keeping the present one.
    if (!theme)
        return FALSE;
    SetTheme(theme);
    return TRUE;
}

void CXTButton::SetTheme(CXTButtonTheme* pTheme)
{
    // The previous theme is deleted here, so a pointer got earlier from GetTheme is no longer
    // valid.
    m_pTheme.reset(pTheme ? pTheme : new CXTButtonTheme);
    Redraw();
}

void CXTButton::SetXButtonStyle(DWORD dwStyle, BOOL bRedraw)
{
    m_dwXStyle = dwStyle;
    if (bRedraw)
        Redraw();
}

BOOL CXTButton::SetIcon(CSize size, HICON hIcon, HICON hIconHot, BOOL bRedraw)
{
    m_hIcon = hIcon;
    m_hIconHot = hIconHot;
    // One size serves both pictures. Without a picture it goes back to zero, and the result FALSE
    // then means that the button has none.
    m_sizeIcon = hIcon ? size : CSize();
    if (bRedraw)
        Redraw();
    return hIcon != nullptr;
}

void CXTButton::Redraw()
{
    // Before the window exists there is nothing to repaint; the first DrawItem reads the members
    // as they are then. RDW_UPDATENOW paints before the call returns.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

DWORD CXTButton::TakeOverStyle(DWORD dwStyle)
{
    // The type is a number in the low bits, not a set of flags, so it is masked out and compared
    // whole. Style 0x50010001 (BS_DEFPUSHBUTTON) becomes 0x5001000B (BS_OWNERDRAW) and m_bDefault
    // becomes TRUE.
    const DWORD type = dwStyle & BS_TYPEMASK;
    m_bOwnerDrawn = IsPushButtonType(type);
    if (!m_bOwnerDrawn)
        return dwStyle;
    // An owner-drawn type does not tell whether the button was the default one, so m_bDefault
    // keeps its value.
    if (type != BS_OWNERDRAW)
        m_bDefault = type == BS_DEFPUSHBUTTON;
    return (dwStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW;
}

BOOL CXTButton::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = TakeOverStyle(cs.style);
    return CButton::PreCreateWindow(cs);
}

void CXTButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE));
    const DWORD taken = TakeOverStyle(style);
    // A button bound from a dialog already has its window, so the new style must be written back
    // to it. An unchanged style needs neither the write nor a repaint.
    if (taken != style)
    {
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(taken));
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
}

UINT CXTButton::OnGetDlgCode()
{
    if (!m_bOwnerDrawn)
        return CButton::OnGetDlgCode();
    // What the system answers for a push button: the dialog manager finds the default
    // button, moves the default state and runs mnemonics by this.
    return DLGC_BUTTON | (m_bDefault ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

LRESULT CXTButton::OnSetStyle(WPARAM wParam, LPARAM lParam)
{
    if (!m_bOwnerDrawn)
        return DefWindowProc(BM_SETSTYLE, wParam, lParam);
    const DWORD type = static_cast<DWORD>(wParam) & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        m_bDefault = type == BS_DEFPUSHBUTTON;
    // Passed on unchanged, the requested type would replace BS_OWNERDRAW and the system would draw
    // the button again. The default state is remembered above, and the other style bits go
    // through.
    const WPARAM kept = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
    const LRESULT result = DefWindowProc(BM_SETSTYLE, kept, lParam);
    if (lParam)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return result;
}

LRESULT CXTButton::OnUpdateUIState(WPARAM wParam, LPARAM lParam)
{
    // The system updates its cue state first, because DrawItem asks for that state with
    // WM_QUERYUISTATE.
    const LRESULT result = DefWindowProc(WM_UPDATEUISTATE, wParam, lParam);
    if (m_bOwnerDrawn)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return result;
}

void CXTButton::OnMouseMove(UINT nFlags, CPoint point)
{
    CButton::OnMouseMove(nFlags, point);
    // A leave request serves for one WM_MOUSELEAVE only. It is made on the first move over the
    // button, and again after OnMouseLeave has cleared m_bHot.
    if (!m_bHot)
    {
        m_bHot = TRUE;
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        ::TrackMouseEvent(&track);
        if (m_bOwnerDrawn)
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CXTButton::OnMouseLeave()
{
    CButton::OnMouseLeave();
    m_bHot = FALSE;
    if (m_bOwnerDrawn)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

BOOL CXTButton::OnEraseBkgnd(CDC* pDC)
{
    // The whole button is painted in DrawItem; erasing first would only flicker.
    return m_bOwnerDrawn ? TRUE : CButton::OnEraseBkgnd(pDC);
}

void CXTButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_BUTTON)
        return;
    XT_BUTTON_DRAWSTATE state;
    state.hWnd = m_hWnd;
    state.rcItem = lpDrawItemStruct->rcItem;
    state.strText = GetWindowText();
    state.hFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    state.dwXStyle = m_dwXStyle;
    const UINT item = lpDrawItemStruct->itemState;
    state.bPressed = (item & ODS_SELECTED) != 0;
    state.bFocused = (item & ODS_FOCUS) != 0;
    state.bDisabled = (item & ODS_DISABLED) != 0;
    // Taken from the member, since the window's own type now says only that it is owner-drawn.
    state.bDefault = m_bDefault;
    state.bHot = m_bHot;
    const LRESULT cues = SendMessage(WM_QUERYUISTATE);
    // Either source is enough to hide a cue: the flags of this draw request or the window's
    // keyboard cue state.
    state.bHideFocus = (item & ODS_NOFOCUSRECT) || (cues & UISF_HIDEFOCUS);
    state.bHideAccel = (item & ODS_NOACCEL) || (cues & UISF_HIDEACCEL);
    state.hIcon = m_bHot && m_hIconHot ? m_hIconHot : m_hIcon;
    state.sizeIcon = m_sizeIcon;

    // Drawn off screen, then copied, so the button never flickers. Without memory for the
    // copy it is drawn straight onto the screen.
    CDC* target = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rc = state.rcItem;
    std::unique_ptr<CMemDC> memory;
    try
    {
        memory = std::make_unique<CMemDC>(target, rc.Width(), rc.Height());
        // Moves the item's top left corner to the bitmap's origin, so the theme draws with the
        // same coordinates on either DC and the copy below can use rc for both sides.
        memory->SetViewportOrg(-rc.left, -rc.top);
    }
    catch (const CMemoryException&)
    {
    }
    CDC* dc = memory ? memory.get() : target;
    HWND parent = ::GetParent(m_hWnd);
    // Asked only after the DC is chosen, as the message carries the DC that is drawn on. Without a
    // parent the brush stays null and the theme fills with the button face colour.
    if (parent)
        state.hbrParent = reinterpret_cast<HBRUSH>(::SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc->m_hDC),
                                                                  reinterpret_cast<LPARAM>(m_hWnd)));
    m_pTheme->DrawButton(dc->m_hDC, state);
    if (memory)
        target->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), memory.get(), rc.left, rc.top, SRCCOPY);
}

/*
 * Drops the palette from an owner-drawn button and turns its outcome into a colour. A click runs
 * the modal popup; a swatch gives the colour at once, while the More button leads to the dialog,
 * which counts only on IDOK. Both paths end in ChooseColor, which stores and repaints through
 * SetColor before telling the parent.
 */
#include "kit/ColorPicker.h"

#include "kit/ColorDialog.h"
#include "kit/ColorPopupWnd.h"
#include "kit/res/KitRes.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CXTColorPicker, CButton)

BEGIN_MESSAGE_MAP(CXTColorPicker, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CXTColorPicker::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The button type is a number in the low style bits, not a set of flags, so the whole mask is
    // cleared before BS_OWNERDRAW goes in; without that style DrawItem would not be called.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CXTColorPicker::SetColor(COLORREF color)
{
    m_color = color;
    if (m_hWnd)
        Invalidate();
}

void CXTColorPicker::ChooseColor(COLORREF color)
{
    // Stored first, because SendMessage runs the parent's handler before it returns and GetColor
    // must already give the new colour there. Without a window the colour is only stored.
    SetColor(color);
    if (CWnd* parent = m_hWnd ? GetParent() : nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CPN_XT_SELENDOK), reinterpret_cast<LPARAM>(m_hWnd));
}

BOOL CXTColorPicker::OnClicked()
{
    CRect anchor;
    GetWindowRect(&anchor);
    const CString more = LoadStringById(XTP_IDS_MORE_COLORS);
    COLORREF chosen = m_color;
    switch (CXTColorPopupWnd::Run(m_hWnd, anchor, m_color, more, &chosen))
    {
    case CXTColorPopupWnd::Result::Color:
        ChooseColor(chosen);
        break;
    case CXTColorPopupWnd::Result::More:
    {
        // Run has already destroyed the popup by now, so the dialog opens over the button's parent
        // alone.
        CXTColorDialog dialog(m_color, m_color, 0, GetParent());
        if (dialog.DoModal() == IDOK)
            ChooseColor(dialog.GetColor());
        break;
    }
    case CXTColorPopupWnd::Result::Cancel:
        break;
    }
    // Handled here: the parent hears of a choice, never of the click.
    return TRUE;
}

void CXTColorPicker::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HDC dc = lpDrawItemStruct->hDC;
    CRect rect(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    const bool pushed = (state & ODS_SELECTED) != 0;
    const bool disabled = (state & ODS_DISABLED) != 0;

    ::DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    rect.DeflateRect(::GetSystemMetrics(SM_CXEDGE) + 2, ::GetSystemMetrics(SM_CYEDGE) + 2);
    if (pushed)
        rect.OffsetRect(1, 1);

    // The drop-down arrow at the right, the colour in a framed box beside it.
    const int arrowWidth = rect.Height() >= 8 ? 9 : 5;
    CRect arrow(rect.right - arrowWidth, rect.top, rect.right, rect.bottom);
    const int cx = arrow.CenterPoint().x;
    const int cy = arrow.CenterPoint().y - 1;
    {
        const CGdiHandle pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT)));
        CSelectObject penSelection(dc, pen.Get());
        // LineTo leaves out its end point, so the rows are 5, 3 and 1 pixels wide: a triangle
        // pointing down.
        for (int i = 0; i < 3; ++i)
        {
            ::MoveToEx(dc, cx - 2 + i, cy + i, nullptr);
            ::LineTo(dc, cx + 3 - i, cy + i);
        }
    }

    CRect swatch(rect.left, rect.top, arrow.left - 3, rect.bottom);
    if (swatch.Width() > 0)
    {
        HBRUSH fill = ::CreateSolidBrush(disabled ? ::GetSysColor(COLOR_BTNFACE) : m_color);
        ::FillRect(dc, &swatch, fill);
        ::DeleteObject(fill);
        ::FrameRect(dc, &swatch, static_cast<HBRUSH>(::GetStockObject(disabled ? GRAY_BRUSH : BLACK_BRUSH)));
    }
    if (state & ODS_FOCUS)
    {
        CRect focus(lpDrawItemStruct->rcItem);
        focus.DeflateRect(3, 3);
        ::DrawFocusRect(dc, &focus);
    }
}

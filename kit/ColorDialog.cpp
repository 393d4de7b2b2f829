/*
 * Runs a colour sheet of two pages: a palette with a hex box, and red, green, blue, hue,
 * saturation and luminance boxes with a field and a bar to drag in. The sheet holds the chosen
 * colour; a page reports a choice through SetNewColor, which stores it and shows it on the other
 * page. Filling a control from code raises the same notifications as typing, so both pages set
 * m_bUpdating meanwhile and ignore them in OnCommand. The custom page also keeps hue, saturation
 * and luminance itself, because the rounded colour cannot give them back exactly.
 */
#include "kit/ColorDialog.h"

#include "kit/KitDraw.h"
#include "kit/res/DockingRes.h"

#include "core/DpiScaler.h"
#include "framework/base/Handle.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <shlwapi.h>

IMPLEMENT_DYNAMIC(CXTColorPreview, CWnd)
IMPLEMENT_DYNAMIC(CXTColorPageStandard, CLocPropertyPage)
IMPLEMENT_DYNAMIC(CXTColorPageCustom, CLocPropertyPage)
IMPLEMENT_DYNAMIC(CXTColorDialog, CLocPropertySheet)

namespace
{
const UINT kPaletteId = 1;
// The top of the scale that the shlwapi HLS functions use. Saturation and luminance run from 0 to
// 240; hue is a circle, so its last value is 239.
const int kHslMax = 240;

CString HexOf(COLORREF color)
{
    CString text;
    // A COLORREF has red in its lowest byte, so the channels are written one by one: RGB(255, 128,
    // 0) is the number 0x000080FF but the text "FF8000".
    text.Format(L"%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

// "RRGGBB" (a leading # allowed); FALSE for anything else.
BOOL ParseHex(CString text, COLORREF* pColor)
{
    text.Trim();
    if (text.Left(1) == L"#")
        text = text.Mid(1);
    // Half-typed text such as "FF80" ends here, and the caller's colour is not written on any
    // failure.
    if (text.GetLength() != 6)
        return FALSE;
    unsigned value = 0;
    for (int i = 0; i < 6; ++i)
    {
        wchar_t ch = text[i];
        int digit = ch >= L'0' && ch <= L'9' ? ch - L'0' : ch >= L'A' && ch <= L'F' ? ch - L'A' + 10
                                                         : ch >= L'a' && ch <= L'f' ? ch - L'a' + 10 : -1;
        if (digit < 0)
            return FALSE;
        // The first digit ends up highest, so "FF8000" gives 0xFF8000 and red is then taken from
        // bits 16 to 23.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    *pColor = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    return TRUE;
}
}

// --- preview

BEGIN_MESSAGE_MAP(CXTColorPreview, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CXTColorPreview::SetColors(COLORREF clrNew, COLORREF clrCurrent)
{
    m_clrNew = clrNew;
    m_clrCurrent = clrCurrent;
    // No erasing is needed, since OnPaint covers the whole client area. Colours set before the
    // window exists are used at its first paint.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CXTColorPreview::OnPaint()
{
    const CPaintDCHandle painting(m_hWnd);
    HDC dc = painting.Get();
    CRect rc;
    GetClientRect(&rc);
    CRect top = rc, bottom = rc;
    // Both halves share this edge, so no gap is left; with an odd height such as 25 the upper part
    // gets 12 rows and the lower 13.
    top.bottom = bottom.top = rc.top + rc.Height() / 2;
    XTPFillColor(dc, top, m_clrNew);
    XTPFillColor(dc, bottom, m_clrCurrent);
    ::FrameRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

// --- the standard page

BEGIN_MESSAGE_MAP(CXTColorPageStandard, CLocPropertyPage)
END_MESSAGE_MAP()

CXTColorPageStandard::CXTColorPageStandard(CXTColorDialog* pSheet)
    : CLocPropertyPage(XTP_IDD_COLOR_STANDARD), m_pSheet(pSheet)
{
}

BOOL CXTColorPageStandard::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    CRect place;
    ::GetWindowRect(::GetDlgItem(m_hWnd, XTP_IDC_COLOR_PALETTE), &place);
    ScreenToClient(&place);
    // The dialog's placeholder control gives only the top left corner; the size comes from the
    // selector itself.
    const CSize size = CXTColorSelectorCtrl::CalcSize(m_hWnd);
    place.right = place.left + size.cx;
    place.bottom = place.top + size.cy;
    // The new control is then put right behind the placeholder in the z-order, which gives it the
    // placeholder's place in the tab order.
    m_selector.CreateSelector(place, this, kPaletteId);
    ::SetWindowPos(m_selector.m_hWnd, ::GetDlgItem(m_hWnd, XTP_IDC_COLOR_PALETTE), 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_preview.SubclassDlgItem(XTP_IDC_COLOR_PREVIEW, this);
    ShowColor(m_pSheet->GetColor());
    return TRUE;
}

BOOL CXTColorPageStandard::OnSetActive()
{
    ShowColor(m_pSheet->GetColor());
    return CLocPropertyPage::OnSetActive();
}

void CXTColorPageStandard::ShowColor(COLORREF color)
{
    // SetNewColor may call this before the page has a window. Nothing is lost, as OnInitDialog
    // reads the colour from the sheet.
    if (!m_hWnd)
        return;
    // Setting the hex text sends EN_CHANGE during the call. Without the flag OnCommand would take
    // it for typing and report the colour to the sheet again.
    m_bUpdating = TRUE;
    m_selector.SetColor(color);
    SetDlgItemText(XTP_IDC_COLOR_HEX, HexOf(color));
    m_preview.SetColors(color, m_pSheet->GetCurrentColor());
    m_bUpdating = FALSE;
}

BOOL CXTColorPageStandard::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (!m_bUpdating && id == kPaletteId && (code == XTP_CSN_SELCHANGE || code == XTP_CSN_SELENDOK))
    {
        // SetNewColor leaves out the page that it is given, so this page brings its own hex box
        // and preview up to date afterwards.
        m_pSheet->SetNewColor(m_selector.GetColor(), this);
        ShowColor(m_selector.GetColor());
        return TRUE;
    }
    if (!m_bUpdating && id == XTP_IDC_COLOR_HEX && code == EN_CHANGE)
    {
        CString text;
        GetDlgItemText(XTP_IDC_COLOR_HEX, text);
        COLORREF color;
        // Only a complete colour is taken over. The hex box itself is not written here, which
        // would disturb the text being typed; the palette and the preview follow it.
        if (ParseHex(text, &color))
        {
            m_pSheet->SetNewColor(color, this);
            m_bUpdating = TRUE;
            m_selector.SetColor(color);
            m_preview.SetColors(color, m_pSheet->GetCurrentColor());
            m_bUpdating = FALSE;
        }
        return TRUE;
    }
    return CLocPropertyPage::OnCommand(wParam, lParam);
}

// --- the custom page

BEGIN_MESSAGE_MAP(CXTColorPageCustom, CLocPropertyPage)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CXTColorPageCustom::CXTColorPageCustom(CXTColorDialog* pSheet) : CLocPropertyPage(XTP_IDD_COLOR_CUSTOM), m_pSheet(pSheet)
{
}

BOOL CXTColorPageCustom::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    // The spin controls have consecutive numbers in the order red, green, blue, hue, saturation,
    // luminance. Hue ends at 239, one below the other two of its group.
    const struct
    {
        UINT spin;
        int max;
    } spins[] = {{XTP_IDC_COLOR_SPIN_FIRST, 255},     {XTP_IDC_COLOR_SPIN_FIRST + 1, 255},
                 {XTP_IDC_COLOR_SPIN_FIRST + 2, 255}, {XTP_IDC_COLOR_SPIN_FIRST + 3, kHslMax - 1},
                 {XTP_IDC_COLOR_SPIN_FIRST + 4, kHslMax}, {XTP_IDC_COLOR_SPIN_FIRST + 5, kHslMax}};
    for (const auto& spin : spins)
        SendDlgItemMessage(spin.spin, UDM_SETRANGE32, 0, spin.max);
    // Counts through the six edit boxes, so their numbers must stay consecutive from red to
    // luminance. Three digits still allow 999, which is why ReadRgb and ReadHsl check the ranges.
    for (UINT id = XTP_IDC_COLOR_RED; id <= XTP_IDC_COLOR_LUM; ++id)
        SendDlgItemMessage(id, EM_LIMITTEXT, 3);
    m_preview.SubclassDlgItem(XTP_IDC_COLOR_PREVIEW, this);
    ShowColor(m_pSheet->GetColor());
    return TRUE;
}

BOOL CXTColorPageCustom::OnSetActive()
{
    ShowColor(m_pSheet->GetColor());
    return CLocPropertyPage::OnSetActive();
}

// Gives a control's area in page coordinates, one unit smaller on each side. Painting, hit testing
// and picking all use it, so they agree on the same area. A control that does not exist gives an
// empty rectangle.
CRect CXTColorPageCustom::ItemRect(UINT nID) const
{
    CRect rc;
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (!item)
        return rc;
    ::GetWindowRect(item, &rc);
    ScreenToClient(&rc);
    rc.DeflateRect(1, 1);
    return rc;
}

void CXTColorPageCustom::ShowColor(COLORREF color)
{
    if (!m_hWnd)
        return;
    TakeHsl(color);
    ShowBoxes(color, TRUE, TRUE);
}

void CXTColorPageCustom::TakeHsl(COLORREF color)
{
    // The shlwapi functions take luminance before saturation, unlike the order of the boxes.
    WORD hue = 0, lum = 0, sat = 0;
    ::ColorRGBToHLS(color, &hue, &lum, &sat);
    // Keeps the hue within the limit that ReadHsl and the hue spin control use.
    m_nHue = std::min<int>(hue, kHslMax - 1);
    m_nLum = lum;
    m_nSat = sat;
}

// The red, green and blue boxes are filled from the colour, but the other three from m_nHue,
// m_nSat and m_nLum, so callers must set those first.
void CXTColorPageCustom::ShowBoxes(COLORREF color, BOOL bRgb, BOOL bHsl)
{
    // The boxes being typed in stay as they are; the others follow.
    m_bUpdating = TRUE;
    if (bRgb)
    {
        SetDlgItemInt(XTP_IDC_COLOR_RED, GetRValue(color), FALSE);
        SetDlgItemInt(XTP_IDC_COLOR_GREEN, GetGValue(color), FALSE);
        SetDlgItemInt(XTP_IDC_COLOR_BLUE, GetBValue(color), FALSE);
    }
    if (bHsl)
    {
        SetDlgItemInt(XTP_IDC_COLOR_HUE, m_nHue, FALSE);
        SetDlgItemInt(XTP_IDC_COLOR_SAT, m_nSat, FALSE);
        SetDlgItemInt(XTP_IDC_COLOR_LUM, m_nLum, FALSE);
    }
    m_preview.SetColors(color, m_pSheet->GetCurrentColor());
    // The cross and the luminance mark are drawn from the members, and the bar's colours depend on
    // hue and saturation, so both areas are painted again.
    InvalidateRect(ItemRect(XTP_IDC_COLOR_SPECTRUM) | ItemRect(XTP_IDC_COLOR_LUMBAR), FALSE);
    m_bUpdating = FALSE;
}

void CXTColorPageCustom::ReadRgb()
{
    BOOL okR = FALSE, okG = FALSE, okB = FALSE;
    UINT r = GetDlgItemInt(XTP_IDC_COLOR_RED, &okR, FALSE);
    UINT g = GetDlgItemInt(XTP_IDC_COLOR_GREEN, &okG, FALSE);
    UINT b = GetDlgItemInt(XTP_IDC_COLOR_BLUE, &okB, FALSE);
    // An empty box or a value such as 300 leaves the colour as it was until the entry is valid
    // again.
    if (!okR || !okG || !okB || r > 255 || g > 255 || b > 255)
        return;
    const COLORREF color = RGB(r, g, b);
    m_pSheet->SetNewColor(color, this);
    TakeHsl(color);
    // Only the hue group is rewritten; the boxes being typed in keep their text.
    ShowBoxes(color, FALSE, TRUE);
}

void CXTColorPageCustom::ReadHsl()
{
    BOOL okH = FALSE, okS = FALSE, okL = FALSE;
    UINT h = GetDlgItemInt(XTP_IDC_COLOR_HUE, &okH, FALSE);
    UINT s = GetDlgItemInt(XTP_IDC_COLOR_SAT, &okS, FALSE);
    UINT l = GetDlgItemInt(XTP_IDC_COLOR_LUM, &okL, FALSE);
    if (!okH || !okS || !okL || h >= kHslMax || s > kHslMax || l > kHslMax)
        return;
    // The typed values are kept instead of being worked out again from the colour. At luminance 0
    // every hue gives black, so the hue would otherwise be lost while the user is still typing.
    m_nHue = static_cast<int>(h);
    m_nSat = static_cast<int>(s);
    m_nLum = static_cast<int>(l);
    const COLORREF color = ::ColorHLSToRGB(static_cast<WORD>(h), static_cast<WORD>(l), static_cast<WORD>(s));
    m_pSheet->SetNewColor(color, this);
    ShowBoxes(color, TRUE, FALSE);
}

BOOL CXTColorPageCustom::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == EN_CHANGE && !m_bUpdating)
    {
        // Both range tests rely on consecutive control numbers: red to blue, and hue to luminance.
        if (id >= XTP_IDC_COLOR_RED && id <= XTP_IDC_COLOR_BLUE)
        {
            ReadRgb();
            return TRUE;
        }
        if (id >= XTP_IDC_COLOR_HUE && id <= XTP_IDC_COLOR_LUM)
        {
            ReadHsl();
            return TRUE;
        }
    }
    return CLocPropertyPage::OnCommand(wParam, lParam);
}

void CXTColorPageCustom::OnPaint()
{
    const CPaintDCHandle painting(m_hWnd);
    HDC dc = painting.Get();
    // Hues from left to right, saturation from the top (full) down (grey), at mid luminance.
    const CRect field = ItemRect(XTP_IDC_COLOR_SPECTRUM);
    // One colour is worked out for each cell of 3 by 3, which saves most of the conversions; cells
    // at the right and lower edge are cut to fit.
    const int step = 3;
    for (int y = field.top; y < field.bottom; y += step)
        for (int x = field.left; x < field.right; x += step)
        {
            // Spreads 0 to 239 over the width: in a field 200 wide, offset 100 gives 100 * 239 /
            // 199 = 120 and the last column 239. The lower bound of 1 prevents a division by zero.
            const int hue = (x - field.left) * (kHslMax - 1) / std::max(1, field.Width() - 1);
            const int sat = kHslMax - (y - field.top) * kHslMax / std::max(1, field.Height() - 1);
            CRect cell(x, y, std::min<int>(x + step, field.right), std::min<int>(y + step, field.bottom));
            XTPFillColor(dc, cell, ::ColorHLSToRGB(static_cast<WORD>(hue), kHslMax / 2, static_cast<WORD>(std::max(0, sat))));
        }
    // The cross at the chosen hue and saturation.
    const int cx = field.left + m_nHue * std::max(1, field.Width() - 1) / (kHslMax - 1);
    // This is the reverse of the mapping in PickAt. In a field 121 high, saturation 60 lies (240 -
    // 60) * 120 / 240 = 90 rows down, and picking row 90 gives 240 - 90 * 240 / 120 = 60.
    const int cy = field.top + (kHslMax - m_nSat) * std::max(1, field.Height() - 1) / kHslMax;
    // Two bars, each 11 long and 2 thick, that cross at the chosen point.
    CRect h(cx - 5, cy - 1, cx + 6, cy + 1), v(cx - 1, cy - 5, cx + 1, cy + 6);
    ::FillRect(dc, &h, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::FillRect(dc, &v, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // Luminance from white (top) to black for the chosen hue and saturation.
    const CRect bar = ItemRect(XTP_IDC_COLOR_LUMBAR);
    for (int y = bar.top; y < bar.bottom; y += 2)
    {
        // The top row is 240, white, and the last row 0, black; each strip covers two rows.
        const int lum = kHslMax - (y - bar.top) * kHslMax / std::max(1, bar.Height() - 1);
        CRect line(bar.left, y, bar.right, std::min<int>(y + 2, bar.bottom));
        XTPFillColor(dc, line, ::ColorHLSToRGB(static_cast<WORD>(m_nHue), static_cast<WORD>(std::max(0, lum)),
                                            static_cast<WORD>(m_nSat)));
    }
    const int ly = bar.top + (kHslMax - m_nLum) * std::max(1, bar.Height() - 1) / kHslMax;
    CRect mark(bar.left - 1, ly - 1, bar.right + 1, ly + 1);
    ::FillRect(dc, &mark, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

void CXTColorPageCustom::PickAt(CPoint point)
{
    const CRect field = ItemRect(XTP_IDC_COLOR_SPECTRUM), bar = ItemRect(XTP_IDC_COLOR_LUMBAR);
    // m_nDragging is 1 for the field, 2 for the bar and 0 for no drag. The size tests keep the
    // divisors below above zero.
    if (m_nDragging == 1 && field.Width() > 1 && field.Height() > 1)
    {
        // A drag beyond the field sticks to its nearest edge; right - 1 is the last column inside.
        const int x = std::clamp<int>(point.x, field.left, field.right - 1);
        const int y = std::clamp<int>(point.y, field.top, field.bottom - 1);
        m_nHue = (x - field.left) * (kHslMax - 1) / (field.Width() - 1);
        m_nSat = kHslMax - (y - field.top) * kHslMax / (field.Height() - 1);
        if (m_nLum == 0 || m_nLum == kHslMax)
            m_nLum = kHslMax / 2; // black or white show no hue: pick one at mid luminance
    }
    else if (m_nDragging == 2 && bar.Height() > 1)
    {
        const int y = std::clamp<int>(point.y, bar.top, bar.bottom - 1);
        m_nLum = kHslMax - (y - bar.top) * kHslMax / (bar.Height() - 1);
    }
    else
        return;
    const COLORREF color = ::ColorHLSToRGB(static_cast<WORD>(m_nHue), static_cast<WORD>(m_nLum), static_cast<WORD>(m_nSat));
    // Naming this page as the source matters: otherwise ShowColor would run TakeHsl here and
    // replace the picked values.
    m_pSheet->SetNewColor(color, this);
    // The picked place stays, rather than the one the rounded colour would give.
    ShowBoxes(color, TRUE, TRUE);
}

void CXTColorPageCustom::OnLButtonDown(UINT, CPoint point)
{
    if (ItemRect(XTP_IDC_COLOR_SPECTRUM).PtInRect(point))
        m_nDragging = 1;
    else if (ItemRect(XTP_IDC_COLOR_LUMBAR).PtInRect(point))
        m_nDragging = 2;
    else
        return;
    // With the capture, moves and the release still arrive when the mouse has left the page, so a
    // drag ends properly there too.
    SetCapture();
    PickAt(point);
}

void CXTColorPageCustom::OnMouseMove(UINT, CPoint point)
{
    if (m_nDragging)
        PickAt(point);
}

void CXTColorPageCustom::OnLButtonUp(UINT, CPoint point)
{
    if (!m_nDragging)
        return;
    // The last point is picked before the drag state is cleared, because PickAt does nothing when
    // m_nDragging is 0.
    PickAt(point);
    m_nDragging = 0;
    ::ReleaseCapture();
}

// --- the sheet

CXTColorDialog::CXTColorDialog(COLORREF clrNew, COLORREF clrCurrent, DWORD dwFlags, CWnd* pWndParent)
    : CLocPropertySheet(XTP_IDS_COLORS, pWndParent), m_clrNew(clrNew), m_clrCurrent(clrCurrent), m_dwFlags(dwFlags),
      m_pageStandard(this), m_pageCustom(this)
{
    // The sheet has no Apply button and no Help button. The pages are members that keep a pointer
    // back to the sheet, so they live exactly as long as it does.
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_pageStandard);
    AddPage(&m_pageCustom);
}

CXTColorDialog::~CXTColorDialog() = default;

BOOL CXTColorDialog::OnInitDialog()
{
    return CLocPropertySheet::OnInitDialog();
}

BOOL CXTColorDialog::Localize()
{
    return CLocPropertySheet::Localize();
}

// Stores the colour first, then shows it on each page other than pFrom; with null both pages are
// updated. ShowColor suppresses the pages' own notifications, so the call does not come back round
// to here.
void CXTColorDialog::SetNewColor(COLORREF color, CPropertyPage* pFrom)
{
    m_clrNew = color;
    if (pFrom != &m_pageStandard)
        m_pageStandard.ShowColor(color);
    if (pFrom != &m_pageCustom)
        m_pageCustom.ShowColor(color);
}

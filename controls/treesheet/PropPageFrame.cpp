/*
 * Draws the frame around property pages: a caption band at the top and a placeholder text below
 * it. CPropPageFrame holds the texts, format and band height, derives both rectangles from the
 * frame window's client area and invalidates the matching one when a setter runs. CPropPageFrameEx
 * is a real window whose OnPaint draws the background and then PaintFrame into a memory DC. That
 * order matters, because its caption gradient reads a background pixel. CPropPageFrameOffice2003
 * changes the border, background and caption but reuses the icon and text helpers.
 */
#include "controls/treesheet/PropPageFrame.h"

#include "controls/MemDCEx.h"
#include "framework/win/WndMsgMap.h"

namespace TreePropSheet
{
// --- the interface

CRect CPropPageFrame::GetFrameClientRect()
{
    // Stays empty while there is no window, so the setters can be called before the frame is
    // created.
    CRect rect;
    CWnd* wnd = GetFrameWindow();
    if (wnd && wnd->m_hWnd)
        wnd->GetClientRect(&rect);
    return rect;
}

void CPropPageFrame::InvalidateFrameRect(const CRect& rect)
{
    CWnd* wnd = GetFrameWindow();
    if (wnd && wnd->m_hWnd)
        wnd->InvalidateRect(&rect, TRUE);
}

void CPropPageFrame::SetCaptionVisible(BOOL bVisible)
{
    m_bShowCaption = bVisible;
    InvalidateFrameRect(GetCaptionRect());
}

void CPropPageFrame::SetCaptionBandHeight(int nHeight)
{
    m_nCaptionHeight = nHeight;
    InvalidateFrameRect(GetCaptionRect());
}

void CPropPageFrame::SetCaptionContent(LPCTSTR lpszCaption, HICON hIcon)
{
    m_strCaption = lpszCaption ? lpszCaption : L"";
    m_hCaptionIcon = hIcon;
    InvalidateFrameRect(GetCaptionRect());
}

void CPropPageFrame::SetPlaceholderText(LPCTSTR lpszText)
{
    m_strPlaceholder = lpszText ? lpszText : L"";
    InvalidateFrameRect(GetPlaceholderRect());
}

void CPropPageFrame::SetPlaceholderFormat(UINT nFormat)
{
    m_nPlaceholderFormat = nFormat;
    InvalidateFrameRect(GetPlaceholderRect());
}

CRect CPropPageFrame::GetCaptionRect()
{
    CRect rect = GetFrameClientRect();
    // With a band of 20 in a client area 200 high, the caption covers 0 to 20 and the placeholder
    // 20 to 200. A hidden caption has no height and the placeholder gets everything.
    rect.bottom = m_bShowCaption ? rect.top + m_nCaptionHeight : rect.top;
    return rect;
}

CRect CPropPageFrame::GetPlaceholderRect()
{
    CRect rect = GetFrameClientRect();
    if (m_bShowCaption)
        rect.top += m_nCaptionHeight;
    return rect;
}

void CPropPageFrame::PaintFrame(CDC* pDC)
{
    if (m_bShowCaption)
        PaintCaption(pDC, GetCaptionRect(), m_strCaption, m_hCaptionIcon);
    PaintPlaceholder(pDC, GetPlaceholderRect(), m_strPlaceholder, m_nPlaceholderFormat);
}

void CPropPageFrame::PaintPlaceholder(CDC* pDC, CRect rect, LPCTSTR lpszText, UINT nFormat)
{
    CSelectObject font(pDC->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // The rectangle was passed by value, so a format that makes DrawText change it does not affect
    // the caller.
    pDC->DrawText(lpszText, -1, &rect, nFormat);
    pDC->SetBkMode(oldMode);
}

// --- the window

BEGIN_MESSAGE_MAP(CPropPageFrameEx, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPropPageFrameEx::CPropPageFrameEx() : m_pfnFillGradient(&CPropPageFrameEx::FillGradient)
{
}

LPCTSTR CPropPageFrameEx::FrameWindowClass()
{
    // The two redraw styles repaint the whole window on any change of size, which the gradient and
    // the centred caption text need, as both depend on the full rectangle.
    return AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, AfxGetSystemCursor(IDC_ARROW),
                               ::GetSysColorBrush(COLOR_BTNFACE), nullptr);
}

BOOL CPropPageFrameEx::CreateFrameWindow(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    return CWnd::Create(FrameWindowClass(), L"PropPageFrameEx", dwStyle, rect, pParent, nID);
}

void CPropPageFrameEx::SetCaptionContent(LPCTSTR lpszCaption, HICON hIcon)
{
    CPropPageFrame::SetCaptionContent(lpszCaption, hIcon);
    // Dropped before the checks below, so a null icon or a failure leaves no picture and
    // PaintCaptionIcon then takes no room.
    m_icon.DeleteImageList();
    if (!hIcon)
        return;
    ICONINFO info{};
    if (!::GetIconInfo(hIcon, &info))
        return;
    // GetIconInfo hands over copies of both bitmaps, which must be deleted here. The colour bitmap
    // can go at once: below, its handle is only tested for null to tell a colour icon from a
    // monochrome one.
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    BITMAP mask{};
    if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof(mask), &mask))
    {
        // A monochrome icon's mask holds the image below the mask: half its height.
        const int height = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
        // A monochrome icon with a 32 by 64 mask gives a 32 by 32 list. If the icon cannot be
        // added the list is removed, so no empty list stays behind.
        if (m_icon.Create(mask.bmWidth, height, ILC_COLOR32 | ILC_MASK, 0, 1) && m_icon.Add(hIcon) < 0)
            m_icon.DeleteImageList();
    }
    if (info.hbmMask)
        ::DeleteObject(info.hbmMask);
}

CRect CPropPageFrameEx::GetPlaceholderRect()
{
    (void)CThemeLibEx::Instance().UseThemes();
    CRect rect = GetFrameClientRect();
    // The extra 1 leaves a free row under the caption: with a band of 20 the caption fills rows 0
    // to 19 and the placeholder starts at 21.
    if (IsCaptionShown())
        rect.top += GetCaptionBandHeight() + 1;
    return rect;
}

void CPropPageFrameEx::PaintBackground(CDC* pDC)
{
    (void)CThemeLibEx::Instance().UseThemes();
    CRect rect;
    GetClientRect(&rect);
    ::FillRect(pDC->m_hDC, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
}

void CPropPageFrameEx::FillGradient(CDC* pDC, const CRect& rect, COLORREF left, COLORREF right)
{
    TRIVERTEX vertices[2] = {};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    // TRIVERTEX channels are 16 bits wide, so the 8-bit value goes into the high byte: 255 becomes
    // 0xFF00.
    vertices[0].Red = static_cast<COLOR16>(GetRValue(left) << 8);
    vertices[0].Green = static_cast<COLOR16>(GetGValue(left) << 8);
    vertices[0].Blue = static_cast<COLOR16>(GetBValue(left) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(GetRValue(right) << 8);
    vertices[1].Green = static_cast<COLOR16>(GetGValue(right) << 8);
    vertices[1].Blue = static_cast<COLOR16>(GetBValue(right) << 8);
    // Indexes into vertices: the upper left and lower right corners. The horizontal mode blends
    // from left to right, so each column has one colour.
    GRADIENT_RECT gradient = {0, 1};
    ::GdiGradientFill(pDC->m_hDC, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_H);
}

int CPropPageFrameEx::PaintCaptionIcon(CDC* pDC, const CRect& rect, HICON hIcon)
{
    // The handle only says whether an icon is wanted; what is drawn is the copy that
    // SetCaptionContent put into m_icon.
    if (!hIcon || !m_icon.GetSafeHandle() || m_icon.GetImageCount() != 1)
        return 0;
    IMAGEINFO info{};
    m_icon.GetImageInfo(0, &info);
    const int width = info.rcImage.right - info.rcImage.left;
    const int height = info.rcImage.bottom - info.rcImage.top;
    // Centred in the band: a picture 16 high in a band from 0 to 20 starts at 10 - 8 = 2.
    m_icon.Draw(pDC, 0, CPoint(3, (rect.top + rect.bottom) / 2 - height / 2), ILD_TRANSPARENT);
    return width + 3;
}

void CPropPageFrameEx::PaintCaptionText(CDC* pDC, CRect rect, LPCTSTR lpszText, int nColorIndex)
{
    // The old colour and mode are put back because later painting uses the same DC.
    const COLORREF oldColor = pDC->SetTextColor(::GetSysColor(nColorIndex));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CSelectObject font(pDC->m_hDC, ::GetStockObject(SYSTEM_FONT));
    pDC->DrawText(lpszText, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}

void CPropPageFrameEx::PaintCaption(CDC* pDC, CRect rect, LPCTSTR lpszText, HICON hIcon)
{
    // From the inactive caption colour into the frame's background at the right.
    const COLORREF right = pDC->GetPixel(rect.right - 1, rect.top);
    // The right-hand colour was read back from the DC, so PaintBackground must already have drawn
    // into it; the band then fades into whatever background is there.
    m_pfnFillGradient(pDC, rect, ::GetSysColor(COLOR_INACTIVECAPTION), right);
    // From a left edge of 0, a 16 pixel wide icon returns 19 and the text starts at 21; without an
    // icon it starts at 2.
    rect.left += PaintCaptionIcon(pDC, rect, hIcon);
    rect.left += 2;
    PaintCaptionText(pDC, rect, lpszText, COLOR_CAPTIONTEXT);
}

BOOL CPropPageFrameEx::OnEraseBkgnd(CDC*)
{
    // Reports the erasing as done without drawing, since OnPaint fills the whole client area
    // itself and a separate erase would flicker.
    return TRUE;
}

void CPropPageFrameEx::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Declared after dc and so destroyed before it, while the paint DC is still open.
    CMemDCEx memDC(&dc, &client);
    PaintBackground(&memDC);
    PaintFrame(&memDC);
}

// --- the bordered frame

BOOL CPropPageFrameOffice2003::CreateFrameWindow(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    (void)CThemeLibEx::Instance().UseThemes();
    // The system draws this edge outside the client area, so the caption and placeholder
    // rectangles need no allowance for it.
    return CWnd::CreateEx(WS_EX_CLIENTEDGE, FrameWindowClass(), L"PropPageFrameBordered", dwStyle, rect, pParent, nID);
}

void CPropPageFrameOffice2003::PaintBackground(CDC* pDC)
{
    (void)CThemeLibEx::Instance().UseThemes();
    CRect rect;
    GetClientRect(&rect);
    ::FillRect(pDC->m_hDC, &rect, ::GetSysColorBrush(COLOR_WINDOW));
}

void CPropPageFrameOffice2003::PaintCaption(CDC* pDC, CRect rect, LPCTSTR lpszText, HICON hIcon)
{
    rect.left += 4;
    // Kept before the icon moves rect.left, so the underline runs beneath the icon as well as the
    // text.
    const int underlineLeft = rect.left;
    rect.left += PaintCaptionIcon(pDC, rect, hIcon);
    rect.left += 2;
    PaintCaptionText(pDC, rect, lpszText, COLOR_WINDOWTEXT);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_GRADIENTACTIVECAPTION));
    // Declared after pen so that it is destroyed first; GDI cannot properly delete a pen that is
    // still selected into a DC.
    CSelectObject selectPen(*pDC, pen);
    pDC->MoveTo(underlineLeft, rect.bottom - 1);
    // LineTo leaves out its end point: in a band 200 wide and 20 high the line covers columns 4 to
    // 195 of row 19.
    pDC->LineTo(rect.right - 4, rect.bottom - 1);
}

// --- the theme library

CThemeLibEx& CThemeLibEx::Instance()
{
    // Made on the first call and destroyed at program end, when the destructor releases the
    // library if one was loaded.
    static CThemeLibEx instance;
    return instance;
}

CThemeLibEx::~CThemeLibEx()
{
    if (m_hThemeLib)
        ::FreeLibrary(m_hThemeLib);
}
}

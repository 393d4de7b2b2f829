// The drawing of the MDI tab client: a strip of tabs over each group, the workspace colour
// where there is no document, the bars between groups in the dialog colour.
#include "kit/TabClientWnd.h"

#include "kit/KitDraw.h"

#include "core/DpiScaler.h"
#include "framework/docview/MDIFrame.h"

namespace
{
// a and b mixed, percentA of a.
COLORREF Blend(COLORREF a, COLORREF b, int percentA)
{
    auto mix = [percentA](int x, int y) { return static_cast<BYTE>((x * percentA + y * (100 - percentA)) / 100); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// A face from top to bottom, one line at a time.
void FillFace(HDC dc, const CRect& rc, COLORREF top, COLORREF bottom)
{
    if (top == bottom || rc.Height() <= 1)
    {
        XTPFillColor(dc, rc, top);
        return;
    }
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        const int percentTop = 100 - (y - rc.top) * 100 / (rc.Height() - 1);
        XTPFillColor(dc, CRect(rc.left, y, rc.right, y + 1), Blend(top, bottom, percentTop));
    }
}

// The colours of the coloured gradient look, one per tab in turn.
const COLORREF kTabColours[] = {RGB(138, 168, 228), RGB(255, 219, 117), RGB(189, 205, 159), RGB(240, 158, 159),
                                RGB(186, 166, 225), RGB(154, 191, 180), RGB(247, 182, 131), RGB(216, 171, 192)};
}

CXTPTabPaintManager::STabFace CXTPTabPaintManager::GetTabFace(int nIndex, BOOL bSelected, BOOL bHot) const
{
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF hotFace = ::GetSysColor(COLOR_3DLIGHT);
    const COLORREF white = RGB(255, 255, 255);
    STabFace look{face, face, FALSE, FALSE, CLR_INVALID};
    if (m_nAppearance == xtpTabAppearancePropertyPage2003 && m_bOneNoteColors)
    {
        // Coloured gradient tabs: each tab in its own colour, the selected one lighter.
        const COLORREF colour = kTabColours[(nIndex < 0 ? 0 : nIndex) % _countof(kTabColours)];
        look = bSelected ? STabFace{white, Blend(colour, white, 40), TRUE, FALSE, CLR_INVALID}
                         : STabFace{Blend(colour, white, bHot ? 30 : 50), colour, FALSE, FALSE, CLR_INVALID};
    }
    else if (m_nAppearance == xtpTabAppearancePropertyPage2003 && m_nColor == xtpTabColorWhidbey)
    {
        // Light tabs: white fading into the face, the selected one white and outlined.
        look = bSelected ? STabFace{window, window, FALSE, TRUE, CLR_INVALID}
                         : STabFace{bHot ? window : Blend(window, face, 60), Blend(window, face, 25), FALSE, FALSE,
                                    CLR_INVALID};
    }
    else if (m_nAppearance == xtpTabAppearancePropertyPage2003)
    {
        // Gradient tabs: from light at the top to the face at the bottom.
        look = bSelected ? STabFace{window, Blend(window, face, 50), TRUE, FALSE, CLR_INVALID}
                         : STabFace{Blend(window, face, bHot ? 90 : 70), face, FALSE, FALSE, CLR_INVALID};
    }
    else if (m_nAppearance == xtpTabAppearancePropertyPage && m_nColor == xtpTabColorWinXP)
    {
        // The Windows visual style: white fading to the face, an orange stripe on the selected tab.
        look = bSelected ? STabFace{white, white, TRUE, FALSE, RGB(255, 200, 60)}
                         : STabFace{white, Blend(white, face, bHot ? 70 : 40), FALSE, FALSE, CLR_INVALID};
    }
    else if (m_nAppearance == xtpTabAppearanceVisualStudio)
    {
        // Flat tabs: no raised edges; the selected tab outlined on the window colour.
        look = bSelected ? STabFace{window, window, FALSE, TRUE, CLR_INVALID}
                         : STabFace{bHot ? hotFace : face, bHot ? hotFace : face, FALSE, FALSE, CLR_INVALID};
    }
    else
    {
        // Classic tabs: the selected one raised on the window colour.
        look = bSelected ? STabFace{window, window, TRUE, FALSE, CLR_INVALID}
                         : STabFace{bHot ? hotFace : face, bHot ? hotFace : face, FALSE, FALSE, CLR_INVALID};
    }
    return look;
}

HFONT CXTPTabClientWnd::GetTabFont(BOOL bBold)
{
    CGdiHandle& font = bBold ? m_boldFont : m_font;
    if (!font)
    {
        const LOGFONTW lf = XTPMessageFont(bBold);
        font.Reset(::CreateFontIndirectW(&lf));
    }
    return static_cast<HFONT>(font.Get());
}

void CXTPTabClientWnd::Paint(CDC* pDC)
{
    HDC dc = pDC->m_hDC;
    CRect client;
    GetClientRect(&client);
    if (m_groups.empty())
    {
        XTPFillSysColor(dc, client, COLOR_APPWORKSPACE);
        return;
    }
    // The bars between groups (and anything the groups leave) in the dialog colour.
    CGdiHandle rest(::CreateRectRgnIndirect(&client));
    for (int g = 0; g < GetGroupCount(); ++g)
    {
        CRect area = m_groups[g].rcStrip | m_groups[g].rcDocument;
        CGdiHandle groupRgn(::CreateRectRgnIndirect(&area));
        ::CombineRgn(static_cast<HRGN>(rest.Get()), static_cast<HRGN>(rest.Get()), static_cast<HRGN>(groupRgn.Get()),
                     RGN_DIFF);
        // A group whose document has not come yet shows the workspace.
        XTPFillSysColor(dc, m_groups[g].rcDocument, COLOR_APPWORKSPACE);
        DrawStrip(pDC, g);
    }
    ::FillRgn(dc, static_cast<HRGN>(rest.Get()), ::GetSysColorBrush(COLOR_BTNFACE));
}

void CXTPTabClientWnd::DrawStrip(CDC* pDC, int nGroup)
{
    HDC dc = pDC->m_hDC;
    const Group& group = m_groups[nGroup];
    CDpiScaler scaler(m_hWnd);
    const CRect& strip = group.rcStrip;
    XTPFillSysColor(dc, strip, COLOR_BTNFACE);
    // Tabs scrolled out of the strip are not drawn over its neighbours.
    const CSaveDC saved(dc);
    ::IntersectClipRect(dc, strip.left, strip.top, strip.right, strip.bottom);
    const HWND active = GetActiveChild();
    const int activeGroup = FindGroup(active);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    // The line the tabs stand on; the selected tab opens it.
    XTPDrawLine(dc, strip.left, strip.bottom - 1, strip.right, strip.bottom - 1, shadow);

    ::SetBkMode(dc, TRANSPARENT);
    const int icon = scaler.Scale(16, FALSE);
    const int pad = scaler.Scale(6, FALSE);
    for (size_t i = 0; i < group.items.size(); ++i)
    {
        const CXTPTabManagerItem& item = *group.items[i];
        CRect rc = item.m_rcItem;
        const BOOL selected = item.m_hWnd == group.hSelected;
        const BOOL hot = m_paintManager.m_bHotTracking && nGroup == m_nHotGroup && static_cast<int>(i) == m_nHotIndex;
        const CXTPTabPaintManager::STabFace face = m_paintManager.GetTabFace(static_cast<int>(i), selected, hot);
        FillFace(dc, selected ? rc : CRect(rc.left + 1, rc.top + 2, rc.right - 1, rc.bottom - 1), face.clrTop,
                 face.clrBottom);
        if (face.bRaised)
        {
            XTPDrawLine(dc, rc.left, rc.bottom - 1, rc.left, rc.top, light);
            XTPDrawLine(dc, rc.left, rc.top, rc.right - 1, rc.top, light);
            XTPDrawLine(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom, shadow);
        }
        else if (face.bOutlined)
        {
            XTPDrawLine(dc, rc.left, rc.bottom - 1, rc.left, rc.top, shadow);
            XTPDrawLine(dc, rc.left, rc.top, rc.right - 1, rc.top, shadow);
            XTPDrawLine(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom, shadow);
        }
        if (selected && nGroup == activeGroup)
        {
            // The document with the focus: a mark along the top of its tab, in the look's colour.
            CRect mark(rc.left + 1, rc.top, rc.right - 1, rc.top + scaler.Scale(2, FALSE));
            XTPFillColor(dc, mark, face.clrMark != CLR_INVALID ? face.clrMark : ::GetSysColor(COLOR_HIGHLIGHT));
        }
        if (!selected)
        {
            // A short line between tabs that are not selected.
            XTPDrawLine(dc, rc.right - 1, rc.top + scaler.Scale(4, FALSE), rc.right - 1, rc.bottom - scaler.Scale(4, FALSE),
                 shadow);
        }
        int x = rc.left + pad;
        if (m_paintManager.m_bShowIcons && item.m_icon)
        {
            int y = rc.top + (rc.Height() - icon) / 2;
            ::DrawIconEx(dc, x, y, item.m_icon.Get(), icon, icon, 0, nullptr, DI_NORMAL);
        }
        if (m_paintManager.m_bShowIcons)
            x += icon + scaler.Scale(4, FALSE);
        CRect text(x, rc.top, rc.right - pad / 2, rc.bottom);
        CSelectObject font(dc, GetTabFont(selected && m_paintManager.m_bBoldSelected));
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
        ::DrawTextW(dc, item.m_strCaption, item.m_strCaption.GetLength(), &text,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
}

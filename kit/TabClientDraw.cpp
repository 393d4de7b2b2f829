// The drawing of the MDI tab client: a strip of tabs over each group, the workspace colour
// where there is no document, the bars between groups in the dialog colour.
#include "kit/TabClientWnd.h"

#include "kit/KitDraw.h"

#include "core/DpiScaler.h"
#include "framework/docview/MDIFrame.h"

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
    const int saved = ::SaveDC(dc);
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
        if (selected)
        {
            CRect face(rc.left, rc.top, rc.right, rc.bottom);
            XTPFillSysColor(dc, face, COLOR_WINDOW);
            XTPDrawLine(dc, rc.left, rc.bottom - 1, rc.left, rc.top, light);
            XTPDrawLine(dc, rc.left, rc.top, rc.right - 1, rc.top, light);
            XTPDrawLine(dc, rc.right - 1, rc.top, rc.right - 1, rc.bottom, shadow);
            if (nGroup == activeGroup)
            {
                // The document with the focus: a mark along the top of its tab.
                CRect mark(rc.left + 1, rc.top, rc.right - 1, rc.top + scaler.Scale(2, FALSE));
                XTPFillSysColor(dc, mark, COLOR_HIGHLIGHT);
            }
        }
        else
        {
            if (hot)
                XTPFillSysColor(dc, CRect(rc.left + 1, rc.top + 2, rc.right - 1, rc.bottom - 1), COLOR_3DLIGHT);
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
    ::RestoreDC(dc, saved);
}

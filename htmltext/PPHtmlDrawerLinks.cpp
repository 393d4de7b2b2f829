// Links under the mouse, following them, and the animation of image-strip pictures.
#include "htmltext/PPHtmlDrawer.h"

#include "htmltext/HtmlUrlOpener.h"

// The right and bottom edges count as inside, so two areas sharing an edge both contain it and the
// earlier one in m_links wins.
int CPPHtmlDrawer::FindLinkAt(POINT point) const
{
    for (size_t i = 0; i < m_links.size(); ++i)
    {
        const CRect& area = m_links[i].rcArea;
        if (point.x >= area.left && point.x <= area.right && point.y >= area.top && point.y <= area.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

void CPPHtmlDrawer::SendRepaint()
{
    if (m_callbackRepaint.hWnd && m_callbackRepaint.nMessage)
        ::SendMessageW(m_callbackRepaint.hWnd, m_callbackRepaint.nMessage, static_cast<WPARAM>(m_nHoverLink),
                       m_callbackRepaint.lParam);
}

BOOL CPPHtmlDrawer::OnSetCursor(POINT point)
{
    const int found = FindLinkAt(point);
    if (found < 0)
    {
        // -2 in m_nHoverLink means no link, so leaving a link repaints once and further moves over
        // plain text send nothing.
        if (m_nHoverLink != -2)
        {
            m_nHoverLink = -2;
            SendRepaint();
        }
        return FALSE;
    }
    // Copied: the owner may draw again while the repaint is sent, which remakes the areas.
    const PPHtmlLink link = m_links[found];
    // Compared by nIndexLink, not by position in m_links: moving between two areas that carry the
    // same nIndexLink sends no repaint.
    if (link.nIndexLink != m_nHoverLink)
    {
        m_nHoverLink = link.nIndexLink;
        SendRepaint();
    }
    if (link.sLinkValue.IsEmpty() || !m_linkCursor)
        return FALSE;
    ::SetCursor(m_linkCursor);
    return TRUE;
}

void CPPHtmlDrawer::OnLButtonDown(POINT point)
{
    JumpToHyperlink(FindLinkAt(point));
}

void CPPHtmlDrawer::JumpToHyperlink(int index)
{
    // Also takes the -1 that FindLinkAt returns for a click beside the links.
    if (index < 0 || index >= static_cast<int>(m_links.size()))
        return;
    const PPHtmlLink link = m_links[index];
    if (link.sLinkValue.IsEmpty())
        return;
    if (link.nTypeLink == 1)
    {
        OpenLinkUrl(link.sLinkValue, SW_SHOW);
    }
    else if (link.nTypeLink == 2 && m_callbackHyperlink.hWnd && m_callbackHyperlink.nMessage)
    {
        ::SendMessageW(m_callbackHyperlink.hWnd, m_callbackHyperlink.nMessage,
                       reinterpret_cast<WPARAM>(link.sLinkValue.GetString()), m_callbackHyperlink.lParam);
    }
}

BOOL CPPHtmlDrawer::OnTimer()
{
    BOOL changed = FALSE;
    for (PPHtmlAnimation& animation : m_animations)
    {
        if (animation.nMaxImages <= 0)
            continue;
        // With nSpeed 3 the picture advances at the third tick; with 0 or 1 it advances at every
        // tick.
        if (++animation.nTimerCount < animation.nSpeed)
            continue;
        animation.nTimerCount = 0;
        // Wraps to the first image: with nMaxImages 4 the index runs 0, 1, 2, 3, 0.
        animation.nIndex = animation.nIndex + 1 >= animation.nMaxImages ? 0 : animation.nIndex + 1;
        changed = TRUE;
    }
    return changed;
}

#include "console/KeptView.h"

#include <richedit.h>

namespace
{
long TextLengthOf(const CRichEditCtrl& control)
{
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<long>(control.SendMessage(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length)));
}

// Where a character is after [from, to) became inserted characters; bLost when it went.
long MapChar(long at, long from, long to, long inserted, bool& bLost)
{
    if (at < from)
        return at;
    if (at >= to)
        return at + inserted - (to - from);
    bLost = true;
    return from;
}

// The same for the end of a range: text inserted right at it stays outside.
long MapEnd(long end, long from, long to, long inserted, bool& bLost)
{
    if (end <= from)
        return end;
    if (end >= to)
        return end + inserted - (to - from);
    bLost = true;
    return from;
}
} // namespace

CPoint RichEditPosFromChar(const CRichEditCtrl& control, long index)
{
    // Rich edit fills a point; an older control gives the coordinates packed in the result.
    POINTL point{0x0FFFFFFF, 0x0FFFFFFF};
    control.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&point), index);
    if (point.x != 0x0FFFFFFF || point.y != 0x0FFFFFFF)
        return CPoint(point.x, point.y);
    const LRESULT packed = control.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(index));
    return CPoint(static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed)));
}

bool RichEditShowsEnd(const CRichEditCtrl& control)
{
    CRect client;
    control.GetClientRect(&client);
    return client.Height() <= 0 || RichEditPosFromChar(control, TextLengthOf(control)).y < client.bottom;
}

CPoint RichEditScrollPos(const CRichEditCtrl& control)
{
    CRect format;
    control.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const CPoint first = RichEditPosFromChar(control, 0);
    return CPoint(format.left - first.x, format.top - first.y);
}

CKeptView::CKeptView(CRichEditCtrl& control, long inputStart) : m_control(control)
{
    m_bFollowing = RichEditShowsEnd(control);
    CHARRANGE selection{};
    control.GetSel(selection);
    m_selStart = selection.cpMin;
    m_selEnd = selection.cpMax;
    m_bUserSelection = m_selStart != m_selEnd || m_selStart < inputStart;
    m_anchor = control.LineIndex(static_cast<int>(control.SendMessage(EM_GETFIRSTVISIBLELINE)));
    m_anchorTop = RichEditPosFromChar(control, m_anchor).y;
    m_scrollX = RichEditScrollPos(control).x;
}

CKeptView::~CKeptView()
{
    if (!m_bQuiet)
        return;
    m_control.SetRedraw(TRUE);
    m_control.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CKeptView::StopDrawing()
{
    // A window that does not draw already (hidden, or quiet for a flood) is left as it is:
    // drawing turned back on would mark it visible.
    if (m_bQuiet || !m_control.IsWindowVisible())
        return;
    m_control.SetRedraw(FALSE);
    m_bQuiet = true;
}

void CKeptView::BeforeChange(long from)
{
    // Following the output, text put in at the end scrolls the window as it should; any
    // other change first brings a place into view that the window will not show.
    if (!m_bFollowing || m_bUserSelection || from < m_anchor)
        StopDrawing();
}

void CKeptView::AfterChange(long from, long to, long inserted)
{
    if (!m_bAnchorLost)
        m_anchor = MapChar(m_anchor, from, to, inserted, m_bAnchorLost);
    if (m_bUserSelection && !m_bSelectionLost)
    {
        const bool bEmpty = m_selStart == m_selEnd;
        m_selStart = MapChar(m_selStart, from, to, inserted, m_bSelectionLost);
        m_selEnd = bEmpty ? m_selStart : MapEnd(m_selEnd, from, to, inserted, m_bSelectionLost);
    }
}

void CKeptView::Restore(long caret)
{
    const bool bKeepSelection = m_bUserSelection && !m_bSelectionLost;
    if (bKeepSelection)
        m_control.SetSel(m_selStart, m_selEnd);
    else
        m_control.SetSel(caret, caret);
    if (m_bFollowing)
    {
        if (bKeepSelection)
            m_control.SendMessage(WM_VSCROLL, SB_BOTTOM);
        else
            m_control.SendMessage(EM_SCROLLCARET);
        return;
    }
    // The first line shown goes back to where it was in the window; when it went, the
    // window shows the beginning.
    POINT position{m_scrollX, 0};
    if (!m_bAnchorLost)
        position.y = RichEditScrollPos(m_control).y + RichEditPosFromChar(m_control, m_anchor).y - m_anchorTop;
    m_control.SendMessage(EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&position));
}

// CCrystalTextView: the search entry points of find and replace, over the attached buffer.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"

BOOL CCrystalTextView::SearchInRange(LPCTSTR what, const CPoint& start, const CPoint& blockStart,
                                     const CPoint& blockEnd, DWORD flags, BOOL wrap, CPoint* foundStart,
                                     CPoint* foundEnd)
{
    // foundStart must be given, or the search ends as not found. foundEnd is passed on without a
    // check, as are the limits and flags.
    if (!m_pTextBuffer || !foundStart)
        return FALSE;
    return m_pTextBuffer->FindText(what, start, blockStart, blockEnd, flags, wrap, foundStart, foundEnd);
}

// Searches the whole buffer by handing SearchInRange a block from (0, 0) to the end of the last
// line. With no buffer or no lines it returns FALSE.
BOOL CCrystalTextView::SearchText(LPCTSTR what, const CPoint& start, DWORD flags, BOOL wrap, CPoint* foundStart,
                                  CPoint* foundEnd)
{
    if (!m_pTextBuffer || m_pTextBuffer->GetLineCount() == 0)
        return FALSE;
    const int lastLine = m_pTextBuffer->GetLineCount() - 1;
    // With three lines, the last 12 characters long, the end is x 12, y 2.
    const CPoint textEnd(m_pTextBuffer->GetLineLength(lastLine), lastLine);
    return SearchInRange(what, start, CPoint(0, 0), textEnd, flags, wrap, foundStart, foundEnd);
}

// CFindSearch: Replace (the selected match) and Replace All. Replace All keeps every
// document's changes in one undo group and moves the user's selection with each change, so
// that a search in the selection keeps to the text the user chose.
#include "search/FindSearch.h"

#include "search/FindHost.h"
#include "search/FindTarget.h"
#include "search/ReplacePosition.h"
#include "search/SearchResultView.h"

#include "core/LocString.h"
#include "framework/docview/View.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <algorithm>

BOOL CFindSearch::ReplaceCurrent()
{
    std::unique_ptr<CFindTarget> target = MakeFindTarget(GetTargetView(nullptr));
    if (!target)
        return FALSE;
    if (target->IsReadOnly())
        return FALSE;
    return target->ReplaceSelection(target->FormatReplacement(m_request.replaceText, m_request.flags));
}

BOOL CFindSearch::ReplaceNext(BOOL interactive, CPoint& pos, CDocument*& doc)
{
    CPoint end;
    if (!FindNext(interactive, &pos, doc, end, FALSE))
        return FALSE;
    std::unique_ptr<CFindTarget> target = MakeFindTarget(GetTargetView(doc));
    while (target && target->IsReadOnly())
    {
        // Listed, not changed: go on one character after the match's start.
        pos = ReplacePosition::StepPast(pos, target->GetLineText(pos.y).GetLength(), target->GetTextEnd().y);
        if (!FindNext(interactive, &pos, doc, end, FALSE))
            return FALSE;
        target = MakeFindTarget(GetTargetView(doc));
    }
    if (!target)
        return FALSE;

    const CPoint start = pos;
    const CString replacement = target->FormatReplacement(m_request.replaceText, m_request.flags);
    CPoint selStart;
    CPoint selEnd;
    target->GetSelection(selStart, selEnd, TRUE);
    CPoint newEnd;
    // Replace All gathers a document's replacements into one undo group.
    const BOOL join = !interactive && doc == m_pGroupDoc;
    if (!target->Replace(start, end, replacement, join, newEnd))
        return FALSE;
    if (!interactive)
    {
        m_pGroupDoc = doc;
        CView* view = &target->GetView();
        if (std::find(m_replacedViews.begin(), m_replacedViews.end(), view) == m_replacedViews.end())
            m_replacedViews.push_back(view);
    }

    // The selection as it was, moved across the change.
    selStart = ReplacePosition::MoveAcross(selStart, start, end, newEnd, false);
    selEnd = ReplacePosition::MoveAcross(selEnd, start, end, newEnd, true);
    if (!target->IsColumnMode())
        target->SetSelection(target->ClampTextPos(selStart), target->ClampTextPos(selEnd));
    else
        target->SetSelection(target->CharPosToColumn(selStart), target->CharPosToColumn(selEnd));

    if (m_bRecord)
        if (CSearchResultView* list = ResultList(); list && m_nLastRow >= 0)
        {
            if (start.y < 0)
                list->SetBinaryResultEnd(m_nLastRow, newEnd.x);
            else
                list->SetTextResultReplaced(m_nLastRow, newEnd, target->GetLineText(start.y));
        }
    if (interactive)
        target->SelectMatch(start, newEnd);
    pos = newEnd;
    return TRUE;
}

BOOL CFindSearch::ReplaceAll()
{
    if (m_request.findText.IsEmpty() || !CheckExpression())
        return FALSE;
    CSearchResultView* list = ResultList();
    m_bRecord = TRUE;
    if (list)
        list->BeginGroup(m_request.findText);
    int count = 0;
    bool stopped = false;
    CPoint start;
    CPoint end;
    CDocument* doc = nullptr;
    m_pGroupDoc = nullptr;
    m_replacedViews.clear();
    // The first match gets its row from the ReplaceNext that replaces it.
    m_bRecord = FALSE;
    const BOOL found = FindFirst(FALSE, start, doc, end);
    m_bRecord = TRUE;
    if (found)
    {
        m_bMessages = FALSE;
        CPoint pos = start;
        while (ReplaceNext(FALSE, pos, doc))
            ++count;
        stopped = m_bStopped;
        m_bMessages = TRUE;
    }
    // The views catch up once per document.
    for (CView* view : m_replacedViews)
        if (std::unique_ptr<CFindTarget> target = MakeFindTarget(view))
            target->FinishReplacing();
    m_replacedViews.clear();
    m_pGroupDoc = nullptr;
    if (list)
    {
        list->EndGroup(m_request.findText);
        list->MarkMatches(m_request.markMatches, m_request.markFullLine);
    }
    m_bRecord = FALSE;
    if (stopped)
        ReportStopped();
    if (count == 0)
        return FALSE;
    CLocString message;
    message.Format(IDS_TOTAL_REPLACES, count);
    Host().ShowMessage(message, MB_OK | MB_ICONINFORMATION);
    Host().ShowResultList(m_request.resultList);
    return TRUE;
}

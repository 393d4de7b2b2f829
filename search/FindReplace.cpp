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

void CFindSearch::RestoreSelection(CFindTarget& target, const CPoint& start, const CPoint& end)
{
    if (!target.IsColumnMode())
        target.SetSelection(target.ClampTextPos(start), target.ClampTextPos(end));
    else
        target.SetSelection(target.CharPosToColumn(start), target.CharPosToColumn(end));
}

BOOL CFindSearch::ReplaceNext(BOOL interactive, CPoint& pos, CDocument*& doc)
{
    CPoint end;
    if (!FindNext(interactive, &pos, doc, end, FindDirection::Forward))
        return FALSE;
    std::unique_ptr<CFindTarget> target = std::move(m_pMatchTarget);
    while (target && target->IsReadOnly())
    {
        // Listed, not changed: go on one character after the match's start.
        pos = ReplacePosition::StepPast(pos, pos.y < 0 ? 0 : target->GetLineLength(pos.y), target->GetTextEnd().y);
        if (!FindNext(interactive, &pos, doc, end, FindDirection::Forward))
            return FALSE;
        target = std::move(m_pMatchTarget);
    }
    if (!target)
        return FALSE;

    const CPoint start = pos;
    const CString replacement = target->FormatReplacement(m_request.replaceText, m_request.flags);
    CView* view = &target->GetView();
    SReplacedView* replaced = nullptr;
    if (!interactive && m_pReplaced)
    {
        auto found = std::find_if(m_pReplaced->begin(), m_pReplaced->end(),
                                  [&](const SReplacedView& entry) { return entry.view == view; });
        if (found == m_pReplaced->end())
        {
            SReplacedView entry;
            entry.view = view;
            target->GetSelection(entry.selStart, entry.selEnd, TRUE);
            entry.hold = target->HoldViewUpdates();
            m_pReplaced->push_back(std::move(entry));
            found = m_pReplaced->end() - 1;
        }
        replaced = &*found;
    }
    CPoint selStart;
    CPoint selEnd;
    if (replaced)
    {
        selStart = replaced->selStart;
        selEnd = replaced->selEnd;
    }
    else
    {
        target->GetSelection(selStart, selEnd, TRUE);
    }
    CPoint newEnd;
    // Replace All gathers a document's replacements into one undo group.
    const BOOL join = !interactive && doc == m_pGroupDoc;
    if (!target->Replace(start, end, replacement, join, newEnd))
        return FALSE;
    if (!interactive)
        m_pGroupDoc = doc;

    // The selection as it was, moved across the change. Replace All sets it on the view once
    // at its end, or at once when the search keeps to the selection.
    selStart = ReplacePosition::MoveAcross(selStart, start, end, newEnd, false);
    selEnd = ReplacePosition::MoveAcross(selEnd, start, end, newEnd, true);
    if (replaced)
    {
        replaced->selStart = selStart;
        replaced->selEnd = selEnd;
    }
    if (!replaced || m_request.scope == ScopeSelection)
        RestoreSelection(*target, selStart, selEnd);

    if (m_bRecord)
        if (CSearchResultView* list = ResultList())
        {
            if (m_bRowPending)
            {
                // The row with its replaced line in one go.
                m_bRowPending = false;
                target->GetLineText(start.y, m_strLine);
                m_nLastRow = list->AddTextResult(m_request.findText, m_strDocumentName, m_pendingStart, newEnd,
                                                 m_strPendingLine, m_strLine, replacement);
            }
            else if (m_nLastRow >= 0 && start.y < 0)
            {
                list->SetBinaryResultEnd(m_nLastRow, newEnd.x);
            }
            else if (m_nLastRow >= 0)
            {
                target->GetLineText(start.y, m_strLine);
                list->SetTextResultReplaced(m_nLastRow, newEnd, m_strLine);
            }
        }
    if (interactive)
        target->SelectMatch(start, newEnd);
    pos = newEnd;
    m_pMatchTarget = std::move(target);
    return TRUE;
}

BOOL CFindSearch::ReplaceAll()
{
    CSearchResultView* list = nullptr;
    if (!BeginRecordedRun(list))
        return FALSE;
    int count = 0;
    bool stopped = false;
    CPoint start;
    CPoint end;
    CDocument* doc = nullptr;
    m_pGroupDoc = nullptr;
    std::vector<SReplacedView> replaced;
    m_pReplaced = &replaced;
    struct SForget
    {
        std::vector<SReplacedView>*& pointer;
        ~SForget() { pointer = nullptr; }
    } forget{m_pReplaced};
    // The first match gets its row from the ReplaceNext that replaces it.
    m_bRecord = FALSE;
    const BOOL found = FindFirst(FALSE, start, doc, end);
    m_bRecord = TRUE;
    if (found)
    {
        m_bMessages = FALSE;
        m_bDeferRows = true;
        CPoint pos = start;
        while (ReplaceNext(FALSE, pos, doc))
            ++count;
        FlushPendingRow();
        m_bDeferRows = false;
        stopped = m_bStopped;
        m_bMessages = TRUE;
    }
    // The views catch up once per document.
    m_pReplaced = nullptr;
    for (SReplacedView& entry : replaced)
    {
        entry.hold.reset();
        if (std::unique_ptr<CFindTarget> target = MakeFindTarget(entry.view))
            RestoreSelection(*target, entry.selStart, entry.selEnd);
    }
    m_pGroupDoc = nullptr;
    return EndRecordedRun(list, stopped, count, IDS_TOTAL_REPLACES);
}

// CFindSearch: finding in the open documents (FindFirst, FindNext, Find All) and the walk
// over them. Replacing is in FindReplace.cpp.
#include "search/FindSearch.h"

#include "search/FindHost.h"
#include "search/FindTarget.h"
#include "search/ReplacePosition.h"
#include "search/SearchResultView.h"

#include "core/LocString.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/docview/View.h"
#include "framework/win/WinApp.h"
#include "hexedit/ByteValues.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
// Every document of the application in the order of its templates.
std::vector<CDocument*> OpenDocuments()
{
    std::vector<CDocument*> docs;
    CWinApp* app = AfxGetApp();
    for (POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr; pos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        if (docTemplate)
            docs.insert(docs.end(), docTemplate->GetDocuments().begin(), docTemplate->GetDocuments().end());
    }
    return docs;
}

CPoint StepPast(const CFindTarget& target, const CPoint& pos)
{
    // A negative y marks a match in a binary document, which has no text line, so 0 is passed as
    // the line length.
    return ReplacePosition::StepPast(pos, pos.y < 0 ? 0 : target.GetLineLength(pos.y), target.GetTextEnd().y);
}

using ReplacePosition::IsBefore;
}

CFindSearch::CFindSearch(CFindHost* host) : m_pHost(host) {}
// Defined here and not in the header, where CFindTarget is only declared: the unique_ptr member
// needs the complete type to delete its target.
CFindSearch::~CFindSearch() = default;

CFindHost& CFindSearch::Host() const
{
    return m_pHost ? *m_pHost : CFindHost::Current();
}

CSearchResultView* CFindSearch::ResultList() const
{
    return Host().GetResultList(m_request.resultList);
}

BOOL CFindSearch::CheckExpression()
{
    // An empty expression passes here because the searches themselves refuse an empty find text.
    if (!(m_request.flags & SearchRegExp) || m_request.findText.IsEmpty())
        return TRUE;
    CRegExHelper<CTextBufferIterator>& expression = GetTextRegExHelper();
    expression.Compile(m_request.findText, m_request.flags);
    if (expression.IsPatternValid())
        return TRUE;
    CLocString message;
    // A too complex expression is told without a position. Other positions count from zero and are
    // shown from one, so an error at index 4 is reported as 5; a negative one selects the message
    // without a place.
    if (expression.GetLastFailure() == RegExFailure::TooComplex)
        message = LoadStringById(IDS_FIND_TOO_COMPLEX);
    else if (expression.GetErrorPosition() >= 0)
        message.Format(IDS_FIND_BAD_EXPRESSION_AT, static_cast<int>(expression.GetErrorPosition()) + 1,
                       expression.GetErrorText().GetString());
    else
        message.Format(IDS_FIND_BAD_EXPRESSION, expression.GetErrorText().GetString());
    Host().ShowMessage(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

CView* CFindSearch::GetTargetView(CDocument* doc)
{
    if (!doc)
        doc = Host().GetActiveEditorDoc();
    if (!doc || doc->GetViews().empty())
        return nullptr;
    for (CView* view : doc->GetViews())
        if (IsFindTargetView(view))
            return view;
    // When no view can be searched the last one is still returned, so a non-null view does not
    // promise a target: callers test what MakeFindTarget gives them.
    return doc->GetViews().back();
}

BOOL CFindSearch::Search(CFindTarget& target, const CPoint& from, const CPoint& blockStart, const CPoint& blockEnd,
                         DWORD flags, BOOL wrap, CPoint& start, CPoint& end)
{
    if (target.Search(m_request.findText, from, blockStart, blockEnd, flags, wrap, start, end))
        return TRUE;
    // Failure 2 is the text target's code for a too complex expression. The flag stays set until
    // the next FindFirst, FindNext or FindAllByWalk clears it; until then it ends document walks
    // and prevents second rounds.
    if (target.GetLastSearchFailure() == 2)
        m_bStopped = true;
    return FALSE;
}

// A column selection is a rectangle, but the block search takes in the text between its corners.
// Candidates outside the rectangle are passed over here, one search after another, until one fits
// or the block is used up.
BOOL CFindSearch::PassesColumnTest(CFindTarget& target, const CPoint& blockStart, const CPoint& blockEnd, DWORD flags,
                                   CPoint& start, CPoint& end)
{
    if (!target.IsColumnSelection())
        return TRUE;
    CPoint corner1;
    CPoint corner2;
    target.GetSelection(corner1, corner2, FALSE);
    // The corners may lie either way round horizontally. With x values 12 and 4 the range is 4 to
    // 12: a match from column 6 to 10 passes, one from 10 to 14 does not.
    const int left = std::min(corner1.x, corner2.x);
    const int right = std::max(corner1.x, corner2.x);
    for (;;)
    {
        const CPoint from = target.CharPosToColumn(start);
        const CPoint to = target.CharPosToColumn(end);
        if (from.y >= corner1.y && to.y <= corner2.y && from.x >= left && from.x <= right && to.x >= left &&
            to.x <= right)
            return TRUE;
        if (flags & SearchBackward)
        {
            // Backward the next candidate ends at or before this one's start.
            if (!Search(target, start, blockStart, blockEnd, flags, FALSE, start, end) || IsBefore(start, blockStart))
                return FALSE;
        }
        else
        {
            // The step is one character from the candidate's start and not from its end, so that a
            // match overlapping the rejected one is still tried.
            const CPoint next = StepPast(target, start);
            if (!IsBefore(next, blockEnd) || !Search(target, next, next, blockEnd, flags, FALSE, start, end))
                return FALSE;
        }
    }
}

BOOL CFindSearch::SearchSelection(CFindTarget& target, const CPoint* pos, DWORD flags, BOOL interactive, BOOL first,
                                  CPoint& start, CPoint& end)
{
    CPoint selStart;
    CPoint selEnd;
    target.GetSelection(selStart, selEnd, TRUE);
    BOOL found = FALSE;
    CPoint blockStart = selStart;
    if (first)
    {
        found = Search(target, selStart, selStart, selEnd, flags, FALSE, start, end);
    }
    else if (!(flags & SearchBackward))
    {
        blockStart = pos ? *pos : selStart;
        found = Search(target, blockStart, blockStart, selEnd, flags, interactive, start, end);
    }
    else
    {
        // The backward block search does not stop at the block's start: a match that begins
        // before the selection is none.
        found = Search(target, pos ? *pos : selEnd, selStart, selEnd, flags, FALSE, start, end) &&
                !IsBefore(start, selStart);
        // The first call was told not to wrap, so an interactive search goes round by hand, once
        // more from the selection's end. A search that gave up is not repeated.
        if (!found && interactive && !m_bStopped)
            found = Search(target, selEnd, selStart, selEnd, flags, FALSE, start, end) && !IsBefore(start, selStart);
    }
    return found && PassesColumnTest(target, blockStart, selEnd, flags, start, end);
}

std::unique_ptr<CFindTarget> CFindSearch::WalkDocuments(CView* startView, const CPoint* from, DWORD flags,
                                                        BOOL skipBefore, CPoint& start, CPoint& end)
{
    const bool backward = (flags & SearchBackward) != 0;
    const std::vector<CDocument*> docs = OpenDocuments();
    // With documents A, B and C and a start view in B, skipBefore leaves A out, searches B from
    // the given position and then C as a whole. Without a start view the walk begins at A.
    bool reached = !skipBefore || !startView;
    for (CDocument* doc : docs)
    {
        CView* view = GetTargetView(doc);
        std::unique_ptr<CFindTarget> target = MakeFindTarget(view);
        if (!target)
            continue;
        if (!reached)
        {
            if (view != startView)
                continue;
            reached = true;
        }
        const CPoint textEnd = target->GetTextEnd();
        CPoint origin = backward ? textEnd : CPoint(0, 0);
        if (view == startView && from)
            origin = *from;
        if (Search(*target, origin, CPoint(0, 0), textEnd, flags, FALSE, start, end))
            return target;
        // A search that gave up also ends the walk; otherwise a match in a later document would
        // hide that this one was not searched to its end.
        if (m_bStopped)
            break;
    }
    return nullptr;
}

void CFindSearch::MatchFound(CFindTarget& target, const CPoint& start, const CPoint& end, BOOL interactive)
{
    if (interactive)
        Host().ActivateView(target.GetView());
    if (m_bRecord)
    {
        // A match still waiting here was not replaced. Its row goes in before this one, which
        // keeps the rows in the order of the matches and frees the pending fields.
        FlushPendingRow();
        if (CSearchResultView* list = ResultList())
        {
            // Long runs record many matches of one view: its name and the line's room are kept.
            if (m_pNamedView != &target.GetView())
            {
                m_pNamedView = &target.GetView();
                m_strDocumentName = target.GetDocumentName();
            }
            if (start.y < 0)
            {
                // A binary match is recorded at once, even while rows are deferred; ReplaceNext
                // later corrects its end through m_nLastRow.
                m_nLastRow = list->AddBinaryResult(m_request.findText, m_strDocumentName, start.x, end.x, L"");
            }
            else if (m_bDeferRows)
            {
                // The line is read now because the replacement will change it. m_nLastRow keeps
                // its old value until the row is really added.
                target.GetLineText(start.y, m_strPendingLine);
                m_pendingStart = start;
                m_pendingEnd = end;
                m_bRowPending = true;
            }
            else
            {
                target.GetLineText(start.y, m_strLine);
                m_nLastRow = list->AddTextResult(m_request.findText, m_strDocumentName, start, end, m_strLine, nullptr);
            }
        }
    }
    if (interactive)
        target.SelectMatch(start, end);
}

void CFindSearch::FlushPendingRow()
{
    if (!m_bRowPending)
        return;
    m_bRowPending = false;
    if (CSearchResultView* list = ResultList())
        m_nLastRow = list->AddTextResult(m_request.findText, m_strDocumentName, m_pendingStart, m_pendingEnd,
                                         m_strPendingLine, nullptr);
}

void CFindSearch::ReportNothingFound()
{
    // A search that gave up has not shown that the text is absent, so its own reason replaces the
    // message.
    if (m_bStopped)
    {
        ReportStopped();
        return;
    }
    // In a binary document a list of byte values was searched as the bytes: the message
    // names them, so that a text search is not mistaken for it.
    std::vector<BYTE> values;
    const std::unique_ptr<CFindTarget> target = MakeFindTarget(GetTargetView(nullptr));
    if (target && target->ReadsByteValues() && !(m_request.flags & SearchRegExp) &&
        ParseByteValues(m_request.findText, values))
    {
        CLocString message;
        message.Format(IDS_FIND_CANNOT_FIND_BYTES, FormatByteValues(values).GetString());
        Host().ShowMessage(message, MB_OK);
        return;
    }
    Host().ShowMessage(LoadStringById(IDS_CANNOT_FIND_STRING), MB_OK);
}

void CFindSearch::ReportStopped()
{
    Host().ShowMessage(LoadStringById(IDS_FIND_TOO_COMPLEX), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CFindSearch::FindFirst(BOOL interactive, CPoint& start, CDocument*& doc, CPoint& end)
{
    if (m_request.findText.IsEmpty())
        return FALSE;
    m_bStopped = false;
    const DWORD flags = m_request.flags & ~SearchBackward;
    std::unique_ptr<CFindTarget> target;
    BOOL found = FALSE;
    if (m_request.scope == ScopeAllDocuments)
    {
        target = WalkDocuments(nullptr, nullptr, flags, FALSE, start, end);
        found = target != nullptr;
    }
    else
    {
        CView* view = GetTargetView(doc);
        if (!view)
            return FALSE;
        target = MakeFindTarget(view);
        if (target && m_request.scope == ScopeSelection)
            found = SearchSelection(*target, nullptr, flags, FALSE, TRUE, start, end);
        else if (target)
            found = Search(*target, CPoint(0, 0), CPoint(0, 0), target->GetTextEnd(), flags, FALSE, start, end);
    }
    if (!found)
    {
        // This is told whatever m_bMessages says, unlike in FindNext: Find All and Replace All
        // leave it to this call to explain a run without a first match.
        ReportNothingFound();
        return FALSE;
    }
    MatchFound(*target, start, end, interactive);
    doc = target->GetDocument();
    if (interactive)
    {
        m_cycle = SCycle{m_request.findText, flags, &target->GetView(), start, end};
        m_lastSelection = SLastSelection{&target->GetView(), start, end};
    }
    return TRUE;
}

BOOL CFindSearch::FindNext(BOOL interactive, CPoint* pos, CDocument*& doc, CPoint& end, FindDirection direction)
{
    const BOOL backward = direction == FindDirection::Backward;
    if (m_request.findText.IsEmpty())
        return FALSE;
    m_bStopped = false;
    const DWORD flags = (m_request.flags & ~DWORD(SearchBackward)) | (backward ? DWORD(SearchBackward) : 0);
    CView* view = GetTargetView(doc);
    // Runs of searches in one view reuse its target.
    std::unique_ptr<CFindTarget> target = m_pMatchTarget && &m_pMatchTarget->GetView() == view
                                              ? std::move(m_pMatchTarget)
                                              : MakeFindTarget(view);
    if (!view && m_request.scope != ScopeAllDocuments)
        return FALSE;

    // Where the search starts in the target view: the given position, else the selection.
    CPoint from;
    if (target)
    {
        CPoint selStart;
        CPoint selEnd;
        target->GetSelection(selStart, selEnd, TRUE);
        // With no position given, a forward search starts after the selection and a backward one
        // before it, so the selected match is not met again: with (4,2) to (9,2) selected they
        // start from (9,2) and (4,2).
        from = pos ? *pos : target->ClampTextPos(backward ? selStart : selEnd);
    }

    CPoint start;
    BOOL found = FALSE;
    if (m_request.scope == ScopeAllDocuments)
    {
        std::unique_ptr<CFindTarget> match = WalkDocuments(view, target ? &from : nullptr, flags, TRUE, start, end);
        // The first walk ends at the last document. An interactive search then takes a second
        // round from the first document, which covers the whole start document too.
        if (!match && interactive && !m_bStopped)
            match = WalkDocuments(nullptr, nullptr, flags, FALSE, start, end);
        found = match != nullptr;
        if (match)
            target = std::move(match);
    }
    else if (target && m_request.scope == ScopeSelection)
    {
        found = SearchSelection(*target, pos, flags, interactive, FALSE, start, end);
    }
    else if (target)
    {
        // Only an interactive search wraps. Find All and Replace All need the text's end as their
        // end, or they would meet the same matches again.
        found = Search(*target, from, CPoint(0, 0), target->GetTextEnd(), flags, interactive, start, end);
    }

    if (!found)
    {
        // The runs turn messages off once they have a first match, since their last FindNext fails
        // as a matter of course.
        if (m_bMessages)
            ReportNothingFound();
        m_lastSelection = SLastSelection();
        return FALSE;
    }

    CView* matchView = &target->GetView();
    if (interactive && m_bMessages)
    {
        CPoint selStart;
        CPoint selEnd;
        target->GetSelection(selStart, selEnd, FALSE);
        // A cycle goes on only while text and flags are the same and the last match is still
        // selected. The selection is not compared when the new match lies in another view than the
        // last one.
        const bool newCycle = m_request.findText.Str() != m_cycle.text.Str() || flags != m_cycle.flags ||
                              !m_lastSelection.view ||
                              (m_lastSelection.view == matchView &&
                               (selStart != m_lastSelection.start || selEnd != m_lastSelection.end));
        if (newCycle)
        {
            m_cycle = SCycle{m_request.findText, flags, matchView, start, end};
        }
        else if (m_cycle.view == matchView && m_cycle.start == start && m_cycle.end == end)
        {
            // Back at the cycle's first match: the search has finished.
            const HWND focus = ::GetFocus();
            ::MessageBeep(MB_OK);
            Host().ShowSearchFinished();
            if (focus && ::IsWindow(focus))
                ::SetFocus(focus);
            // The function leaves before the match is selected or pos and doc are changed. With
            // matches A, B and C in a cycle begun at A, the search after C ends here with C still
            // selected, and the next one selects A as the start of a new cycle.
            m_lastSelection = SLastSelection();
            return FALSE;
        }
    }
    else
    {
        // The find text cannot be empty at this point, so an emptied cycle matches no request and
        // the next interactive search begins its own.
        m_cycle = SCycle();
        m_lastSelection = SLastSelection();
    }

    MatchFound(*target, start, end, interactive);
    if (pos)
        *pos = start;
    doc = target->GetDocument();
    const BOOL columns = start.y >= 0 && target->IsColumnMode();
    // Kept as the view shows it, in visual columns in column mode, because the next search
    // compares it with the view's selection in that form.
    m_lastSelection = SLastSelection{matchView, columns ? target->CharPosToColumn(start) : start,
                                     columns ? target->CharPosToColumn(end) : end};
    // The move comes last because it leaves target empty. The next FindNext in the same view, or
    // ReplaceNext, takes the target over.
    m_pMatchTarget = std::move(target);
    return TRUE;
}

bool CFindSearch::FindAllByWalk(int& count, bool& stopped)
{
    if (m_request.findText.IsEmpty() || m_request.scope == ScopeSelection)
        return false;
    std::vector<std::unique_ptr<CFindTarget>> targets;
    if (m_request.scope == ScopeAllDocuments)
    {
        for (CDocument* doc : OpenDocuments())
            if (std::unique_ptr<CFindTarget> target = MakeFindTarget(GetTargetView(doc)))
                targets.push_back(std::move(target));
    }
    else if (std::unique_ptr<CFindTarget> target = MakeFindTarget(GetTargetView(nullptr)))
    {
        targets.push_back(std::move(target));
    }
    if (targets.empty())
        return false;
    // All targets are asked before the first one is walked: a refusal sends the request to the
    // FindFirst loop, and rows recorded before that would appear twice.
    for (const auto& target : targets)
        if (!target->CanSearchAll())
            return false;

    m_bStopped = false;
    const DWORD flags = m_request.flags & ~SearchBackward;
    count = 0;
    for (const auto& target : targets)
    {
        count += target->SearchAll(m_request.findText, CPoint(0, 0), target->GetTextEnd(), flags,
                                   [&](const CPoint& start, const CPoint& end) {
                                       MatchFound(*target, start, end, FALSE);
                                       return true;
                                   });
        if (target->GetLastSearchFailure() == 2)
        {
            m_bStopped = true;
            break;
        }
    }
    // As the loop ends: nothing found is told as FindFirst tells it; a stop after matches
    // is told with the count.
    stopped = count > 0 && m_bStopped;
    // ReportNothingFound tells of a stop itself. That is why stopped stays false for a count of 0:
    // EndRecordedRun would tell it a second time.
    if (count == 0)
        ReportNothingFound();
    m_cycle = SCycle();
    m_lastSelection = SLastSelection();
    m_pMatchTarget.reset();
    return true;
}

BOOL CFindSearch::FindAll()
{
    CSearchResultView* list = nullptr;
    if (!BeginRecordedRun(list))
        return FALSE;
    int count = 0;
    bool stopped = false;
    CPoint start;
    CPoint end;
    CDocument* doc = nullptr;
    if (FindAllByWalk(count, stopped))
    {
        // walked
    }
    else if (FindFirst(FALSE, start, doc, end))
    {
        count = 1;
        m_bMessages = FALSE;
        CPoint pos = end;
        while (FindNext(FALSE, &pos, doc, end, FindDirection::Forward))
        {
            ++count;
            // FindNext has put the match's start in pos. The search goes on at the match's end,
            // but an empty match would be found there again without end, so it is stepped over:
            // (3,7) to (6,7) continues at (6,7), an empty match at (3,7) at (4,7).
            pos = end == pos ? CPoint(pos.x + 1, pos.y) : end;
        }
        // Read after the loop, because the call that ended it shows whether the matches ran out or
        // the search gave up.
        stopped = m_bStopped;
        m_bMessages = TRUE;
    }
    return EndRecordedRun(list, stopped, count, IDS_FIND_FOUND_TIMES);
}

BOOL CFindSearch::BeginRecordedRun(CSearchResultView*& list)
{
    if (m_request.findText.IsEmpty() || !CheckExpression())
        return FALSE;
    // A name kept from an earlier run could be out of date, or its view pointer could by now
    // belong to another view.
    m_pNamedView = nullptr;
    m_bRowPending = false;
    list = ResultList();
    m_bRecord = TRUE;
    // A missing list does not stop the run. Whoever gets TRUE must finish with EndRecordedRun,
    // which closes this group and turns the recording off.
    if (list)
        list->BeginGroup(m_request.findText);
    return TRUE;
}

BOOL CFindSearch::EndRecordedRun(CSearchResultView* list, bool stopped, int count, UINT countMessage)
{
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
    message.Format(countMessage, count);
    Host().ShowMessage(message, MB_OK | MB_ICONINFORMATION);
    Host().ShowResultList(m_request.resultList);
    return TRUE;
}

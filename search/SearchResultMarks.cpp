// Marking a find-results pane's hits in the open documents: find marks in the groups'
// colours, and all bookmark bits on start lines that had no flag at all.
#include "search/SearchResultView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "hexedit/HexEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WinApp.h"

#include <algorithm>

namespace
{
const DWORD kAllBookmarks = 0xFFF;
}

// Passes every open document to MarkDocument. With mark FALSE the same walk takes the marks away;
// fullLines chooses whole lines over the matched characters.
void CSearchResultView::MarkMatches(BOOL mark, BOOL fullLines)
{
    // Set even when no document is open: OnCustomDraw reads it to decide whether rows are drawn in
    // their group's colour.
    m_bShowColors = mark != FALSE;
    if (m_hWnd)
        SetRedraw(FALSE);
    bool visited = false;
    CWinApp* app = AfxGetApp();
    for (POSITION pos = app ? app->GetFirstDocTemplatePosition() : nullptr; pos;)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(pos);
        for (CDocument* doc : docTemplate->GetDocuments())
        {
            // An unsaved document has no path, so its title is compared with the rows' path text
            // instead.
            const CString name = doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName();
            MarkDocument(doc, name, mark, fullLines, visited);
        }
    }
    // State for the menu's check marks: 0 unmarked, 1 matched blocks, 2 whole lines. It stays as
    // it was when no text or binary document was found.
    if (visited)
        m_nMarkState = !mark ? 0 : fullLines ? 2 : 1;
    if (m_hWnd)
    {
        SetRedraw(TRUE);
        Invalidate();
    }
}

void CSearchResultView::MarkDocument(CDocument* doc, const CString& name, BOOL mark, BOOL fullLines, bool& visited)
{
    if (auto* hexDoc = dynamic_cast<CHexEditDoc*>(doc))
    {
        MarkBinaryDocument(*hexDoc, name, mark);
        visited = true;
        return;
    }
    auto* textDoc = dynamic_cast<CTextEditDoc*>(doc);
    CCrystalTextBuffer* buffer = textDoc ? textDoc->GetTextBuffer() : nullptr;
    if (!buffer)
        return;
    visited = true;
    buffer->FinishLoading(); // results may lie beyond what has arrived of a loading file
    // Old marks go first, also when marking, so switching from blocks to lines does not pile one
    // set on the other.
    buffer->ClearFindMarks();
    for (const auto& group : m_model.GetGroups())
        for (size_t path = 0; path < group->paths.size(); ++path)
            if (group->paths[path].CompareNoCase(name) == 0)
                MarkRowsIn(*buffer, *group, static_cast<int>(path), mark, fullLines);
    buffer->NotifyViews(nullptr, nullptr, 0, -1);
}

// Offsets are unsigned, so a row whose end lies before its start is skipped before the
// subtraction: 16 to 20 gives a mark of 4, while 20 to 16 would wrap around.
void CSearchResultView::MarkBinaryDocument(CHexEditDoc& doc, const CString& name, BOOL mark)
{
    CBinaryBuffer* buffer = doc.GetBuffer();
    if (!buffer)
        return;
    buffer->ClearFindMarks();
    if (mark)
        for (const auto& group : m_model.GetGroups())
            for (const CSearchResultModel::SRow& row : group->rows)
                if (row.item.kind == SearchResultKind::Binary && row.path >= 0 &&
                    row.path < static_cast<int>(group->paths.size()) &&
                    group->paths[static_cast<size_t>(row.path)].CompareNoCase(name) == 0 &&
                    row.item.endOffset >= row.item.startOffset)
                    buffer->AddFindMark(row.item.startOffset, static_cast<int>(row.item.endOffset - row.item.startOffset));
    buffer->NotifyViews(0, 0);
}

void CSearchResultView::MarkRowsIn(CCrystalTextBuffer& buffer, CSearchResultModel::SGroup& group, int path,
                                   BOOL mark, BOOL fullLines)
{
    const int lineCount = buffer.GetLineCount();
    COLORREF color = 0;
    if (mark)
    {
        // One group: the view's own find-mark colour. More: the group's, none when unticked.
        color = m_model.GetGroups().size() < 2 ? 0 : m_markColors.GetColor(group.key);
        // Stored even when it is 0, which makes the pane draw the group's rows in the list's own
        // colours.
        group.rowColor = color;
        if (m_model.GetGroups().size() >= 2 && color == 0)
            return;
    }
    for (CSearchResultModel::SRow& row : group.rows)
    {
        SearchResultItem& item = row.item;
        if (row.path != path || item.kind != SearchResultKind::Text)
            continue;
        const int startLine = item.start.y;
        if (!mark)
        {
            // Rows do not follow edits: a line that lost any of the bits since (a user's own
            // bookmark moved there, or the bits were changed) is left alone.
            if (item.lineMarkPlaced && startLine < lineCount &&
                (buffer.GetLineFlags(startLine) & kAllBookmarks) == kAllBookmarks)
                buffer.ChangeLineFlags(startLine, kAllBookmarks, FALSE);
            // Cleared even when the line was left alone, so a later unmarking does not strip bits
            // that were set there for another reason.
            item.lineMarkPlaced = FALSE;
            continue;
        }
        // A second match on the same line finds the flags set and stays without lineMarkPlaced, so
        // one row answers for taking the bits off again.
        if (startLine < lineCount && buffer.GetLineFlags(startLine) == 0)
        {
            buffer.ChangeLineFlags(startLine, kAllBookmarks, TRUE, FALSE);
            item.lineMarkPlaced = TRUE;
        }
        for (int line = startLine; line <= item.end.y && line < lineCount; ++line)
        {
            const int length = buffer.GetLineLength(line);
            int from = 0;
            int to = length;
            if (!fullLines)
            {
                if (line == startLine)
                    from = std::min<int>(item.start.x, length);
                if (line == item.end.y)
                    to = std::min<int>(item.end.x, length);
            }
            // Empty lines and zero-width matches have nothing to mark.
            if (to - from > 0)
                buffer.AddFindMark(POINT{from, line}, to - from, color);
        }
    }
}

/*
 * Pairs two side documents, opens a file or folder in each, compares them and rewrites both
 * buffers so that equal row numbers face each other. Control runs from OpenSides or OpenChanges to
 * Compare, which has the sides' m_pResult partitions filled; the rewrite, the block search and the
 * change list then read them. A rewritten buffer no longer matches its file line by line, so
 * OpenSides loads a compared side anew. Either side pointer can become null through ForgetSide.
 */
#include "compare/DiffDoc.h"

#include "compare/DiffTextDoc.h"
#include "compare/FilePartition.h"
#include "compare/FolderCompare.h"
#include "compare/LineCompare.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "framework/docview/DocTemplate.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CDiffDoc, CDocument)

namespace
{
bool IsOneSided(DiffLineStatus status)
{
    return status == DiffAdded || status == DiffDeleted;
}

// Deletes a side that no view took over; one with views goes with them.
void ReleaseSide(CDiffTextDoc*& side)
{
    // The member is cleared before the side is detached and deleted, so a ForgetSide call made on
    // the way finds no match.
    CDiffTextDoc* released = side;
    side = nullptr;
    if (!released)
        return;
    released->SetOwner(nullptr);
    if (released->GetViews().empty())
        delete released;
}
}

CDiffDoc::~CDiffDoc()
{
    ReleaseSide(m_pLeft);
    ReleaseSide(m_pRight);
}

BOOL CDiffDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    ReleaseSide(m_pLeft);
    ReleaseSide(m_pRight);
    m_pLeft = static_cast<CDiffTextDoc*>(RUNTIME_CLASS(CDiffTextDoc)->CreateObject());
    m_pRight = static_cast<CDiffTextDoc*>(RUNTIME_CLASS(CDiffTextDoc)->CreateObject());
    if (!m_pLeft || !m_pRight)
        return FALSE;
    m_pLeft->SetOwner(this);
    m_pRight->SetOwner(this);
    if (!m_pLeft->OnNewDocument() || !m_pRight->OnNewDocument())
        return FALSE;
    // With both paths empty, UpdateTitle below falls back to the general title from the resources.
    m_pLeft->SetPathName(L"", FALSE);
    m_pRight->SetPathName(L"", FALSE);
    UpdateTitle();
    return TRUE;
}

CDiffDoc* CDiffDoc::OpenNew(CDocTemplate& diffTemplate, BOOL visible)
{
    return dynamic_cast<CDiffDoc*>(diffTemplate.OpenDocumentFile(nullptr, visible));
}

// The document needs a path because both sides are opened with it, and unsaved edits because these
// are what the comparison shows. The sides of a comparison are themselves refused; a null document
// gives FALSE.
BOOL CDiffDoc::CanCompareChanges(CDocument* doc)
{
    auto* text = dynamic_cast<CTextEditDoc*>(doc);
    return text && !dynamic_cast<CDiffTextDoc*>(doc) && text->IsModified() && !text->GetPathName().IsEmpty();
}

// Compares the file as saved, on the left, with the text being edited, on the right. The new
// comparison is returned even when a side fails to open, then without a result; null means that
// the template opened none.
CDiffDoc* CDiffDoc::OpenChanges(CDocTemplate& diffTemplate, CTextEditDoc& doc, BOOL visible)
{
    const CString path = doc.GetPathName();
    CDiffDoc* diff = OpenNew(diffTemplate, visible);
    if (!diff || !diff->m_pLeft || !diff->m_pRight)
        return diff;
    if (!diff->m_pLeft->OnOpenDocument(path))
        return diff;
    // Must come before OnOpenDocument: both sides get the same path, and the copy source is what
    // sets the right one apart.
    diff->m_pRight->SetCopyFrom(&doc);
    if (diff->m_pRight->OnOpenDocument(path))
        diff->Compare();
    return diff;
}

void CDiffDoc::ForgetSide(CDiffTextDoc* side)
{
    if (side == m_pLeft)
        m_pLeft = nullptr;
    if (side == m_pRight)
        m_pRight = nullptr;
}

std::vector<CView*> CDiffDoc::GetSideViews() const
{
    std::vector<CView*> views;
    for (const CDiffTextDoc* side : {m_pLeft, m_pRight})
        if (side)
            views.insert(views.end(), side->GetViews().begin(), side->GetViews().end());
    return views;
}

CString CDiffDoc::GetComparisonTitle() const
{
    if (m_pLeft && m_pRight && !m_pLeft->GetPathName().IsEmpty() && !m_pRight->GetPathName().IsEmpty())
        return m_pLeft->GetTitle() + L" <-> " + m_pRight->GetTitle();
    return LoadStringById(IDS_COMPARE_TITLE);
}

void CDiffDoc::UpdateTitle()
{
    const CString title = GetComparisonTitle();
    if (title != GetTitle())
        SetTitle(title);
}

BOOL CDiffDoc::OpenSides(const CString& left, const CString& right)
{
    if (!m_pLeft || !m_pRight)
        return FALSE;
    const bool bothFolders = IsFolder(left) && IsFolder(right);
    // A side that shows the path already, uncompared, stays as it is.
    const auto needsOpen = [](const CDiffTextDoc& side, const CString& path) {
        // A side with a result may hold filler rows or a folder listing in its buffer, so the same
        // path is opened again. Paths differing only in case count as the same.
        return path.CompareNoCase(side.GetPathName()) != 0 || side.m_pResult;
    };
    const auto open = [bothFolders, &needsOpen](CDiffTextDoc& side, const CString& path) {
        if (!needsOpen(side, path))
            return TRUE;
        if (!bothFolders)
            return side.OnOpenDocument(path);
        // For two folders the path is enough: RewriteFolders fills the buffers from the
        // comparison's result.
        side.SetPathName(path, TRUE);
        return TRUE;
    };
    // The right file is preloaded only if both sides need opening, since the left one is opened
    // first.
    if (!bothFolders && needsOpen(*m_pLeft, left) && needsOpen(*m_pRight, right))
        m_pRight->PreloadFile(right);
    // The right side is not opened when the left one fails.
    const BOOL opened = open(*m_pLeft, left) && open(*m_pRight, right);
    m_pRight->DropPreload(); // left unread when the left side failed
    return opened;
}

CDiffDoc::CompareResult CDiffDoc::Compare()
{
    CWaitCursor wait;
    // Cleared before the early returns, so that a comparison that does not take place, or finds no
    // difference, leaves no rows of the previous one behind.
    m_nFirstBlockEnd = -1;
    m_nLastBlockStart = -1;
    m_changeStarts.clear();
    if (!m_pLeft || !m_pRight || !m_pLeft->GetTextBuffer() || !m_pRight->GetTextBuffer())
        return CompareResult::NotCompared;
    // Two folders are compared by their paths; texts only when both sides hold one (not the
    // placeholder, not a file that could not be read).
    const bool folders = IsFolder(m_pLeft->GetPathName()) && IsFolder(m_pRight->GetPathName());
    if (!folders && (!m_pLeft->m_pSource || !m_pRight->m_pSource))
        return CompareResult::NotCompared;
    CFilePartition& left = m_pLeft->ResetResult();
    CFilePartition& right = m_pRight->ResetResult();
    if (folders)
        CompareFolders(m_pLeft->GetPathName(), m_pRight->GetPathName(), left, right);
    else
        CompareTextPartitions(*m_pLeft->m_pSource, *m_pRight->m_pSource, left, right);

    int added[2] = {};
    int changed[2] = {};
    int deleted[2] = {};
    left.GetStatusCounts(added[0], changed[0], deleted[0]);
    right.GetStatusCounts(added[1], changed[1], deleted[1]);
    // Index 0 is the left side, 1 the right. When all six counts are zero the buffers are left as
    // they are, and no blocks or changes are recorded.
    if (added[0] + added[1] + changed[0] + changed[1] + deleted[0] + deleted[1] == 0)
    {
        LocMessageBox(IDS_COMPARE_IDENTICAL, MB_OK | MB_ICONINFORMATION);
        return CompareResult::Identical;
    }
    if (folders)
        RewriteFolders();
    else
        RewriteTexts();
    FindBlocks();
    FindChangeStarts();
    m_pLeft->FinishRewrite();
    m_pRight->FinishRewrite();
    return CompareResult::Different;
}

void CDiffDoc::RewriteTexts()
{
    // Each filler row is an empty line put into the other side, so that line i of both
    // buffers is row i of both results. One run of edits per buffer, without undo records;
    // a run of filler rows goes in at once, and no text moves.
    CCrystalTextBuffer& leftBuffer = *m_pLeft->GetTextBuffer();
    CCrystalTextBuffer& rightBuffer = *m_pRight->GetTextBuffer();
    leftBuffer.SetReadOnly(FALSE);
    rightBuffer.SetReadOnly(FALSE);
    CCrystalTextBuffer::CEditRun leftRun(leftBuffer);
    CCrystalTextBuffer::CEditRun rightRun(rightBuffer);
    const CFilePartition& left = *m_pLeft->m_pResult;
    const CFilePartition& right = *m_pRight->m_pResult;
    const int rows = std::max(left.GetLineCount(), right.GetLineCount());
    // The fillers one side needs: a run of rows the other side holds alone. All of a side's
    // runs go in at once, in one pass over its lines.
    const auto insertFillers = [rows](CCrystalTextBuffer& buffer, const CFilePartition& other) {
        // Run positions count the fillers already put in above them. If the other side holds rows
        // 1, 2 and 5 of six alone, this buffer has 3 lines: the runs are (1, 2), which makes 5
        // lines, and (5, 1), which makes 6.
        std::vector<std::pair<int, int>> runs;
        long long lines = buffer.GetLineCount();
        for (int row = 0; row < rows;)
        {
            if (!IsOneSided(other.GetStatus(row)))
            {
                ++row;
                continue;
            }
            int end = row + 1;
            while (end < rows && IsOneSided(other.GetStatus(end)))
                ++end;
            // A row past the buffer's end is clamped to the line count, so the fillers are
            // appended there.
            runs.emplace_back(static_cast<int>(std::min<long long>(row, lines)), end - row);
            lines += end - row;
            row = end;
        }
        buffer.InsertEmptyLineRuns(runs);
    };
    insertFillers(rightBuffer, left);
    insertFillers(leftBuffer, right);
    leftBuffer.ClearAllEditMarks();
    rightBuffer.ClearAllEditMarks();
}

void CDiffDoc::RewriteFolders()
{
    for (CDiffTextDoc* side : {m_pLeft, m_pRight})
    {
        CCrystalTextBuffer& buffer = *side->GetTextBuffer();
        const CFilePartition& result = *side->m_pResult;
        side->DeleteSource();
        CString text;
        // One line per result row keeps buffer lines and rows in step; the last row ends in a line
        // break too.
        for (int row = 0; row < result.GetLineCount(); ++row)
            text += result.GetLine(row) + L"\r\n";
        buffer.ReleaseAll();
        buffer.InitEmpty(LineEndCrLf);
        CCrystalTextBuffer::CEditRun run(buffer);
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextCore(nullptr, 0, 0, text, endLine, endChar);
        buffer.ClearAllEditMarks();
    }
}

void CDiffDoc::FindBlocks()
{
    // A row is decided by the left side when its left status is not 0, else by the right
    // side; a block is a run of equal statuses of the deciding side.
    const CFilePartition& left = *m_pLeft->m_pResult;
    const CFilePartition& right = *m_pRight->m_pResult;
    const int rows = std::max(left.GetLineCount(), right.GetLineCount());
    // The first row that ends a run; once set it stays, and it becomes m_nFirstBlockEnd at the
    // next unchanged row or after the loop. With left statuses same, changed, changed, same,
    // deleted, same, it is 2, and m_nLastBlockStart moves from 1 to 4.
    int candidate = -1;
    for (int row = 0; row < rows; ++row)
    {
        const CFilePartition* decider = left.GetStatus(row) != DiffSame    ? &left
                                        : right.GetStatus(row) != DiffSame ? &right
                                                                           : nullptr;
        if (!decider)
        {
            if (candidate >= 0 && m_nFirstBlockEnd < 0)
                m_nFirstBlockEnd = candidate;
            continue;
        }
        const DiffLineStatus status = decider->GetStatus(row);
        // The last row of the deciding side ends its run without a look at the next row.
        if (candidate < 0 && (row == decider->GetLineCount() - 1 || decider->GetStatus(row + 1) != status))
            candidate = row;
        if (row == 0 || decider->GetStatus(row - 1) != status)
            m_nLastBlockStart = row;
    }
    // Reached when the changes run on to the last row, with no unchanged row to settle the
    // candidate.
    if (m_nFirstBlockEnd < 0 && candidate >= 0)
        m_nFirstBlockEnd = candidate;
}

void CDiffDoc::FindChangeStarts()
{
    const CFilePartition& left = *m_pLeft->m_pResult;
    const CFilePartition& right = *m_pRight->m_pResult;
    const int rows = std::min(left.GetLineCount(), right.GetLineCount());
    DiffLineStatus above[2] = {DiffSame, DiffSame};
    for (int row = 0; row < rows; ++row)
    {
        const DiffLineStatus here[2] = {left.GetStatus(row), right.GetStatus(row)};
        // A change starts where either side takes on a new status other than DiffSame; going back
        // to DiffSame starts none. Left same, changed, changed, deleted, same against right same,
        // changed, changed, same, added gives the starts 1, 3 and 4.
        if ((here[0] != DiffSame && here[0] != above[0]) || (here[1] != DiffSame && here[1] != above[1]))
            m_changeStarts.push_back(row);
        above[0] = here[0];
        above[1] = here[1];
    }
}

// Returns the index into m_changeStarts, not a row, or -1 for an unchanged row or without results.
// The search needs the list in ascending order, which FindChangeStarts ensures by appending row by
// row.
int CDiffDoc::FindChangeAt(int row) const
{
    const CFilePartition* left = m_pLeft ? m_pLeft->m_pResult : nullptr;
    const CFilePartition* right = m_pRight ? m_pRight->m_pResult : nullptr;
    if (!left || !right || (left->GetStatus(row) == DiffSame && right->GetStatus(row) == DiffSame))
        return -1;
    // A run of changed rows begins with a change: the last one at or above the row holds it.
    const auto after = std::upper_bound(m_changeStarts.begin(), m_changeStarts.end(), row);
    // With the starts 1, 3 and 4, row 2 finds 3 as the first start after it, at index 1, so the
    // answer is 0. An empty list gives -1.
    return after == m_changeStarts.begin() ? -1 : static_cast<int>(after - m_changeStarts.begin()) - 1;
}

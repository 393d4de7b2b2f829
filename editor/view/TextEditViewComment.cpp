// CTextEditView: Comment and Uncomment with the delimiters of the document's syntax
// definition.
#include "editor/view/TextEditView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/TextBufferIterator.h"
#include "editor/buffer/TextRegExHelper.h"
#include "editor/search/RegExHelper.h"
#include "editor/search/SearchFlag.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/view/EditUndoGroup.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"

#include <optional>
#include <vector>

// Adds and removes comment delimiters, working in character positions and converting to caret
// positions only at the end. Commenting inserts the main line or block delimiters around the
// selection or at the caret. Uncommenting turns the main and alternative delimiters, escaped here,
// into search expressions, then repeatedly removes the delimiters of one match until no pattern
// matches, moving the range along with the text. Each command's edits form one undo group.
CString EscapeCommentDelimiter(const CString& delimiter)
{
    static const wchar_t kSpecial[] = L"\\.*:,-[]()?^$|+{}#=";
    CString escaped;
    for (int i = 0; i < delimiter.GetLength(); ++i)
    {
        const wchar_t c = delimiter[i];
        if (wcschr(kSpecial, c) && c != 0)
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

namespace
{
BOOL HasBlockPair(const CString& start, const CString& end)
{
    return !start.IsEmpty() && !end.IsEmpty();
}

// One pattern of Uncomment: what it looks for and how many characters of delimiter its
// match starts and (for a block) ends with.
struct SCommentPattern
{
    CString expression;
    int nStartLength;
    int nEndLength; // 0 for a line comment
};

std::vector<SCommentPattern> MakeCommentPatterns(const CSyntaxColoring& syntax)
{
    std::vector<SCommentPattern> patterns;
    // The lazy match is forced on to the line end by the $, so a line comment's match covers
    // everything after its delimiter.
    for (const CString* line : {&syntax.m_strLineComment, &syntax.m_strAltLineComment})
        if (!line->IsEmpty())
            patterns.push_back({EscapeCommentDelimiter(*line) + L".*?$", line->GetLength(), 0});
    const std::pair<const CString*, const CString*> blocks[] = {
        {&syntax.m_strBlockCommentStart, &syntax.m_strBlockCommentEnd},
        {&syntax.m_strAltBlockCommentStart, &syntax.m_strAltBlockCommentEnd},
    };
    // A block needs both delimiters; with one of them empty the pair gives no pattern.
    for (const auto& [start, end] : blocks)
        if (HasBlockPair(*start, *end))
            patterns.push_back({EscapeCommentDelimiter(*start) + L".*?" + EscapeCommentDelimiter(*end),
                                start->GetLength(), end->GetLength()});
    return patterns;
}

BOOL StartsLater(const CPoint& a, const CPoint& b)
{
    // The comparison is strict, so equal positions are not later. OnUncomment relies on this to
    // keep the pattern listed first when two matches start together.
    return a.y > b.y || (a.y == b.y && a.x > b.x);
}

// A position after n characters deleted at (x, line) moves with the text.
void FollowDeletion(CPoint& pos, int line, int x, int n)
{
    if (pos.y != line || pos.x <= x)
        return;
    // Deleting 2 characters at 4 moves 10 to 8, while 5, inside the deleted part, falls back to 4.
    pos.x = pos.x >= x + n ? pos.x - n : x;
}
}

void CTextEditView::OnUpdateCommentCommands(CCmdUI* pCmdUI)
{
    const CSyntaxColoring* syntax = GetSyntaxColoring();
    pCmdUI->Enable(CanEdit() && syntax &&
                   (!syntax->m_strLineComment.IsEmpty() ||
                    HasBlockPair(syntax->m_strBlockCommentStart, syntax->m_strBlockCommentEnd)));
}

// Chooses among three forms: a bare caret gets the line delimiter if there is one; otherwise a
// block pair encloses the selection, or the caret's whole line; with only a line delimiter, each
// selected line receives it.
void CTextEditView::OnComment()
{
    CSyntaxColoring* syntax = GetSyntaxColoring();
    if (!syntax || !CanEdit())
        return;
    const CString& lineComment = syntax->m_strLineComment;
    const BOOL blockPair = HasBlockPair(syntax->m_strBlockCommentStart, syntax->m_strBlockCommentEnd);
    // The definition counts the comment column from 1, so 7 becomes index 6. Zero or less gives
    // -1, meaning no fixed column.
    const int commentIndex = syntax->m_nCommentColumn > 0 ? syntax->m_nCommentColumn - 1 : -1;
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end, TRUE);
    const BOOL empty = start == end;
    if (lineComment.IsEmpty() && !blockPair)
        return;

    CEditUndoGroup group(*GetTextBuffer(), this);
    CPoint newStart;
    CPoint newEnd;
    if (empty && !lineComment.IsEmpty())
    {
        CPoint at = start;
        if (commentIndex >= 0)
        {
            PadLineTo(at.y, commentIndex);
            at.x = commentIndex;
        }
        newStart = newEnd = InsertAt(at, lineComment, EditActionUnknown);
    }
    else if (blockPair)
    {
        if (empty)
        {
            start = CPoint(0, start.y);
            end = CPoint(GetLineLength(start.y), start.y);
        }
        InsertAt(start, syntax->m_strBlockCommentStart, EditActionUnknown);
        if (end.y == start.y)
            end.x += syntax->m_strBlockCommentStart.GetLength();
        newStart = start;
        newEnd = InsertAt(end, syntax->m_strBlockCommentEnd, EditActionUnknown);
    }
    else
    {
        for (int line = start.y; line <= end.y; ++line)
        {
            // Without a fixed column, the first line is commented from the selection's start and
            // the following ones from their beginning.
            int at = line == start.y ? start.x : 0;
            if (commentIndex >= 0)
            {
                PadLineTo(line, commentIndex);
                at = commentIndex;
            }
            InsertAt(CPoint(at, line), lineComment, EditActionUnknown);
        }
        newStart = CPoint(0, start.y);
        newEnd = CPoint(GetLineLength(end.y), end.y);
    }
    // Converted after the edits, when the lines have their final contents. The anchor goes to the
    // end and the caret to the start.
    const CPoint from = ToCaretPos(newStart);
    const CPoint to = ToCaretPos(newEnd);
    SetSelectionRange(from, to);
    SetSelectionAnchor(to);
    ScrollIntoView(from);
    SetCaretTextPos(from);
}

void CTextEditView::OnUncomment()
{
    CSyntaxColoring* syntax = GetSyntaxColoring();
    if (!syntax || !CanEdit())
        return;
    CWaitCursor wait;
    CCrystalTextBuffer& buffer = *GetTextBuffer();
    CPoint start;
    CPoint end;
    GetSelectionRange(start, end, TRUE);
    const std::vector<SCommentPattern> patterns = MakeCommentPatterns(*syntax);
    // Opened at the first match, so a run that finds nothing starts no undo group.
    std::optional<CEditUndoGroup> group;
    for (;;)
    {
        const SCommentPattern* candidate = nullptr;
        CPoint candidateStart;
        CPoint candidateEnd;
        for (const SCommentPattern& pattern : patterns)
        {
            CPoint foundStart;
            CPoint foundEnd;
            BOOL found;
            if (start == end)
            {
                // Only what stands before the caret counts: a line comment reaching it, or a
                // block comment that ends right at it (the caret inside one removes nothing).
                found = SearchText(pattern.expression, start, SearchRegExp | SearchBackward, FALSE, &foundStart,
                                   &foundEnd) &&
                        (pattern.nEndLength > 0 ? foundEnd == start : !StartsLater(start, foundEnd));
            }
            else
            {
                found = SearchInRange(pattern.expression, start, start, end, SearchRegExp, FALSE, &foundStart,
                                      &foundEnd);
            }
            if (found && (!candidate || StartsLater(foundStart, candidateStart)))
            {
                candidate = &pattern;
                candidateStart = foundStart;
                candidateEnd = foundEnd;
            }
        }
        if (!candidate)
            break;
        if (!group)
            group.emplace(buffer, this);
        // Both ends of the range follow each deletion, because the next round searches with them.
        // Every round removes a non-empty delimiter, so the loop ends.
        auto remove = [&](int line, int x, int n) {
            DeleteInLine(line, x, x + n, EditActionUnknown);
            FollowDeletion(start, line, x, n);
            FollowDeletion(end, line, x, n);
        };
        if (candidate->nEndLength > 0)
            remove(candidateEnd.y, candidateEnd.x - candidate->nEndLength, candidate->nEndLength);
        remove(candidateStart.y, candidateStart.x, candidate->nStartLength);
    }
    // The match's iterators point into text that has changed.
    GetTextRegExHelper().ClearMatch();
    const CPoint caret = ToCaretPos(ClampTextPos(start));
    PlaceCaret(caret);
}

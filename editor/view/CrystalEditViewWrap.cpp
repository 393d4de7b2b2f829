// CCrystalEditView: breaking long lines at a width (Adjust Lines and the automatic wrapping
// while typing). Lines are only ever broken by inserted line breaks, never joined, so the
// lines that need no break keep their bookmarks and marks.
#include "editor/view/CrystalEditView.h"

#include "core/WordCharacters.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/view/EditUndoGroup.h"

#include <algorithm>

namespace
{
// Where the line breaks at width: the offsets at which its second, third... pieces start.
// A piece ends after the last blank or punctuation mark it holds once it grows wider than
// width; the candidate must lie inside the piece, after its first character, so a break
// never goes back into an earlier piece. A word wider than width stays whole.
std::vector<int> BreakOffsets(const wchar_t* text, int length, int width, int tabSize)
{
    std::vector<int> offsets;
    if (width <= 0)
        return offsets;
    int pieceStart = 0;
    int column = 0;
    int candidate = -1;
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = text[i];
        column += c == L'\t' ? tabSize - column % tabSize : 1;
        if (!IsWrapWordCharacter(c))
            candidate = i;
        if (column <= width || candidate <= pieceStart)
            continue;
        const int next = candidate + 1;
        if (next >= length)
            break; // the rest would be empty: the line ends here anyway
        offsets.push_back(next);
        pieceStart = next;
        i = candidate; // scanning goes on behind the break
        column = 0;
        candidate = -1;
    }
    return offsets;
}
}

void CCrystalEditView::SplitLineForAdjust(int line, int width, std::vector<CString>& pieces)
{
    const wchar_t* text = GetLineText(line);
    const int length = GetLineLength(line);
    int start = 0;
    for (int offset : BreakOffsets(text, length, width, m_nTabWidth))
    {
        pieces.emplace_back(text + start, offset - start);
        start = offset;
    }
    pieces.emplace_back(text ? text + start : L"", length - start);
}

int CCrystalEditView::AdjustLines(int firstLine, int lastLine, int width)
{
    if (!CanEdit())
        return 0;
    firstLine = std::max(0, firstLine);
    lastLine = std::min(lastLine, GetLineCount() - 1);
    if (lastLine < firstLine)
        return 0;
    std::vector<std::vector<int>> breaks;
    breaks.reserve(static_cast<size_t>(lastLine - firstLine + 1));
    int pieces = 0;
    for (int line = firstLine; line <= lastLine; ++line)
    {
        breaks.push_back(BreakOffsets(GetLineText(line), GetLineLength(line), width, m_nTabWidth));
        pieces += static_cast<int>(breaks.back().size()) + 1;
    }
    if (pieces == lastLine - firstLine + 1)
        return pieces;
    // From the last break backwards, so that the positions still to come stay where they were.
    CEditUndoGroup group(*GetTextBuffer(), this);
    for (int line = lastLine; line >= firstLine; --line)
    {
        const std::vector<int>& offsets = breaks[static_cast<size_t>(line - firstLine)];
        for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
            InsertAt(CPoint(*it, line), L"\r\n", EditActionUnknown);
    }
    return pieces;
}

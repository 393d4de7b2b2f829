// Keyword case correction of the text view: queued while painting, carried out after it.
#include "editor/view/TextEditView.h"

#include "core/WordCharacters.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/buffer/TextBufferTypes.h"

void CTextEditView::OnDraw(CDC* pDC)
{
    m_bPaintingForCorrections = TRUE;
    try
    {
        CCrystalEditView::OnDraw(pDC);
    }
    catch (...)
    {
        m_bPaintingForCorrections = FALSE;
        throw;
    }
    m_bPaintingForCorrections = FALSE;
    if (!m_keywordCorrections.empty() && !m_bCorrectionsPosted && m_hWnd)
        m_bCorrectionsPosted = PostMessage(WM_APPLY_KEYWORD_CORRECTIONS);
}

BOOL CTextEditView::CanQueueKeywordCorrection()
{
    // Only the screen paint of an editable buffer at the end of its history: printing,
    // read-only documents (comparison sides among them) and a buffer whose user has undone
    // steps (the undone case must stay as Undo left it) are never corrected.
    CCrystalTextBuffer* buffer = GetTextBuffer();
    return m_bPaintingForCorrections && buffer && !buffer->IsReadOnly() && !buffer->CanRedo();
}

void CTextEditView::QueueKeywordCorrection(int nLine, int nStart, LPCTSTR pszText, int nLength)
{
    if (!CanQueueKeywordCorrection() || nLine < 0 || nLine >= GetTextBuffer()->GetLineCount() || nLength <= 0)
        return;
    // Lines the user has not changed keep their text: opening or scrolling a file never
    // changes it.
    if (!(GetTextBuffer()->GetLineFlags(nLine) & LineFlagModified))
        return;
    for (const SKeywordCorrection& queued : m_keywordCorrections)
        if (queued.nLine == nLine && queued.nStart == nStart)
            return;
    m_keywordCorrections.push_back({nLine, nStart, CString(pszText, nLength)});
}

LRESULT CTextEditView::OnApplyKeywordCorrections(WPARAM, LPARAM)
{
    m_bCorrectionsPosted = FALSE;
    std::vector<SKeywordCorrection> pending;
    pending.swap(m_keywordCorrections);
    CCrystalTextBuffer* buffer = GetTextBuffer();
    if (!buffer || buffer->IsReadOnly() || buffer->CanRedo())
        return 0;
    const CPoint caret = GetCaretTextPos();
    bool opened = false;
    for (const SKeywordCorrection& correction : pending)
    {
        const int length = correction.strText.GetLength();
        if (correction.nLine >= buffer->GetLineCount())
            continue;
        const int lineLength = buffer->GetLineLength(correction.nLine);
        if (correction.nStart < 0 || correction.nStart + length > lineLength)
            continue;
        // The text may have changed since the paint: only the same word in another case.
        const CString current(buffer->GetLineText(correction.nLine) + correction.nStart, length);
        if (current == correction.strText || current.CompareNoCase(correction.strText) != 0)
            continue;
        const LPCWSTR chars = buffer->GetLineText(correction.nLine);
        if ((correction.nStart > 0 && IsWordCharacter(chars[correction.nStart - 1])) ||
            (correction.nStart + length < lineLength && IsWordCharacter(chars[correction.nStart + length])))
            continue;
        if (caret.y == correction.nLine && caret.x >= correction.nStart && caret.x <= correction.nStart + length)
            continue;
        if (!opened)
        {
            buffer->OpenUndoGroup(FALSE);
            opened = true;
        }
        int endLine = 0;
        int endChar = 0;
        buffer->ReplaceText(this, correction.nLine, correction.nStart, correction.nLine, correction.nStart + length,
                            correction.strText, endLine, endChar, EditActionCase);
    }
    if (opened)
        buffer->CloseUndoGroup(this);
    return 0;
}

// CCrystalTextView: the status-bar panes it answers: line ends, caret position, overwrite.
#include "editor/view/CrystalTextView.h"

#include "core/TextEncoding.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "framework/win/CmdUI.h"
#include "res/resource.h"

void CCrystalTextView::OnUpdateIndicatorLineEnd(CCmdUI* pCmdUI)
{
    // Stays null without a buffer (mode -1) or for a mode not listed; the pane is then emptied and
    // disabled.
    const wchar_t* text = nullptr;
    switch (m_pTextBuffer ? m_pTextBuffer->GetLineEndMode() : -1)
    {
    case LineEndCrLf:
        text = L" DOS         ";
        break;
    case LineEndLf:
        text = L" UNIX         ";
        break;
    case LineEndCr:
        text = L" MAC         ";
        break;
    }
    pCmdUI->SetText(text ? text : L"");
    pCmdUI->Enable(text != nullptr);
}

void CCrystalTextView::OnUpdateIndicatorPosition(CCmdUI* pCmdUI)
{
    const CPoint caret = m_ptCaret;
    const BOOL columns = IsColumnSelection();
    // x may equal the line length, the place after the last character. A column caret may stand
    // past the end, so its x is not checked.
    if (!m_pTextBuffer || caret.y < 0 || caret.y >= GetLineCount() ||
        (!columns && (caret.x < 0 || caret.x > GetLineLength(caret.y))))
    {
        pCmdUI->SetText(L"");
        return;
    }
    // In a column selection x already is a display column and the character is worked out from it;
    // otherwise it is the other way round.
    const int charIndex = columns ? ColumnToCharPos(caret) : static_cast<int>(caret.x);
    const int column = columns ? static_cast<int>(caret.x) : CharPosToColumn(caret).x;
    CString format;
    format.LoadString(IDS_INDICATOR_POSITION);
    CString text;
    // The loaded format must take these six values in this order. At the end of a 10-character
    // line the character shows as 11 of 10.
    text.Format(format, caret.y + 1, GetLineCount(), column + 1,
                GetLineDisplayWidth(caret.y), charIndex + 1, GetLineLength(caret.y));
    pCmdUI->SetText(text);
}

void CCrystalTextView::OnUpdateIndicatorOvr(CCmdUI* pCmdUI)
{
    CString text;
    text.LoadString(ID_INDICATOR_OVR);
    pCmdUI->SetText(text);
}

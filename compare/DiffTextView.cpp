/*
 * Shows one side of a comparison and keeps it in step with the twin view beside it. Row colours
 * come from the side's own result partition, while filler rows and real line numbers are worked
 * out from the twin's, so rows are painted as a comparison only when both hold lines. Scrolling
 * and the caret's row are passed on to the twin, and commands go to the parent form first. A
 * dropped file replaces the side's text and reloads the twin before the form is asked to compare.
 */
#include "compare/DiffTextView.h"

#include "compare/DiffDoc.h"
#include "compare/DiffTextDoc.h"
#include "compare/DiffView.h"
#include "core/LocString.h"
#include "editor/view/EditDropTargetImpl.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <shellapi.h>

#include <vector>

IMPLEMENT_DYNCREATE(CDiffTextView, CTextEditView)

BEGIN_MESSAGE_MAP(CDiffTextView, CTextEditView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_DROPFILES()
    ON_WM_SETFOCUS()
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_POSITION, OnUpdatePosition)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ENCODING, OnUpdateEncoding)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINEEND, OnUpdateLineEnd)
    ON_COMMAND(ID_VIEW_WORD_WRAP, OnDisabledCommand)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORD_WRAP, OnUpdateDisabled)
END_MESSAGE_MAP()

CDiffView* CDiffTextView::GetForm() const
{
    return m_hWnd ? dynamic_cast<CDiffView*>(GetParent()) : nullptr;
}

CDiffTextDoc* CDiffTextView::GetSide() const
{
    return dynamic_cast<CDiffTextDoc*>(GetDocument());
}

// The partition belongs to the side, which deletes it on every load and new comparison, so it is
// fetched anew for each use and must not be kept.
const CFilePartition* CDiffTextView::GetResult() const
{
    CDiffTextDoc* side = GetSide();
    return side ? side->m_pResult : nullptr;
}

const CFilePartition* CDiffTextView::GetTwinResult() const
{
    return m_pTwin ? m_pTwin->GetResult() : nullptr;
}

BOOL CDiffTextView::ShowsComparison() const
{
    const CFilePartition* own = GetResult();
    const CFilePartition* twin = GetTwinResult();
    return own && twin && own->GetLineCount() > 0 && twin->GetLineCount() > 0;
}

// A blank row here faces a line that only the other side has, so the twin's status tells it: added
// or deleted there means filler here.
BOOL CDiffTextView::IsFillerRow(int row) const
{
    const CFilePartition* twin = GetTwinResult();
    if (!twin)
        return FALSE;
    const DiffLineStatus status = twin->GetStatus(row);
    return status == DiffAdded || status == DiffDeleted;
}

// Takes off the filler rows above: if the twin counts 2 one-sided rows before row 5, the real
// index is 3. Without a twin result the row is the index.
int CDiffTextView::GetRealLineIndex(int row) const
{
    const CFilePartition* twin = GetTwinResult();
    return twin ? row - twin->CountOneSidedRowsBefore(row) : row;
}

// The form gets each command first; the text view's own handling runs only for what the form
// leaves unhandled.
BOOL CDiffTextView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CDiffView* form = GetForm())
        if (form->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    return CTextEditView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CDiffTextView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CTextEditView::OnCreate(lpcs) == -1)
        return -1;
    // A side takes no dropped text (it is read-only): the window takes dropped files instead.
    if (m_pEditDropTarget)
    {
        m_pEditDropTarget->Revoke();
        m_pEditDropTarget.reset();
    }
    return 0;
}

void CDiffTextView::OnDestroy()
{
    // The link is cut in both directions, so the twin cannot scroll or query a view that is gone.
    // A twin already linked to another view keeps that link.
    if (m_pTwin && m_pTwin->m_pTwin == this)
        m_pTwin->m_pTwin = nullptr;
    m_pTwin = nullptr;
    CTextEditView::OnDestroy();
}

void CDiffTextView::OnInitialUpdate()
{
    CTextEditView::OnInitialUpdate();
    // Lets the window receive WM_DROPFILES, which OnDropFiles handles.
    DragAcceptFiles(TRUE);
    SetMarkCurrentLine(FALSE);
    FollowSide();
}

void CDiffTextView::FollowSide()
{
    // Rows of the two sides stay aligned only without word wrap; the hint is no row of a
    // comparison and fits the view whatever its width.
    SetWordWrap(ShowsHint());
}

// An empty path marks the placeholder; a view without a side shows no hint.
BOOL CDiffTextView::ShowsHint() const
{
    CDiffTextDoc* side = GetSide();
    return side && side->GetPathName().IsEmpty();
}

void CDiffTextView::ScrollToColumn(int column, BOOL noSmooth, BOOL trackScrollBar)
{
    CTextEditView::ScrollToColumn(column, noSmooth, trackScrollBar);
    // The qualified call bypasses the override. A virtual call would make the twin scroll this
    // view in turn, without end.
    if (m_pTwin)
        m_pTwin->CTextEditView::ScrollToColumn(column, noSmooth, trackScrollBar);
}

void CDiffTextView::ScrollToTopLine(int row, BOOL noSmooth, BOOL trackScrollBar)
{
    CTextEditView::ScrollToTopLine(row, noSmooth, trackScrollBar);
    if (m_pTwin)
        m_pTwin->CTextEditView::ScrollToTopLine(row, noSmooth, trackScrollBar);
}

void CDiffTextView::GetLineColourSet(int line, COLORREF& background, COLORREF& text, BOOL& drawWhitespace)
{
    // The base fills in all three values first; a changed, added or deleted row then replaces only
    // the background and turns whitespace drawing on, so the text colour stays the base's.
    CTextEditView::GetLineColourSet(line, background, text, drawWhitespace);
    if (!ShowsComparison())
        return;
    switch (GetResult()->GetStatus(line))
    {
    case DiffChanged: background = kChangedColour; break;
    case DiffAdded: background = kAddedColour; break;
    case DiffDeleted: background = kDeletedColour; break;
    default: return;
    }
    drawWhitespace = TRUE;
}

// Outside a comparison, and for a negative line, the base draws as usual. Within one, a filler row
// gets just the margin's background and the other rows show their number in the text without
// fillers.
void CDiffTextView::DrawLineNumber(CDC* pDC, const CRect& rect, int line)
{
    if (!ShowsComparison() || line < 0)
    {
        CTextEditView::DrawLineNumber(pDC, rect, line);
        return;
    }
    if (IsFillerRow(line))
    {
        if (GetShowLineNumbers())
            pDC->FillSolidRect(&rect, GetColourOfIndex(TextColourLineNumberBackground));
        return;
    }
    CTextEditView::DrawLineNumber(pDC, rect, GetRealLineIndex(line));
}

void CDiffTextView::OnSetFocus(CWnd* pOldWnd)
{
    CTextEditView::OnSetFocus(pOldWnd);
    // The side with the focus is the frame's active view: the frame's commands address it.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this)
        frame->SetActiveView(this, FALSE);
}

void CDiffTextView::OnUpdateEncoding(CCmdUI* pCmdUI)
{
    // The hint is not a file's text, so its buffer's encoding would mean nothing to the user.
    if (ShowsHint())
        pCmdUI->SetText(L"");
    else
        OnUpdateIndicatorEncoding(pCmdUI);
}

void CDiffTextView::OnUpdateLineEnd(CCmdUI* pCmdUI)
{
    if (ShowsHint())
        pCmdUI->SetText(L"");
    else
        OnUpdateIndicatorLineEnd(pCmdUI);
}

void CDiffTextView::OnUpdatePosition(CCmdUI* pCmdUI)
{
    const CPoint caret = GetCaretTextPos();
    // A caret may stand just behind the last character, so x equal to the line length is valid.
    // Anything outside the text blanks the pane and leaves the twin's caret alone.
    if (!GetTextBuffer() || ShowsHint() || caret.y < 0 || caret.y >= GetLineCount() || caret.x < 0 ||
        caret.x > GetLineLength(caret.y))
    {
        pCmdUI->SetText(L"");
        return;
    }
    CString text;
    text.Format(LoadStringById(IDS_INDICATOR_POSITION), GetRealLineIndex(caret.y) + 1, GetLineCount(),
                CharPosToColumn(caret).x + 1, GetLineDisplayWidth(caret.y) + 1, caret.x + 1, GetLineLength(caret.y));
    pCmdUI->SetText(text);
    // The twin's caret follows to the start of the same row.
    if (m_pTwin && m_pTwin->GetTextBuffer() && m_pTwin->GetCaretTextPos().y != caret.y &&
        caret.y < m_pTwin->GetLineCount())
        m_pTwin->SetCaretTextPos(CPoint(0, caret.y));
}

// FollowSide alone decides about word wrap, so the user's command stays greyed.
void CDiffTextView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

void CDiffTextView::OnDropFiles(HDROP hDropInfo)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->ActivateFrame();
    // Index 0xFFFFFFFF asks for the number of files; only the first one dropped is opened.
    if (::DragQueryFileW(hDropInfo, 0xFFFFFFFF, nullptr, 0) > 0)
    {
        // The whole path, however long: a cut one would name another file.
        const UINT length = ::DragQueryFileW(hDropInfo, 0, nullptr, 0);
        // The reported length leaves out the terminating zero, so a path of 5 characters needs
        // room for 6.
        std::vector<wchar_t> path(length + 1);
        if (::DragQueryFileW(hDropInfo, 0, path.data(), length + 1) == length)
            OpenDroppedPath(CString(path.data()));
    }
    ::DragFinish(hDropInfo);
}

void CDiffTextView::OpenDroppedPath(const CString& path)
{
    CDiffTextDoc* side = GetSide();
    if (!side)
        return;
    // While a copied document is set, opening would take its text instead of reading the dropped
    // path.
    side->SetCopyFrom(nullptr);
    // The twin's file is read on a worker thread while the dropped one is read here.
    CDiffTextDoc* twinSide = m_pTwin ? m_pTwin->GetSide() : nullptr;
    // The twin's buffer may still hold filler rows of the last comparison, so it is loaded again
    // from its path; a placeholder has none to load.
    const bool reloadTwin = twinSide && !twinSide->GetPathName().IsEmpty();
    if (reloadTwin)
        twinSide->PreloadFile(twinSide->GetPathName());
    // On failure the side falls back to its placeholder. The twin is reloaded all the same, which
    // also uses up what was read ahead, but no comparison starts.
    const BOOL opened = side->OnOpenDocument(path);
    if (reloadTwin)
        twinSide->OnOpenDocument(twinSide->GetPathName());
    // Comes last because the comparison needs the fresh source partitions of both sides.
    if (CDiffView* form = GetForm(); form && opened)
        form->CompareWhenBothSet();
}

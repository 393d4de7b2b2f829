// CTextEditView: the program's text view, the view of the text and quick-view templates.
// For now it is a plain view that shows the lines of its document's buffer in a fixed font
// and keeps a caret position (character, line) with the first visible line; the text view
// family (drawing, selection, editing) takes its place underneath it.
// The view never owns the buffer: it registers with the buffer of its document and leaves it
// when it connects to another one or is destroyed. User-interface thread only; nothing throws
// except memory exhaustion.
#pragma once

#include "editor/buffer/TextBufferView.h"
#include "editor/document/TextDocumentView.h"
#include "framework/docview/View.h"

class CCrystalTextBuffer;

class CTextEditView : public CView, public ITextDocumentView, public ITextBufferView
{
    DECLARE_DYNCREATE(CTextEditView)
    DECLARE_MESSAGE_MAP()
public:
    CTextEditView() = default;
    ~CTextEditView() override;

    // --- buffer (ITextDocumentView, ITextBufferView)
    void ConnectBuffer(CCrystalTextBuffer* buffer) override;
    CCrystalTextBuffer* GetTextBuffer() const { return m_pTextBuffer; }
    void OnBufferChanged(ITextBufferView* source, CUpdateContext* context, DWORD flags, int line) override;
    void OnBufferModified(BOOL modified) override;
    SPosition GetPosition() const override;
    void SetPosition(const SPosition& position) override;

    // --- caret and scrolling (x character, y line, both from 0)
    // With clamp, a position past the text comes back inside it.
    CPoint GetCaretTextPos(BOOL clamp = FALSE);
    // Puts the caret there, kept inside the text.
    void SetCaretTextPos(const CPoint& pos);
    // Caret to (x, line) and scrolled into view when the line exists; otherwise nothing.
    void GoToTextPos(int line, int x);
    int GetTopLine() const { return m_nTopLine; }
    void ScrollToTopLine(int line);

    // --- framework view
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    int GetLineCount() const;
    int GetLineHeight();
    int GetVisibleLines();
    void EnsureCaretVisible();
    void UpdateScrollBar();

    CCrystalTextBuffer* m_pTextBuffer = nullptr;
    CPoint m_ptCaret;
    int m_nTopLine = 0;
    int m_nLineHeight = 0;
};

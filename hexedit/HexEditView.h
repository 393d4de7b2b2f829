// CHexEditView: the view of the binary template. For now it shows its document's bytes read
// only, sixteen to a row (offset, hexadecimal bytes, characters), with a caret offset and a
// first shown offset that the keys, the scroll bar and the shell's positioning move.
// The view never owns the buffer: it registers with the buffer of its document and leaves it
// when it attaches to another one or is destroyed. User-interface thread only.
#pragma once

#include "hexedit/BinaryBufferView.h"
#include "framework/docview/View.h"

class CHexEditView : public CView, public IBinaryBufferView
{
    DECLARE_DYNCREATE(CHexEditView)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kBytesPerRow = 16;

    CHexEditView() = default;
    ~CHexEditView() override;

    // --- IBinaryBufferView
    void AttachBuffer(CBinaryBuffer* buffer) override;
    void OnBufferChanged(UINT offset, UINT count) override;
    void SetDocumentModified(BOOL modified) override;
    CBinaryBuffer* GetBuffer() const { return m_pBuffer; }

    // Caret to the offset (cut to the data length), scrolled into view.
    void GoToOffset(UINT offset);
    // Caret to the offset (cut to the data length) without scrolling.
    void SetCaretOffset(UINT offset);
    // First shown offset (its row), pulled back so that the last page is full; repaints.
    void SetTopOffset(UINT offset);

    // The session writer reads these two directly.
    UINT m_nCaretOffset = 0;
    UINT m_nTopOffset = 0;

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
    UINT GetLength() const;
    UINT GetRowCount() const;
    int GetRowHeight();
    UINT GetVisibleRows();
    void ScrollToRow(long long row);
    void UpdateScrollBar();

    CBinaryBuffer* m_pBuffer = nullptr;
    int m_nRowHeight = 0;
};

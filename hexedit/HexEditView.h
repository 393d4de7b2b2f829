// CHexEditView: the view of the binary template. It shows its document's byte buffer as rows
// of an address column, a hexadecimal pane and a character pane, in the colours, font and
// row width of the "HexEdit" settings (HexViewSettings.h), with the selection, find marks,
// bookmarks and edited bytes coloured, and scrolls through data of up to 4 GB: rows beyond
// the scroll bar's signed range are scaled into it (HexLayout.h).
//
// Geometry lives in one metrics record (m_layout): bytes per row, the address display, the
// measured character cell and the pane positions; the pure functions of HexLayout.h compute
// from it. The font is measured again only when the metrics are marked dirty (attach, font,
// address or size changes). Painting (HexEditViewPaint.cpp) draws through an off-screen
// bitmap and reads the page with one GetData call.
//
// The caret offset, selection, caret pane and insert mode are members that painting already
// honours; the keys only move the caret for now (arrows, Page Up/Down, Home, End). Typing,
// selecting with keys and mouse, the system caret and the commands build on these members.
//
// The view never owns the buffer: it registers with its document's buffer and leaves it when
// it attaches to another one or is destroyed. User-interface thread only; nothing here fails.
#pragma once

#include "framework/docview/View.h"
#include "framework/gdi/Gdi.h"
#include "hexedit/BinaryBufferView.h"
#include "hexedit/HexLayout.h"
#include "hexedit/HexViewSettings.h"

class CHexEditView : public CView, public IBinaryBufferView
{
    DECLARE_DYNCREATE(CHexEditView)
    DECLARE_MESSAGE_MAP()
public:
    // Where the caret stands.
    enum CaretPane : int
    {
        PaneAddress = 0,
        PaneChars = 1,
        PaneHighNibble = 2,
        PaneLowNibble = 3,
    };

    CHexEditView();
    ~CHexEditView() override;

    // Reads the "HexEdit" settings (row width, addresses, colours, font) and resets the view:
    // top 0, no selection, overwrite mode, caret pane 0, metrics dirty; repaints.
    void LoadSettings();

    // --- IBinaryBufferView
    // Registers with the buffer (leaving the former one) and starts over at offset 0: an
    // empty selection there, caret in the high nibble, metrics dirty; repaints.
    void AttachBuffer(CBinaryBuffer* buffer) override;
    // Repaints when the range meets the page (offset 0, count 0: anything may have changed).
    void OnBufferChanged(UINT offset, UINT count) override;
    void SetDocumentModified(BOOL modified) override;
    SPosition GetPosition() const override { return {m_nTopOffset, m_nCaretOffset}; }
    void SetPosition(const SPosition& position) override;
    CBinaryBuffer* GetBuffer() const { return m_pBuffer; }

    // --- positions
    // First shown offset (its row), pulled back so that the last page is full; repaints.
    void SetTopOffset(UINT offset);
    // Caret to the offset, cut to the data length, without scrolling.
    void SetCaretOffset(UINT offset);
    // The same, then scrolled into view.
    void GoToOffset(UINT offset);
    // Scrolls so that the offset's row shows (centred when it was off the page) and its column
    // too; an offset past the data stands for the last byte.
    void ScrollIntoView(UINT offset);
    // One vertical scroll-bar code (SB_LINEUP ... SB_THUMBTRACK, SB_TOP, SB_BOTTOM; others
    // move nothing). With moveCaret the caret moves by as many bytes as the top offset did,
    // and a page up at the top puts it on 0.
    void ScrollRows(UINT code, BOOL moveCaret);
    // The selection [min, max) of anchor and end (-1, -1: none); repaints.
    void SetSelection(LONGLONG anchor, LONGLONG end);
    BOOL HasSelection() const { return m_nSelAnchor >= 0 && m_nSelEnd >= 0 && m_nSelAnchor != m_nSelEnd; }

    // --- display
    void SetHexAddress(BOOL hexAddresses);
    void SetViewFont(const LOGFONTW& font);
    // The metrics are measured again at the next paint or scroll.
    void MarkMetricsDirty() { m_bMetricsDirty = TRUE; }
    void UpdateScrollBars();

    // --- small queries (printing, find)
    UINT GetDataLength() const;
    int GetBytesPerRow() const { return m_layout.bytesPerRow; }
    ULONGLONG GetRowCount() const;
    int GetAddressDigits() const;
    BOOL IsAddressShown() const { return m_layout.showAddress; }
    // The metrics record, brought up to date (measured when dirty and the window exists).
    const SHexLayout& GetLayout();

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;

    // The session writer and the shell read and set these two directly.
    UINT m_nTopOffset = 0;
    UINT m_nCaretOffset = 0; // 0 to the length (the length: after the last byte)
    // The selection anchor and end: -1 when there is none; offsets up to 4 GB.
    LONGLONG m_nSelAnchor = -1;
    LONGLONG m_nSelEnd = -1;
    int m_nCaretPane = PaneAddress;
    BOOL m_bInsertMode = FALSE;
    BOOL m_bMetricsDirty = TRUE;
    int m_nCaretX = 0;
    int m_nCaretY = 0;
    CSize m_caretSize;
    // Bytes per row, the address display and the measured geometry. The options pages set the
    // row width and the address display here, mark the metrics dirty and repaint.
    SHexLayout m_layout;
    SHexColors m_colors{};
    LOGFONTW m_logFont{};
    CFont m_font;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    UINT OnGetDlgCode() override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    // Measures the font (with dc, else a client DC) and recomputes the layout when the
    // metrics are dirty; then the scroll bars follow.
    void EnsureMetrics(CDC* dc = nullptr);
    // The layout's length and client size brought up to date (no measuring).
    void RefreshLayout();
    ULONGLONG TopRow() const { return m_nTopOffset / static_cast<ULONGLONG>(m_layout.bytesPerRow); }
    void SetTopRow(ULONGLONG row);
    // Places the system caret; the editing code fills it in, the view has none yet.
    void UpdateCaret() {}
    void RepaintNow();
    void CreateViewFont();

    // Painting (HexEditViewPaint.cpp).
    void PaintRows(CDC& dc, const CRect& client);

    CBinaryBuffer* m_pBuffer = nullptr;
};

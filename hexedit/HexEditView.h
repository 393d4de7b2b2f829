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
// The caret stands in one pane (address, characters, high or low nibble); keys, typing and
// the mouse move it and the selection (HexEditViewInput.cpp); typed bytes overwrite or, in
// insert mode, are inserted, one undo group per byte. The commands, the clipboard, the
// special copies and the status panes live in HexEditViewCommands.cpp.
//
// The view never owns the buffer: it registers with its document's buffer and leaves it when
// it attaches to another one or is destroyed. User-interface thread only; nothing here fails.
#pragma once

#include "editor/view/PageInfo.h"
#include "framework/docview/View.h"
#include "framework/gdi/Gdi.h"
#include "hexedit/BinaryBufferView.h"
#include "hexedit/HexLayout.h"
#include "hexedit/HexViewSettings.h"

#include <memory>
#include <string>
#include <vector>

class CCmdUI;
class CScrollThumbPainter;

// The private clipboard format of copied bytes, "BinaryData" (registered at the first call).
UINT BinaryClipboardFormat();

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
    // top 0, no selection, overwrite mode, caret pane 0, metrics dirty; repaints. The print
    // engine is released (once a running job ends), so the next print reads the stored
    // print settings.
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
    // The selection [min, max) of anchor and end (-1, -1: none); repaints and, with the
    // focus, places the system caret again.
    void SetSelection(LONGLONG anchor, LONGLONG end);
    BOOL HasSelection() const { return m_nSelAnchor >= 0 && m_nSelEnd >= 0 && m_nSelAnchor != m_nSelEnd; }
    // Anchor and end cut to the length, the smaller first.
    void NormalizeSelection();
    // --- editing (HexEditViewInput.cpp, HexEditViewCommands.cpp); nothing on a read-only
    // buffer
    // Insert mode only: deletes [start, end) and clears the selection.
    void DeleteRange(UINT start, UINT end);
    // Insert mode only: deletes the selection, the caret at its start.
    void DeleteSelection();
    // The Delete key and command: the selection, else the byte at the caret; insert mode
    // only (the data may change size only there). Where nothing can go, the status bar says
    // why.
    void DeleteForward();
    // Whether DeleteForward removes anything: insert mode, writable, a selection or a byte
    // at the caret.
    BOOL CanDeleteForward() const;
    // Caret moves by dx bytes or nibbles and dy rows, within 0 and the length, scrolling a row
    // when it leaves the page; then placed.
    void MoveCaret(int dx, int dy);
    // Puts count bytes at the caret, or over the selection, as one undo group: inserted in
    // insert mode, else overwritten (never past the end).
    void InsertData(const BYTE* bytes, UINT count);
    // InsertData with each character's low eight bits.
    void InsertText(const CString& text);
    // Replaces the selected bytes as one undo group (insert mode: any length, the new bytes
    // selected; overwrite mode: cut or padded with zeros to the selection).
    void ReplaceSelection(const BYTE* bytes, UINT count);
    // The insert-mode switch; switching on with ask puts the question first (string 5241).
    void SetInsertMode(BOOL insert, BOOL ask);
    BOOL IsWritable() const;
    // The text (string id) the status bar shows of why the last key changed nothing; 0 once
    // a key did something again.
    UINT GetRefusal() const { return m_nRefusal; }
    // The cell of a client point; FALSE off the panes (HexLayout.h).
    BOOL HitTest(CPoint point, SHexHit& hit);
    // --- find (HexEditViewCommands.cpp, through hexedit/ByteSearch.h)
    BOOL FindData(const void* text, UINT count, UINT from, unsigned flags, UINT& matchStart, UINT& matchLength);
    BOOL FindInRange(const void* text, UINT count, UINT from, UINT rangeStart, UINT rangeEnd, unsigned flags,
                     BOOL wrap, UINT& matchStart, UINT& matchLength);
    // Runs the Go To Offset dialog (the caret and the length shown); OK goes there. Tests
    // answer it in their own way.
    virtual BOOL AskGoToOffset(UINT current, UINT total, UINT& offset);
    // --- texts of the status panes
    CString GetPositionPaneText() const;
    CString GetDecimalPaneText();

    // --- display
    void SetHexAddress(BOOL hexAddresses);
    // The address column and the row width as the options set them (a width outside 1 to
    // kHexMaxBytesPerRow gives 16, as stored values do). The caret, the selection and the
    // insert mode stay; the page scrolls so that the caret's row shows; repaints.
    void SetAddressAndRow(BOOL showAddress, BOOL hexAddresses, int bytesPerRow);
    void SetViewFont(const LOGFONTW& font);
    // The view's fourteen colours; setting them repaints.
    const SHexColors& GetColors() const { return m_colors; }
    void SetColors(const SHexColors& colors);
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

    // --- printing (HexEditViewPrint.cpp): the rows print through the print engine the
    // shell's host makes, on first use.
    // Row row as printed: per column two upper-case hexadecimal digits and a blank (three
    // blanks past the data), then a blank and the row's bytes as characters ("." for what
    // is not printable); FALSE when the row lies past the data.
    BOOL GetRowText(UINT row, CString& text);
    // The print engine, made on first use; null when the host has none.
    ICrystalPageInfo* GetPageInfo();
    BOOL HasPageInfo() const { return m_pageInfo.Get() != nullptr; }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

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

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDestroy() override;
    // A new language: the status panes' texts are formatted again at the next update.
    LRESULT OnLocalizeSelf(WPARAM, LPARAM);
    LRESULT OnThemeChanged(WPARAM, LPARAM);
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    UINT OnGetDlgCode() override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

    // Commands (HexEditViewCommands.cpp).
    void OnEditUndo();
    void OnEditRedo();
    // After an undo or redo: the caret at the place the buffer answered (kNone: where it
    // was), the selection cleared, the place scrolled into view.
    void ShowUndoneChange(UINT caret);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateEditRedo(CCmdUI* pCmdUI);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditDelete();
    void OnEditSelectAll();
    void OnSpecialCopy(UINT id);
    void OnUpdateHasSelection(CCmdUI* pCmdUI);
    void OnUpdateSelectionWritable(CCmdUI* pCmdUI);
    void OnUpdateEditDelete(CCmdUI* pCmdUI);
    void OnUpdateEditPaste(CCmdUI* pCmdUI);
    void OnUpdateSelectAll(CCmdUI* pCmdUI);
    void OnInsertModeCommand();
    void OnUpdateInsertMode(CCmdUI* pCmdUI);
    void OnOverwriteCommand();
    void OnUpdateOverwrite(CCmdUI* pCmdUI);
    void OnSwitchPane();
    void OnToggleBookmark();
    void OnClearBookmarks();
    void OnNextBookmark();
    void OnPrevBookmark();
    void OnUpdateHasBookmarks(CCmdUI* pCmdUI);
    void OnNextEditMark();
    void OnPrevEditMark();
    void OnNothing() {}
    void OnUpdateHasEdits(CCmdUI* pCmdUI);
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnFindAndReplace();
    void OnUpdateFindAndReplace(CCmdUI* pCmdUI);
    void OnGoToOffset();
    void OnFindNext();
    void OnFindPrevious();
    void OnUpdateFindNext(CCmdUI* pCmdUI);
    void OnUpdateFindPrevious(CCmdUI* pCmdUI);
    void OnFindBoxNext();
    void OnUpdateFindBoxNext(CCmdUI* pCmdUI);
    void OnFindBoxExecute(NMHDR* pNMHDR, LRESULT* pResult);
    void OnUpdateIndicatorPosition(CCmdUI* pCmdUI);
    void OnUpdateIndicatorDecimal(CCmdUI* pCmdUI);
    void OnUpdateIndicatorEmpty(CCmdUI* pCmdUI);
    void OnUpdateIndicatorOverwrite(CCmdUI* pCmdUI);
    void OnUpdateIndicatorTime(CCmdUI* pCmdUI);
    void OnUpdateIndicatorElapsed(CCmdUI* pCmdUI);
    void OnStatusBarClick(NMHDR* pNMHDR, LRESULT* pResult);
    // Printing commands (HexEditViewPrint.cpp).
    void OnPageSetup();
    void OnPrintCommand(UINT id);
    void OnPrintPreview();
    void OnUpdatePrintPreview(CCmdUI* pCmdUI);

private:
    // Measures the font (with dc, else a client DC) and recomputes the layout when the
    // metrics are dirty; then the scroll bars follow.
    void EnsureMetrics(CDC* dc = nullptr);
    // The layout's length and client size brought up to date (no measuring).
    void RefreshLayout();
    // The client area (origin 0, 0) as the last WM_SIZE gave it; asked of the window only
    // before the first one came.
    CRect ClientArea() const;
    ULONGLONG TopRow() const { return m_nTopOffset / static_cast<ULONGLONG>(m_layout.bytesPerRow); }
    void SetTopRow(ULONGLONG row);
    // The vertical bar's figures for the current layout, its thumb at least a thumb long.
    SHexScrollBar MakeVertBar(ULONGLONG maxTopRow) const;
    // Places the system caret at the caret offset (only with the focus; hidden in the address
    // column, under a selection and where it does not lie wholly in the client area). While a
    // key's repaint is held (CHeldRepaint) only notes that the caret moved: the key's end
    // places it once.
    void UpdateCaret();
    // The placing itself: the caret is made once (again when the font's cell changes), moved
    // only when its place changes and shown or hidden only when that changes.
    void PlaceCaret();
    void HideSystemCaret();
    void DestroySystemCaret();
    // The characters typed into the view that wait in the queue, taken out of it.
    std::vector<MSG> TakeTypedAhead();
    // Types one character (WM_CHAR without the checks).
    void TypeChar(UINT nChar);
    // The caret moves by whole bytes, within 0 and the length; with moved, a caret that left
    // the page scrolls it by a row. Then placed.
    void StepCaret(LONGLONG bytes, BOOL moved);
    // A key that changes nothing says why in the status bar (and beeps); the next key that
    // does something takes the text away.
    void ShowRefusal(UINT textId);
    void ClearRefusal();
    // Why Delete (forward) or Backspace would remove nothing here, as a text id; 0 when it
    // removes something.
    UINT DeleteRefusal(BOOL forward) const;
    // The selected bytes [start, start + count) copied out; FALSE when they cannot be read
    // or do not fit in memory (said to the user).
    BOOL ReadSelection(UINT& start, std::vector<BYTE>& bytes);
    // The selected bytes on the clipboard as CF_TEXT (with a terminating zero) and as
    // "BinaryData" (exactly the bytes); FALSE when nothing was put there.
    BOOL CopySelection();
    // Puts 8-bit text with its terminating zero on the clipboard as CF_TEXT.
    void PutTextOnClipboard(const std::string& text);
    void RepaintNow();
    // Invalidates the rows of the page that show bytes of [start, end).
    void InvalidateBytes(ULONGLONG start, ULONGLONG end);
    // Invalidates the client lines [first, end) (the header line is 0); while a repaint is
    // held they are gathered in m_heldRows and go out at its end (FlushHeldRows).
    void InvalidateRows(int first, int end);
    void FlushHeldRows();
    // Invalidates the whole page and paints it at once, unless a key's repaint is held
    // (CHeldRepaint): then that key's end decides what is repainted.
    void InvalidatePage();
    void UpdatePage();

    // What a page shows besides its bytes: where it starts, and the highlighted bytes (the
    // selection in both panes, or the caret's byte in the pane the caret is not in).
    enum class HighlightKind : int
    {
        None,
        Selection,
        CaretInHexPane,
        CaretInCharPane,
    };
    struct SShownState
    {
        UINT top = 0;
        int horzScroll = 0;
        HighlightKind highlight = HighlightKind::None;
        ULONGLONG highlightStart = 0;
        ULONGLONG highlightEnd = 0;
    };
    SShownState ShownState() const;
    // Invalidates the rows whose look differs between before and now (a scroll: the page).
    void InvalidateShownChange(const SShownState& before);
    // Held for the handling of one key or mouse move: the view's own whole-page repaints wait,
    // and the end invalidates only the rows the caret, the selection or a scroll changed (the
    // buffer's changes have invalidated their own rows), then paints them.
    class CHeldRepaint
    {
    public:
        explicit CHeldRepaint(CHexEditView& view);
        ~CHeldRepaint();
        CHeldRepaint(const CHeldRepaint&) = delete;
        CHeldRepaint& operator=(const CHeldRepaint&) = delete;

    private:
        CHexEditView& m_view;
        const SShownState m_before;
    };
    // Scrolls so that the offset shows, as ScrollIntoView does, without repainting; TRUE
    // when the page moved.
    BOOL KeepInView(UINT offset);
    void CreateViewFont();

    // Painting (HexEditViewPaint.cpp): the rows that meet area (client coordinates).
    void PaintRows(CDC& dc, const CRect& client, const CRect& area);

    CBinaryBuffer* m_pBuffer = nullptr;
    // The client size from WM_SIZE: every key, paint and scroll reads it several times, and
    // each read of the window's own would cost a call.
    CSize m_clientSize;
    BOOL m_bClientSizeKnown = FALSE;
    BOOL m_bSystemCaret = FALSE; // a system caret exists
    BOOL m_bCaretShown = FALSE;  // and is shown (ShowCaret and HideCaret count)
    BOOL m_bFocused = FALSE;     // between WM_SETFOCUS and WM_KILLFOCUS
    BOOL m_bCaretPending = FALSE; // moved while a repaint was held
    CSize m_systemCaretSize;
    CPoint m_systemCaretPos;
    // What each scroll bar (SB_HORZ, SB_VERT) was last set to: a bar is set only when that
    // changes, without reading it back.
    struct SBarShown
    {
        BOOL known = FALSE;
        SCROLLINFO info{};
        BOOL enabled = FALSE;
    };
    SBarShown m_barShown[2];
    // Draws a bar's thumb that only moved (the system's redraw is slow under Wine).
    std::unique_ptr<CScrollThumbPainter> m_pThumbPainter;
    // The status panes' texts, formatted again only when what they show changed.
    struct SPaneTexts
    {
        BOOL known = FALSE;
        UINT caret = 0;
        UINT length = 0;
        LONGLONG selAnchor = -1;
        LONGLONG selEnd = -1;
        UINT changes = 0;
        CString position;
        CString decimal;
    };
    SPaneTexts m_paneTexts;
    // The pane texts brought up to date when the caret, the selection or the data changed.
    void RefreshPaneTexts();
    UINT m_nBufferChanges = 0; // counts the buffer's notifications
    int m_nHeldRepaints = 0;     // CHeldRepaint nesting
    CRect m_heldRows;            // rows invalid while a repaint is held, not yet told
    // The byte whose high nibble was typed last (-1 none) and the undo position after it.
    LONGLONG m_nTypedByteOffset = -1;
    UINT m_nRefusal = 0; // the text the status bar shows of the last refused key
    int m_nTypedUndoPosition = -1;
    CPageInfoSlot m_pageInfo;
};

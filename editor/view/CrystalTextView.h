// CCrystalTextView: the read-only text view at the base of every text window (the edit view,
// the program's text view, comparison sides, output panes). It shows the lines of one
// CCrystalTextBuffer with a margin, colours, selection, caret and word wrap, and turns text
// positions into rows, visual columns and pixels and back. Editing is added by derived views.
//
// Sources by concern: CrystalTextView.cpp (state, buffer attachment, window plumbing),
// ...Settings.cpp (display settings, colours), ...Metrics.cpp (fonts, metrics, line access,
// per-line caches), ...Rows.cpp (rows, word wrap, conversions), ...Caret.cpp (caret and
// selection), ...Move.cpp (caret movement commands and keys), ...Scroll.cpp (scrolling, scroll
// bars, wheel, splitter panes), ...Input.cpp (buffer changes, focus), ...Mouse.cpp (clicks,
// mouse selection, auto-scroll, cursor), ...Clipboard.cpp (copy, clipboard, drag source),
// ...Brackets.cpp (matching bracket), ...Bookmarks.cpp (bookmarks, edit marks), ...Search.cpp
// (search entry points), ...Status.cpp (status panes), ...Draw.cpp (painting of the text
// rows), ...Margin.cpp (margin symbols, line numbers, line colours), ...Print.cpp (the
// printing hooks and Page Setup).
//
// Ownership: the view owns its fonts, off-screen bitmap, caches, wrap data, margin painter,
// print font and page table. It never owns the buffer: it registers itself with the buffer
// it shows (ConnectBuffer) and leaves it when it connects to another one, disconnects or is
// destroyed; the buffer's owner keeps it alive meanwhile.
// Threads: the user-interface thread only.
// Failures: without a buffer the view shows one empty line (neutral answers everywhere);
// metrics asked for before the window exists answer 0 columns; a font that cannot be made
// is replaced by the window's font for that use. Line indexes outside the buffer raise the
// framework's invalid-argument exception from the buffer. Memory exhaustion raises.
//
// Cost: with word wrap the rows of each line are kept with prefix sums, so caret moves and
// conversions cost a lookup, never a pass over the document; caches follow edits by blocks
// of lines and a "computed up to" mark for parse states.
//
// Text positions are CPoint (x character index, or visual column where said; y line), both
// from 0. Under word wrap m_nTopRow is a screen row, otherwise a line.
#pragma once

#include "editor/buffer/TextBufferTypes.h"
#include "editor/buffer/TextBufferView.h"
#include "editor/document/TextDocumentView.h"
#include "editor/syntax/ColourRun.h"
#include "editor/syntax/LineParseState.h"
#include "editor/view/TextColors.h"
#include "editor/view/ViewLineCaches.h"
#include "framework/docview/View.h"

#include <commdlg.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CBracketIndex;
class CCrystalLineMarker;
class CCrystalTextBuffer;
class COleDataSource;
class CScrollThumbPainter;

class CCrystalTextView : public CView, public ITextBufferView, public ITextDocumentView
{
    DECLARE_DYNCREATE(CCrystalTextView)
    DECLARE_MESSAGE_MAP()

public:
    // Fixed sizes of the margin (pixels) and the auto-scroll timer.
    static constexpr int kMarkerAreaWidth = 20;
    static constexpr int kEditMarkWidth = 3;
    static constexpr UINT_PTR kAutoScrollTimerId = 1001;

    CCrystalTextView();
    ~CCrystalTextView() override;

    // --- framework view
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // A command run while the view's file is still loading in pieces waits for the rest of it
    // first: whatever the command reads or writes, it meets the whole text.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // --- buffer attachment (ITextDocumentView, ITextBufferView)
    // Leaves the old buffer, shows buffer (nullptr: QueryTextBuffer()) and resets the view.
    void ConnectBuffer(CCrystalTextBuffer* buffer) override;
    void DisconnectBuffer();
    CCrystalTextBuffer* GetTextBuffer() const { return m_pTextBuffer; }
    // A change of the buffer (CrystalTextViewInput.cpp): caches follow the changed lines,
    // caret, selection, anchor, dragged range and top row move with the text (column
    // positions stay on their columns), the bookmark and edit-mark states follow the buffer's
    // counts. Flags-only changes repaint their line and notifications without text bits
    // (flags 0) repaint only; neither touches a cache. An edit's cost does not grow with the
    // document; a change of everything (line -1 with text bits) drops every cache.
    void OnBufferChanged(ITextBufferView* source, CUpdateContext* context, DWORD flags, int line) override;
    BOOL GetWordWrap() const override { return m_bWrapOn; }
    void AfterTextEdit(int action, const wchar_t* text) override {}
    DWORD GetEditMarks() const override { return m_dwEditMarks; }
    // The buffer's modified state goes to the document when it is an editor document.
    void OnBufferModified(BOOL modified) override;
    void UpdateBookmarkState() override;
    DWORD GetEditMarkOptions() const override { return m_dwEditMarks; }
    // Caret (as a character index), first visible line and first visible column.
    SPosition GetPosition() const override;
    void SetPosition(const SPosition& position) override;

    // --- view state
    virtual void ResetViewState();
    virtual int GetCaretWidth() { return 2; }

    // --- printing hooks (CrystalTextViewPrint.cpp)
    // Header and footer of a printed page: their text, centred above and below the text area;
    // nothing for an empty text. The base header is empty, the base footer "page/count".
    virtual void DrawPageHeader(CDC* pDC, int page);
    virtual void DrawPageFooter(CDC* pDC, int page);
    virtual void GetPageHeaderText(int page, CString& text);
    virtual void GetPageFooterText(int page, CString& text);

    // --- rows (word wrap)
    // Rows of the line: 1 without wrap data, for a null entry or a line outside the data.
    virtual int GetRowCount(int line);
    // Screen rows of the whole document (the line count without word wrap).
    virtual int GetScreenRowCount();
    virtual LPCTSTR GetRowText(int line, int row);
    virtual int GetRowStart(int line, int row);
    virtual int GetRowLength(int line, int row);

    // --- splitter panes
    // Tells the other text views of the splitter row (vertical) or column to follow this one.
    virtual void SyncSiblingViews(BOOL vertical);
    virtual void OnSiblingScroll(CCrystalTextView* source, BOOL vertical);
    // The text view at that place of the parent splitter; nullptr without one.
    CCrystalTextView* GetSiblingView(int row, int column);

    // --- colours and fonts
    virtual COLORREF GetColourOfIndex(int colourIndex);
    // The background of the line's colour set, or -1 when the line has none.
    virtual COLORREF GetLineBackground(int line, int colourIndex);
    // The colours of a whole line: background and text (-1 for none), and whether white
    // space symbols are drawn on it.
    virtual void GetLineColourSet(int line, COLORREF& background, COLORREF& text, BOOL& drawWhitespace);
    virtual BOOL IsBoldColour(int colourIndex) { return FALSE; }
    virtual BOOL IsItalicColour(int colourIndex) { return FALSE; }
    // Font number italic + 2 x bold, made from m_lfViewFont on first use.
    CFont* GetFont(BOOL bold = FALSE, BOOL italic = FALSE);

    // --- drawing
    // Every row of the line in rect (its top row at rect.top); line -1 paints the
    // background below the last line.
    virtual void PaintTextLine(CDC* pDC, const CRect& rect, int line);
    // Marker area and edit-mark strip of the line; line -1 paints an empty margin.
    virtual void PaintMargin(CDC* pDC, const CRect& rect, int line);
    virtual HINSTANCE GetResourceModule();
    // Runs of one row (or, for ColourLine, of the whole line) from the parse state at its
    // start; the state at its end. The base view colours nothing.
    virtual LineParseState ColourRow(LineParseState state, int line, int row, SColourRun* runs, int* count);
    virtual LineParseState ColourLine(LineParseState state, int line, SColourRun* runs, int* count);
    // A long line without word wrap in parts: its runs from the mark from on (counted from
    // the line's start), at least up to character stopAt, adding marks to marks; state is
    // where the parse stopped, or the line's end state with ended TRUE. FALSE when the view
    // cannot parse a line in parts (the base view colours nothing): the line is parsed whole.
    virtual BOOL ColourLineFrom(const SParseMark& from, int stopAt, int line, SColourRun* runs, int* count,
                                SParseMarks* marks, LineParseState& state, BOOL& ended);

    // === Drawing (CrystalTextViewDraw.cpp, CrystalTextViewMargin.cpp) =====================
    // The colour that means "none" in the colour sets of lines and runs.
    static constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);
    // The number of the line (line + 1) in its field; line -1 paints an empty field.
    virtual void DrawLineNumber(CDC* pDC, const CRect& rect, int line);
    // The display string of characters [start, start + count) of a line (lineText is the
    // line's first character): tabs expanded to the next multiple of the tab size counted
    // from the line start, their first cell the tab symbol while tabs are shown; spaces
    // become the space symbol while spaces are shown. Answers the length of out.
    int ExpandLineForDisplay(LPCTSTR lineText, int start, int count, CString& out);
    // The symbols of shown tabs and spaces.
    static constexpr wchar_t kTabSymbol = 0x00BB;
    static constexpr wchar_t kSpaceSymbol = 0x2022;

protected:
    // The colours and font of the cells being laid down.
    struct SCellStyle
    {
        COLORREF m_crText = 0;
        COLORREF m_crBack = 0xFFFFFF;
        HFONT m_hFont = nullptr;
    };
    // One segment of a row expanded to display cells: characters [m_nStart, m_nStart +
    // m_nCount) of the line, starting at visual column m_nColumn of their row; m_pCells holds
    // m_nCells cells (more than the characters take when a column block pads the line).
    struct SDisplaySegment
    {
        LPCTSTR m_pText = nullptr; // the line's first character
        int m_nStart = 0;
        int m_nCount = 0;
        int m_nColumn = 0;
        const wchar_t* m_pCells = nullptr;
        int m_nCells = 0;
    };
    // The cell of the segment where character index (of the line) begins; indexes past the
    // segment's end count one cell each.
    int SegmentCellOf(const SDisplaySegment& segment, int index) const;
    // Characters [start, start + count) of the line, laid down at origin (which moves on by
    // the cells they take) inside the row rectangle clip in the run's style (m_cellStyle),
    // with the selection, the matching bracket and the find marks.
    void DrawTextSegment(CDC* pDC, CPoint& origin, const CRect& clip, int colourIndex, LPCTSTR lineText, int start,
                         int count, int line);
    // Cells [from, to) of the segment with the line's find marks on their colours.
    void DrawTextWithFindMarks(CDC* pDC, CPoint& origin, const CRect& clip, const SDisplaySegment& segment, int from,
                               int to, int line);
    // Display cells laid down one fixed cell each in m_cellStyle for the row's drawing; cells
    // left of clip are skipped and the run stops one cell past its right edge. origin moves
    // on by every cell.
    void DrawTextRun(CDC* pDC, CPoint& origin, const CRect& clip, const wchar_t* cells, int count);
    // A row starts empty, then draws the cells laid down: the backgrounds, then the text
    // (ExtTextOutW with explicit advances), one call per text colour and font.
    void BeginRowCells(const CRect& clip);
    void DrawRowCells(CDC* pDC, const CRect& clip);
    // A return arrow pointing left, in a box one character wide.
    void DrawWrapMark(CDC* pDC, COLORREF colour, const CRect& rect);
    // The line's find marks in list order; nullptr when it has none.
    const CFindMarkList* GetLineFindMarks(int line);
    // Room for three runs per character of a row of length characters.
    SColourRun* GetRunArray(int length);
    // Drops the matching bracket when it, or the character before the caret, lies in a run
    // of another colour than normal text (a string, a comment, a keyword...).
    void CancelBracketInColouredRun();
    // TRUE when character x of the line lies in a run whose colour is not normal text.
    BOOL IsInColouredRun(int line, int x);
    // The character index of a bracket or caret position (x a visual column when visual);
    // -1 for a line outside the text.
    int PositionToCharIndex(const CPoint& pos, BOOL visual);
    // The display cells of [start, start + count) from visual column column on.
    void ExpandCells(LPCTSTR lineText, int start, int count, int column, std::wstring& out) const;
    // How many cells those characters take.
    int DisplayWidthOf(LPCTSTR lineText, int start, int count, int column) const;
    // The off-screen bitmap compatible with pDC, at least rows rows high; FALSE when it
    // cannot be made.
    BOOL EnsureOffscreenBitmap(CDC* pDC, int width, int rows);
    // The vertical bar at the left edge of a column block.
    void DrawColumnBlockEdge(CDC* pDC, const CRect& client);

    // The runs of the unwrapped long line that cover characters from to stopAt at least,
    // parsed from the kept mark nearest before from (the marks follow the line's changes);
    // state and ended as ColourLineFrom answers them. FALSE when the line is short, wrapped
    // or cannot be parsed in parts.
    BOOL ColourLongLine(int line, int from, int stopAt, SColourRun* runs, int* count, LineParseState& state,
                        BOOL& ended);
    // The characters of the line the window shows at least: [first, stop).
    void GetVisibleChars(int line, int& first, int& stop);
    // Lines from this length on are parsed in parts while drawn.
    static constexpr int kLongLineLength = 4 * kParseMarkSpacing;
    // Marks of the long lines drawn lately; a few hundred at most.
    std::unordered_map<int, SParseMarks> m_longLineMarks;
    // A change of line from character x on (x < 0: anywhere) makes its marks after x go.
    void TrimLongLineMarks(int line, int x);

    std::vector<SColourRun> m_aRuns;  // the runs of the row being drawn
    std::wstring m_strDisplayCells;   // the display cells of the segment being drawn
    // The visible cells of the row being drawn, by their place from the row's left edge.
    struct SRowCell
    {
        wchar_t m_ch = L' ';
        SCellStyle m_style;
        bool m_bUsed = false;
        bool m_bDrawn = false;
    };
    std::vector<SRowCell> m_aRowCells;
    int m_nRowCells = 0;
    SCellStyle m_cellStyle;            // what DrawTextRun gives the cells it lays down
    // While a line is painted: the DC's background colour before the line (once the line
    // has set one), the one set now (kNoColour: not set by the line), and the colour its
    // row was filled with, which cells of that colour need not fill again.
    COLORREF m_crDcBackBefore = kNoColour;
    COLORREF m_crDcBack = kNoColour;
    COLORREF m_crRowFilled = kNoColour;
    // Fills the rectangle, setting the DC's background colour only when it changes.
    void FillBack(CDC* pDC, const RECT& rect, COLORREF colour);
    // While a paint composes: each band of lines starts on rows of the bitmap filled at once
    // in the usual colours of a line's three fields (margin, line numbers, text area), so
    // that a line there need not fill its fields one by one. lineOnFill: the line being
    // drawn lies on that fill.
    struct SFieldFill
    {
        int numbersLeft = 0;
        int textLeft = 0;
        COLORREF margin = kNoColour;
        COLORREF numbers = kNoColour;
        COLORREF text = kNoColour;
        BOOL lineOnFill = FALSE;
    };
    SFieldFill m_fieldFill;
    // Off, a paint draws its lines straight into the DC (as when no bitmap can be made), each
    // line filling its own fields: the picture must come out the same.
    BOOL m_bComposeOffscreen = TRUE;
    // Fills rows [top, bottom) of the composing bitmap in the fields' colours.
    void FillBandFields(int width, int top, int bottom);
    // The first fill of a field of the line being drawn: left out when the band's fill gave
    // the rectangle that colour already.
    void FillLineField(CDC* pDC, const RECT& rect, COLORREF colour);
    BOOL IsFieldFilled(const RECT& rect, COLORREF colour) const;
    std::wstring m_strRowText;         // the characters of one text colour
    std::vector<INT> m_anRowAdvances;  // and their advances
    // === end of drawing ================================================================

    // === Printing (CrystalTextViewPrint.cpp) ===========================================
    // The page-setup margins in hundredths of a millimetre: profile section "PageSetup",
    // values "LeftMargin", "TopMargin", "RightMargin" and "BottomMargin", 1000 (10 mm) each
    // when missing.
    struct SPageMargins
    {
        int m_nLeft = 1000;
        int m_nTop = 1000;
        int m_nRight = 1000;
        int m_nBottom = 1000;
    };
    static SPageMargins LoadPageMargins();
    static void SavePageMargins(const SPageMargins& margins);
    // The height of the line on the page: the printed line height for an empty line, else
    // the height of its display text broken into words in the width of m_rcPrintText.
    int GetPrintLineHeight(CDC* pDC, int line);
    // Lays the page out (m_rcPageBody, m_rcPrintText, m_nPrinterRowHeight) and makes the
    // page table: each page holds the lines that fit below the previous ones; a line taller
    // than the text area has a page of its own.
    void PaginateForPrinting(CDC* pDC, CPrintInfo* pInfo);
    // File > Page Setup: the system's page-setup dialog on the profile's margins (paper and
    // orientation disabled); on OK the four margins are written back.
    void OnFilePageSetup();
    // Shows the page-setup dialog; TRUE when the user confirmed. Tests replace it.
    virtual BOOL RunPageSetupDialog(PAGESETUPDLGW& setup);

    // === end of printing ===============================================================

public:
    // --- line access (neutral answers without a buffer)
    // The buffer's lines, or with screen and word wrap the screen rows of all lines.
    virtual int GetLineCount(BOOL screen = FALSE);
    // Characters of the line; with visual, its display width with tabs expanded.
    virtual int GetLineLength(int line, BOOL visual = FALSE);
    virtual int GetLineDisplayWidth(int line);
    virtual LPCTSTR GetLineText(int line);
    virtual DWORD GetLineFlags(int line);
    int GetMaxLineWidth();

    // --- text of ranges
    // The text between two positions: lines joined with CR LF; asColumns takes the block
    // between the two visual columns from every line.
    virtual void GetText(const CPoint& start, const CPoint& end, CString& text, BOOL asColumns = FALSE);
    virtual CCrystalTextBuffer* QueryTextBuffer() { return nullptr; }

    // --- buffer changes and scrolling
    virtual void ScrollToColumn(int column, BOOL noSmooth = FALSE, BOOL trackScrollBar = TRUE);
    virtual void ScrollToTopLine(int row, BOOL noSmooth = FALSE, BOOL trackScrollBar = TRUE);

    // --- metrics
    // With line < 0 the height of one row, else of all rows of the line.
    int GetLineHeight(int line = -1);
    int GetCharWidth();
    int GetWindowRowCount();
    // forView: the columns of the client area; otherwise the wrap width (at least 1 once the
    // window has room for a margin and a scroll bar). 0 without a window.
    int GetWindowColumnCount(BOOL forView = TRUE);
    int GetMarginWidth();
    int GetTopLine() const { return m_nTopRow; }
    int GetFirstColumn() const { return m_nFirstColumn; }
    // The state of the line parser at the end of line (at the start of line + 1); 0 for
    // line < 0.
    LineParseState GetLineStartState(int line);
    // Drawing stores the state it met at the end of a line.
    void SetLineEndState(int line, LineParseState state);
    // The shortest stretch of known parse states that a change inside one line keeps when
    // the state at that line's end comes out as before.
    static constexpr int kKeptParseStatesMinimum = 128;
    // Recomputes the width of the line-number column from the line count; TRUE when it
    // changed (the screen columns and wrap width are then forgotten).
    BOOL UpdateLineNumberWidth();

    // --- settings (each does nothing when the value does not change)
    void SetTabSize(int tabSize);
    int GetTabSize() const { return m_nTabWidth; }
    void SetShowTabs(BOOL on);
    BOOL GetShowTabs() const { return m_bShowTabs; }
    void SetShowSpaces(BOOL on);
    BOOL GetShowSpaces() const { return m_bShowSpaces; }
    void SetShowLineNumbers(BOOL on);
    BOOL GetShowLineNumbers() const { return m_bShowLineNumbers; }
    void SetMarkCurrentLine(BOOL on);
    BOOL GetMarkCurrentLine() const { return m_bMarkCurrentLine; }
    void SetWordWrap(BOOL on);
    void SetWordWrapMarksVisible(BOOL on);
    BOOL GetWordWrapMarksVisible() const { return m_bWordWrapMarks; }
    void SetFont(const LOGFONTW& logFont);
    const LOGFONTW& GetViewFont() const { return m_lfViewFont; }
    void SetColumnMode(BOOL on);
    BOOL IsColumnMode() const { return m_bColumnMode; }
    // Column (block) selection: column mode, or Alt held at the last selection change.
    BOOL IsColumnSelection() const { return m_bColumnMode || m_bAltColumnSelection; }
    void SetHasEditMarks(BOOL on);
    // The edit-mark options (0x1 show the strip, 0x2 forget the marks when every change is
    // undone, 0x100 clear them on save). Switching the strip off clears every edit mark.
    void SetEditMarks(DWORD options);
    BOOL HasBookmarks() const { return m_bHasBookmarks; }
    BOOL HasEditMarks() const { return m_bHasEditMarks; }

    // --- rows and conversions
    // (offset in the row, row) of a text position; unchanged without word wrap.
    CPoint CharPosToRowPos(const CPoint& pos);
    // (offset in the row, screen row) of a text position; unchanged without word wrap.
    CPoint CharPosToScreenPos(const CPoint& pos);
    void ScreenRowToLine(int screenRow, int& line, int& row);
    // The screen rows of lines 0 to count - 1.
    int LineToScreenRow(int count);
    // The visual column of character x inside its row.
    int CharPosToRowColumn(int line, int x);
    // The character index (in the line) for a visual column on a screen row (or, without
    // word wrap, on a line).
    int RowColumnToCharPos(int screenRowOrLine, int column);
    // (visual column from the line start, line).
    CPoint CharPosToColumn(const CPoint& pos);
    // The character index whose cells hold the visual column pos.x.
    int ColumnToCharPos(const CPoint& pos, BOOL anyColumn = FALSE);
    CPoint ClientToTextPos(const CPoint& point, BOOL asColumn = FALSE);
    CPoint TextPosToClient(const CPoint& pos, BOOL asColumn = FALSE);
    // The point moved right by half a character, so that it lands on the nearest boundary.
    CPoint AdjustToNearestChar(const CPoint& point);
    void WrapLine(int line);
    void WrapLines(int first, int last);

    // --- selection and caret
    void SetSelectionRange(const CPoint& start, const CPoint& end);
    void SetSelectionAnchor(const CPoint& pos) { m_ptSelAnchor = pos; }
    CPoint GetSelectionAnchor() const { return m_ptSelAnchor; }
    void SetCaretTextPos(const CPoint& pos);
    CPoint GetCaretTextPos(BOOL clamp = FALSE);
    void GoToTextPos(int line, int x);
    void InvalidateLineRange(int first, int last);
    void NormalizeSelection();
    BOOL IsSelection() const;
    BOOL IsPosInSelection(const CPoint& pos);
    BOOL IsInsideSelectionNow(const CPoint& pos);
    void GetSelectionRange(CPoint& start, CPoint& end, BOOL toChars = FALSE);
    void GetSelectedText(CString& text);
    CPoint ClampTextPos(const CPoint& pos);
    void SelectAll();
    CPoint WordStartAt(const CPoint& pos);
    CPoint WordEndAt(const CPoint& pos);
    // Places the system caret (hidden without focus, while hidden on purpose, or left of
    // the first visible column). The caret is made once per focus and shape and then only
    // moved, shown or hidden when that changes: each of those calls costs a trip to the
    // window manager.
    void UpdateCaret();
    // While one lives, the view handles a typed character: the system caret is placed once,
    // when the last scope ends, however often the edit moves it (Enter with its indentation
    // moves it several times, each placement two trips to the window manager), and Alt is
    // known to be up (a character typed with Alt held comes as WM_SYSCHAR), so selections
    // need not ask for its state. A scroll it makes is painted with the rest of the change
    // rather than at once, and its repaints are held (CRepaintHold) until the last scope ends.
    class CTypingScope
    {
    public:
        explicit CTypingScope(CCrystalTextView& view) : m_view(view)
        {
            ++m_view.m_nTypingScopes;
            ++m_view.m_nRepaintHolds;
        }
        ~CTypingScope();
        CTypingScope(const CTypingScope&) = delete;
        CTypingScope& operator=(const CTypingScope&) = delete;

    private:
        CCrystalTextView& m_view;
    };
    // Hides the mouse pointer while the user types: once until the mouse moves, is over the
    // view again or the view loses the focus (each hiding is a trip to the window manager).
    // A mouse that moved shows in the position of the messages after it.
    void HidePointerWhileTyping();
    void HideCaretTemporarily();
    void RestoreCaret();
    // The system caret of the window was destroyed, or replaced by another one (the drop
    // caret): the next placement makes the view's own caret again.
    void ForgetSystemCaret(BOOL replaced);
    // The ideal caret column of the current caret: its visual column in its row, or its x
    // in column selection.
    int ComputeIdealColumn();

    // --- caret movement (extend keeps the anchor and extends the selection)
    void CaretLeft(BOOL extend);
    void CaretRight(BOOL extend);
    void CaretWordLeft(BOOL extend);
    void CaretWordRight(BOOL extend);
    void CaretUp(BOOL extend);
    void CaretDown(BOOL extend);
    void CaretPageUp(BOOL extend);
    void CaretPageDown(BOOL extend);
    void CaretLineHome(BOOL extend);
    void CaretLineEnd(BOOL extend);
    void CaretDocumentStart(BOOL extend);
    void CaretDocumentEnd(BOOL extend);
    void CaretRowHome();
    void CaretRowEnd();

    // --- scrolling
    void UpdateVertScrollBar(BOOL positionOnly = FALSE);
    void UpdateHorzScrollBar(BOOL positionOnly = FALSE);
    void ScrollIntoView(const CPoint& pos, BOOL centre = FALSE);
    void ScrollLineUp();
    void ScrollLineDown();
    void ScrollColumnLeft();
    void ScrollColumnRight();

    // ===== Input side: clipboard and drag source, brackets, search entry points, bookmarks
    // and edit marks, status panes (CrystalTextViewClipboard.cpp, ...Brackets.cpp,
    // ...Search.cpp, ...Bookmarks.cpp, ...Status.cpp). The edit view builds on these.

    // --- clipboard. None of these shows a message; the user sees the clipboard unchanged.
    // TRUE when the clipboard offers text (CF_TEXT, which Windows also offers for Unicode text).
    virtual BOOL IsClipboardFormatAvailable();
    // Replaces the clipboard's contents by the text as CF_UNICODETEXT and as CF_TEXT (the ANSI
    // code page, characters without a mapping as "?"), owned by this window, with the wait
    // cursor shown meanwhile. FALSE for an empty text, when the clipboard cannot be opened or
    // did not take the Unicode text (the ANSI copy is left out when memory is short).
    [[nodiscard]] virtual BOOL CopyTextToClipboard(const CString& text);
    // The clipboard's text: CF_UNICODETEXT, else CF_TEXT from the ANSI code page, read up to
    // its terminator but never past its memory block. FALSE (text empty) when the clipboard
    // holds no text or cannot be opened.
    [[nodiscard]] virtual BOOL ReadClipboardText(CString& text);

    // --- drag source. A drag starts at the first mouse move after the left button went down
    // inside the selection. Around it the buffer's undo group is open, m_bDragInProgress is
    // set and m_ptDraggedStart / m_ptDraggedEnd (visual columns when m_bDraggedColumn) hold
    // the dragged range, moved by every change notification, so that what a drop into this
    // buffer and OnDragFinished change undoes as one step.
    // The selected text (a column block in column selection) in new movable global memory,
    // NUL-terminated, as ANSI (unmapped characters "?") or UTF-16; the caller owns it. Null
    // when the selection is empty or memory is short. Both remember the dragged range.
    virtual HGLOBAL MakeDragDataAnsi();
    virtual HGLOBAL MakeDragDataUnicode();
    // The drop effects a drag from this view allows: copy (1, DROPEFFECT_COPY) only; the
    // edit view adds the move.
    virtual DWORD QueryDropEffect() { return 1; }
    // Called after a drag from this view ended with an effect other than none (still inside
    // the undo group, m_bDragInProgress still set); the edit view deletes moved text here.
    virtual void OnDragFinished(DWORD effect) {}

    // --- matching bracket. Finds the bracket that matches the one before the caret (the
    // whole document is searched, blocks of lines that cannot hold the partner passed over
    // through the bracket index) and repaints the lines whose highlight changes; called
    // whenever the caret is placed. Does nothing while bracket highlighting is off; no match
    // without focus, with syntax colouring off or for a quoted bracket. A search is not made
    // again for the same caret position until the text changes.
    virtual void HighlightMatchingBracket();
    // (character index, or visual column in column mode; line); y = -1 for none.
    CPoint GetMatchingBracket() const { return m_ptMatchBracket; }

    // --- search entry points of find and replace: CCrystalTextBuffer::FindText on the
    // attached buffer (FALSE without one). SearchText searches the block from (0, 0) to the
    // end of the last line.
    BOOL SearchInRange(LPCTSTR what, const CPoint& start, const CPoint& blockStart, const CPoint& blockEnd,
                       DWORD flags, BOOL wrap, CPoint* foundStart, CPoint* foundEnd);
    BOOL SearchText(LPCTSTR what, const CPoint& start, DWORD flags, BOOL wrap, CPoint* foundStart, CPoint* foundEnd);

    // --- bookmarks and edit marks: command handlers of the caret's line, each answering TRUE
    // (handled); without a buffer they do nothing. The line flags change through the buffer,
    // which notifies every view.
    BOOL ToggleBookmark(UINT id);
    BOOL ToggleNumberedBookmark(UINT id); // ID_EDIT_TOGGLE_BOOKMARK0 + n
    BOOL GoToNumberedBookmark(UINT id);   // ID_EDIT_GO_BOOKMARK0 + n
    BOOL GoToNextBookmark(UINT id);
    BOOL GoToPreviousBookmark(UINT id);
    // Clears every bookmark for ID_EDIT_CLEAR_BOOKMARKS, every edit mark for any other id.
    BOOL ClearAllMarks(UINT id);
    BOOL ClearNumberedBookmarks(UINT id = 0);
    // The edit-mark commands, routed by the edit view's message map.
    BOOL ToggleEditMark(UINT id);
    BOOL GoToNextEditMark(UINT id);
    BOOL GoToPreviousEditMark(UINT id);
    // Enables the edit-mark navigation and clearing commands while some line has an edit mark.
    void OnUpdateEditMarkNavigation(CCmdUI* pCmdUI);

    // The colour and flag table; written by the settings loader and the options pages.
    STextColors m_colors = STextColors::Blank();

    // Word characters of caret moves and word selection (IsCaretWordCharacter).
    static BOOL IsWordChar(wchar_t c);
    static BOOL IsWhiteSpace(wchar_t c);

protected:
    // --- window plumbing
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnSysColorChange() override;
    LRESULT OnThemeChanged(WPARAM, LPARAM);
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // ===== Input side: messages and commands (CrystalTextViewScroll.cpp, ...Mouse.cpp,
    // ...Clipboard.cpp, ...Bookmarks.cpp, ...Status.cpp)
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    // SPI_SETWHEELSCROLLLINES makes every view ask for the wheel's lines again.
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnEditCopy();
    void OnEditCopyAppend();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnUpdateBookmarkNavigation(CCmdUI* pCmdUI);
    void OnUpdateIndicatorLineEnd(CCmdUI* pCmdUI);
    void OnUpdateIndicatorPosition(CCmdUI* pCmdUI);
    void OnUpdateIndicatorOvr(CCmdUI* pCmdUI);

    // The modal drag loop of a drag from this view: the data source's DoDragDrop with the
    // allowed effects; the effect the target chose, DROPEFFECT_NONE when cancelled. Tests
    // stand in for it.
    virtual DWORD RunDragLoop(COleDataSource& source, DWORD allowedEffects);
    // Starts a drag of the selection (see the drag source above).
    void BeginDrag();
    // The drag data in a clipboard format (CF_TEXT or CF_UNICODETEXT).
    HGLOBAL MakeDragData(UINT format);
    // Mouse selection: capture and the auto-scroll timer, and their end.
    void StartMouseSelection();
    void EndMouseSelection();
    // The selection from the start of the word at the earlier of a and b to the end of the
    // word at the later one (visual columns in and out in column selection); the caret goes
    // to its end.
    void SelectWordsBetween(const CPoint& a, const CPoint& b);
    // Whole lines from the anchor's line to line, as a margin drag selects them; the caret
    // goes to caretAtEnd ? the selection's end : (0, line).
    void SelectLinesTo(int line, BOOL caretAtEnd);
    // The position under a client point, rounded to the nearest character boundary; a visual
    // column in column selection.
    CPoint RoundedTextPos(const CPoint& point);
    // In column selection, moves a position holding a visual column across the change.
    void AdjustColumnPoint(CUpdateContext* context, CPoint& pos);
    // Moves the caret, the selection and a dragged range across a change.
    void AdjustPositions(CUpdateContext* context);
    // Lines added or removed at or below the window's top: what is needed to scroll the rows
    // below the change instead of painting them again.
    struct SMovedRows
    {
        BOOL possible = FALSE;
        int firstChanged = 0;
        int lastChanged = 0;
        int nextRowBefore = 0; // the screen row of the first line below the change, before it
        LineParseState stateBefore = 0; // the state that line started in
    };
    // Called before the change reaches the view's caches.
    SMovedRows MovedRowsBefore(CUpdateContext* context, int topLine, int topRow);
    // Called after: scrolls the rows below the changed lines when they start in the state
    // they started in before, else repaints them.
    void MoveRowsBelowChange(const SMovedRows& moved, BOOL topKept);
    // Moves the pixels of band (client coordinates, inside the client area) by dy as
    // ScrollWindow would: what the window had to paint there moves with its rows, and what
    // is uncovered is repainted (held while a CRepaintHold lives). Costs a trip to the window
    // manager for the pending repaints and one for the pixels, where ScrollWindow takes six.
    void MoveBand(const CRect& band, int dy);
    // While one lives, InvalidateLineRange and MoveBand collect their repaints and the last
    // one to end sends them as one invalidation (each is a trip to the window manager). A
    // scroll of the window or a paint sends what is held first. The window manager's update
    // region is only read by the view's own MoveBand while anything is held.
    class CRepaintHold
    {
    public:
        explicit CRepaintHold(CCrystalTextView& view) : m_view(view) { ++m_view.m_nRepaintHolds; }
        ~CRepaintHold()
        {
            if (--m_view.m_nRepaintHolds == 0)
                m_view.SendHeldRepaint();
        }
        CRepaintHold(const CRepaintHold&) = delete;
        CRepaintHold& operator=(const CRepaintHold&) = delete;

    private:
        CCrystalTextView& m_view;
    };
    // Adds the region to the held repaint (erase: it asks for the background to be erased,
    // as a scroll's uncovered part does); invalidates at once when nothing holds.
    void HoldRepaint(HRGN region, bool erase);
    void HoldRepaint(const CRect& rect);
    // Invalidates what is held, in one call; nothing when nothing is.
    void SendHeldRepaint() noexcept;
    // Makes m_bHasBookmarks and m_bHasEditMarks follow the buffer's marked-line counts.
    void UpdateMarkState();
    // The partner of the bracket before caret (a character index inside a line), searched
    // through the whole document; y = -1 for none.
    CPoint FindMatchingBracket(const CPoint& caret);
    // The bracket index of the buffer's lines, made on first use.
    CBracketIndex& GetBracketIndex();

    // --- command handlers
    void OnCharLeft() { CaretLeft(FALSE); }
    void OnExtCharLeft() { CaretLeft(TRUE); }
    void OnCharRight() { CaretRight(FALSE); }
    void OnExtCharRight() { CaretRight(TRUE); }
    void OnWordLeft() { CaretWordLeft(FALSE); }
    void OnExtWordLeft() { CaretWordLeft(TRUE); }
    void OnWordRight() { CaretWordRight(FALSE); }
    void OnExtWordRight() { CaretWordRight(TRUE); }
    void OnLineUp() { CaretUp(FALSE); }
    void OnExtLineUp() { CaretUp(TRUE); }
    void OnLineDown() { CaretDown(FALSE); }
    void OnExtLineDown() { CaretDown(TRUE); }
    void OnPageUp() { CaretPageUp(FALSE); }
    void OnExtPageUp() { CaretPageUp(TRUE); }
    void OnPageDown() { CaretPageDown(FALSE); }
    void OnExtPageDown() { CaretPageDown(TRUE); }
    void OnLineEnd() { CaretLineEnd(FALSE); }
    void OnExtLineEnd() { CaretLineEnd(TRUE); }
    void OnHome() { CaretLineHome(FALSE); }
    void OnExtHome() { CaretLineHome(TRUE); }
    void OnTextBegin() { CaretDocumentStart(FALSE); }
    void OnExtTextBegin() { CaretDocumentStart(TRUE); }
    void OnTextEnd() { CaretDocumentEnd(FALSE); }
    void OnExtTextEnd() { CaretDocumentEnd(TRUE); }
    void OnRowHome() { CaretRowHome(); }
    void OnRowEnd() { CaretRowEnd(); }
    void OnUpdateRowMove(CCmdUI*) {}
    void OnScrollUp() { ScrollLineUp(); }
    void OnScrollDown() { ScrollLineDown(); }
    void OnEditSelectAll() { SelectAll(); }
    void OnToggleWordWrap() { SetWordWrap(!m_bWrapOn); }
    void OnUpdateToggleWordWrap(CCmdUI* pCmdUI);

    // --- helpers shared by the sources
    // The common end of every caret move: ideal column (unless keepIdeal), scrolled into
    // view, caret placed, anchor moved unless extending, selection from anchor to caret.
    void FinishCaretMove(BOOL extend, BOOL keepIdeal = FALSE);
    // A caret left outside the text by a caller goes back inside it (its line, and outside
    // column mode its character).
    void KeepCaretInText();
    // The screen rows minus one, at least one.
    int GetPageRows();
    // Page Down (rows > 0) or Page Up: the window and the caret move by the rows.
    void CaretPageBy(int rows, BOOL extend);
    // The display width of a line counted from its characters.
    int ComputeLineDisplayWidth(int line);
    // Makes the width cache for the current line count when it is missing or stale.
    void EnsureLineWidths();
    // Drops every per-line cache (parse states, widths, wrap data).
    void DropLineCaches();
    // Keeps the per-line caches in step with a buffer change of line (see OnBufferChanged).
    void AdjustLineCaches(CUpdateContext* context, DWORD flags, int line);
    // The same for one change after which the text has count lines.
    void AdjustLineCachesTo(CUpdateContext* context, DWORD flags, int line, int count);
    // The wrap width in effect: the cached wrap width, at least 1; -1 when the window has no
    // room for wrapping (no window, or narrower than the margin and a scroll bar).
    int GetEffectiveWrapWidth();
    // A position inside a surrogate pair moves to the pair's start.
    CPoint SnapToCharStart(const CPoint& pos);
    // Measures row height and character width when not yet measured.
    void CalcMetrics();
    // Forgets the screen lines, columns and wrap width.
    void ForgetWindowMetrics();
    // The view's window exists: the framework forgets the handle as the window is destroyed
    // (no call into the window manager per question, several of which a keystroke asks).
    BOOL HasWindow() const { return m_hWnd != nullptr; }
    // The rows of a line under word wrap, or nullptr.
    const CWrapRowList* GetWrapRows(int line);

    // --- fields (the view's data model)
    DWORD m_dwEditMarks = 1; // 0x1 show edit marks, 0x2 forget them when all is undone, 0x100 clear on save
    BOOL m_bCaretHidden = FALSE;
    std::unique_ptr<CBitmap> m_pOffscreenBitmap;
    // Draws the scroll bars' thumbs as they move (the system's redraw is slow under Wine).
    std::unique_ptr<CScrollThumbPainter> m_pScrollThumbPainter;
    int m_nBitmapRows = 0;
    int m_nBitmapWidth = 0; // in pixels, as the bitmap was made
    int m_nRowHeight = -1;
    int m_nCellWidth = -1;
    int m_nTabWidth = 4;
    BOOL m_bShowTabs = FALSE;
    BOOL m_bShowSpaces = FALSE;
    BOOL m_bMarkerArea = TRUE;
    int m_nWindowRows = -1;
    int m_nWindowColumns = -1;
    int m_nWrapWidth = -1; // may be negative: the window has no room for wrapping
    int m_nMaxLineWidth = -1;
    int m_nIdealCaretColumn = -1;
    BOOL m_bHasFocus = FALSE;
    CPoint m_ptSelAnchor;
    LOGFONTW m_lfViewFont{};
    std::unique_ptr<CFont> m_apFontCache[4];
    // Parse states at the end of each line; entries below m_nParseStatesValid are known.
    std::vector<LineParseState> m_pnParseStates;
    int m_nParseStatesSize = 0;
    int m_nParseStatesValid = 0;
    int m_nWidthsSize = 0;
    std::unique_ptr<CLineWidthCache> m_pnLineWidths;
    BOOL m_bDragPending = FALSE;
    BOOL m_bDragInProgress = FALSE;
    BOOL m_bMouseSelecting = FALSE;
    BOOL m_bSelectingWords = FALSE;
    BOOL m_bSelectingLines = FALSE;
    UINT_PTR m_nAutoScrollTimer = 0;
    CPoint m_ptOrderedSelStart, m_ptOrderedSelEnd;
    CPoint m_ptCaret;
    CPoint m_ptSelFrom, m_ptSelTo;
    CPoint m_ptMatchBracket{0, -1};
    int m_nLineNumberWidth = 50;
    BOOL m_bHasBookmarks = FALSE;
    BOOL m_bHasEditMarks = FALSE;
    BOOL m_bShowLineNumbers = FALSE;
    BOOL m_bMarkCurrentLine = FALSE;
    std::unique_ptr<CCrystalLineMarker> m_pLineMarker;
    BOOL m_bColumnMode = FALSE;
    BOOL m_bAltColumnSelection = FALSE;
    BOOL m_bWrapOn = FALSE;
    BOOL m_bWordWrapMarks = TRUE;
    // The rows of every line while word wrap is on; rebuilt when the wrap width or the tab
    // size it was made for changes.
    std::unique_ptr<CWrapData> m_pWrapData;
    int m_nWrapDataWidth = -1;
    int m_nWrapDataTab = -1;
    BOOL m_bSuppressHorzUpdate = FALSE;
    CPoint m_ptDraggedStart, m_ptDraggedEnd;
    BOOL m_bDraggedColumn = FALSE;
    BOOL m_bSelWhenInactive = TRUE;
    int m_nPageTotal = 0;
    std::vector<int> m_pnPageFirstLines;
    std::unique_ptr<CFont> m_pPrinterFont;
    // The printer font selected into the printer DC; declared after the font, so that the
    // DC's own font is back before the printer font is deleted.
    std::unique_ptr<CSelectObject> m_pPrinterFontSelection;
    int m_nPrinterRowHeight = 0;
    BOOL m_bPageHeaderOn = FALSE;
    BOOL m_bPageFooterOn = TRUE;
    CRect m_rcPageBody;
    CRect m_rcPrintText;
    int m_nTopRow = 0;
    int m_nFirstColumn = 0;

    // ===== Input side state
    // Wheel movement not yet scrolled: rows x 120 with line scrolling, the wheel's delta with
    // page scrolling.
    int m_nWheelRemainder = 0;
    // The caret position (character index, line) the last bracket search ran for; y = -1
    // when the next placement must search (the text changed, the view was reset...).
    CPoint m_ptBracketSearchedAt{0, -1};
    // The match found for it, as a character index, and whether m_ptMatchBracket was made
    // from it in column mode.
    CPoint m_ptMatchBracketChars{0, -1};
    BOOL m_bMatchBracketInColumns = FALSE;
    // A line changed inside itself and only its rows were repainted: the state at its end
    // from before the change, and how far the states were known then. The next time the
    // line's state is computed it is compared with this one (CheckLineEndState).
    struct SParseCheck
    {
        int line = -1;
        LineParseState before = 0;
        int validBefore = 0;
    };
    SParseCheck m_parseCheck;
    // The state at the end of line was just computed: repaints the lines below when it
    // differs from the one before the change, or takes the later states over again.
    void CheckLineEndState(int line, LineParseState state);
    // Gives up the pending comparison: the lines below its line are repainted.
    void DropParseCheck();
    // What the view last did to the system caret of its window.
    struct SSystemCaret
    {
        enum class Owner
        {
            None,  // no caret of the view's (never made, or destroyed)
            View,  // the view's caret, of this size, at this place
            Other, // another caret of this window (the drop caret): hidden as it stands
        };
        Owner owner = Owner::None;
        int width = 0;
        int height = 0;
        CPoint position{-1, -1};
        bool shown = false;
    };
    SSystemCaret m_systemCaret;
    bool m_bPointerHidden = false;
    DWORD m_dwPointerHiddenAt = 0; // the message position when it was hidden
    int m_nTypingScopes = 0;
    bool m_bCaretPlacementHeld = false; // a placement waits for the last typing scope
    int m_nRepaintHolds = 0;
    CRgn m_heldRepaint;     // valid while m_bRepaintHeld
    CRgn m_repaintScratch;  // a rectangle on its way into m_heldRepaint
    bool m_bRepaintHeld = false;
    bool m_bHeldRepaintErases = false;
    // Per block of lines, how the bracket search's depth changes across it; follows the
    // buffer's changes like the other per-line caches.
    std::unique_ptr<CBracketIndex> m_pBracketIndex;

private:
    CCrystalTextBuffer* m_pTextBuffer = nullptr;
};

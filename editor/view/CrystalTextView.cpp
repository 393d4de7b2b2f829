// CCrystalTextView: construction, reset, buffer attachment, the document's view interface
// and the window plumbing.
#include "editor/view/CrystalTextView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/view/BracketIndex.h"
#include "editor/view/CrystalLineMarker.h"
#include "kit/ScrollThumbPainter.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"

#include <algorithm>

// Lets the framework create the view from its class alone, so the constructor takes no arguments
// and the text arrives later through ConnectBuffer.
IMPLEMENT_DYNCREATE(CCrystalTextView, CView)

BEGIN_MESSAGE_MAP(CCrystalTextView, CView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_THEMECHANGED, OnThemeChanged)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    // Input side: scroll bars, wheel, mouse, clipboard, bookmarks, status panes.
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETTINGCHANGE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_COPY_APPEND, OnEditCopyAppend)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY_APPEND, OnUpdateEditCopy)
    ON_COMMAND_EX(ID_EDIT_TOGGLE_BOOKMARK, ToggleBookmark)
    ON_COMMAND_EX(ID_EDIT_GOTO_NEXT_BOOKMARK, GoToNextBookmark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_NEXT_BOOKMARK, OnUpdateBookmarkNavigation)
    ON_COMMAND_EX(ID_EDIT_GOTO_PREV_BOOKMARK, GoToPreviousBookmark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_PREV_BOOKMARK, OnUpdateBookmarkNavigation)
    ON_COMMAND_EX(ID_EDIT_CLEAR_BOOKMARKS, ClearAllMarks)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR_BOOKMARKS, OnUpdateBookmarkNavigation)
    ON_COMMAND_EX_RANGE(ID_EDIT_TOGGLE_BOOKMARK0, ID_EDIT_TOGGLE_BOOKMARK9, ToggleNumberedBookmark)
    ON_COMMAND_EX_RANGE(ID_EDIT_GO_BOOKMARK0, ID_EDIT_GO_BOOKMARK9, GoToNumberedBookmark)
    ON_COMMAND_EX(ID_EDIT_CLEAR_ALL_BOOKMARKS, ClearNumberedBookmarks)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINEEND, OnUpdateIndicatorLineEnd)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_POSITION, OnUpdateIndicatorPosition)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateIndicatorOvr)
    ON_COMMAND(ID_EDIT_CHAR_LEFT, OnCharLeft)
    ON_COMMAND(ID_EDIT_EXT_CHAR_LEFT, OnExtCharLeft)
    ON_COMMAND(ID_EDIT_CHAR_RIGHT, OnCharRight)
    ON_COMMAND(ID_EDIT_EXT_CHAR_RIGHT, OnExtCharRight)
    ON_COMMAND(ID_EDIT_WORD_LEFT, OnWordLeft)
    ON_COMMAND(ID_EDIT_EXT_WORD_LEFT, OnExtWordLeft)
    ON_COMMAND(ID_EDIT_WORD_RIGHT, OnWordRight)
    ON_COMMAND(ID_EDIT_EXT_WORD_RIGHT, OnExtWordRight)
    ON_COMMAND(ID_EDIT_LINE_UP, OnLineUp)
    ON_COMMAND(ID_EDIT_EXT_LINE_UP, OnExtLineUp)
    ON_COMMAND(ID_EDIT_LINE_DOWN, OnLineDown)
    ON_COMMAND(ID_EDIT_EXT_LINE_DOWN, OnExtLineDown)
    ON_COMMAND(ID_EDIT_SCROLL_UP, OnScrollUp)
    ON_COMMAND(ID_EDIT_SCROLL_DOWN, OnScrollDown)
    ON_COMMAND(ID_EDIT_PAGE_UP, OnPageUp)
    ON_COMMAND(ID_EDIT_EXT_PAGE_UP, OnExtPageUp)
    ON_COMMAND(ID_EDIT_PAGE_DOWN, OnPageDown)
    ON_COMMAND(ID_EDIT_EXT_PAGE_DOWN, OnExtPageDown)
    ON_COMMAND(ID_EDIT_LINE_END, OnLineEnd)
    ON_COMMAND(ID_EDIT_EXT_LINE_END, OnExtLineEnd)
    ON_COMMAND(ID_EDIT_HOME, OnHome)
    ON_COMMAND(ID_EDIT_EXT_HOME, OnExtHome)
    ON_COMMAND(ID_EDIT_TEXT_BEGIN, OnTextBegin)
    ON_COMMAND(ID_EDIT_EXT_TEXT_BEGIN, OnExtTextBegin)
    ON_COMMAND(ID_EDIT_TEXT_END, OnTextEnd)
    ON_COMMAND(ID_EDIT_EXT_TEXT_END, OnExtTextEnd)
    ON_COMMAND(ID_EDIT_ROW_HOME, OnRowHome)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ROW_HOME, OnUpdateRowMove)
    ON_COMMAND(ID_EDIT_ROW_END, OnRowEnd)
    ON_UPDATE_COMMAND_UI(ID_EDIT_ROW_END, OnUpdateRowMove)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_VIEW_WORD_WRAP, OnToggleWordWrap)
    ON_UPDATE_COMMAND_UI(ID_VIEW_WORD_WRAP, OnUpdateToggleWordWrap)
    // Printing: Page Setup here; Print and Print Direct are the framework view's.
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
END_MESSAGE_MAP()

CCrystalTextView::CCrystalTextView() : m_pScrollThumbPainter(std::make_unique<CScrollThumbPainter>())
{
    // There is no window yet, so the caret step in the reset is skipped.
    ResetViewState();
}

CCrystalTextView::~CCrystalTextView()
{
    // The buffer must not keep a pointer to a dead view. After OnDestroy or DisconnectBuffer the
    // pointer is already null and nothing is left to do.
    if (m_pTextBuffer)
        m_pTextBuffer->UnregisterView(this);
    m_pTextBuffer = nullptr;
}

// --- state

void CCrystalTextView::ResetViewState()
{
    // No height or width is negative, so -1 marks a measure as not known, which 0 could not do as
    // clearly.
    m_nRowHeight = -1;
    m_nCellWidth = -1;
    m_bHasEditMarks = FALSE;
    m_bDraggedColumn = FALSE;
    m_bHasBookmarks = FALSE;

    m_nTopRow = 0;
    m_nFirstColumn = 0;
    m_ptSelAnchor = CPoint();
    m_ptCaret = CPoint();
    m_ptSelFrom = CPoint();
    m_ptSelTo = CPoint();
    m_ptOrderedSelStart = CPoint();
    m_ptOrderedSelEnd = CPoint();
    m_bColumnMode = FALSE;
    m_bAltColumnSelection = FALSE;
    m_bMouseSelecting = FALSE;

    // Metrics and caches must go before the wrapping at the end, which would otherwise meet values
    // that belong to the former text.
    ForgetWindowMetrics();
    m_nMaxLineWidth = -1;
    m_nIdealCaretColumn = -1;

    DropLineCaches();
    for (auto& font : m_apFontCache)
        font.reset();
    m_pOffscreenBitmap.reset();
    m_nBitmapRows = 0;

    // These settings return to their defaults as well, so a value set before ConnectBuffer or
    // DisconnectBuffer does not outlive the call.
    m_bSelWhenInactive = TRUE;
    m_bPageHeaderOn = FALSE;
    m_bPageFooterOn = TRUE;
    // Points hold the character in x and the line in y, so line -1 matches no place in the text.
    // (0, 0) would not do: it is a real position, the one the caret has just been given.
    m_ptMatchBracket = CPoint(0, -1);
    m_ptBracketSearchedAt = CPoint(0, -1);
    m_ptMatchBracketChars = CPoint(0, -1);
    m_nWheelRemainder = 0;

    // The constructor also comes through here, before a window exists.
    if (HasWindow())
        UpdateCaret();
    // m_bWrapOn is not reset above, so a wrapping view goes on wrapping. Its wrap data has just
    // been dropped and is made anew here.
    if (m_bWrapOn)
        WrapLines(0, -1);
}

// What is dropped here was worked out from the text, so it cannot be carried over to another
// buffer. The counts and widths stored beside each cache are reset with it; left behind, they
// would vouch for entries that are gone.
void CCrystalTextView::DropLineCaches()
{
    m_pWrapData.reset();
    m_nWrapDataWidth = -1;
    m_nWrapDataTab = -1;
    m_pnParseStates.clear();
    // clear() alone keeps the memory; this asks for it to be given back, which matters after a
    // long text.
    m_pnParseStates.shrink_to_fit();
    m_nParseStatesSize = 0;
    m_nParseStatesValid = 0;
    m_parseCheck = SParseCheck();
    m_longLineMarks.clear();
    m_pnLineWidths.reset();
    m_nWidthsSize = 0;
    m_pBracketIndex.reset();
}

// Only values that depend on the window's size are forgotten. Row height and cell width stay, so
// OnSize does not lose them.
void CCrystalTextView::ForgetWindowMetrics()
{
    m_nWindowRows = -1;
    m_nWindowColumns = -1;
    m_nWrapWidth = -1;
}

// --- buffer attachment

void CCrystalTextView::ConnectBuffer(CCrystalTextBuffer* buffer)
{
    // Leaving the old buffer first also covers a call with the buffer already attached: the view
    // is taken off and registered again, not registered twice.
    if (m_pTextBuffer)
        m_pTextBuffer->UnregisterView(this);
    // A null argument means the view's own choice of buffer. If that is null too, the view simply
    // stays without one.
    if (!buffer)
        buffer = QueryTextBuffer();
    m_pTextBuffer = buffer;
    if (m_pTextBuffer)
        m_pTextBuffer->RegisterView(this);
    // The reset follows the switch because it may end in WrapLines, which has to work on the new
    // buffer.
    ResetViewState();
    // The framework's splitter has no shared scroll bars: every pane keeps its own.
    if (HasWindow())
    {
        UpdateVertScrollBar();
        UpdateHorzScrollBar();
    }
}

void CCrystalTextView::DisconnectBuffer()
{
    // Without a buffer nothing is touched, so a second call does not reset the view again.
    if (!m_pTextBuffer)
        return;
    m_pTextBuffer->UnregisterView(this);
    // Cleared before the reset, so that nothing called from there reaches the buffer just left.
    m_pTextBuffer = nullptr;
    ResetViewState();
}

void CCrystalTextView::OnBufferModified(BOOL modified)
{
    // The cast gives null when there is no document or it is of another class; the change is then
    // not passed on.
    if (auto* doc = dynamic_cast<CQuilvernDoc*>(GetDocument()))
        doc->SetModified(modified);
}

void CCrystalTextView::UpdateBookmarkState()
{
    // The flag is a stored answer and is only as fresh as the last call; without a buffer it is
    // FALSE.
    m_bHasBookmarks = m_pTextBuffer && m_pTextBuffer->HasMarkedLines(TRUE);
}

ITextDocumentView::SPosition CCrystalTextView::GetPosition() const
{
    // The conversion helpers are not const, so they are called through a non-const pointer.
    auto* self = const_cast<CCrystalTextView*>(this);
    SPosition position;
    CPoint caret = m_ptCaret;
    // In a column selection the caret's x is a screen column, so it is turned into a character
    // position. With tabs the two differ: behind one leading tab of width 4 the column is 4 but
    // the character position is 1.
    if (IsColumnSelection() && m_pTextBuffer)
        caret.x = self->ColumnToCharPos(caret);
    position.caret = caret;
    int line = m_nTopRow;
    int row = 0;
    // The row inside a wrapped line is found but not stored, so SetPosition returns to the line
    // and not to the exact row.
    self->ScreenRowToLine(m_nTopRow, line, row);
    position.topLine = line;
    position.offsetChar = m_nFirstColumn;
    return position;
}

void CCrystalTextView::SetPosition(const SPosition& position)
{
    // The stored top is a text line, so it is turned back into a screen row. The row is worked out
    // now because wrapping may have changed since GetPosition.
    ScrollToTopLine(LineToScreenRow(position.topLine));
    ScrollToColumn(position.offsetChar);
    const CPoint caret(position.caret);
    SetSelectionAnchor(caret);
    // Anchor and both ends meet at the caret, which drops any earlier selection.
    SetSelectionRange(caret, caret);
    SetCaretTextPos(caret);
}

// --- window plumbing

BOOL CCrystalTextView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Panes of the framework's splitter keep their own scroll bars, like every other view.
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    // Without CS_DBLCLKS Windows sends no double-click messages, and OnLButtonDblClk would not be
    // called.
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    return CView::PreCreateWindow(cs);
}

int CCrystalTextView::OnCreate(LPCREATESTRUCT lpcs)
{
    // The zeroed structure leaves the height at 0, which lets Windows pick a default size. The
    // font is described before the base class handles the creation.
    m_lfViewFont = LOGFONTW{};
    wcscpy_s(m_lfViewFont.lfFaceName, L"FixedSys");
    m_lfViewFont.lfWeight = FW_NORMAL;
    m_lfViewFont.lfCharSet = DEFAULT_CHARSET;
    // Where FixedSys is missing the substitute must still be monospaced: columns line up.
    m_lfViewFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    // Returning -1 makes Windows give up creating the window.
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    return 0;
}

void CCrystalTextView::OnDestroy()
{
    // Leaves the buffer as DisconnectBuffer does but without its ResetViewState, which would
    // update the caret and perhaps wrap lines for a window that is going away. The null pointer
    // then tells the destructor that this is done.
    if (m_pTextBuffer)
    {
        m_pTextBuffer->UnregisterView(this);
        m_pTextBuffer = nullptr;
    }
    CView::OnDestroy();
    ForgetSystemCaret(FALSE);
    // Drawing resources go with the window and do not wait for the view object to be deleted.
    for (auto& font : m_apFontCache)
        font.reset();
    m_pOffscreenBitmap.reset();
    m_pScrollThumbPainter->Reset();
}

// TRUE tells Windows that the background is dealt with; erasing it first would only flicker.
BOOL CCrystalTextView::OnEraseBkgnd(CDC*)
{
    return TRUE; // drawing covers the whole client area
}

void CCrystalTextView::OnPaint()
{
    // This has to come before CView::OnPaint, which begins the paint and so fixes the area to be
    // drawn.
    SendHeldRepaint(); // a paint while repaints are held paints them too
    CView::OnPaint();
}

void CCrystalTextView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // The bitmap was made for the old size, so it goes together with its row count.
    m_pOffscreenBitmap.reset();
    m_nBitmapRows = 0;
    // Forgotten before the scroll bars are updated, so they are not set from the old numbers of
    // rows and columns.
    ForgetWindowMetrics();
    UpdateVertScrollBar();
    UpdateHorzScrollBar();
}

void CCrystalTextView::OnSysColorChange()
{
    CView::OnSysColorChange();
    // No erasing is asked for, as OnEraseBkgnd paints nothing.
    Invalidate(FALSE);
}

LRESULT CCrystalTextView::OnThemeChanged(WPARAM, LPARAM)
{
    m_pScrollThumbPainter->Reset(); // the bars' parts are the new theme's
    return Default();
}

void CCrystalTextView::OnUpdateToggleWordWrap(CCmdUI* pCmdUI)
{
    // The flag is cut down to 0 or 1 because SetCheck takes 2 as the undecided state.
    pCmdUI->SetCheck(m_bWrapOn ? 1 : 0);
}

HINSTANCE CCrystalTextView::GetResourceModule()
{
    // This is the module the framework loads its resources from, which need not be the executable.
    return AfxGetResourceHandle();
}

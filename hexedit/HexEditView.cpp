// The hexadecimal view's state, settings, positions and scrolling; painting is in
// HexEditViewPaint.cpp.
#include "hexedit/HexEditView.h"

#include "core/LangPack.h"
#include "core/MouseWheel.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/QuilvernDoc.h"
#include "framework/docview/Splitter.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "kit/KitMessages.h"
#include "kit/ScrollThumbPainter.h"
#include "res/resource.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/HexEditDoc.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNCREATE(CHexEditView, CView)

BEGIN_MESSAGE_MAP(CHexEditView, CView)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
    ON_MESSAGE(WM_THEMECHANGED, OnThemeChanged)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETTINGCHANGE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY(NM_CLICK, AFX_IDW_STATUS_BAR, OnStatusBarClick)
    // printing
    ON_COMMAND(ID_FILE_PAGE_SETUP, OnPageSetup)
    ON_COMMAND_RANGE(ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, OnPrintCommand)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPrintPreview)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, OnUpdatePrintPreview)
    // editing
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateSelectionWritable)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateHasSelection)
    ON_COMMAND_RANGE(ID_HEX_COPY_VALUES, ID_HEX_COPY_PASCAL, OnSpecialCopy)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HEX_COPY_VALUES, ID_HEX_COPY_PASCAL, OnUpdateHasSelection)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_COMMAND(ID_EDIT_CLEAR, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateEditDelete)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditDelete)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
    ON_COMMAND(ID_HEX_INSERT_MODE, OnInsertModeCommand)
    ON_UPDATE_COMMAND_UI(ID_HEX_INSERT_MODE, OnUpdateInsertMode)
    ON_COMMAND(ID_EDIT_OVERWRITE, OnOverwriteCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_OVERWRITE, OnUpdateOverwrite)
    ON_COMMAND(ID_EDIT_INCREASE_INDENT, OnSwitchPane)
    ON_COMMAND(ID_EDIT_DECREASE_INDENT, OnSwitchPane)
    // bookmarks and modified blocks
    ON_COMMAND(ID_EDIT_TOGGLE_BOOKMARK, OnToggleBookmark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_TOGGLE_BOOKMARK, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_EDIT_CLEAR_BOOKMARKS, OnClearBookmarks)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR_BOOKMARKS, OnUpdateHasBookmarks)
    ON_COMMAND(ID_EDIT_GOTO_NEXT_BOOKMARK, OnNextBookmark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_NEXT_BOOKMARK, OnUpdateHasBookmarks)
    ON_COMMAND(ID_EDIT_GOTO_PREV_BOOKMARK, OnPrevBookmark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_PREV_BOOKMARK, OnUpdateHasBookmarks)
    ON_COMMAND(ID_EDIT_NEXT_EDITMARK, OnNextEditMark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_NEXT_EDITMARK, OnUpdateHasEdits)
    ON_COMMAND(ID_EDIT_PREV_EDITMARK, OnPrevEditMark)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PREV_EDITMARK, OnUpdateHasEdits)
    ON_COMMAND(ID_EDIT_GOTO_LAST_CHANGE, OnNothing)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_LAST_CHANGE, OnUpdateHasEdits)
    // find
    ON_COMMAND(ID_EDIT_FIND, OnFindAndReplace)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND, OnUpdateFindAndReplace)
    ON_COMMAND(ID_EDIT_GOTO_LINE, OnGoToOffset)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GOTO_LINE, OnUpdateAlwaysEnabled)
    ON_COMMAND(ID_EDIT_FIND_NEXT, OnFindNext)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT, OnUpdateFindNext)
    ON_COMMAND(ID_EDIT_FIND_PREVIOUS, OnFindPrevious)
    ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_PREVIOUS, OnUpdateFindPrevious)
    ON_COMMAND(ID_FIND_BOX_NEXT, OnFindBoxNext)
    ON_UPDATE_COMMAND_UI(ID_FIND_BOX_NEXT, OnUpdateFindBoxNext)
    ON_XTP_EXECUTE(ID_FIND_BOX, OnFindBoxExecute)
    ON_UPDATE_COMMAND_UI(ID_FIND_BOX, OnUpdateAlwaysEnabled)
    // status panes
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_POSITION, OnUpdateIndicatorPosition)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ENCODING, OnUpdateIndicatorDecimal)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINEEND, OnUpdateIndicatorEmpty)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateIndicatorOverwrite)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CLOCK, OnUpdateIndicatorTime)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_ELAPSED, OnUpdateIndicatorElapsed)
END_MESSAGE_MAP()

namespace
{
// The system's wheel setting, read at the first wheel message and again when it changes.
constexpr int kWheelLinesUnknown = -2;
int g_nWheelScrollLines = kWheelLinesUnknown;

int WheelScrollLines()
{
    if (g_nWheelScrollLines == kWheelLinesUnknown)
        g_nWheelScrollLines = GetMouseWheelScrollLines();
    return g_nWheelScrollLines;
}
}

CHexEditView::CHexEditView() : m_pThumbPainter(std::make_unique<CScrollThumbPainter>())
{
    LoadSettings();
}

CHexEditView::~CHexEditView()
{
    AttachBuffer(nullptr);
}

// --- settings

void CHexEditView::LoadSettings()
{
    const SHexViewSettings settings = ReadHexViewSettings(CDocumentHost::Current().GetSettingsKey());
    m_layout.bytesPerRow = settings.bytesPerRow;
    m_layout.showAddress = settings.showAddress;
    m_layout.hexAddresses = settings.hexAddresses;
    m_layout.charWidth = m_layout.lineHeight = 0;
    m_layout.horzScroll = 0;
    m_colors = settings.colors;
    m_logFont = settings.font;
    CreateViewFont();
    m_pageInfo.Release();
    m_paneTexts.known = FALSE;

    m_nTopOffset = 0;
    m_nSelAnchor = m_nSelEnd = -1;
    m_bInsertMode = FALSE;
    m_nCaretPane = PaneAddress;
    m_caretSize = CSize(0, 0);
    m_bMetricsDirty = TRUE;
    RefreshLayout();
    if (m_hWnd)
    {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
        EnsureMetrics();
        Invalidate(FALSE);
    }
}

void CHexEditView::CreateViewFont()
{
    m_font.DeleteObject();
    if (!m_font.CreateFontIndirect(&m_logFont))
    {
        m_logFont = DefaultHexFont();
        m_font.CreateFontIndirect(&m_logFont);
    }
}

void CHexEditView::SetHexAddress(BOOL hexAddresses)
{
    m_layout.hexAddresses = hexAddresses;
    m_bMetricsDirty = TRUE;
    RepaintNow();
}

void CHexEditView::SetAddressAndRow(BOOL showAddress, BOOL hexAddresses, int bytesPerRow)
{
    if (bytesPerRow < 1 || bytesPerRow > kHexMaxBytesPerRow)
        bytesPerRow = HexEditSettings::BytePerRow.nDefault;
    m_layout.showAddress = showAddress;
    m_layout.hexAddresses = hexAddresses;
    m_layout.bytesPerRow = bytesPerRow;
    m_layout.horzScroll = 0;
    if (!showAddress && m_nCaretPane == PaneAddress)
        m_nCaretPane = PaneHighNibble;
    m_bMetricsDirty = TRUE;
    EnsureMetrics();
    // The top stays on a row start of the new width.
    SetTopRow(m_nTopOffset / static_cast<ULONGLONG>(bytesPerRow));
    if (m_hWnd)
        ScrollIntoView(m_nCaretOffset);
    RepaintNow();
}

void CHexEditView::SetColors(const SHexColors& colors)
{
    m_colors = colors;
    RepaintNow();
}

void CHexEditView::SetViewFont(const LOGFONTW& font)
{
    m_logFont = font;
    CreateViewFont();
    if (m_hWnd)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
    m_bMetricsDirty = TRUE;
    RepaintNow();
}

// --- the buffer

void CHexEditView::AttachBuffer(CBinaryBuffer* buffer)
{
    if (CBinaryBuffer* old = m_pBuffer; old && old != buffer)
    {
        // The buffer calls back with nullptr while it lets the view go.
        m_pBuffer = nullptr;
        old->UnregisterView(this);
    }
    m_pBuffer = buffer;
    ++m_nBufferChanges;
    if (m_pBuffer)
        m_pBuffer->RegisterView(this);
    m_nCaretPane = PaneHighNibble;
    m_nTopOffset = m_nCaretOffset = 0;
    m_nCaretX = m_nCaretY = 0;
    m_bMetricsDirty = TRUE;
    RefreshLayout();
    SetSelection(m_pBuffer ? 0 : -1, m_pBuffer ? 0 : -1);
    if (m_hWnd)
    {
        EnsureMetrics();
        UpdateCaret();
    }
}

void CHexEditView::OnBufferChanged(UINT offset, UINT count)
{
    ++m_nBufferChanges;
    const UINT length = GetDataLength();
    const UINT oldTop = m_nTopOffset;
    const int oldHorzScroll = m_layout.horzScroll;
    const BOOL lengthChanged = length != m_layout.length;
    // The address width may change with the length (every row moves), the row count does.
    const BOOL addressWidthChanged = lengthChanged && HexAddressDigits(length) != m_layout.addressDigits;
    if (lengthChanged)
    {
        RefreshLayout();
        m_nCaretOffset = std::min(m_nCaretOffset, length);
        if (m_hWnd)
            UpdateScrollBars();
    }
    if (!m_hWnd)
        return;
    const BOOL anything = offset == 0 && count == 0;
    if (anything || addressWidthChanged || m_bMetricsDirty || m_nTopOffset != oldTop ||
        m_layout.horzScroll != oldHorzScroll)
    {
        Invalidate(FALSE);
        return;
    }
    // An insert or delete moves every byte after it: the rows from the edit to the page's end,
    // the whole page when the edit lies before its top (another view of the file may show a
    // page below the edit). Other changes touch their own bytes.
    const ULONGLONG end = lengthChanged ? ~0ull : static_cast<ULONGLONG>(offset) + std::max<UINT>(count, 1);
    InvalidateBytes(offset, end);
}

void CHexEditView::InvalidateBytes(ULONGLONG start, ULONGLONG end)
{
    if (!m_hWnd)
        return;
    if (m_layout.lineHeight <= 0)
    {
        Invalidate(FALSE);
        return;
    }
    const ULONGLONG perRow = static_cast<ULONGLONG>(m_layout.bytesPerRow);
    const ULONGLONG top = m_nTopOffset;
    const ULONGLONG pageEnd = top + static_cast<ULONGLONG>(HexDataRowsOnPage(m_layout)) * perRow;
    start = std::max(start, top);
    end = std::min(end, pageEnd);
    if (start >= end)
        return;
    const int header = HexHeaderLines(m_layout);
    const int firstRow = static_cast<int>((start - top) / perRow) + header;
    const int lastRow = static_cast<int>((end - 1 - top) / perRow) + header;
    InvalidateRows(firstRow, lastRow + 1);
}

void CHexEditView::InvalidateRows(int first, int end)
{
    const CRect rows(0, first * m_layout.lineHeight, m_layout.clientWidth, end * m_layout.lineHeight);
    if (m_nHeldRepaints == 0)
    {
        InvalidateRect(&rows, FALSE);
        return;
    }
    // While a key is handled its invalid rows are gathered: rows that meet or touch go out
    // with one call at the key's end.
    if (!m_heldRows.IsRectEmpty() && (rows.top > m_heldRows.bottom || rows.bottom < m_heldRows.top))
        FlushHeldRows();
    if (m_heldRows.IsRectEmpty())
        m_heldRows = rows;
    else
    {
        // Computed here: the rectangle operator asks the window manager.
        m_heldRows.left = std::min(m_heldRows.left, rows.left);
        m_heldRows.top = std::min(m_heldRows.top, rows.top);
        m_heldRows.right = std::max(m_heldRows.right, rows.right);
        m_heldRows.bottom = std::max(m_heldRows.bottom, rows.bottom);
    }
}

void CHexEditView::FlushHeldRows()
{
    if (!m_heldRows.IsRectEmpty() && m_hWnd)
        InvalidateRect(&m_heldRows, FALSE);
    m_heldRows.SetRectEmpty();
}

void CHexEditView::InvalidatePage()
{
    if (m_hWnd && m_nHeldRepaints == 0)
        Invalidate(FALSE);
}

void CHexEditView::UpdatePage()
{
    if (m_hWnd && m_nHeldRepaints == 0)
        UpdateWindow();
}

CHexEditView::SShownState CHexEditView::ShownState() const
{
    SShownState state;
    state.top = m_nTopOffset;
    state.horzScroll = m_layout.horzScroll;
    if (HasSelection())
    {
        state.highlight = HighlightKind::Selection;
        state.highlightStart = static_cast<ULONGLONG>(std::min(m_nSelAnchor, m_nSelEnd));
        state.highlightEnd = static_cast<ULONGLONG>(std::max(m_nSelAnchor, m_nSelEnd));
    }
    else if (m_nCaretPane != PaneAddress)
    {
        // The caret's own pane shows the system caret; the other one highlights its byte.
        state.highlight = m_nCaretPane == PaneChars ? HighlightKind::CaretInHexPane : HighlightKind::CaretInCharPane;
        state.highlightStart = m_nCaretOffset;
        state.highlightEnd = static_cast<ULONGLONG>(m_nCaretOffset) + 1;
    }
    return state;
}

void CHexEditView::InvalidateShownChange(const SShownState& before)
{
    if (!m_hWnd)
        return;
    const SShownState now = ShownState();
    if (now.top != before.top || now.horzScroll != before.horzScroll)
    {
        Invalidate(FALSE);
        return;
    }
    if (now.highlight != before.highlight || now.highlightEnd <= before.highlightStart ||
        before.highlightEnd <= now.highlightStart)
    {
        // Another kind of highlight, or apart: each one's rows.
        if (before.highlight != HighlightKind::None)
            InvalidateBytes(before.highlightStart, before.highlightEnd);
        if (now.highlight != HighlightKind::None)
            InvalidateBytes(now.highlightStart, now.highlightEnd);
        return;
    }
    // Overlapping highlights of one kind differ at their ends only; the blank after a
    // selection's last byte follows its end, so the byte before each changed stretch is
    // repainted too.
    auto changed = [this](ULONGLONG a, ULONGLONG b) {
        if (a != b)
            InvalidateBytes(std::min(a, b) - (std::min(a, b) > 0 ? 1 : 0), std::max(a, b));
    };
    changed(before.highlightStart, now.highlightStart);
    changed(before.highlightEnd, now.highlightEnd);
}

CHexEditView::CHeldRepaint::CHeldRepaint(CHexEditView& view) : m_view(view), m_before(view.ShownState())
{
    ++m_view.m_nHeldRepaints;
}

CHexEditView::CHeldRepaint::~CHeldRepaint()
{
    if (m_view.m_nHeldRepaints > 1 || !m_view.m_hWnd)
    {
        --m_view.m_nHeldRepaints;
        return;
    }
    // The caret's and the selection's rows are gathered with the edit's while still held:
    // rows that meet or touch go out in one invalidation (each one costs a server call).
    m_view.EnsureMetrics();
    m_view.InvalidateShownChange(m_before);
    --m_view.m_nHeldRepaints;
    m_view.FlushHeldRows();
    if (m_view.m_bCaretPending)
        m_view.PlaceCaret();
    m_view.UpdateWindow();
}

void CHexEditView::SetDocumentModified(BOOL modified)
{
    if (auto* doc = dynamic_cast<CQuilvernDoc*>(GetDocument()))
        doc->SetModified(modified);
}

void CHexEditView::SetPosition(const SPosition& position)
{
    SetTopOffset(position.topOffset);
    SetCaretOffset(position.caretOffset);
}

UINT CHexEditView::GetDataLength() const
{
    return m_pBuffer ? m_pBuffer->GetLength() : 0;
}

ULONGLONG CHexEditView::GetRowCount() const
{
    SHexLayout layout = m_layout;
    layout.length = GetDataLength();
    return HexRowCount(layout);
}

int CHexEditView::GetAddressDigits() const
{
    return HexAddressDigits(GetDataLength());
}

// --- metrics

void CHexEditView::RefreshLayout()
{
    m_layout.length = GetDataLength();
    if (m_hWnd)
    {
        const CRect client = ClientArea();
        m_layout.clientWidth = client.Width();
        m_layout.clientHeight = client.Height();
    }
    ComputeHexLayout(m_layout);
}

CRect CHexEditView::ClientArea() const
{
    if (m_bClientSizeKnown)
        return CRect(CPoint(0, 0), m_clientSize);
    CRect client;
    if (m_hWnd)
        GetClientRect(&client);
    return client;
}

void CHexEditView::EnsureMetrics(CDC* dc)
{
    if (!m_bMetricsDirty || !m_hWnd)
    {
        RefreshLayout();
        return;
    }
    std::unique_ptr<CClientDC> clientDC;
    if (!dc)
    {
        clientDC = std::make_unique<CClientDC>(this);
        dc = clientDC.get();
    }
    {
        CSelectObject font(dc->m_hDC, m_font.m_hObject);
        SIZE zero{};
        ::GetTextExtentPoint32W(dc->m_hDC, L"0", 1, &zero);
        m_layout.charWidth = std::max(1, static_cast<int>(zero.cx));
        m_layout.lineHeight = std::max(1, static_cast<int>(zero.cy));
    }
    m_caretSize = CSize(m_layout.charWidth, m_layout.lineHeight);
    m_bMetricsDirty = FALSE;
    RefreshLayout();
    UpdateScrollBars();
}

const SHexLayout& CHexEditView::GetLayout()
{
    EnsureMetrics();
    return m_layout;
}

void CHexEditView::RepaintNow()
{
    if (!m_hWnd)
        return;
    EnsureMetrics();
    Invalidate(FALSE);
    UpdateWindow();
}

// --- positions

void CHexEditView::SetSelection(LONGLONG anchor, LONGLONG end)
{
    m_nSelAnchor = anchor;
    m_nSelEnd = end;
    InvalidatePage();
    UpdateCaret();
}

void CHexEditView::NormalizeSelection()
{
    const LONGLONG length = GetDataLength();
    if (m_nSelAnchor > length)
        m_nSelAnchor = length;
    if (m_nSelEnd > length)
        m_nSelEnd = length;
    if (m_nSelEnd < m_nSelAnchor)
        std::swap(m_nSelAnchor, m_nSelEnd);
}

void CHexEditView::SetTopRow(ULONGLONG row)
{
    row = std::min(row, HexMaxTopRow(m_layout));
    m_nTopOffset = static_cast<UINT>(row * m_layout.bytesPerRow);
}

void CHexEditView::SetTopOffset(UINT offset)
{
    EnsureMetrics();
    SetTopRow(offset / static_cast<ULONGLONG>(m_layout.bytesPerRow));
    UpdateScrollBars();
    InvalidatePage();
}

void CHexEditView::SetCaretOffset(UINT offset)
{
    m_nCaretOffset = std::min(offset, GetDataLength());
    UpdateCaret();
    InvalidatePage();
}

void CHexEditView::GoToOffset(UINT offset)
{
    SetCaretOffset(offset);
    ScrollIntoView(m_nCaretOffset);
}

void CHexEditView::ScrollIntoView(UINT offset)
{
    KeepInView(offset);
    UpdateScrollBars();
    InvalidatePage();
    UpdateCaret();
}

BOOL CHexEditView::KeepInView(UINT offset)
{
    EnsureMetrics();
    const UINT length = GetDataLength();
    if (offset > length)
        offset = length ? length - 1 : 0;
    const ULONGLONG perRow = static_cast<ULONGLONG>(m_layout.bytesPerRow);
    const ULONGLONG row = offset / perRow;
    const ULONGLONG rows = static_cast<ULONGLONG>(HexDataRowsOnPage(m_layout));
    const ULONGLONG top = TopRow();
    BOOL moved = FALSE;
    if (row < top || row >= top + rows)
    {
        const UINT oldTop = m_nTopOffset;
        SetTopRow(row < rows ? 0 : row - rows / 2);
        UpdateScrollBars();
        moved = m_nTopOffset != oldTop;
    }

    // The caret's column in the row, and the columns the window shows.
    if (m_hWnd && m_layout.charWidth > 0)
    {
        const int inRow = static_cast<int>(offset % perRow);
        int column = m_layout.showAddress ? m_layout.addressDigits + 1 : 0;
        if (m_nCaretPane == PaneChars)
            column += 3 * m_layout.bytesPerRow + inRow;
        else if (m_nCaretPane != PaneAddress)
            column += 3 * inRow;
        const int visible = std::max(1, m_layout.clientWidth / m_layout.charWidth);
        if (column < m_layout.horzScroll || column >= m_layout.horzScroll + visible - 1)
        {
            const int maxScroll = std::max(0, HexTotalColumns(m_layout) - visible);
            const int oldScroll = m_layout.horzScroll;
            m_layout.horzScroll = std::clamp(column, 0, maxScroll);
            RefreshLayout();
            UpdateScrollBars();
            moved = moved || m_layout.horzScroll != oldScroll;
        }
    }
    return moved;
}

void CHexEditView::ScrollRows(UINT code, BOOL moveCaret)
{
    EnsureMetrics();
    const ULONGLONG top = TopRow();
    const ULONGLONG maxTop = HexMaxTopRow(m_layout);
    const ULONGLONG step = HexPageStep(m_layout);
    ULONGLONG row = top;
    switch (code)
    {
    case SB_LINEUP:
        row = top > 0 ? top - 1 : 0;
        break;
    case SB_LINEDOWN:
        row = top < maxTop ? top + 1 : top;
        break;
    case SB_PAGEUP:
        if (top == 0 && moveCaret)
            m_nCaretOffset = 0;
        row = top > step ? top - step : 0;
        break;
    case SB_PAGEDOWN:
        row = std::min(top + step, maxTop);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        if (m_hWnd)
        {
            // The 32-bit track position: the message's own is 16 bits. The bar's own position
            // is taken as what it shows (whoever moved it last).
            SCROLLINFO info = {sizeof(info)};
            GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS | SIF_POS);
            m_barShown[SB_VERT].info.nPos = info.nPos;
            row = HexRowOfBarPos(MakeVertBar(maxTop), maxTop, info.nTrackPos);
        }
        break;
    case SB_TOP:
        row = 0;
        break;
    case SB_BOTTOM:
        row = maxTop;
        break;
    default:
        break;
    }
    const UINT oldTop = m_nTopOffset;
    SetTopRow(row);
    if (moveCaret)
    {
        const LONGLONG moved = static_cast<LONGLONG>(m_nTopOffset) - oldTop;
        m_nCaretOffset = static_cast<UINT>(
            std::clamp<LONGLONG>(static_cast<LONGLONG>(m_nCaretOffset) + moved, 0, GetDataLength()));
    }
    UpdateScrollBars();
    UpdateCaret();
    InvalidatePage();
    UpdatePage();
}

// --- scroll bars

namespace
{
// Sets a bar only when what it shows changes: redrawing a shown bar costs Wine milliseconds,
// many times a keystroke's repaint, and most keys and edits leave the bars as they are. What
// the bar shows is what it was last set to (shown): reading it back costs calls too.
template <class TShown>
void SetBarIfChanged(CWnd& wnd, int bar, SCROLLINFO info, BOOL enabled, TShown& shown, CScrollThumbPainter& painter)
{
    enabled = enabled != FALSE;
    if (shown.known && shown.info.nMin == info.nMin && shown.info.nMax == info.nMax &&
        shown.info.nPage == info.nPage && shown.info.nPos == info.nPos && shown.enabled == enabled)
        return;
    if (enabled)
    {
        wnd.EnableScrollBar(bar, ESB_ENABLE_BOTH);
        info.cbSize = sizeof(info);
        painter.SetBarInfo(wnd.m_hWnd, bar, info);
    }
    else
    {
        wnd.SetScrollInfo(bar, &info, TRUE);
        wnd.EnableScrollBar(bar, ESB_DISABLE_BOTH);
    }
    shown.known = TRUE;
    shown.info = info;
    shown.enabled = enabled;
}
}

void CHexEditView::UpdateScrollBars()
{
    if (!m_pBuffer || !m_hWnd)
        return;
    RefreshLayout();
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL)
    {
        const ULONGLONG maxTop = HexMaxTopRow(m_layout);
        SCROLLINFO info = {sizeof(info)};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        if (maxTop == 0)
        {
            // Everything fits: the bar shows disabled rather than hidden.
            m_nTopOffset = 0;
            info.nMin = 0;
            info.nMax = 1;
            info.nPage = 0;
            info.nPos = 0;
            SetBarIfChanged(*this, SB_VERT, info, FALSE, m_barShown[SB_VERT], *m_pThumbPainter);
        }
        else
        {
            if (TopRow() > maxTop)
                SetTopRow(maxTop);
            const SHexScrollBar bar = MakeVertBar(maxTop);
            info.nMin = 0;
            info.nMax = bar.rangeMax;
            info.nPage = static_cast<UINT>(bar.page);
            info.nPos = HexBarPosOfRow(bar, maxTop, TopRow());
            SetBarIfChanged(*this, SB_VERT, info, TRUE, m_barShown[SB_VERT], *m_pThumbPainter);
        }
    }
    if ((style & WS_HSCROLL) && m_layout.charWidth > 0)
    {
        const int total = HexTotalColumns(m_layout);
        const int visible = m_layout.clientWidth / m_layout.charWidth;
        const int maxScroll = std::max(0, total - visible);
        if (m_layout.horzScroll > maxScroll)
        {
            m_layout.horzScroll = maxScroll;
            ComputeHexLayout(m_layout);
        }
        SCROLLINFO info = {sizeof(info)};
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = total;
        info.nPage = static_cast<UINT>(std::min(visible, total) + 1);
        info.nPos = m_layout.horzScroll;
        SetBarIfChanged(*this, SB_HORZ, info, total * m_layout.charWidth >= m_layout.clientWidth,
                        m_barShown[SB_HORZ], *m_pThumbPainter);
    }
}

SHexScrollBar CHexEditView::MakeVertBar(ULONGLONG maxTopRow) const
{
    // The bar runs along the client area's height, less its two arrows; its thumb is never
    // shorter than the system's own thumb of a bar is wide.
    const int track = m_layout.clientHeight - 2 * ::GetSystemMetrics(SM_CYVSCROLL);
    return MakeHexScrollBar(maxTopRow, HexPageStep(m_layout), track, ::GetSystemMetrics(SM_CYVTHUMB));
}

void CHexEditView::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    ScrollRows(nSBCode, FALSE);
}

void CHexEditView::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    EnsureMetrics();
    if (m_layout.charWidth <= 0)
        return;
    const int visible = std::max(1, m_layout.clientWidth / m_layout.charWidth);
    const int maxScroll = std::max(0, HexTotalColumns(m_layout) - visible);
    int position = m_layout.horzScroll;
    switch (nSBCode)
    {
    case SB_LINELEFT: --position; break;
    case SB_LINERIGHT: ++position; break;
    case SB_PAGELEFT: position -= visible; break;
    case SB_PAGERIGHT: position += visible; break;
    case SB_LEFT: position = 0; break;
    case SB_RIGHT: position = maxScroll; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info = {sizeof(info)};
        GetScrollInfo(SB_HORZ, &info, SIF_TRACKPOS | SIF_POS);
        m_barShown[SB_HORZ].info.nPos = info.nPos;
        position = info.nTrackPos;
        break;
    }
    default: break;
    }
    position = std::clamp(position, 0, maxScroll);
    if (position == m_layout.horzScroll)
        return;
    m_layout.horzScroll = position;
    RefreshLayout();
    UpdateScrollBars();
    Invalidate(FALSE);
    UpdateCaret();
}

BOOL CHexEditView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const int lines = WheelScrollLines();
    if (!m_pBuffer || zDelta == 0 || lines == 0)
        return TRUE;
    EnsureMetrics();
    // WHEEL_PAGESCROLL asks for a page per notch; the step counts this view's rows.
    const ULONGLONG perNotch = lines < 0 || static_cast<UINT>(lines) == WHEEL_PAGESCROLL
                                   ? HexPageStep(m_layout)
                                   : static_cast<ULONGLONG>(lines);
    const ULONGLONG notches = std::max(1, std::abs(static_cast<int>(zDelta)) / WHEEL_DELTA);
    const ULONGLONG rows = perNotch * notches;
    const ULONGLONG top = TopRow();
    SetTopRow(zDelta > 0 ? (top > rows ? top - rows : 0) : top + rows);
    UpdateScrollBars();
    UpdateCaret();
    Invalidate(FALSE);
    UpdateWindow();
    return TRUE;
}

void CHexEditView::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    CView::OnSettingChange(uFlags, lpszSection);
    if (uFlags == SPI_SETWHEELSCROLLLINES)
        g_nWheelScrollLines = GetMouseWheelScrollLines();
}

// --- window

BOOL CHexEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A splitter window gives its panes shared scroll bars of its own.
    if (!dynamic_cast<CSplitterWnd*>(CWnd::FromHandlePermanent(cs.hwndParent)))
        cs.style |= WS_VSCROLL | WS_HSCROLL;
    return CView::PreCreateWindow(cs);
}

void CHexEditView::OnInitialUpdate()
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), FALSE);
    if (!m_pBuffer)
        if (auto* doc = dynamic_cast<CHexEditDoc*>(GetDocument()))
            AttachBuffer(doc->GetBuffer());
    EnsureMetrics();
    UpdateScrollBars();
    CView::OnInitialUpdate();
}

void CHexEditView::OnDestroy()
{
    m_barShown[SB_HORZ].known = m_barShown[SB_VERT].known = FALSE;
    m_pThumbPainter->Reset();
    m_bClientSizeKnown = FALSE;
    m_bFocused = FALSE;
    DestroySystemCaret();
    AttachBuffer(nullptr);
    CView::OnDestroy();
}

LRESULT CHexEditView::OnThemeChanged(WPARAM, LPARAM)
{
    m_pThumbPainter->Reset(); // the bars' parts are the new theme's
    return Default();
}

LRESULT CHexEditView::OnLocalizeSelf(WPARAM, LPARAM)
{
    m_paneTexts.known = FALSE;
    return 0; // nothing of its own to localise: the walk goes on as for any window
}

void CHexEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    m_clientSize = CSize(std::max(cx, 0), std::max(cy, 0));
    m_bClientSizeKnown = TRUE;
    // The font's cell stays: the layout and the bars follow the new size.
    EnsureMetrics();
    UpdateScrollBars();
    Invalidate(FALSE);
}

BOOL CHexEditView::OnEraseBkgnd(CDC*)
{
    return TRUE; // painting covers the whole client area
}

UINT CHexEditView::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
}

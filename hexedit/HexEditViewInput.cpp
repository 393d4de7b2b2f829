// The hexadecimal view's caret, selection and input: the system caret, caret moves, the keys,
// typing by nibble or character in insert or overwrite mode, deleting, the insert-mode
// switch, mouse selection with edge scrolling and the focus.
#include "hexedit/HexEditView.h"

#include "core/LocString.h"
#include "framework/base/Exception.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"
#include "hexedit/BinaryBuffer.h"
#include "res/HexEditRes.h"
#include "res/resource.h"

#include <algorithm>
#include <climits>
#include <vector>

// --- the system caret

void CHexEditView::DestroySystemCaret()
{
    // The flag records whether the view has a caret of its own, so ::DestroyCaret runs once per
    // ::CreateCaret. Both flags are cleared because a newly created caret starts hidden and
    // PlaceCaret must show it again.
    if (m_bSystemCaret)
    {
        ::DestroyCaret();
        m_bSystemCaret = FALSE;
        m_bCaretShown = FALSE;
    }
}

// Windows counts ::HideCaret calls, and each needs a matching ::ShowCaret before the caret
// reappears. Testing m_bCaretShown keeps the two balanced however often this is called.
void CHexEditView::HideSystemCaret()
{
    if (m_bCaretShown)
    {
        ::HideCaret(m_hWnd);
        m_bCaretShown = FALSE;
    }
}

// While repaints are held the caret is only marked as pending, so a key that changes offset,
// selection and scroll position in turn does not make it jump through the steps between.
void CHexEditView::UpdateCaret()
{
    if (m_nHeldRepaints > 0)
        m_bCaretPending = TRUE;
    else
        PlaceCaret();
}

// Works out the caret's cell from the offset and the pane, then makes only those system calls
// whose result would differ from the remembered size, position and visibility.
void CHexEditView::PlaceCaret()
{
    m_bCaretPending = FALSE;
    if (!m_hWnd || !m_bFocused || !m_pBuffer)
        return;
    EnsureMetrics();
    const SHexLayout& layout = m_layout;
    const LONGLONG perRow = layout.bytesPerRow;
    const LONGLONG relative = static_cast<LONGLONG>(m_nCaretOffset) - m_nTopOffset;
    // Division in C++ rounds towards zero, so offsets above the top are handled apart to round
    // down. With 16 bytes per row, a relative offset of -1 or -16 gives row -1, and -17 gives row
    // -2, where plain division would give 0 for -1.
    const LONGLONG row = relative >= 0 ? relative / perRow : -1 - (-relative - 1) / perRow;
    const int column = static_cast<int>(m_nCaretOffset % perRow);
    int x = layout.horzOffset;
    switch (m_nCaretPane)
    {
    case PaneChars: x = column * layout.charWidth + layout.charPaneX; break;
    // A byte takes three cells in this pane: two digits and a blank. Byte column 5 thus has its
    // high nibble in cell 15 and its low nibble in cell 16.
    case PaneHighNibble: x = 3 * column * layout.charWidth + layout.hexPaneX; break;
    case PaneLowNibble: x = (3 * column + 1) * layout.charWidth + layout.hexPaneX; break;
    default: HideSystemCaret(); return;
    }
    if (HasSelection())
    {
        HideSystemCaret(); // the selection shows where the caret is
        return;
    }
    const CSize size(layout.charWidth, layout.lineHeight);
    if (!m_bSystemCaret || size != m_systemCaretSize)
    {
        DestroySystemCaret();
        ::CreateCaret(m_hWnd, nullptr, size.cx, size.cy);
        m_bSystemCaret = TRUE;
        m_systemCaretSize = size;
        // A position no real place can equal makes the comparison below fail, so a new caret gets
        // its ::SetCaretPos even where the old one stood at the same point.
        m_systemCaretPos = CPoint(INT_MIN, INT_MIN);
    }
    // The height is computed in 64 bits, since a caret far from the page can lie more pixels away
    // than an int holds. It is narrowed only after the check against the client area.
    const LONGLONG y = (row + HexHeaderLines(layout)) * layout.lineHeight;
    if (x < 0 || y < 0 || x + layout.charWidth > layout.clientWidth || y + layout.lineHeight > layout.clientHeight)
    {
        HideSystemCaret();
        return;
    }
    const CPoint place(x, static_cast<int>(y));
    if (place != m_systemCaretPos)
    {
        ::SetCaretPos(place.x, place.y);
        m_systemCaretPos = place;
    }
    if (!m_bCaretShown)
    {
        ::ShowCaret(m_hWnd);
        m_bCaretShown = TRUE;
    }
}

// Moves by dx cells and dy rows. In the character pane a cell is a byte; in the hexadecimal pane
// it is a nibble, so dx is expected to be -1, 0 or 1 there. A caret in the address column does not
// move.
void CHexEditView::MoveCaret(int dx, int dy)
{
    if (m_nCaretPane == PaneAddress)
        return;
    const LONGLONG perRow = m_layout.bytesPerRow;
    LONGLONG step = static_cast<LONGLONG>(dy) * perRow;
    if (m_nCaretPane == PaneChars)
        step += dx;
    else if (dx != 0)
    {
        // The pane flips on each horizontal step, and the offset changes only when the step
        // crosses a byte boundary: right from the low nibble of byte 5 goes to the high nibble of
        // byte 6, while right from its high nibble stays on byte 5.
        const BOOL high = m_nCaretPane == PaneHighNibble;
        m_nCaretPane = high ? PaneLowNibble : PaneHighNibble;
        if (high && dx < 0)
            step -= m_nCaretOffset > 0 ? 1 : 0;
        else if (!high && dx > 0)
            ++step;
    }
    StepCaret(step, dx != 0 || dy != 0);
}

void CHexEditView::StepCaret(LONGLONG bytes, BOOL moved)
{
    // The data's length is itself a valid caret offset, the place after the last byte where insert
    // mode appends. The sum is signed and 64 bits wide, so stepping back from 0 is clamped and
    // does not wrap.
    m_nCaretOffset = static_cast<UINT>(std::clamp<LONGLONG>(m_nCaretOffset + bytes, 0, GetDataLength()));
    if (moved)
    {
        EnsureMetrics();
        // The size of the page is taken in 64 bits, and so is the sum with the top offset, so the
        // test holds near the top of the UINT range.
        const ULONGLONG pageBytes = static_cast<ULONGLONG>(HexDataRowsOnPage(m_layout)) * m_layout.bytesPerRow;
        if (m_nCaretOffset < m_nTopOffset)
            ScrollRows(SB_LINEUP, FALSE);
        else if (m_nCaretOffset >= m_nTopOffset + pageBytes)
            ScrollRows(SB_LINEDOWN, FALSE);
    }
    UpdateCaret();
}

// --- why a key did nothing

void CHexEditView::ShowRefusal(UINT textId)
{
    // The reason is remembered so that ClearRefusal resets the status bar only when a refusal is
    // showing, and leaves other messages there alone.
    m_nRefusal = textId;
    ::MessageBeep(MB_OK);
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); frame && frame->m_hWnd)
        frame->SetMessageText(LoadStringById(textId));
}

void CHexEditView::ClearRefusal()
{
    if (m_nRefusal == 0)
        return;
    m_nRefusal = 0;
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); frame && frame->m_hWnd)
        frame->SetMessageText(LoadStringById(AFX_IDS_IDLEMESSAGE));
}

// Returns 0 when a delete can go ahead, otherwise the text to show. The order decides which reason
// wins: read-only data is reported before the wrong mode, and both before an empty range. With 10
// bytes and the caret at 10, Delete is refused but Backspace is not.
UINT CHexEditView::DeleteRefusal(BOOL forward) const
{
    if (!IsWritable())
        return IDS_HEX_READ_ONLY;
    if (!m_bInsertMode)
        return IDS_HEX_DELETE_NEEDS_INSERT;
    if (HasSelection())
        return 0;
    return (forward ? m_nCaretOffset < GetDataLength() : m_nCaretOffset > 0) ? 0 : IDS_HEX_NOTHING_TO_DELETE;
}

BOOL CHexEditView::PreTranslateMessage(MSG* pMsg)
{
    // The Delete key reaches the Delete command, which is disabled where it can remove
    // nothing: the status bar says why, and the key goes on as before.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_DELETE && m_pBuffer && ::GetKeyState(VK_SHIFT) >= 0 &&
        ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0)
    {
        if (const UINT refusal = DeleteRefusal(TRUE))
            ShowRefusal(refusal);
    }
    return CView::PreTranslateMessage(pMsg);
}

// --- editing

BOOL CHexEditView::IsWritable() const
{
    // A view without a buffer counts as not writable, so callers that test this first may use
    // m_pBuffer afterwards.
    return m_pBuffer && !m_pBuffer->IsReadOnly();
}

// Removes the bytes [start, end) and drops the selection. The caret is moved only when it would
// lie past the new end; placing it at the start of the range is left to the caller.
void CHexEditView::DeleteRange(UINT start, UINT end)
{
    if (!m_bInsertMode || !IsWritable())
        return;
    NormalizeSelection();
    if (end > start)
        m_pBuffer->DeleteData(start, end - start);
    SetSelection(-1, -1);
    // The buffer's change has invalidated the rows from the delete on (the address column's
    // width, when it changed, marked the metrics itself).
    const UINT length = GetDataLength();
    if (m_nCaretOffset > length)
    {
        m_nCaretOffset = length;
        ScrollIntoView(m_nCaretOffset);
    }
}

void CHexEditView::DeleteSelection()
{
    if (!m_bInsertMode || !IsWritable() || (m_hWnd && !IsWindowEnabled()) || !HasSelection())
        return;
    NormalizeSelection();
    // The bounds are copied first because DeleteRange resets the selection to -1 before it
    // returns.
    const UINT start = static_cast<UINT>(m_nSelAnchor);
    const UINT end = static_cast<UINT>(m_nSelEnd);
    m_nCaretOffset = start;
    DeleteRange(start, end);
    m_nCaretOffset = std::min(start, GetDataLength());
    ScrollIntoView(m_nCaretOffset);
    UpdateCaret();
}

// Applies the same conditions as DeleteForward, so the answer agrees with what the delete would
// do. A view whose window does not exist yet is not held to be disabled.
BOOL CHexEditView::CanDeleteForward() const
{
    return (!m_hWnd || IsWindowEnabled()) && DeleteRefusal(TRUE) == 0;
}

void CHexEditView::DeleteForward()
{
    if (m_hWnd && !IsWindowEnabled())
        return;
    if (const UINT refusal = DeleteRefusal(TRUE))
    {
        ShowRefusal(refusal);
        return;
    }
    ClearRefusal();
    CHeldRepaint repaint(*this);
    // DeleteRefusal has returned 0, so without a selection there is a byte at the caret, and caret
    // + 1 stays within the data.
    if (HasSelection())
        DeleteSelection();
    else
        DeleteRange(m_nCaretOffset, m_nCaretOffset + 1);
}

// The question comes only on the way from overwrite to insert mode. Switching back, or setting the
// mode already in force, takes effect without asking.
void CHexEditView::SetInsertMode(BOOL insert, BOOL ask)
{
    if (insert && !m_bInsertMode && ask)
    {
        // Characters typed after Insert, before its question came, were meant for the data:
        // they neither answer the question nor get lost. They are taken out of the queue
        // first, so that the question has the keyboard before any key counts, and typed once
        // the answer is Yes (the default: the switch was asked for); a No drops them.
        const std::vector<MSG> typedAhead = TakeTypedAhead();
        if (AfxMessageBox(IDS_HEX_INSERT_MODE_PROMPT, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) != IDYES)
            insert = FALSE;
        else if (m_hWnd)
            for (const MSG& msg : typedAhead)
                ::PostMessageW(m_hWnd, WM_CHAR, msg.wParam, msg.lParam);
    }
    m_bInsertMode = insert;
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        SetFocus();
}

std::vector<MSG> CHexEditView::TakeTypedAhead()
{
    std::vector<MSG> chars;
    // Without this return, a null window handle would make PeekMessage take the keys of every
    // window on the thread.
    if (!m_hWnd)
        return chars;
    MSG msg;
    // Everything in the keyboard range is removed from the queue, but only characters are kept.
    // Arrow keys and key releases typed ahead are therefore dropped.
    while (::PeekMessageW(&msg, m_hWnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
    {
        if (msg.message == WM_KEYDOWN)
            ::TranslateMessage(&msg); // its character comes next in the queue
        else if (msg.message == WM_CHAR)
            chars.push_back(msg);
    }
    return chars;
}

// --- keys

void CHexEditView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pBuffer)
    {
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const BOOL shift = ::GetKeyState(VK_SHIFT) < 0;
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const UINT length = GetDataLength();
    const LONGLONG perRow = m_layout.bytesPerRow;
    // This first switch only sorts the keys: navigation keys go on to the shared code below, while
    // the others are dealt with here and return, leaving the selection handling to the movement
    // keys.
    switch (nChar)
    {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        break;
    case VK_INSERT:
        SetInsertMode(!m_bInsertMode, TRUE);
        RepaintNow();
        return;
    case VK_DELETE:
        DeleteForward();
        return;
    default:
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }

    // Only the rows the caret, the selection or a scroll changed are repainted, at the end.
    CHeldRepaint repaint(*this);
    ClearRefusal();

    // A plain movement key drops the selection. With Shift, an existing anchor is kept, so
    // repeated presses extend the same selection; otherwise the caret's offset before the move
    // becomes the anchor.
    if (!shift)
        SetSelection(-1, -1);
    else if (!HasSelection())
        m_nSelAnchor = m_nSelEnd = m_nCaretOffset;
    if ((nChar == VK_HOME || nChar == VK_END) && m_nCaretPane == PaneLowNibble)
        m_nCaretPane = PaneHighNibble;
    // Selecting goes by whole bytes in both panes: in the hexadecimal pane the caret keeps to
    // the high nibble, and the selection ends where the caret stands, as in the character pane.
    const BOOL byBytes = shift && (m_nCaretPane == PaneHighNibble || m_nCaretPane == PaneLowNibble);
    if (byBytes)
        m_nCaretPane = PaneHighNibble;
    LONGLONG end = -1;
    switch (nChar)
    {
    case VK_PRIOR:
    case VK_NEXT:
        ScrollRows(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, TRUE);
        // A zero move leaves the pane alone and scrolls nothing more, but still clamps the offset
        // to the data and updates the caret.
        MoveCaret(0, 0);
        end = m_nCaretOffset;
        break;
    case VK_END:
        // Without Ctrl the caret goes to the last byte of its row: with 16 bytes per row, offset
        // 35 gives 35 - 3 + 15 = 47, or 40 if the data is 40 bytes long.
        if (ctrl)
            m_nCaretOffset = length;
        else
            m_nCaretOffset = static_cast<UINT>(
                std::min<LONGLONG>(m_nCaretOffset - m_nCaretOffset % perRow + perRow - 1, length));
        ScrollIntoView(m_nCaretOffset);
        // The selection's end is exclusive, so it goes one past the caret's byte to include it. At
        // the end of the data there is no byte to add.
        end = m_nCaretOffset < length ? m_nCaretOffset + 1 : m_nCaretOffset;
        break;
    case VK_HOME:
        if (ctrl)
        {
            m_nCaretOffset = 0;
            if (!shift)
                SetTopOffset(0);
        }
        else
            m_nCaretOffset -= static_cast<UINT>(m_nCaretOffset % perRow);
        ScrollIntoView(m_nCaretOffset);
        end = m_nCaretOffset;
        break;
    case VK_LEFT:
        // MoveCaret would switch to the other nibble here, so selecting steps the offset directly
        // by one byte.
        if (byBytes)
            StepCaret(-1, TRUE);
        else
            MoveCaret(-1, 0);
        ScrollIntoView(m_nCaretOffset);
        end = m_nCaretOffset;
        break;
    case VK_UP:
        MoveCaret(0, -1);
        end = m_nCaretOffset;
        break;
    case VK_RIGHT:
        if (byBytes)
            StepCaret(1, TRUE);
        else
            MoveCaret(1, 0);
        ScrollIntoView(m_nCaretOffset);
        end = m_nCaretOffset;
        break;
    case VK_DOWN:
        MoveCaret(0, 1);
        end = m_nCaretOffset;
        break;
    }
    if (shift)
        SetSelection(m_nSelAnchor, end);
}

// --- typing

void CHexEditView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt, (void)nFlags;
    if ((m_hWnd && !IsWindowEnabled()) || !m_pBuffer)
        return;
    if (!IsWritable())
    {
        // Only Backspace and characters from the blank upwards are answered with the reason; other
        // control characters, such as the one Escape sends, are ignored silently.
        if (nChar == L'\b' || nChar >= L' ')
            ShowRefusal(IDS_HEX_READ_ONLY);
        return;
    }
    TypeChar(nChar);
}

void CHexEditView::TypeChar(UINT nChar)
{
    if (nChar == L'\t')
        return;
    // The edit invalidates the rows of its bytes (an insert or delete: up to the page's end);
    // the end of the key adds the caret's and the selection's rows, or the page after a scroll.
    CHeldRepaint repaint(*this);
    if (nChar == L'\b')
    {
        if (const UINT refusal = DeleteRefusal(FALSE))
        {
            ShowRefusal(refusal);
            return;
        }
        ClearRefusal();
        if (HasSelection())
            DeleteSelection();
        else
        {
            // DeleteRefusal(FALSE) has made sure that the caret is above 0, so this cannot wrap.
            // From caret 5, the byte at 4 is removed and the caret stays at 4.
            --m_nCaretOffset;
            DeleteRange(m_nCaretOffset, m_nCaretOffset + 1);
            ScrollIntoView(m_nCaretOffset);
        }
        return;
    }
    const UINT length = GetDataLength();
    if (m_nCaretPane == PaneAddress)
    {
        ShowRefusal(IDS_HEX_ADDRESS_COLUMN);
        return;
    }
    // Overwriting needs a byte under the caret, while inserting may also happen right after the
    // last one.
    if (!(m_nCaretOffset < length || (m_nCaretOffset == length && m_bInsertMode)))
    {
        ShowRefusal(IDS_HEX_END_NEEDS_INSERT);
        return;
    }
    const UINT at = m_nCaretOffset;
    BYTE value = static_cast<BYTE>(nChar & 0xFF);
    BOOL insert = m_bInsertMode;
    if (m_nCaretPane != PaneChars)
    {
        int digit = -1;
        if (nChar >= L'0' && nChar <= L'9')
            digit = static_cast<int>(nChar - L'0');
        else if (nChar >= L'a' && nChar <= L'f')
            digit = static_cast<int>(nChar - L'a' + 10);
        else if (nChar >= L'A' && nChar <= L'F')
            digit = static_cast<int>(nChar - L'A' + 10);
        if (digit < 0)
        {
            ShowRefusal(IDS_HEX_NOT_A_DIGIT);
            return;
        }
        // The nibble that is not typed keeps its value: over 0x3C, typing A on the high nibble
        // gives 0xAC, and then 7 on the low nibble gives 0xA7. At the end of the data the missing
        // half counts as 0.
        const BYTE old = at < length ? m_pBuffer->GetByte(at) : 0;
        if (m_nCaretPane == PaneHighNibble)
            value = static_cast<BYTE>(digit << 4 | (old & 0x0F));
        else
        {
            value = static_cast<BYTE>((old & 0xF0) | digit);
            insert = FALSE; // the low nibble completes the byte the high one began
        }
    }
    ClearRefusal();
    // Typing does not replace the selected bytes; it only ends the selection.
    SetSelection(-1, -1);
    // The low nibble typed right after the high one finishes the same byte: one undo step.
    const BOOL sameByte = m_nCaretPane == PaneLowNibble && m_nTypedByteOffset == static_cast<LONGLONG>(at) &&
                          m_nTypedUndoPosition == m_pBuffer->GetUndoPosition();
    m_pBuffer->OpenUndoGroup(sameByte);
    if (insert)
        m_pBuffer->InsertData(at, &value, 1);
    else if (at < length)
        m_pBuffer->OverwriteData(at, &value, 1);
    m_pBuffer->CloseUndoGroup(FALSE);
    // Recorded before MoveCaret flips the pane. Only a high nibble leaves an offset to match; -1
    // equals no offset, so after a low nibble or a character the next key starts an undo step of
    // its own.
    m_nTypedByteOffset = m_nCaretPane == PaneHighNibble ? static_cast<LONGLONG>(at) : -1;
    m_nTypedUndoPosition = m_pBuffer->GetUndoPosition();
    // A length change has already refreshed the layout and the bars (OnBufferChanged).
    MoveCaret(1, 0);
    KeepInView(m_nCaretOffset);
    UpdateCaret();
}

// --- mouse

BOOL CHexEditView::HitTest(CPoint point, SHexHit& hit)
{
    EnsureMetrics();
    return HexHitTest(m_layout, m_nTopOffset, point.x, point.y, hit);
}

void CHexEditView::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (!m_pBuffer)
        return;
    const BOOL shift = (nFlags & MK_SHIFT) != 0;
    // The anchor must be taken before the hit below moves the caret, so that the selection runs
    // from the old place to the clicked one.
    if (shift && !HasSelection())
        m_nSelAnchor = m_nCaretOffset;
    SHexHit hit;
    if (HitTest(point, hit))
    {
        m_nCaretOffset = hit.caret;
        m_nCaretPane = hit.pane;
        m_nCaretX = hit.column * m_layout.charWidth;
        m_nCaretY = (hit.row + HexHeaderLines(m_layout)) * m_layout.lineHeight;
        // A click on the first column of the address pane switches the addresses between
        // hexadecimal and decimal.
        if (hit.column == 0 && m_layout.showAddress && hit.pane == PaneAddress)
            SetHexAddress(!m_layout.hexAddresses);
        else
            UpdateCaret();
    }
    const LONGLONG length = GetDataLength();
    // In the hexadecimal pane the clicked byte is included, in the character pane the selection
    // stops before it. From anchor 4, a Shift click on byte 9 selects [4, 10) in the first and [4,
    // 9) in the second.
    const BOOL inHex = m_nCaretPane == PaneHighNibble || m_nCaretPane == PaneLowNibble;
    if (shift)
        SetSelection(m_nSelAnchor, std::min<LONGLONG>(m_nCaretOffset + (inHex ? 1 : 0), length));
    else
    {
        POINT screen = point;
        ClientToScreen(&screen);
        // Waits until the mouse leaves the drag rectangle or the button is released, so a plain
        // click starts no selection. For a drag, the anchor set here is what OnMouseMove tests,
        // and the capture keeps moves coming from outside the window, which edge scrolling needs.
        if (::DragDetect(m_hWnd, screen))
        {
            SetSelection(m_nCaretOffset, m_nCaretOffset);
            SetCapture();
        }
        else
            SetSelection(-1, -1);
    }
    if (!HasSelection())
        UpdateCaret();
}

void CHexEditView::OnMouseMove(UINT nFlags, CPoint point)
{
    // A negative anchor means that no selection was begun, so moves with the button down are
    // ignored.
    if (!(nFlags & MK_LBUTTON) || m_nSelAnchor < 0 || !m_pBuffer)
        return;
    CHeldRepaint repaint(*this);
    const CRect client = ClientArea();
    if (point.y < 0)
    {
        ScrollRows(SB_LINEUP, TRUE);
        point.y = 0;
    }
    else if (point.y >= client.bottom)
    {
        ScrollRows(SB_LINEDOWN, TRUE);
        // The bottom edge is exclusive, so the point is brought back to the last pixel line
        // inside, and the hit test then works on the scrolled page.
        point.y = std::max(0L, client.bottom - 1);
    }
    SHexHit hit;
    if (!HitTest(point, hit))
        return;
    m_nCaretOffset = hit.caret;
    // Dragging forwards includes the byte under the mouse, dragging backwards ends at its start:
    // from anchor 4, byte 9 gives end 10 and byte 2 gives end 2. The end may thus lie below the
    // anchor, which is why the deleting methods normalize the selection first.
    const LONGLONG end = std::min<LONGLONG>(
        hit.caret + (static_cast<LONGLONG>(hit.caret) >= m_nSelAnchor ? 1 : 0), GetDataLength());
    m_nSelEnd = end;
    UpdateCaret();
}

void CHexEditView::OnLButtonUp(UINT, CPoint)
{
    // The capture is released only if this view holds it, since a click without a drag never took
    // it.
    if (CWnd::GetCapture() == this)
        ::ReleaseCapture();
}

// Left empty so that a double click neither moves the caret nor reaches the base class.
void CHexEditView::OnLButtonDblClk(UINT, CPoint)
{
}

// --- focus

void CHexEditView::OnSetFocus(CWnd* pOldWnd)
{
    // Set before UpdateCaret, because PlaceCaret does nothing while the view is unfocused.
    m_bFocused = TRUE;
    CView::OnSetFocus(pOldWnd);
    if (!HasSelection())
        UpdateCaret();
}

void CHexEditView::OnKillFocus(CWnd* pNewWnd)
{
    // Cleared first, so that a later UpdateCaret cannot create the caret again. The caret is
    // shared by the windows of a message queue and must be given up when the focus leaves.
    m_bFocused = FALSE;
    CView::OnKillFocus(pNewWnd);
    DestroySystemCaret();
}

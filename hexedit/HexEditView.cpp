#include "hexedit/HexEditView.h"

#include "editor/document/QuilvernDoc.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"
#include "hexedit/BinaryBuffer.h"
#include "hexedit/HexEditDoc.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CHexEditView, CView)

BEGIN_MESSAGE_MAP(CHexEditView, CView)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace
{
constexpr int kMargin = 4;

HGDIOBJ ViewFont()
{
    return ::GetStockObject(ANSI_FIXED_FONT);
}

wchar_t Printable(BYTE value)
{
    return value >= 0x20 && value < 0x7F ? static_cast<wchar_t>(value) : L'.';
}
}

CHexEditView::~CHexEditView()
{
    AttachBuffer(nullptr);
}

// --- buffer

void CHexEditView::AttachBuffer(CBinaryBuffer* buffer)
{
    if (buffer == m_pBuffer)
        return;
    if (CBinaryBuffer* old = m_pBuffer)
    {
        // The buffer calls back with nullptr while it lets the view go.
        m_pBuffer = nullptr;
        old->UnregisterView(this);
    }
    m_pBuffer = buffer;
    if (m_pBuffer)
        m_pBuffer->RegisterView(this);
    m_nCaretOffset = m_nTopOffset = 0;
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate();
}

void CHexEditView::OnBufferChanged(UINT, UINT)
{
    m_nCaretOffset = std::min(m_nCaretOffset, GetLength());
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate();
}

void CHexEditView::SetDocumentModified(BOOL modified)
{
    if (auto* doc = dynamic_cast<CQuilvernDoc*>(GetDocument()))
        doc->SetModified(modified);
}

UINT CHexEditView::GetLength() const
{
    return m_pBuffer ? m_pBuffer->GetLength() : 0;
}

UINT CHexEditView::GetRowCount() const
{
    // The row after the last byte holds the caret at the end of the data.
    return GetLength() / kBytesPerRow + 1;
}

// --- positioning

void CHexEditView::SetCaretOffset(UINT offset)
{
    m_nCaretOffset = std::min(offset, GetLength());
    if (m_hWnd)
        Invalidate();
}

void CHexEditView::GoToOffset(UINT offset)
{
    SetCaretOffset(offset);
    const UINT caretRow = m_nCaretOffset / kBytesPerRow;
    const UINT topRow = m_nTopOffset / kBytesPerRow;
    const UINT visible = GetVisibleRows();
    if (caretRow < topRow)
        ScrollToRow(caretRow);
    else if (caretRow >= topRow + visible)
        ScrollToRow(static_cast<long long>(caretRow) - visible + 1);
}

void CHexEditView::SetTopOffset(UINT offset)
{
    ScrollToRow(offset / kBytesPerRow);
}

void CHexEditView::ScrollToRow(long long row)
{
    const long long lastTop = std::max<long long>(0, static_cast<long long>(GetRowCount()) - GetVisibleRows());
    row = std::clamp<long long>(row, 0, lastTop);
    m_nTopOffset = static_cast<UINT>(row * kBytesPerRow);
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate();
}

int CHexEditView::GetRowHeight()
{
    if (m_nRowHeight == 0 && m_hWnd)
    {
        CClientDC dc(this);
        CSelectObject font(dc.m_hDC, ViewFont());
        TEXTMETRICW metrics{};
        dc.GetTextMetrics(&metrics);
        m_nRowHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    }
    return m_nRowHeight > 0 ? m_nRowHeight : 16;
}

UINT CHexEditView::GetVisibleRows()
{
    if (!m_hWnd)
        return 1;
    CRect client;
    GetClientRect(&client);
    return static_cast<UINT>(std::max(1, (client.Height() - kMargin) / GetRowHeight()));
}

void CHexEditView::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = static_cast<int>(std::min<UINT>(GetRowCount(), INT_MAX) - 1);
    info.nPage = GetVisibleRows();
    info.nPos = static_cast<int>(m_nTopOffset / kBytesPerRow);
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

// --- window

BOOL CHexEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

void CHexEditView::OnInitialUpdate()
{
    if (!m_pBuffer)
        if (auto* doc = dynamic_cast<CHexEditDoc*>(GetDocument()))
            AttachBuffer(doc->GetBuffer());
    UpdateScrollBar();
    CView::OnInitialUpdate();
}

void CHexEditView::OnDestroy()
{
    AttachBuffer(nullptr);
    CView::OnDestroy();
}

void CHexEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateScrollBar();
}

void CHexEditView::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    const long long top = m_nTopOffset / kBytesPerRow;
    const long long page = GetVisibleRows();
    switch (nSBCode)
    {
    case SB_LINEUP: ScrollToRow(top - 1); break;
    case SB_LINEDOWN: ScrollToRow(top + 1); break;
    case SB_PAGEUP: ScrollToRow(top - page); break;
    case SB_PAGEDOWN: ScrollToRow(top + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info = {sizeof(info)};
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hWnd, SB_VERT, &info);
        ScrollToRow(info.nTrackPos);
        break;
    }
    case SB_TOP: ScrollToRow(0); break;
    case SB_BOTTOM: ScrollToRow(GetRowCount()); break;
    default: break;
    }
}

BOOL CHexEditView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollToRow(static_cast<long long>(m_nTopOffset / kBytesPerRow) - zDelta / WHEEL_DELTA * 3);
    return TRUE;
}

void CHexEditView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const long long caret = m_nCaretOffset;
    const long long page = static_cast<long long>(GetVisibleRows()) * kBytesPerRow;
    long long target = caret;
    switch (nChar)
    {
    case VK_LEFT: target = caret - 1; break;
    case VK_RIGHT: target = caret + 1; break;
    case VK_UP: target = caret - kBytesPerRow; break;
    case VK_DOWN: target = caret + kBytesPerRow; break;
    case VK_PRIOR: target = caret - page; break;
    case VK_NEXT: target = caret + page; break;
    case VK_HOME: target = caret - caret % kBytesPerRow; break;
    case VK_END: target = caret - caret % kBytesPerRow + kBytesPerRow - 1; break;
    default: CView::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
    GoToOffset(static_cast<UINT>(std::clamp<long long>(target, 0, GetLength())));
}

void CHexEditView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    if (!m_pBuffer)
        return;
    CSelectObject font(pDC->m_hDC, ViewFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const int height = GetRowHeight();
    const UINT length = GetLength();
    int y = kMargin / 2;
    for (unsigned long long offset = m_nTopOffset; offset <= length && y < client.bottom;
         offset += kBytesPerRow, y += height)
    {
        const UINT rowStart = static_cast<UINT>(offset);
        if (m_nCaretOffset / kBytesPerRow == rowStart / kBytesPerRow)
            pDC->FillSolidRect(0, y, client.Width(), height, ::GetSysColor(COLOR_BTNFACE));
        CString hex;
        CString chars;
        hex.Format(L"%08X  ", rowStart);
        // The buffer's window may end inside the row: gather it piece by piece.
        BYTE bytes[kBytesPerRow];
        UINT count = 0;
        const UINT wanted = std::min<UINT>(kBytesPerRow, length - rowStart);
        while (count < wanted)
        {
            UINT available = wanted - count;
            const BYTE* data = m_pBuffer->GetData(rowStart + count, available);
            if (!data || available == 0)
                break;
            memcpy(bytes + count, data, available);
            count += available;
        }
        for (UINT i = 0; i < kBytesPerRow; ++i)
        {
            if (i < count)
            {
                hex.AppendFormat(L"%02X ", bytes[i]);
                chars += Printable(bytes[i]);
            }
            else
                hex += L"   ";
        }
        pDC->TextOut(kMargin, y, hex + L" " + chars);
    }
}

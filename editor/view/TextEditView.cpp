#include "editor/view/TextEditView.h"

#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/QuilvernDoc.h"
#include "editor/document/TextEditDoc.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CTextEditView, CView)

BEGIN_MESSAGE_MAP(CTextEditView, CView)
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
}

CTextEditView::~CTextEditView()
{
    ConnectBuffer(nullptr);
}

// --- buffer

void CTextEditView::ConnectBuffer(CCrystalTextBuffer* buffer)
{
    if (buffer == m_pTextBuffer)
        return;
    if (m_pTextBuffer)
        m_pTextBuffer->UnregisterView(this);
    m_pTextBuffer = buffer;
    if (m_pTextBuffer)
        m_pTextBuffer->RegisterView(this);
    m_ptCaret = CPoint(0, 0);
    m_nTopLine = 0;
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate();
}

void CTextEditView::OnBufferChanged(ITextBufferView*, CUpdateContext* context, DWORD, int)
{
    if (context)
        context->AdjustPoint(m_ptCaret);
    m_ptCaret = GetCaretTextPos(TRUE);
    m_nTopLine = std::clamp(m_nTopLine, 0, std::max(0, GetLineCount() - 1));
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate();
}

void CTextEditView::OnBufferModified(BOOL modified)
{
    if (auto* doc = dynamic_cast<CQuilvernDoc*>(GetDocument()))
        doc->SetModified(modified);
}

ITextDocumentView::SPosition CTextEditView::GetPosition() const
{
    SPosition position;
    position.caret = m_ptCaret;
    position.topLine = m_nTopLine;
    return position;
}

void CTextEditView::SetPosition(const SPosition& position)
{
    ScrollToTopLine(position.topLine);
    SetCaretTextPos(position.caret);
}

int CTextEditView::GetLineCount() const
{
    return m_pTextBuffer ? m_pTextBuffer->GetLineCount() : 1;
}

// --- caret and scrolling

CPoint CTextEditView::GetCaretTextPos(BOOL clamp)
{
    if (!clamp)
        return m_ptCaret;
    CPoint pos = m_ptCaret;
    pos.y = std::clamp(static_cast<int>(pos.y), 0, GetLineCount() - 1);
    const int length = m_pTextBuffer ? m_pTextBuffer->GetLineLength(pos.y) : 0;
    pos.x = std::clamp(static_cast<int>(pos.x), 0, length);
    return pos;
}

void CTextEditView::SetCaretTextPos(const CPoint& pos)
{
    m_ptCaret = pos;
    m_ptCaret = GetCaretTextPos(TRUE);
    if (m_hWnd)
        Invalidate();
}

void CTextEditView::GoToTextPos(int line, int x)
{
    if (line < 0 || line >= GetLineCount())
        return;
    SetCaretTextPos(CPoint(x, line));
    EnsureCaretVisible();
}

void CTextEditView::ScrollToTopLine(int line)
{
    m_nTopLine = std::clamp(line, 0, std::max(0, GetLineCount() - 1));
    UpdateScrollBar();
    if (m_hWnd)
        Invalidate();
}

int CTextEditView::GetLineHeight()
{
    if (m_nLineHeight == 0 && m_hWnd)
    {
        CClientDC dc(this);
        CSelectObject font(dc.m_hDC, ViewFont());
        TEXTMETRICW metrics{};
        dc.GetTextMetrics(&metrics);
        m_nLineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    }
    return m_nLineHeight > 0 ? m_nLineHeight : 16;
}

int CTextEditView::GetVisibleLines()
{
    if (!m_hWnd)
        return 1;
    CRect client;
    GetClientRect(&client);
    return std::max(1, (client.Height() - kMargin) / GetLineHeight());
}

void CTextEditView::EnsureCaretVisible()
{
    const int visible = GetVisibleLines();
    if (m_ptCaret.y < m_nTopLine)
        ScrollToTopLine(m_ptCaret.y);
    else if (m_ptCaret.y >= m_nTopLine + visible)
        ScrollToTopLine(m_ptCaret.y - visible + 1);
}

void CTextEditView::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    SCROLLINFO info = {sizeof(info)};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = GetLineCount() - 1;
    info.nPage = static_cast<UINT>(GetVisibleLines());
    info.nPos = m_nTopLine;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

// --- window

BOOL CTextEditView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

void CTextEditView::OnInitialUpdate()
{
    if (!m_pTextBuffer)
        if (auto* doc = dynamic_cast<CTextEditDoc*>(GetDocument()))
            ConnectBuffer(doc->GetTextBuffer());
    UpdateScrollBar();
    EnsureCaretVisible();
    CView::OnInitialUpdate();
}

void CTextEditView::OnDestroy()
{
    ConnectBuffer(nullptr);
    CView::OnDestroy();
}

void CTextEditView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateScrollBar();
}

void CTextEditView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    const int page = GetVisibleLines();
    switch (nSBCode)
    {
    case SB_LINEUP: ScrollToTopLine(m_nTopLine - 1); break;
    case SB_LINEDOWN: ScrollToTopLine(m_nTopLine + 1); break;
    case SB_PAGEUP: ScrollToTopLine(m_nTopLine - page); break;
    case SB_PAGEDOWN: ScrollToTopLine(m_nTopLine + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        SCROLLINFO info = {sizeof(info)};
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hWnd, SB_VERT, &info);
        ScrollToTopLine(info.nTrackPos);
        break;
    }
    case SB_TOP: ScrollToTopLine(0); break;
    case SB_BOTTOM: ScrollToTopLine(GetLineCount() - 1); break;
    default: break;
    }
    (void)nPos;
}

BOOL CTextEditView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    ScrollToTopLine(m_nTopLine - zDelta / WHEEL_DELTA * 3);
    return TRUE;
}

void CTextEditView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CPoint pos = GetCaretTextPos(TRUE);
    switch (nChar)
    {
    case VK_UP: pos.y = std::max(0, static_cast<int>(pos.y) - 1); break;
    case VK_DOWN: pos.y = std::min(GetLineCount() - 1, static_cast<int>(pos.y) + 1); break;
    case VK_LEFT: pos.x = std::max(0, static_cast<int>(pos.x) - 1); break;
    case VK_RIGHT: pos.x = pos.x + 1; break;
    case VK_PRIOR: pos.y = std::max(0, static_cast<int>(pos.y) - GetVisibleLines()); break;
    case VK_NEXT: pos.y = std::min(GetLineCount() - 1, static_cast<int>(pos.y) + GetVisibleLines()); break;
    case VK_HOME: pos.x = 0; break;
    case VK_END: pos.x = m_pTextBuffer ? m_pTextBuffer->GetLineLength(pos.y) : 0; break;
    default: CView::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
    SetCaretTextPos(pos);
    EnsureCaretVisible();
}

void CTextEditView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    if (!m_pTextBuffer)
        return;
    CSelectObject font(pDC->m_hDC, ViewFont());
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    const int height = GetLineHeight();
    const int count = m_pTextBuffer->GetLineCount();
    int y = kMargin / 2;
    for (int line = m_nTopLine; line < count && y < client.bottom; ++line, y += height)
    {
        if (line == m_ptCaret.y)
            pDC->FillSolidRect(0, y, client.Width(), height, ::GetSysColor(COLOR_BTNFACE));
        const int length = m_pTextBuffer->GetLineLength(line);
        if (length > 0)
            pDC->TextOut(kMargin, y, m_pTextBuffer->GetLineText(line), length);
    }
}

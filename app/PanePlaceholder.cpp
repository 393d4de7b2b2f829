/*
 * Paints a pane's title centred in grey on the window colour; Create stores the pane id, and each
 * paint loads the string again from it.
 */
#include "app/PanePlaceholder.h"

#include "core/LocString.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"

IMPLEMENT_DYNAMIC(CPanePlaceholder, CWnd)

BEGIN_MESSAGE_MAP(CPanePlaceholder, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CPanePlaceholder::Create(CWnd* pParent, UINT nPaneID, DWORD dwStyle)
{
    // One window at a time: a second call while it exists fails and keeps the first pane id.
    if (!pParent || m_hWnd)
        return FALSE;
    m_nPaneID = nPaneID;
    // The redraw styles repaint the whole client area on resizing, so the title stays centred.
    LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, cls, L"", dwStyle | WS_CHILD, 0, 0, 0, 0, pParent->m_hWnd, nullptr);
}

BOOL CPanePlaceholder::OnEraseBkgnd(CDC*)
{
    // Claims the erase as done, because OnPaint fills the whole client area and a separate erase
    // would flicker.
    return TRUE;
}

void CPanePlaceholder::OnPaint()
{
    CPaintDC paint(this);
    const HDC dc = paint.m_hDC;
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
    // The title alone, without the short title after the line break.
    CString title = LoadStringById(m_nPaneID);
    const int newline = title.Find(L'\n');
    if (newline >= 0)
        title = title.Left(newline);
    CSelectObject font(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextW(dc, title, title.GetLength(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                                                           DT_END_ELLIPSIS);
}

/*
 * Opens a window that draws a file's markup through a CPPHtmlDrawer and reports what was laid out,
 * drawn and clicked. Open reads the file and hands the text to Create, which measures it, sizes
 * the frame from the result and only then connects the drawer's callbacks, the URL opener and the
 * timer to the window. Mouse and timer messages go on to the drawer, and clicks come back as
 * entries in m_opened. g_window holds the live window and g_previousOpener the opener it
 * displaced; destruction resets both, and PostNcDestroy also deletes the object.
 */
#include "app/HtmlProbeWindow.h"

#include "app/Probe.h"
#include "framework/base/Handle.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "htmltext/HtmlUrlOpener.h"

namespace
{
constexpr UINT kRepaintMessage = WM_USER + 1;
constexpr UINT kHyperlinkMessage = WM_USER + 2;
constexpr UINT_PTR kAnimationTimer = 1;
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

CHtmlProbeWindow* g_window = nullptr;
HtmlUrlOpener g_previousOpener;

// The file's text, read as UTF-8 (a byte-order mark skipped); empty when it cannot be read.
CString ReadUtf8File(const CString& path)
{
    // Sharing for reading only makes the open fail while another handle has the file open for
    // writing; the result is then an empty text.
    CFileHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size = {};
    // The limit of 16 MiB (16,777,216 bytes) also keeps the later casts of the size to DWORD and
    // int free of loss.
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > 16 * 1024 * 1024)
        return CString();
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read, so read stays 0 and an empty text goes through the steps
    // below.
    if (!bytes.empty() && !::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return CString();
    // ReadFile may deliver fewer bytes than asked for; the unread tail of zeros is cut off here.
    bytes.resize(read);
    // A text shorter than three bytes compares unequal and starts at 0. The four bytes EF BB BF 41
    // give a start of 3 and leave one byte to convert.
    const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return AfxCodePageToWide(bytes.data() + start, static_cast<int>(bytes.size() - start), CP_UTF8);
}

CString Rect(const CRect& rect)
{
    CString text;
    text.Format(L"%d,%d,%d,%d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

CString Colour(COLORREF colour)
{
    CString text;
    // A COLORREF keeps red in its lowest byte, so 0x000000FF comes out as #FF0000.
    text.Format(L"#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}
}

IMPLEMENT_DYNAMIC(CHtmlProbeWindow, CWnd)

BEGIN_MESSAGE_MAP(CHtmlProbeWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(kRepaintMessage, OnRepaint)
    ON_MESSAGE(kHyperlinkMessage, OnHyperlink)
END_MESSAGE_MAP()

void CHtmlProbeWindow::Open(CWnd* owner, const CString& markupFile)
{
    // DestroyWindow runs OnDestroy and PostNcDestroy before it returns, so the earlier URL opener
    // is back in place when the new window saves it. Otherwise the new window would save a lambda
    // that points to the deleted one.
    if (g_window)
        g_window->DestroyWindow();
    auto* window = new CHtmlProbeWindow;
    if (!window->Create(owner, ReadUtf8File(markupFile)))
        delete window;
}

CHtmlProbeWindow* CHtmlProbeWindow::Current()
{
    return g_window;
}

BOOL CHtmlProbeWindow::Create(CWnd* owner, const CString& markup)
{
    // AddToProbe reads the draw log, so logging is on before the first painting.
    m_drawer.EnableDrawLog(true);
    {
        // No window exists yet, so the text is measured on a screen device context; the frame's
        // size below depends on m_size.
        const CClientDCHandle screen(nullptr);
        m_drawer.PrepareOutput(screen.Get(), markup, &m_size);
    }
    // A text of 200 x 50 with a margin of 10 needs a client area of 220 x 70. AdjustWindowRectEx
    // then moves left and top below zero, which is why width and height are passed on, not right
    // and bottom.
    CRect frame(0, 0, m_size.cx + 2 * kMargin, m_size.cy + 2 * kMargin);
    ::AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    LPCTSTR windowClass = AfxRegisterWndClass(0, AfxGetSystemCursor(IDC_ARROW));
    if (!CreateEx(0, windowClass, L"Formatted text", kStyle, 40, 40, frame.Width(), frame.Height(),
                  owner ? owner->m_hWnd : nullptr, nullptr))
        return FALSE;
    // Set only once the window exists, so Current does not return an object whose creation failed.
    g_window = this;
    m_drawer.SetCallbackRepaint(m_hWnd, kRepaintMessage, 0);
    m_drawer.SetCallbackHyperlink(m_hWnd, kHyperlinkMessage, 0);
    // Clicked URLs are recorded while the window lives, never opened.
    g_previousOpener = SetHtmlUrlOpener([this](const CString& url, int) { m_opened.push_back({L"url", url}); });
    // Without a timer procedure the ticks arrive as WM_TIMER, every 100 ms at best.
    SetTimer(kAnimationTimer, 100, nullptr);
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

void CHtmlProbeWindow::OnDestroy()
{
    KillTimer(kAnimationTimer);
    // The opener set in Create holds this object's address, so it has to be replaced before
    // PostNcDestroy deletes the object.
    SetHtmlUrlOpener(g_previousOpener);
    g_previousOpener = nullptr;
    CWnd::OnDestroy();
}

void CHtmlProbeWindow::PostNcDestroy()
{
    if (g_window == this)
        g_window = nullptr;
    // The object came from new in Open and owns itself once created; no member may be touched
    // after this.
    delete this;
}

BOOL CHtmlProbeWindow::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased. OnPaint fills the whole client area itself, and a separate
    // erase would flicker.
    return TRUE;
}

void CHtmlProbeWindow::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Everything is drawn into a bitmap and copied in one step, so no half-drawn state reaches the
    // screen.
    CMemDC buffer(&paint, client.Width(), client.Height());
    buffer.FillSolidRect(client, RGB(255, 255, 255));
    // A client area of 220 x 70 gives 10,10,210,60, which is again the measured 200 x 50.
    const CRect text(kMargin, kMargin, client.right - kMargin, client.bottom - kMargin);
    m_drawer.DrawPreparedOutput(buffer.m_hDC, &text);
    ::BitBlt(paint.m_hDC, 0, 0, client.Width(), client.Height(), buffer.m_hDC, 0, 0, SRCCOPY);
}

void CHtmlProbeWindow::OnMouseMove(UINT, CPoint point)
{
    // The result is dropped here; the choice of cursor is made in OnSetCursor, where the system
    // asks for it.
    m_drawer.OnSetCursor(point);
}

BOOL CHtmlProbeWindow::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT)
    {
        // WM_SETCURSOR carries no coordinates, so the position is fetched and converted from
        // screen to client coordinates.
        POINT point = {};
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // TRUE ends the handling; the base class would otherwise put the class's arrow back.
        if (m_drawer.OnSetCursor(point))
            return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CHtmlProbeWindow::OnLButtonDown(UINT, CPoint point)
{
    m_drawer.OnLButtonDown(point);
}

void CHtmlProbeWindow::OnTimer(UINT_PTR nIDEvent)
{
    // Repaints only when the drawer's own OnTimer returns true, not on each tick.
    if (nIDEvent == kAnimationTimer && m_drawer.OnTimer())
        Invalidate(FALSE);
}

LRESULT CHtmlProbeWindow::OnRepaint(WPARAM, LPARAM)
{
    Invalidate(FALSE);
    return 0;
}

LRESULT CHtmlProbeWindow::OnHyperlink(WPARAM wParam, LPARAM)
{
    // wParam is read as a pointer to a string. The text is copied into the entry, so the list does
    // not depend on the pointer afterwards.
    if (wParam)
        m_opened.push_back({L"msg", reinterpret_cast<LPCWSTR>(wParam)});
    return 0;
}

void CHtmlProbeWindow::AddToProbe(CProbeReport& report) const
{
    report.AddLine(L"html", {{L"size", ProbeNumber(m_size.cx) + L"," + ProbeNumber(m_size.cy)},
                             {L"lines", ProbeNumber(static_cast<long long>(m_drawer.GetLines().size()))},
                             {L"hovered", ProbeNumber(m_drawer.GetHoveredLink())},
                             {L"window", ProbeNumber(static_cast<long long>(reinterpret_cast<UINT_PTR>(m_hWnd)))},
                             {L"opened", ProbeNumber(static_cast<long long>(m_opened.size()))}});
    const std::vector<PPHtmlLink>& links = m_drawer.GetLinks();
    for (size_t i = 0; i < links.size(); ++i)
        report.AddLine(L"htmllink", {{L"index", ProbeNumber(static_cast<long long>(i))},
                                     {L"type", ProbeNumber(links[i].nTypeLink)},
                                     {L"link", ProbeNumber(links[i].nIndexLink)},
                                     {L"target", links[i].sLinkValue},
                                     {L"rect", Rect(links[i].rcArea)}});
    // Indexed directly by run.kind, so the order must match the values 0, 1 and 2, and a new kind
    // needs an entry here.
    static constexpr const wchar_t* kKinds[] = {L"text", L"image", L"rule"};
    for (const PPHtmlDrawLogEntry& run : m_drawer.GetDrawLog())
        report.AddLine(L"htmlrun", {{L"kind", kKinds[run.kind]},
                                    {L"text", run.strText},
                                    {L"rect", Rect(run.rcArea)},
                                    {L"weight", ProbeNumber(run.nWeight)},
                                    {L"italic", ProbeNumber(run.bItalic)},
                                    {L"underline", ProbeNumber(run.bUnderline)},
                                    {L"colour", Colour(run.crColor)},
                                    {L"size", ProbeNumber(run.nFontSize)},
                                    {L"face", run.strFontName},
                                    {L"link", ProbeNumber(run.nLink)}});
    // URLs and message links share one list, so the lines keep the order in which they were
    // recorded.
    for (const Opened& opened : m_opened)
        report.AddLine(L"htmlopened", {{L"kind", opened.kind}, {L"target", opened.target}});
}

void RegisterHtmlProbe()
{
    AddProbeOpener(L"QuilvernProbeHtml",
                   [](WPARAM, LPARAM) { CHtmlProbeWindow::Open(AfxGetMainWnd(), GetProbeFile() + L".html"); });
    AddProbeSection([](CProbeReport& report) {
        // With no window open the section adds nothing to the report.
        if (const CHtmlProbeWindow* window = CHtmlProbeWindow::Current())
            window->AddToProbe(report);
    });
}

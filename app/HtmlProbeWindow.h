// The probe's view of formatted text: a window that exists only for end-to-end tests. When a
// test sends the registered message "QuilvernProbeHtml" to the main frame of a program started
// with the probe (app/Probe.h), the window opens over the frame and draws the markup of the
// file "<probe file>.html" (UTF-8) with a CPPHtmlDrawer, forwarding the mouse to it. Clicked
// URLs and message links are recorded, not followed.
//
// It adds to each probe report:
//   html	size=W,H	lines=N	hovered=N	window=HWND	opened=N
//   htmllink	index=0	type=1	link=0	target=https://...	rect=L,T,R,B
//   htmlrun	kind=text	text=...	rect=L,T,R,B	weight=400	italic=0	underline=0	colour=#RRGGBB	size=13	face=verdana
//   htmlopened	kind=url|msg	target=...
// in client coordinates of the window. One window at a time; user-interface thread only.
#pragma once

#include "framework/win/Wnd.h"
#include "htmltext/PPHtmlDrawer.h"

#include <vector>

class CProbeReport;

class CHtmlProbeWindow : public CWnd
{
    DECLARE_DYNAMIC(CHtmlProbeWindow)
    DECLARE_MESSAGE_MAP()
public:
    // Closes an open window and opens a new one over owner on the file's markup.
    static void Open(CWnd* owner, const CString& markupFile);
    // The open window, or null.
    static CHtmlProbeWindow* Current();
    void AddToProbe(CProbeReport& report) const;

    // The margin around the drawn text, in pixels.
    static constexpr int kMargin = 10;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    void PostNcDestroy() override;
    LRESULT OnRepaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnHyperlink(WPARAM wParam, LPARAM lParam);

private:
    CHtmlProbeWindow() = default;
    BOOL Create(CWnd* owner, const CString& markup);

    struct Opened
    {
        CString kind;
        CString target;
    };
    CPPHtmlDrawer m_drawer;
    SIZE m_size = {};
    std::vector<Opened> m_opened;
};

// Registers the opener "QuilvernProbeHtml" and the window's lines of the report.
void RegisterHtmlProbe();

#include "framework/win/WndMsgMap.h"

namespace AfxWmDispatch
{
BOOL Create(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<int(LPCREATESTRUCT)>::Call(t, p, reinterpret_cast<LPCREATESTRUCT>(l)));
    return TRUE;
}
BOOL Destroy(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Ncdestroy(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Close(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Size(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, int, int)>::Call(t, p, (UINT)w, (short)LOWORD(l), (short)HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Sizing(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, LPRECT)>::Call(t, p, (UINT)w, reinterpret_cast<LPRECT>(l));
    *r = TRUE;
    return TRUE;
}
BOOL Move(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(int, int)>::Call(t, p, (short)LOWORD(l), (short)HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Paint(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Ncpaint(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Erasebkgnd(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<BOOL(CDC*)>::Call(t, p, CDC::FromHandle(reinterpret_cast<HDC>(w))));
    return TRUE;
}
BOOL Timer(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT_PTR)>::Call(t, p, (UINT_PTR)w);
    *r = 0;
    return TRUE;
}
BOOL Setfocus(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(CWnd*)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(w)));
    *r = 0;
    return TRUE;
}
BOOL Killfocus(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(CWnd*)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(w)));
    *r = 0;
    return TRUE;
}
BOOL Keydown(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, UINT)>::Call(t, p, (UINT)w, LOWORD(l), HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Keyup(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, UINT)>::Call(t, p, (UINT)w, LOWORD(l), HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Char(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, UINT)>::Call(t, p, (UINT)w, LOWORD(l), HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Syskeydown(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, UINT)>::Call(t, p, (UINT)w, LOWORD(l), HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Syskeyup(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, UINT)>::Call(t, p, (UINT)w, LOWORD(l), HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Syschar(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, UINT)>::Call(t, p, (UINT)w, LOWORD(l), HIWORD(l));
    *r = 0;
    return TRUE;
}
BOOL Lbuttondown(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Lbuttonup(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Lbuttondblclk(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Rbuttondown(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Rbuttonup(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Rbuttondblclk(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Mbuttondown(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Mbuttonup(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Mousemove(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Mousewheel(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<BOOL(UINT, short, CPoint)>::Call(t, p, LOWORD(w), (short)HIWORD(w), CPoint(l)));
    return TRUE;
}
BOOL Mouseleave(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Hscroll(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, CScrollBar*)>::Call(t, p, LOWORD(w), HIWORD(w), static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))));
    *r = 0;
    return TRUE;
}
BOOL Vscroll(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, CScrollBar*)>::Call(t, p, LOWORD(w), HIWORD(w), static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))));
    *r = 0;
    return TRUE;
}
BOOL Contextmenu(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(CWnd*, CPoint)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(w)), CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Setcursor(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<BOOL(CWnd*, UINT, UINT)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l)));
    return TRUE;
}
BOOL Getminmaxinfo(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(MINMAXINFO*)>::Call(t, p, reinterpret_cast<MINMAXINFO*>(l));
    *r = 0;
    return TRUE;
}
BOOL Showwindow(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(BOOL, UINT)>::Call(t, p, (BOOL)w, (UINT)l);
    *r = 0;
    return TRUE;
}
BOOL Activate(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CWnd*, BOOL)>::Call(t, p, LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w) != 0);
    *r = 0;
    return TRUE;
}
BOOL Activateapp(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(BOOL, DWORD)>::Call(t, p, (BOOL)w, (DWORD)l);
    *r = 0;
    return TRUE;
}
BOOL Mouseactivate(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<int(CWnd*, UINT, UINT)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l)));
    return TRUE;
}
BOOL Initmenupopup(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(CMenu*, UINT, BOOL)>::Call(t, p, CMenu::FromHandle(reinterpret_cast<HMENU>(w)), LOWORD(l), HIWORD(l) != 0);
    *r = 0;
    return TRUE;
}
BOOL Drawitem(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(int, LPDRAWITEMSTRUCT)>::Call(t, p, (int)w, reinterpret_cast<LPDRAWITEMSTRUCT>(l));
    *r = TRUE;
    return TRUE;
}
BOOL Measureitem(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(int, LPMEASUREITEMSTRUCT)>::Call(t, p, (int)w, reinterpret_cast<LPMEASUREITEMSTRUCT>(l));
    *r = TRUE;
    return TRUE;
}
BOOL Nchittest(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<LRESULT(CPoint)>::Call(t, p, CPoint(l)));
    return TRUE;
}
BOOL Nccalcsize(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(BOOL, NCCALCSIZE_PARAMS*)>::Call(t, p, (BOOL)w, reinterpret_cast<NCCALCSIZE_PARAMS*>(l));
    *r = 0;
    return TRUE;
}
BOOL Nclbuttondown(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Nclbuttondblclk(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, CPoint)>::Call(t, p, (UINT)w, CPoint(l));
    *r = 0;
    return TRUE;
}
BOOL Windowposchanging(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(WINDOWPOS*)>::Call(t, p, reinterpret_cast<WINDOWPOS*>(l));
    *r = 0;
    return TRUE;
}
BOOL Windowposchanged(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(WINDOWPOS*)>::Call(t, p, reinterpret_cast<WINDOWPOS*>(l));
    *r = 0;
    return TRUE;
}
BOOL Syscommand(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, LPARAM)>::Call(t, p, (UINT)w, l);
    *r = 0;
    return TRUE;
}
BOOL Enable(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(BOOL)>::Call(t, p, (BOOL)w);
    *r = 0;
    return TRUE;
}
BOOL Dropfiles(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(HDROP)>::Call(t, p, reinterpret_cast<HDROP>(w));
    *r = 0;
    return TRUE;
}
BOOL Getdlgcode(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<UINT()>::Call(t, p));
    return TRUE;
}
BOOL Capturechanged(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(CWnd*)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(l)));
    *r = 0;
    return TRUE;
}
BOOL Cancelmode(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Settingchange(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, LPCTSTR)>::Call(t, p, (UINT)w, reinterpret_cast<LPCTSTR>(l));
    *r = 0;
    return TRUE;
}
BOOL Syscolorchange(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void()>::Call(t, p);
    *r = 0;
    return TRUE;
}
BOOL Queryendsession(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<BOOL()>::Call(t, p));
    return TRUE;
}
BOOL Endsession(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(BOOL)>::Call(t, p, (BOOL)w);
    *r = 0;
    return TRUE;
}
BOOL Menuselect(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, UINT, HMENU)>::Call(t, p, LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l));
    *r = 0;
    return TRUE;
}
BOOL Copydata(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<BOOL(CWnd*, COPYDATASTRUCT*)>::Call(t, p, CWnd::FromHandle(reinterpret_cast<HWND>(w)), reinterpret_cast<COPYDATASTRUCT*>(l)));
    return TRUE;
}
BOOL Helpinfo(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = static_cast<LRESULT>(AfxHandler<BOOL(HELPINFO*)>::Call(t, p, reinterpret_cast<HELPINFO*>(l)));
    return TRUE;
}
BOOL Parentnotify(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    AfxHandler<void(UINT, LPARAM)>::Call(t, p, LOWORD(w), l);
    *r = 0;
    return TRUE;
}
BOOL Ctlcolor(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    WPARAM w = a.wParam;
    LPARAM l = a.lParam;
    (void)w;
    (void)l;
    *r = reinterpret_cast<LRESULT>(AfxHandler<HBRUSH(CDC*, CWnd*, UINT)>::Call(t, p, CDC::FromHandle(reinterpret_cast<HDC>(w)), CWnd::FromHandle(reinterpret_cast<HWND>(l)), AfxCtlColorKind()));
    return TRUE;
}
BOOL CtlColorReflect(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    HBRUSH brush = AfxHandler<HBRUSH(CDC*, UINT)>::Call(t, p, CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), AfxCtlColorKind());
    *r = reinterpret_cast<LRESULT>(brush);
    return brush != nullptr;
}
}

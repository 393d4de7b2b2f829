/*
 * Adapts raw window messages to typed handler calls, with one small function for each kind of
 * message. They share one signature, so a caller can hold and call them uniformly, passing the
 * target object, the generic handler pointer, the raw message parameters and a place for the
 * result. The macro generates almost all of them from a handler signature, a result policy and a
 * list of argument expressions, and these report the message as handled whatever the handler
 * returned. The reflected colour dispatcher is written by hand because its return value depends on
 * the handler's answer. The functions keep no state of their own between calls.
 */
#include "framework/win/WndMsgMap.h"

// Each dispatcher unpacks wParam (w) and lParam (l) into the handler's arguments and
// turns its return value into the message result.
#define QV_WM_DISPATCH(name, sig, result, ...)                                            \
    BOOL name(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)        \
    {                                                                                    \
        WPARAM w = a.wParam;                                                             \
        LPARAM l = a.lParam;                                                             \
        (void)w;                                                                         \
        (void)l;                                                                         \
        result(AfxHandler<sig>::Call(t, p, ##__VA_ARGS__));                              \
        return TRUE;                                                                     \
    }
// For handlers whose return value is itself the answer. The cast keeps the sign of an int: a
// Create handler returning -1 gives an LRESULT of -1 in 64-bit builds too, which Windows takes as
// a refusal to create the window.
#define QV_AS_RESULT(call) *r = static_cast<LRESULT>(call)
// A handle such as HBRUSH is a pointer type, which static_cast cannot turn into an integer, hence
// a separate policy.
#define QV_AS_POINTER(call) *r = reinterpret_cast<LRESULT>(call)
// The call may be void, so it can't stand on the right of an assignment; the comma operator runs
// it first and then stores the result. If the handler throws, *r keeps its former value.
#define QV_AS_ZERO(call) (call, *r = 0)
// Used for WM_SIZING, WM_DRAWITEM and WM_MEASUREITEM, where Windows expects TRUE, not zero, from a
// window that processed the message.
#define QV_AS_TRUE(call) (call, *r = TRUE)

namespace AfxWmDispatch
{
// In this table the signature must agree with the argument list after the policy; a handler
// without arguments leaves that list out, and ## drops the comma before it. Signed 16-bit values
// go through short before widening: a WM_MOVE low word of 0xFFF6 gives x = -10, where a plain
// LOWORD would give 65526. Likewise a wheel high word of 0xFF88 gives -120. Window objects made by
// FromHandle may be temporary, so handlers should not store those pointers.
QV_WM_DISPATCH(Create, int(LPCREATESTRUCT), QV_AS_RESULT, reinterpret_cast<LPCREATESTRUCT>(l))
QV_WM_DISPATCH(Destroy, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Ncdestroy, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Close, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Size, void(UINT, int, int), QV_AS_ZERO, (UINT)w, (short)LOWORD(l), (short)HIWORD(l))
QV_WM_DISPATCH(Sizing, void(UINT, LPRECT), QV_AS_TRUE, (UINT)w, reinterpret_cast<LPRECT>(l))
QV_WM_DISPATCH(Move, void(int, int), QV_AS_ZERO, (short)LOWORD(l), (short)HIWORD(l))
QV_WM_DISPATCH(Paint, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Ncpaint, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Erasebkgnd, BOOL(CDC*), QV_AS_RESULT, CDC::FromHandle(reinterpret_cast<HDC>(w)))
QV_WM_DISPATCH(Timer, void(UINT_PTR), QV_AS_ZERO, (UINT_PTR)w)
QV_WM_DISPATCH(Setfocus, void(CWnd*), QV_AS_ZERO, CWnd::FromHandle(reinterpret_cast<HWND>(w)))
QV_WM_DISPATCH(Killfocus, void(CWnd*), QV_AS_ZERO, CWnd::FromHandle(reinterpret_cast<HWND>(w)))
QV_WM_DISPATCH(Keydown, void(UINT, UINT, UINT), QV_AS_ZERO, (UINT)w, LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Keyup, void(UINT, UINT, UINT), QV_AS_ZERO, (UINT)w, LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Char, void(UINT, UINT, UINT), QV_AS_ZERO, (UINT)w, LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Syskeydown, void(UINT, UINT, UINT), QV_AS_ZERO, (UINT)w, LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Syskeyup, void(UINT, UINT, UINT), QV_AS_ZERO, (UINT)w, LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Syschar, void(UINT, UINT, UINT), QV_AS_ZERO, (UINT)w, LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Lbuttondown, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Lbuttonup, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Lbuttondblclk, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Rbuttondown, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Rbuttonup, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Rbuttondblclk, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Mbuttondown, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Mbuttonup, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Mousemove, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Mousewheel, BOOL(UINT, short, CPoint), QV_AS_RESULT, LOWORD(w), (short)HIWORD(w), CPoint(l))
QV_WM_DISPATCH(Mouseleave, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Hscroll, void(UINT, UINT, CScrollBar*), QV_AS_ZERO, LOWORD(w), HIWORD(w), static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))))
QV_WM_DISPATCH(Vscroll, void(UINT, UINT, CScrollBar*), QV_AS_ZERO, LOWORD(w), HIWORD(w), static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l))))
QV_WM_DISPATCH(Contextmenu, void(CWnd*, CPoint), QV_AS_ZERO, CWnd::FromHandle(reinterpret_cast<HWND>(w)), CPoint(l))
QV_WM_DISPATCH(Setcursor, BOOL(CWnd*, UINT, UINT), QV_AS_RESULT, CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Getminmaxinfo, void(MINMAXINFO*), QV_AS_ZERO, reinterpret_cast<MINMAXINFO*>(l))
QV_WM_DISPATCH(Showwindow, void(BOOL, UINT), QV_AS_ZERO, (BOOL)w, (UINT)l)
QV_WM_DISPATCH(Activate, void(UINT, CWnd*, BOOL), QV_AS_ZERO, LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), HIWORD(w) != 0)
QV_WM_DISPATCH(Activateapp, void(BOOL, DWORD), QV_AS_ZERO, (BOOL)w, (DWORD)l)
QV_WM_DISPATCH(Mouseactivate, int(CWnd*, UINT, UINT), QV_AS_RESULT, CWnd::FromHandle(reinterpret_cast<HWND>(w)), LOWORD(l), HIWORD(l))
QV_WM_DISPATCH(Initmenupopup, void(CMenu*, UINT, BOOL), QV_AS_ZERO, CMenu::FromHandle(reinterpret_cast<HMENU>(w)), LOWORD(l), HIWORD(l) != 0)
QV_WM_DISPATCH(Drawitem, void(int, LPDRAWITEMSTRUCT), QV_AS_TRUE, (int)w, reinterpret_cast<LPDRAWITEMSTRUCT>(l))
QV_WM_DISPATCH(Measureitem, void(int, LPMEASUREITEMSTRUCT), QV_AS_TRUE, (int)w, reinterpret_cast<LPMEASUREITEMSTRUCT>(l))
QV_WM_DISPATCH(Nchittest, LRESULT(CPoint), QV_AS_RESULT, CPoint(l))
QV_WM_DISPATCH(Nccalcsize, void(BOOL, NCCALCSIZE_PARAMS*), QV_AS_ZERO, (BOOL)w, reinterpret_cast<NCCALCSIZE_PARAMS*>(l))
QV_WM_DISPATCH(Nclbuttondown, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Nclbuttondblclk, void(UINT, CPoint), QV_AS_ZERO, (UINT)w, CPoint(l))
QV_WM_DISPATCH(Windowposchanging, void(WINDOWPOS*), QV_AS_ZERO, reinterpret_cast<WINDOWPOS*>(l))
QV_WM_DISPATCH(Windowposchanged, void(WINDOWPOS*), QV_AS_ZERO, reinterpret_cast<WINDOWPOS*>(l))
QV_WM_DISPATCH(Syscommand, void(UINT, LPARAM), QV_AS_ZERO, (UINT)w, l)
QV_WM_DISPATCH(Enable, void(BOOL), QV_AS_ZERO, (BOOL)w)
QV_WM_DISPATCH(Dropfiles, void(HDROP), QV_AS_ZERO, reinterpret_cast<HDROP>(w))
QV_WM_DISPATCH(Getdlgcode, UINT(), QV_AS_RESULT)
QV_WM_DISPATCH(Capturechanged, void(CWnd*), QV_AS_ZERO, CWnd::FromHandle(reinterpret_cast<HWND>(l)))
QV_WM_DISPATCH(Cancelmode, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Settingchange, void(UINT, LPCTSTR), QV_AS_ZERO, (UINT)w, reinterpret_cast<LPCTSTR>(l))
QV_WM_DISPATCH(Syscolorchange, void(), QV_AS_ZERO)
QV_WM_DISPATCH(Queryendsession, BOOL(), QV_AS_RESULT)
QV_WM_DISPATCH(Endsession, void(BOOL), QV_AS_ZERO, (BOOL)w)
QV_WM_DISPATCH(Menuselect, void(UINT, UINT, HMENU), QV_AS_ZERO, LOWORD(w), HIWORD(w), reinterpret_cast<HMENU>(l))
QV_WM_DISPATCH(Copydata, BOOL(CWnd*, COPYDATASTRUCT*), QV_AS_RESULT, CWnd::FromHandle(reinterpret_cast<HWND>(w)), reinterpret_cast<COPYDATASTRUCT*>(l))
QV_WM_DISPATCH(Helpinfo, BOOL(HELPINFO*), QV_AS_RESULT, reinterpret_cast<HELPINFO*>(l))
QV_WM_DISPATCH(Parentnotify, void(UINT, LPARAM), QV_AS_ZERO, LOWORD(w), l)
QV_WM_DISPATCH(Ctlcolor, HBRUSH(CDC*, CWnd*, UINT), QV_AS_POINTER, CDC::FromHandle(reinterpret_cast<HDC>(w)), CWnd::FromHandle(reinterpret_cast<HWND>(l)), AfxCtlColorKind())
BOOL CtlColorReflect(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    // The handler gets no CWnd argument, as the control is itself the target here. The kind of
    // control can't be read from wParam or lParam, which carry only the device context and the
    // window; Windows tells the kinds apart by message number.
    HBRUSH brush = AfxHandler<HBRUSH(CDC*, UINT)>::Call(t, p, CDC::FromHandle(reinterpret_cast<HDC>(a.wParam)), AfxCtlColorKind());
    *r = reinterpret_cast<LRESULT>(brush);
    // A null brush means the control declines: the result is 0 and FALSE reports the message as
    // not handled, so a colour can still be chosen elsewhere. Returning TRUE here would make the
    // empty answer final.
    return brush != nullptr;
}
}

// The ON_WM_* entries of message maps and their dispatchers: each entry names the handler
// the framework calls for one window message, with the handler's signature checked.
#pragma once

#include "framework/win/Wnd.h"

// The kind of control of the WM_CTLCOLORxxx being handled (CTLCOLOR_EDIT...).
UINT AfxCtlColorKind();

namespace AfxWmDispatch
{
// The dispatchers share this one signature so that entries with quite different handler types can
// be called alike. The handler arrives as a plain AFX_PMSG, which says nothing of its real
// arguments; the ON_WM_* macro that names both the handler type and the dispatcher is what keeps
// the two in step. Change a handler's type in its macro and the dispatcher must change with it.
// The message's result goes out through the LRESULT*, apart from the BOOL returned.
BOOL Create(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Destroy(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Ncdestroy(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Close(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Size(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Sizing(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Move(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Paint(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Ncpaint(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Erasebkgnd(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Timer(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Setfocus(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Killfocus(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Keydown(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Keyup(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Char(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Syskeydown(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Syskeyup(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Syschar(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Lbuttondown(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Lbuttonup(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Lbuttondblclk(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Rbuttondown(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Rbuttonup(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Rbuttondblclk(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Mbuttondown(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Mbuttonup(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Mousemove(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Mousewheel(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Mouseleave(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Hscroll(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Vscroll(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Contextmenu(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Setcursor(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Getminmaxinfo(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Showwindow(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Activate(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Activateapp(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Mouseactivate(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Initmenupopup(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Drawitem(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Measureitem(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Nchittest(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Nccalcsize(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Nclbuttondown(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Nclbuttondblclk(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Windowposchanging(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Windowposchanged(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Syscommand(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Enable(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Dropfiles(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Getdlgcode(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Capturechanged(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Cancelmode(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Settingchange(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Syscolorchange(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Queryendsession(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Endsession(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Menuselect(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Copydata(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Helpinfo(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Parentnotify(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
BOOL Ctlcolor(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
// Kept apart from Ctlcolor because the handler types differ: a reflected message is answered by
// the control itself, so its handler takes no CWnd*.
BOOL CtlColorReflect(CCmdTarget*, AFX_PMSG, const AFX_DISPATCH_ARGS&, LRESULT*);
}

// The handler's name is fixed by the macro, so a class using an entry must declare a member of
// that name and type. Here the int matters: Windows takes -1 as a refusal and destroys the window,
// 0 as leave to go on.
#define ON_WM_CREATE() QV_ENTRY(WM_CREATE, 0, 0, 0, int(LPCREATESTRUCT), OnCreate, AfxWmDispatch::Create)
// Child windows still exist when this message comes, so state held in them can be read here.
#define ON_WM_DESTROY() QV_ENTRY(WM_DESTROY, 0, 0, 0, void(), OnDestroy, AfxWmDispatch::Destroy)
// Comes after the child windows are gone; nothing may be read from them any more.
#define ON_WM_NCDESTROY() QV_ENTRY(WM_NCDESTROY, 0, 0, 0, void(), OnNcDestroy, AfxWmDispatch::Ncdestroy)
// A request, not a fact: the window stays open unless the handler or the default processing
// destroys it.
#define ON_WM_CLOSE() QV_ENTRY(WM_CLOSE, 0, 0, 0, void(), OnClose, AfxWmDispatch::Close)
// The two ints are the size of the client area, not of the window. Minimising reports 0 by 0, so a
// layout that divides by them has to allow for zero.
#define ON_WM_SIZE() QV_ENTRY(WM_SIZE, 0, 0, 0, void(UINT, int, int), OnSize, AfxWmDispatch::Size)
// The rectangle is in screen coordinates and may be changed in place, which is how a handler
// limits the drag; the UINT says which edge or corner is dragged.
#define ON_WM_SIZING() QV_ENTRY(WM_SIZING, 0, 0, 0, void(UINT, LPRECT), OnSizing, AfxWmDispatch::Sizing)
// Signed, because a monitor left of or above the primary one has negative coordinates: a low word
// of 0xFFF6 means -10, not 65526.
#define ON_WM_MOVE() QV_ENTRY(WM_MOVE, 0, 0, 0, void(int, int), OnMove, AfxWmDispatch::Move)
// The handler has to validate the window (BeginPaint and EndPaint do), or Windows goes on sending
// the message.
#define ON_WM_PAINT() QV_ENTRY(WM_PAINT, 0, 0, 0, void(), OnPaint, AfxWmDispatch::Paint)
#define ON_WM_NCPAINT() QV_ENTRY(WM_NCPAINT, 0, 0, 0, void(), OnNcPaint, AfxWmDispatch::Ncpaint)
// A nonzero answer says the background is done; zero leaves it marked for erasing when painting
// begins.
#define ON_WM_ERASEBKGND() QV_ENTRY(WM_ERASEBKGND, 0, 0, 0, BOOL(CDC*), OnEraseBkgnd, AfxWmDispatch::Erasebkgnd)
// Timer identifiers are as wide as a pointer; a plain UINT would cut them in a 64-bit build.
#define ON_WM_TIMER() QV_ENTRY(WM_TIMER, 0, 0, 0, void(UINT_PTR), OnTimer, AfxWmDispatch::Timer)
#define ON_WM_SETFOCUS() QV_ENTRY(WM_SETFOCUS, 0, 0, 0, void(CWnd*), OnSetFocus, AfxWmDispatch::Setfocus)
// The focus is already on its way to another window, so the handler must not move it or activate a
// window itself.
#define ON_WM_KILLFOCUS() QV_ENTRY(WM_KILLFOCUS, 0, 0, 0, void(CWnd*), OnKillFocus, AfxWmDispatch::Killfocus)
// The arguments are the virtual key code, the repeat count and the flags. A held key can arrive as
// one message with a count above 1.
#define ON_WM_KEYDOWN() QV_ENTRY(WM_KEYDOWN, 0, 0, 0, void(UINT, UINT, UINT), OnKeyDown, AfxWmDispatch::Keydown)
#define ON_WM_KEYUP() QV_ENTRY(WM_KEYUP, 0, 0, 0, void(UINT, UINT, UINT), OnKeyUp, AfxWmDispatch::Keyup)
// Carries a character code that TranslateMessage made from a key press, not a virtual key code as
// WM_KEYDOWN does.
#define ON_WM_CHAR() QV_ENTRY(WM_CHAR, 0, 0, 0, void(UINT, UINT, UINT), OnChar, AfxWmDispatch::Char)
// Keys pressed with Alt, and F10, come here. The default processing turns them into menu access
// and Alt+F4, so a handler that keeps them to itself switches those off.
#define ON_WM_SYSKEYDOWN() QV_ENTRY(WM_SYSKEYDOWN, 0, 0, 0, void(UINT, UINT, UINT), OnSysKeyDown, AfxWmDispatch::Syskeydown)
#define ON_WM_SYSKEYUP() QV_ENTRY(WM_SYSKEYUP, 0, 0, 0, void(UINT, UINT, UINT), OnSysKeyUp, AfxWmDispatch::Syskeyup)
#define ON_WM_SYSCHAR() QV_ENTRY(WM_SYSCHAR, 0, 0, 0, void(UINT, UINT, UINT), OnSysChar, AfxWmDispatch::Syschar)
// The point is in client coordinates, and turns negative when the mouse is captured and moves left
// of or above the client area.
#define ON_WM_LBUTTONDOWN() QV_ENTRY(WM_LBUTTONDOWN, 0, 0, 0, void(UINT, CPoint), OnLButtonDown, AfxWmDispatch::Lbuttondown)
#define ON_WM_LBUTTONUP() QV_ENTRY(WM_LBUTTONUP, 0, 0, 0, void(UINT, CPoint), OnLButtonUp, AfxWmDispatch::Lbuttonup)
// Sent only to window classes with CS_DBLCLKS. It takes the place of the second button-down: the
// order is down, up, double-click, up.
#define ON_WM_LBUTTONDBLCLK() QV_ENTRY(WM_LBUTTONDBLCLK, 0, 0, 0, void(UINT, CPoint), OnLButtonDblClk, AfxWmDispatch::Lbuttondblclk)
#define ON_WM_RBUTTONDOWN() QV_ENTRY(WM_RBUTTONDOWN, 0, 0, 0, void(UINT, CPoint), OnRButtonDown, AfxWmDispatch::Rbuttondown)
// The default processing makes WM_CONTEXTMENU out of this message; a handler that does not pass it
// on loses the context menu.
#define ON_WM_RBUTTONUP() QV_ENTRY(WM_RBUTTONUP, 0, 0, 0, void(UINT, CPoint), OnRButtonUp, AfxWmDispatch::Rbuttonup)
#define ON_WM_RBUTTONDBLCLK() QV_ENTRY(WM_RBUTTONDBLCLK, 0, 0, 0, void(UINT, CPoint), OnRButtonDblClk, AfxWmDispatch::Rbuttondblclk)
#define ON_WM_MBUTTONDOWN() QV_ENTRY(WM_MBUTTONDOWN, 0, 0, 0, void(UINT, CPoint), OnMButtonDown, AfxWmDispatch::Mbuttondown)
#define ON_WM_MBUTTONUP() QV_ENTRY(WM_MBUTTONUP, 0, 0, 0, void(UINT, CPoint), OnMButtonUp, AfxWmDispatch::Mbuttonup)
// Windows may send this although the mouse has not moved, so a handler that reacts to movement
// should compare with the last point.
#define ON_WM_MOUSEMOVE() QV_ENTRY(WM_MOUSEMOVE, 0, 0, 0, void(UINT, CPoint), OnMouseMove, AfxWmDispatch::Mousemove)
// The short is the signed wheel distance, 120 for one notch: a high word of 0xFF88 is -120, one
// notch towards the user. Finer wheels send smaller steps. Windows gives the point in screen
// coordinates, unlike the button messages.
#define ON_WM_MOUSEWHEEL() QV_ENTRY(WM_MOUSEWHEEL, 0, 0, 0, BOOL(UINT, short, CPoint), OnMouseWheel, AfxWmDispatch::Mousewheel)
// Comes once for each TrackMouseEvent request with TME_LEAVE, so tracking has to be asked for
// again after the mouse returns.
#define ON_WM_MOUSELEAVE() QV_ENTRY(WM_MOUSELEAVE, 0, 0, 0, void(), OnMouseLeave, AfxWmDispatch::Mouseleave)
// Windows packs the thumb position into 16 bits: position 70000 arrives as 4464. Longer ranges
// need GetScrollInfo.
#define ON_WM_HSCROLL() QV_ENTRY(WM_HSCROLL, 0, 0, 0, void(UINT, UINT, CScrollBar*), OnHScroll, AfxWmDispatch::Hscroll)
#define ON_WM_VSCROLL() QV_ENTRY(WM_VSCROLL, 0, 0, 0, void(UINT, UINT, CScrollBar*), OnVScroll, AfxWmDispatch::Vscroll)
// The point is in screen coordinates; a menu opened from the keyboard gives (-1, -1), and the
// handler has to choose a place itself.
#define ON_WM_CONTEXTMENU() QV_ENTRY(WM_CONTEXTMENU, 0, 0, 0, void(CWnd*, CPoint), OnContextMenu, AfxWmDispatch::Contextmenu)
// TRUE ends the search for a cursor; FALSE lets it go on. The two UINTs are the hit-test code and
// the mouse message behind it.
#define ON_WM_SETCURSOR() QV_ENTRY(WM_SETCURSOR, 0, 0, 0, BOOL(CWnd*, UINT, UINT), OnSetCursor, AfxWmDispatch::Setcursor)
// An overlapped window gets this before WM_CREATE, so the handler must not lean on anything
// OnCreate makes.
#define ON_WM_GETMINMAXINFO() QV_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, void(MINMAXINFO*), OnGetMinMaxInfo, AfxWmDispatch::Getminmaxinfo)
#define ON_WM_SHOWWINDOW() QV_ENTRY(WM_SHOWWINDOW, 0, 0, 0, void(BOOL, UINT), OnShowWindow, AfxWmDispatch::Showwindow)
#define ON_WM_ACTIVATE() QV_ENTRY(WM_ACTIVATE, 0, 0, 0, void(UINT, CWnd*, BOOL), OnActivate, AfxWmDispatch::Activate)
#define ON_WM_ACTIVATEAPP() QV_ENTRY(WM_ACTIVATEAPP, 0, 0, 0, void(BOOL, DWORD), OnActivateApp, AfxWmDispatch::Activateapp)
// The answer is an MA_* value, which decides both whether the window is activated and whether the
// click itself is dropped.
#define ON_WM_MOUSEACTIVATE() QV_ENTRY(WM_MOUSEACTIVATE, 0, 0, 0, int(CWnd*, UINT, UINT), OnMouseActivate, AfxWmDispatch::Mouseactivate)
// Sent before the menu is shown, the moment to enable or check its items. The BOOL marks the
// window menu.
#define ON_WM_INITMENUPOPUP() QV_ENTRY(WM_INITMENUPOPUP, 0, 0, 0, void(CMenu*, UINT, BOOL), OnInitMenuPopup, AfxWmDispatch::Initmenupopup)
// The int is the control's identifier, 0 when the item belongs to a menu.
#define ON_WM_DRAWITEM() QV_ENTRY(WM_DRAWITEM, 0, 0, 0, void(int, LPDRAWITEMSTRUCT), OnDrawItem, AfxWmDispatch::Drawitem)
// Can arrive before WM_INITDIALOG for a dialog's owner-drawn controls, so the dialog's own set-up
// may not have run yet.
#define ON_WM_MEASUREITEM() QV_ENTRY(WM_MEASUREITEM, 0, 0, 0, void(int, LPMEASUREITEMSTRUCT), OnMeasureItem, AfxWmDispatch::Measureitem)
// Answers an HT* code for a point in screen coordinates; the codes include negative ones such as
// HTTRANSPARENT (-1).
#define ON_WM_NCHITTEST() QV_ENTRY(WM_NCHITTEST, 0, 0, 0, LRESULT(CPoint), OnNcHitTest, AfxWmDispatch::Nchittest)
// With FALSE, Windows passes a single RECT rather than the whole structure, so only rgrc[0] may
// then be touched.
#define ON_WM_NCCALCSIZE() QV_ENTRY(WM_NCCALCSIZE, 0, 0, 0, void(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize, AfxWmDispatch::Nccalcsize)
// The UINT is the hit-test code, not the key flags of the client message, and the point is in
// screen coordinates.
#define ON_WM_NCLBUTTONDOWN() QV_ENTRY(WM_NCLBUTTONDOWN, 0, 0, 0, void(UINT, CPoint), OnNcLButtonDown, AfxWmDispatch::Nclbuttondown)
#define ON_WM_NCLBUTTONDBLCLK() QV_ENTRY(WM_NCLBUTTONDBLCLK, 0, 0, 0, void(UINT, CPoint), OnNcLButtonDblClk, AfxWmDispatch::Nclbuttondblclk)
#define ON_WM_WINDOWPOSCHANGING() QV_ENTRY(WM_WINDOWPOSCHANGING, 0, 0, 0, void(WINDOWPOS*), OnWindowPosChanging, AfxWmDispatch::Windowposchanging)
// The default processing makes WM_SIZE and WM_MOVE from this message; a handler that keeps it to
// itself stops both.
#define ON_WM_WINDOWPOSCHANGED() QV_ENTRY(WM_WINDOWPOSCHANGED, 0, 0, 0, void(WINDOWPOS*), OnWindowPosChanged, AfxWmDispatch::Windowposchanged)
// Windows uses the low four bits of the command itself, so it is compared after masking: 0xF012 &
// 0xFFF0 gives 0xF010, SC_MOVE.
#define ON_WM_SYSCOMMAND() QV_ENTRY(WM_SYSCOMMAND, 0, 0, 0, void(UINT, LPARAM), OnSysCommand, AfxWmDispatch::Syscommand)
#define ON_WM_ENABLE() QV_ENTRY(WM_ENABLE, 0, 0, 0, void(BOOL), OnEnable, AfxWmDispatch::Enable)
#define ON_WM_DROPFILES() QV_ENTRY(WM_DROPFILES, 0, 0, 0, void(HDROP), OnDropFiles, AfxWmDispatch::Dropfiles)
// Without DLGC_WANTARROWS or DLGC_WANTTAB in the answer, a dialog keeps those keys for moving
// between controls.
#define ON_WM_GETDLGCODE() QV_ENTRY(WM_GETDLGCODE, 0, 0, 0, UINT(), OnGetDlgCode, AfxWmDispatch::Getdlgcode)
// Also sent when the window gives up the capture itself, so clean-up here must bear running after
// an ordinary button-up.
#define ON_WM_CAPTURECHANGED() QV_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, void(CWnd*), OnCaptureChanged, AfxWmDispatch::Capturechanged)
#define ON_WM_CANCELMODE() QV_ENTRY(WM_CANCELMODE, 0, 0, 0, void(), OnCancelMode, AfxWmDispatch::Cancelmode)
#define ON_WM_SETTINGCHANGE() QV_ENTRY(WM_SETTINGCHANGE, 0, 0, 0, void(UINT, LPCTSTR), OnSettingChange, AfxWmDispatch::Settingchange)
#define ON_WM_SYSCOLORCHANGE() QV_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, void(), OnSysColorChange, AfxWmDispatch::Syscolorchange)
// FALSE objects to the end of the session; WM_ENDSESSION then tells how it was decided.
#define ON_WM_QUERYENDSESSION() QV_ENTRY(WM_QUERYENDSESSION, 0, 0, 0, BOOL(), OnQueryEndSession, AfxWmDispatch::Queryendsession)
// With TRUE the process may be ended as soon as the handler returns, so data has to be saved here,
// not in OnDestroy.
#define ON_WM_ENDSESSION() QV_ENTRY(WM_ENDSESSION, 0, 0, 0, void(BOOL), OnEndSession, AfxWmDispatch::Endsession)
// Flags of 0xFFFF with a null menu mean that the menu has closed.
#define ON_WM_MENUSELECT() QV_ENTRY(WM_MENUSELECT, 0, 0, 0, void(UINT, UINT, HMENU), OnMenuSelect, AfxWmDispatch::Menuselect)
// The data belongs to the sender and lasts only for the call; what is needed later must be copied.
#define ON_WM_COPYDATA() QV_ENTRY(WM_COPYDATA, 0, 0, 0, BOOL(CWnd*, COPYDATASTRUCT*), OnCopyData, AfxWmDispatch::Copydata)
#define ON_WM_HELPINFO() QV_ENTRY(WM_HELPINFO, 0, 0, 0, BOOL(HELPINFO*), OnHelpInfo, AfxWmDispatch::Helpinfo)
#define ON_WM_PARENTNOTIFY() QV_ENTRY(WM_PARENTNOTIFY, 0, 0, 0, void(UINT, LPARAM), OnParentNotify, AfxWmDispatch::Parentnotify)
// Windows does not delete the returned brush, so it must outlive the call; a new brush for each
// message would leak. The UINT carries the kind of control.
#define ON_WM_CTLCOLOR() QV_ENTRY(WM_CTLCOLOR, 0, 0, 0, HBRUSH(CDC*, CWnd*, UINT), OnCtlColor, AfxWmDispatch::Ctlcolor)
// A control's own answer to the WM_CTLCOLORxxx its parent receives.
#define ON_WM_CTLCOLOR_REFLECT() QV_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, HBRUSH(CDC*, UINT), CtlColor, AfxWmDispatch::CtlColorReflect)

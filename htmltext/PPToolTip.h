// CPPToolTip: a top-most popup that shows HTML tips drawn by an owned CPPHtmlDrawer inside a
// balloon with rounded corners, a pointer whose tip sits on the point the tip refers to, a
// border, a blurred drop shadow and fading. Two ways to show a tip:
//  - tools: windows register tools (a window, optionally a rectangle in it, an HTML text) and
//    relay their mouse and keyboard messages (RelayEvent); a tip shows when the mouse rests
//    over a tool for the initial delay and goes after the auto-hide delay, when the mouse moves
//    on, or on a click or key;
//  - ShowTipAtPoint: a text at a screen point at once, kept until it is clicked (a link under
//    the click is followed first).
// States: hidden, showing (fading in), shown, hiding (fading out); timers 256 (initial delay),
// 257 (auto-hide), 258 (fade-in step), 259 (fade-out step), 260 (animated pictures). The timer
// handler is public so that tests step the machine themselves; the placement is a pure
// function (PlacePPToolTip) of the anchor, the sizes, the direction and the virtual screen.
//
// The pixels under the tip are read from the screen just before it shows (the window's own DC
// holds no screen pixels under desktop composition). Owns its window, drawer, region and
// bitmaps. User-interface thread only; a window that cannot be made leaves the tooltip inert.
#pragma once

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"
#include "htmltext/PPHtmlDrawer.h"

#include <functional>
#include <map>
#include <vector>

// Tool fields a record sets itself (the others take the tooltip's defaults).
constexpr UINT PPTOOLTIP_MASK_EFFECT = 0x02;
constexpr UINT PPTOOLTIP_MASK_COLORS = 0x04;
constexpr UINT PPTOOLTIP_MASK_DIRECTION = 0x08;
constexpr UINT PPTOOLTIP_MASK_BEHAVIOUR = 0x10;
constexpr UINT PPTOOLTIP_MASK_TRANSPARENCY = 0x20;

// Behaviour bits.
constexpr UINT PPTOOLTIP_MULTIPLE_SHOW = 0x01;
constexpr UINT PPTOOLTIP_TRACKING_MOUSE = 0x02;
constexpr UINT PPTOOLTIP_CLOSE_LEAVEWND = 0x04;
constexpr UINT PPTOOLTIP_NOCLOSE_OVER = 0x08;
constexpr UINT PPTOOLTIP_DISABLE_AUTOPOP = 0x10;

struct PPToolTipInfo
{
    int id = 0;
    CRect rect;          // client coordinates of the tool's window; empty: the whole window
    CString text;        // HTML
    UINT mask = 0;
    int direction = 0;
    int effect = 0;
    UINT behaviour = 0;
    BYTE granularity = 0;
    BYTE transparency = 0;
    COLORREF colourBegin = 0;
    COLORREF colourMid = 0;
    COLORREF colourEnd = 0;
};

// Where a tip of a body size goes (pointer side and position, window, pointer tip, body).
struct PPToolTipSizes
{
    int pointerWidth = 0;
    int pointerHeight = 0;
    int pointerOffset = 0;
};
struct PPToolTipPlacement
{
    int direction = 0;   // the final direction code
    CRect window;        // on the screen (without the shadow)
    CPoint tip;          // the pointer's tip inside the window
    CRect body;          // inside the window
};
PPToolTipPlacement PlacePPToolTip(POINT anchor, SIZE body, int direction, const PPToolTipSizes& sizes,
                                  const RECT& screen);

class CPPToolTip : public CWnd
{
public:
    enum State
    {
        Hidden = 0,
        Showing = 1,
        Shown = 2,
        Hiding = 3,
    };
    enum Timer : UINT_PTR
    {
        TimerShow = 256,
        TimerHide = 257,
        TimerFadeIn = 258,
        TimerFadeOut = 259,
        TimerAnimation = 260,
    };
    enum DelayKind
    {
        DelayAutoPop = 2,
        DelayInitial = 3,
        DelayFadeIn = 4,
        DelayFadeOut = 5,
        DelayAnimation = 6,
    };

    CPPToolTip();
    ~CPPToolTip() override;

    BOOL Create(CWnd* parent, BOOL balloon = TRUE);
    BOOL DestroyWindow() override;

    void AddTool(CWnd* window, const CString& text, LPCRECT rect = nullptr, int id = 0);
    // Every message of a window with tools, and every message to the tooltip; answers 0.
    BOOL RelayEvent(MSG* message);
    void ShowTipAtPoint(POINT point, const CString& text, HICON icon = nullptr);
    void Pop();

    void SetShowOptions(UINT behaviour) { m_defaults.behaviour = behaviour; }
    void SetLinkCallback(HWND window, UINT message, LPARAM lParam);
    void SetBackgroundColours(COLORREF begin, COLORREF mid, COLORREF end);
    void SetBackgroundColour(COLORREF colour) { SetBackgroundColours(colour, colour, colour); }
    void SetBackgroundEffect(int effect, BYTE granularity);
    void SetDelayTime(int kind, UINT milliseconds);
    void SetDirection(int direction) { m_defaults.direction = direction; }
    void SetBalloonStyle(BOOL balloon);
    void SetSize(int index, int value);
    void SetBorder(COLORREF colour, int width, int height);
    void SetBorder(HBRUSH brush, int width, int height);
    void SetShadow(int dx, int dy, int darkness, BOOL blurred, int blurX, int blurY);
    void SetNotify(BOOL on);
    void SetRepaintOnRequest(BOOL on) { m_repaintOnRequest = on; }
    // In debug mode every relayed mouse move asks, after the initial delay, for a tip that
    // describes the window under the mouse (class, title, handle, id, styles, rectangle,
    // whether it has tools, its parent and the mouse position) instead of a tool's text.
    void SetDebugMode(BOOL on) { m_debugMode = on; }
    // The page debug mode shows for a point in the parent's client coordinates; empty when no
    // window lies under it.
    CString DebugInformationAt(POINT clientOfParent) const;

    // --- the machine, for tests and the probe
    void OnTimer(UINT_PTR id) override;
    State GetState() const { return m_state; }
    int GetTransparency() const { return m_transparency; }
    const PPToolTipPlacement& GetPlacement() const { return m_placement; }
    const CPPHtmlDrawer& GetDrawer() const { return m_drawer; }
    // The tip waiting to show, or showing: its tool window and text.
    HWND GetPendingWindow() const { return m_pending.window; }
    const CString& GetPendingText() const { return m_pending.info.text; }
    // The window's region (the balloon, with its shadow copy when there is one).
    HRGN GetRegion() const { return static_cast<HRGN>(m_windowRegion.Get()); }
    CRect GetBalloonBounds() const;
    // The virtual screen the placement uses, the cursor position and the window under a screen
    // point (seams for tests).
    std::function<CRect()> virtualScreen;
    std::function<CPoint()> cursorPosition;
    std::function<HWND(POINT)> windowFromPoint;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The tip's own messages are relayed before anything else sees them.
    BOOL PreTranslateMessage(MSG* message) override;
    virtual void OnDrawBorder(HDC hdc, HRGN region);

private:
    struct PendingTip
    {
        HWND window = nullptr;
        PPToolTipInfo info;
        int mode = 0; // 0 the tool under the mouse, 1 a fixed point
    };
    void OnRelayedMouseMove(const MSG& message);
    bool IsOverTip(POINT screen) const;
    // The window a tool would belong to under a screen point (disabled ones too), or null.
    HWND WindowAt(POINT screen) const;
    bool FindTool(POINT clientOfParent, HWND& window, PPToolTipInfo& info) const;
    void RequestShow(HWND window, const PPToolTipInfo& info, int mode, bool withDelay);
    void StartHiding();
    void ShowPending();
    void LayOut();
    void Paint(HDC target, int transparency);
    void Redraw(int transparency);
    void StartAutoPop();
    void KillTimers();

    CPPHtmlDrawer m_drawer;
    HWND m_parent = nullptr;
    std::map<HWND, std::vector<PPToolTipInfo>> m_tools;
    PPToolTipInfo m_defaults;
    UINT m_autoPop = 5000;
    UINT m_initial = 500;
    UINT m_fadeIn = 0;
    UINT m_fadeOut = 0;
    UINT m_animation = 100;
    int m_sizes[9] = {};
    CGdiHandle m_border;
    int m_borderWidth = 1;
    int m_borderHeight = 1;
    int m_shadowDx = 6;
    int m_shadowDy = 6;
    int m_shadowDarkness = 50;
    BOOL m_shadowBlurred = TRUE;
    int m_blurX = 7;
    int m_blurY = 7;
    BOOL m_repaintOnRequest = TRUE;
    BOOL m_debugMode = FALSE;
    HWND m_notifyWindow = nullptr;

    PendingTip m_pending;
    PendingTip m_displayed;
    CPoint m_anchor = CPoint(-100000, -100000);
    State m_state = Hidden;
    int m_transparency = 0;
    bool m_showNext = false;
    bool m_showNextDelayed = false;

    PPToolTipPlacement m_placement;
    CRect m_textRect;
    CGdiHandle m_balloonRegion;
    CGdiHandle m_windowRegion;
    CGdiHandle m_background;
    CGdiHandle m_underneath;
};

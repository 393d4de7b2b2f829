// CXHTMLStatic: a static control that shows its window text as a small HTML subset (bold,
// italic, underline, strike-out, big, small, sub, sup, center, code, font colour, background,
// face and size, br, hr, entities, links), flowed word by word across its width with its own
// simple renderer (not the HTML drawer). It is attached to a dialog's static control by
// subclassing.
//
// The text is parsed and drawn only when it changed (SetWindowText): the rendering goes into a
// client-sized picture, and every later paint copies the picture. Links: web and mail
// addresses open through the drawer's rule (HtmlUrlOpener.h: a link never starts a program);
// "APP:<name>" sends the message of a registered application command. A tag with no ">" after
// it ends the markup: the rest is shown as plain text. With link tips switched on, each web
// or mail link shows its address in a tooltip while the mouse rests on it.
//
// Owns its picture, its fonts and its application-command records. User-interface thread only;
// nothing throws.
#pragma once

#include "core/LocControls.h"
#include "framework/base/Handle.h"
#include "framework/controls/Controls.h"

#include <string>
#include <vector>

class CXHTMLStatic : public CStatic
{
    DECLARE_MESSAGE_MAP()
public:
    CXHTMLStatic();
    ~CXHTMLStatic() override;

    // Resets the rendering state, sets the text and redraws at once.
    void SetWindowText(LPCTSTR text);
    virtual COLORREF SetBkColor(LPCTSTR name);
    virtual COLORREF SetBkColor(COLORREF colour);
    virtual COLORREF SetTextColor(LPCTSTR name);
    virtual COLORREF SetTextColor(COLORREF colour);

    // An "APP:<name>" link sends message with wParam (lParam 0) to window.
    struct AppCommand
    {
        HWND window;
        UINT message;
        WPARAM wParam;
        CString name;
    };
    void AddAppCommand(const AppCommand& command) { m_appCommands.push_back(command); }

    // Link tips (off by default): from the next rendering on, every link but "APP:" ones gets
    // a tool of the control's tooltip (ids 1, 2, ... in link order) with its address as text.
    void EnableLinkTips(BOOL enable) { m_linkTipsEnabled = enable != FALSE; }
    CLocToolTipCtrl& GetToolTip() { return m_toolTip; }

    // --- what the last rendering found (the probe, tests)
    const std::vector<CRect>& GetLinkRects() const { return m_linkRects; }
    const std::vector<CString>& GetLinkUrls() const { return m_linkUrls; }
    int GetRenderCount() const { return m_renderCount; }
    // Follows the first link holding the client point; FALSE when none is there or it fails.
    BOOL FollowLinkAt(CPoint point);

protected:
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnClicked();

private:
    void Reset();
    void ResetRenderState();
    void Render(HDC hdc);
    void DrawPiece(HDC hdc, const std::wstring& piece, CRect& rect, int& x);
    int FlowText(HDC hdc, const std::wstring& piece, CRect& rect, int x);
    // Reads one tag at the front of text; FALSE when the front is no tag of the table.
    bool ReadTag(HDC hdc, std::wstring& text, CRect& rect, int& x, bool& unterminated);
    void ReadFontAttributes(const std::wstring& attributes);
    void SelectPieceFont(HDC hdc);
    BOOL OpenLink(const CString& url, int show);
    void OnMouseMove(CPoint point);

    COLORREF m_bkColour = 0;
    COLORREF m_textColour = 0;
    COLORREF m_curBkColour = 0;
    COLORREF m_curTextColour = 0;
    std::vector<AppCommand> m_appCommands;
    std::vector<CRect> m_linkRects;
    std::vector<CString> m_linkUrls;
    CLocToolTipCtrl m_toolTip;
    bool m_linkTipsEnabled = false;
    UINT_PTR m_linkToolCount = 0; // tools of the last rendering, ids 1 to the count
    HCURSOR m_handCursor = nullptr;
    HCURSOR m_savedCursor = nullptr;
    bool m_overLink = false;

    // The picture of the last rendering.
    HDC m_pictureDC = nullptr;
    CGdiHandle m_pictureBitmap;
    HGDIOBJ m_oldPictureBitmap = nullptr;
    bool m_dirty = true;
    int m_renderCount = 0;

    // Rendering state.
    int m_bold = 0;
    int m_underline = 0;
    int m_italic = 0;
    int m_center = 0;
    int m_strikeOut = 0;
    int m_subscript = 0;
    int m_superscript = 0;
    bool m_inLink = false;
    CString m_linkUrl;
    int m_pendingRules = 0;
    int m_ruleThickness = 2;
    int m_lineTop = 0;
    bool m_sizeApplied = false;
    LOGFONTW m_baseFont = {};
    LOGFONTW m_font = {};
    TEXTMETRICW m_baseMetrics = {};
    CGdiHandle m_pieceFont;
};

// The page frame of a tree property sheet: the window that takes the place of the sheet's
// tabs. It paints a caption band at its top (the icon and text of the selected tree item)
// and, below it, a placeholder text that shows only while no page covers the frame (a tree
// node without a page of its own is selected).
//   CPropPageFrame            the frame's interface: caption and placeholder data and the
//                             drawing steps; the sheet talks to its frame only through it.
//   CPropPageFrameEx          the window: painted off screen in one copy, gradient band.
//   CPropPageFrameOffice2003  the bordered variant: sunken edge, window-coloured body,
//                             an underlined caption without gradient.
//   CThemeLibEx               the theme library the frames consult; it always answers "no
//                             visual styles", so the frames always take the plain path.
// The frame keeps its own copy of the caption icon: the caller may destroy its icon once
// SetCaptionContent returned. An icon that cannot be copied leaves the band without an icon.
// The sheet owns the frame object and deletes it after the window went.
// User-interface thread only; nothing throws.
#pragma once

#include "framework/controls/ImageList.h"
#include "framework/win/Wnd.h"

namespace TreePropSheet
{
class CPropPageFrame
{
public:
    CPropPageFrame() = default;
    virtual ~CPropPageFrame() = default;
    CPropPageFrame(const CPropPageFrame&) = delete;
    CPropPageFrame& operator=(const CPropPageFrame&) = delete;

    virtual BOOL CreateFrameWindow(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) = 0;
    virtual CWnd* GetFrameWindow() = 0;

    // Each setter stores its value, then invalidates the area it affects (as it is after the
    // change) when the window exists.
    virtual void SetCaptionVisible(BOOL bVisible);
    virtual void SetCaptionBandHeight(int nHeight);
    virtual void SetCaptionContent(LPCTSTR lpszCaption, HICON hIcon);
    virtual void SetPlaceholderText(LPCTSTR lpszText);
    virtual void SetPlaceholderFormat(UINT nFormat);

    // The caption (when shown), then the placeholder.
    virtual void PaintFrame(CDC* pDC);
    // The client area below the band.
    virtual CRect GetPlaceholderRect();
    virtual void PaintPlaceholder(CDC* pDC, CRect rect, LPCTSTR lpszText, UINT nFormat);
    // The band: the top nHeight rows of the client area, empty when the caption is hidden.
    virtual CRect GetCaptionRect();
    virtual void PaintCaption(CDC* pDC, CRect rect, LPCTSTR lpszText, HICON hIcon) {}

    BOOL IsCaptionShown() const { return m_bShowCaption; }
    int GetCaptionBandHeight() const { return m_nCaptionHeight; }
    const CString& GetCaptionText() const { return m_strCaption; }
    HICON GetCaptionIcon() const { return m_hCaptionIcon; }
    const CString& GetPlaceholderText() const { return m_strPlaceholder; }
    UINT GetPlaceholderFormat() const { return m_nPlaceholderFormat; }
    void InvalidateFrameRect(const CRect& rect);

protected:
    CRect GetFrameClientRect();

private:
    BOOL m_bShowCaption = FALSE;
    int m_nCaptionHeight = 0;
    CString m_strCaption;
    HICON m_hCaptionIcon = nullptr; // not owned: only tested for presence
    CString m_strPlaceholder;
    UINT m_nPlaceholderFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
};

class CPropPageFrameEx : public CWnd, public CPropPageFrame
{
    DECLARE_MESSAGE_MAP()
public:
    using GradientFillFn = void (*)(CDC* pDC, const CRect& rect, COLORREF left, COLORREF right);

    CPropPageFrameEx();

    BOOL CreateFrameWindow(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) override;
    CWnd* GetFrameWindow() override { return this; }
    void SetCaptionContent(LPCTSTR lpszCaption, HICON hIcon) override;
    CRect GetPlaceholderRect() override;
    void PaintCaption(CDC* pDC, CRect rect, LPCTSTR lpszText, HICON hIcon) override;
    virtual void PaintBackground(CDC* pDC);

    // One horizontal GradientFill from left to right.
    static void FillGradient(CDC* pDC, const CRect& rect, COLORREF left, COLORREF right);
    // The copy of the caption icon (at most one image).
    const CImageList& GetIconCopy() const { return m_icon; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    // Draws the icon copy at x = 3, centred in the band; the room it takes (0 without icon).
    int PaintCaptionIcon(CDC* pDC, const CRect& rect, HICON hIcon);
    void PaintCaptionText(CDC* pDC, CRect rect, LPCTSTR lpszText, int nColorIndex);
    static LPCTSTR FrameWindowClass();

    CImageList m_icon;
    GradientFillFn m_pfnFillGradient;
};

class CPropPageFrameOffice2003 : public CPropPageFrameEx
{
public:
    BOOL CreateFrameWindow(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) override;
    void PaintBackground(CDC* pDC) override;
    void PaintCaption(CDC* pDC, CRect rect, LPCTSTR lpszText, HICON hIcon) override;
};

class CThemeLibEx
{
public:
    static CThemeLibEx& Instance();
    ~CThemeLibEx();
    CThemeLibEx(const CThemeLibEx&) = delete;
    CThemeLibEx& operator=(const CThemeLibEx&) = delete;

    BOOL IsAvailable() const { return m_hThemeLib != nullptr; }
    BOOL IsAppThemed() const { return FALSE; }
    BOOL IsThemeActive() const { return FALSE; }
    // Whether the frames should draw themed: never.
    BOOL UseThemes() const { return IsAvailable() && IsAppThemed() && IsThemeActive(); }
    HANDLE OpenThemeData(HWND, LPCWSTR) const { return nullptr; }
    HRESULT DrawThemeBackground(HANDLE, HDC, int, int, const RECT*, const RECT*) const { return 0; }
    HRESULT CloseThemeData(HANDLE) const { return 0; }
    HRESULT GetThemeColor(HANDLE, int, int, int, COLORREF*) const { return 0; }

private:
    CThemeLibEx() = default;
    HMODULE m_hThemeLib = nullptr; // never loaded
};
}

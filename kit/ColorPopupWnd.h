// CXTColorPopupWnd: the window of the colour drop-down: the palette and, below it, a button
// (More Colors...). Run shows it below an anchor rectangle (or at a point), keeps it until
// a colour or the button is chosen, or Esc, a click outside or the loss of the activation
// closes it, and says which. While it runs the thread's keys go to it, as they go to a menu.
// User-interface thread only.
#pragma once

#include "kit/ColorSelector.h"

#include "framework/controls/Controls.h"

class CXTColorPopupWnd : public CWnd
{
    DECLARE_DYNAMIC(CXTColorPopupWnd)
    DECLARE_MESSAGE_MAP()
public:
    enum class Result
    {
        Cancel,
        Color,
        More,
    };

    // hOwner: the window the drop-down belongs to; rcAnchor (screen): opens below it (or
    // above when there is no room); an empty button text leaves the button out.
    static Result Run(HWND hOwner, const CRect& rcAnchor, COLORREF current, LPCTSTR lpszMore, COLORREF* pChosen);

    // The drop-down on the screen now (tests), or null.
    static CXTColorPopupWnd* GetOpenPopup();
    CXTColorSelectorCtrl& GetSelectorCtrl() { return m_selector; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

private:
    CXTColorPopupWnd() = default;
    BOOL Build(HWND hOwner, const CRect& rcAnchor, COLORREF current, LPCTSTR lpszMore);
    void End(Result result);
    Result Loop();

    CXTColorSelectorCtrl m_selector;
    CButton m_more;
    CFont m_font;
    Result m_result = Result::Cancel;
    BOOL m_bDone = FALSE;
    BOOL m_bWasActive = FALSE;
};

// CXTPStatusBar: the status bar of a frame, a native status bar (msctls_statusbar32) with
// one pane per indicator. SetIndicators takes the indicators' ids: 0 (ID_SEPARATOR) is the
// message pane, which stretches; any other pane is as wide as the text of the string with
// its id, which is also its first text.
//
// Texts: the frame's messages (WM_SETMESSAGESTRING, the menus' descriptions, "Ready")
// go to the message pane; at idle time the frame's update handlers (CCmdUI) set the other
// panes: SetText gives a pane its text, a disabled pane shows nothing (its text is kept).
// A pane that no handler answers is disabled (WM_IDLEUPDATECMDUI with wParam TRUE, as the
// idle loop sends it), so that it never keeps the figures of a view that is gone; a pane
// answered again is enabled unless its handler says otherwise.
// Clicks on a pane reach the frame as WM_NOTIFY (NM_CLICK, NM_DBLCLK, NM_RCLICK) from the
// bar's id, with the pane index in NMMOUSE::dwItemSpec.
// Owned by the frame (a member or a heap object the frame deletes); the window is the
// frame's child AFX_IDW_STATUS_BAR and is laid out at the frame's bottom.
// User-interface thread only.
#pragma once

#include "kit/CommandBarsDefs.h"

#include "framework/base/Handle.h"
#include "framework/win/CmdUI.h"
#include "framework/win/Wnd.h"

#include <vector>

class CXTPStatusBar : public CWnd
{
    DECLARE_DYNAMIC(CXTPStatusBar)
    DECLARE_MESSAGE_MAP()
public:
    CXTPStatusBar();
    ~CXTPStatusBar() override;

    // CBRS_ styles in the low word (CBRS_BOTTOM, the default), WS_ styles as given.
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = 0xE801 /* AFX_IDW_STATUS_BAR */);

    // The panes, one per id; FALSE when the window is missing or an id has no string.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    // The pane of an id, -1 when none.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;

    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    // A copy of the icon beside the pane's text (null removes it).
    BOOL SetPaneIcon(int nIndex, HICON hIcon);
    // Width in pixels (0 keeps the pane's width).
    void SetPaneWidth(int nIndex, int cxWidth);
    // Widens the pane so that this text fits too (a pane whose text changes); never narrows it.
    void FitPaneText(int nIndex, LPCTSTR lpszText);
    int GetPaneWidth(int nIndex) const;
    BOOL IsPaneEnabled(int nIndex) const;

    // The height the bar needs.
    int GetHeight() const;
    // The update handlers of pTarget for every pane but the message pane; with
    // bDisableIfNoHndler a pane that none answers shows nothing.
    virtual void OnUpdateCmdUI(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    // The pane state a CCmdUI sets.
    void SetPaneEnabled(int nIndex, BOOL bEnabled);

protected:
    int OnCreate(LPCREATESTRUCT lpcs) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnDestroy() override;
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

private:
    struct Pane
    {
        UINT nID = 0;
        int cxText = 0;        // width of the indicator string
        CString strText;
        BOOL bEnabled = TRUE;
        CIconHandle icon; // a copy of the caller's picture
    };
    void UpdateParts();
    void ShowPaneText(int nIndex);

    std::vector<Pane> m_panes;
};

// The CCmdUI of a status-bar pane.
class CXTPStatusCmdUI : public CCmdUI
{
public:
    explicit CXTPStatusCmdUI(CXTPStatusBar* pBar) : m_pBar(pBar) {}
    void Enable(BOOL bOn) override;
    void SetCheck(int nCheck) override;
    void SetText(LPCTSTR lpszText) override;

private:
    CXTPStatusBar* m_pBar;
};

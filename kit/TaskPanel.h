// CXTPTaskPanel: the kit's task panel, a window that stacks groups from top to bottom and
// scrolls when they do not fit. A group has a caption band (or none), a kind (normal or
// special, which picks its colours), and a client area holding control items: windows
// (usually small child dialogs) that the panel places across the group's width, each at the
// height it had when added. An expandable group with a caption collapses and expands by a
// click on its caption, or by Space or Enter while its caption has the focus; collapsing
// moves the groups below it up. A collapsed group without a caption takes no room at all.
//
// Keyboard: Tab and Shift+Tab walk the captions of the expandable groups and the tab stops
// of the items of every expanded group, across groups, wrapping at the ends. Hosted dialogs
// leave Tab to the panel (CTaskPanelDlg does).
//
// Colours come from the panel's paint manager by theme (TaskPanelPaintManager.h); SetTheme
// repaints the panel and everything it hosts, so hosted dialogs can take the new group
// colour without being made again.
//
// Ownership: the panel owns its groups and they own their items; the windows of the items
// stay their creators'. User-interface thread only; nothing throws.
#pragma once

#include "kit/TaskPanelPaintManager.h"

#include "framework/base/String.h"
#include "framework/gdi/Types.h"
#include "framework/win/Wnd.h"

#include <memory>
#include <vector>

class CXTPTaskPanel;
class CXTPTaskPanelGroup;

// One window hosted in a group.
class CXTPTaskPanelGroupItem
{
public:
    HWND GetControlHandle() const { return m_hWnd; }
    UINT GetID() const { return m_nID; }
    CXTPTaskPanelGroup* GetGroup() const { return m_pGroup; }
    // The colour behind the item: the paint manager's client colour for the group's kind,
    // or the kind's other background where that is unset.
    COLORREF GetBackColor() const;
    // The height the window keeps (its height when added).
    int GetHeight() const { return m_nHeight; }
    void SetHeight(int nHeight);

private:
    friend class CXTPTaskPanelGroup;
    CXTPTaskPanelGroupItem(CXTPTaskPanelGroup* pGroup, HWND hWnd, UINT nID, int nHeight)
        : m_pGroup(pGroup), m_hWnd(hWnd), m_nID(nID), m_nHeight(nHeight)
    {
    }

    CXTPTaskPanelGroup* m_pGroup;
    HWND m_hWnd;
    UINT m_nID;
    int m_nHeight;
};

class CXTPTaskPanelGroup
{
public:
    ~CXTPTaskPanelGroup();
    CXTPTaskPanelGroup(const CXTPTaskPanelGroup&) = delete;
    CXTPTaskPanelGroup& operator=(const CXTPTaskPanelGroup&) = delete;

    UINT GetID() const { return m_nID; }
    CXTPTaskPanel* GetTaskPanel() const { return m_pPanel; }

    // An empty caption: the group shows no caption band.
    void SetCaption(LPCTSTR lpszCaption);
    const CString& GetCaption() const { return m_strCaption; }
    BOOL HasCaption() const { return !m_strCaption.IsEmpty(); }
    // Special groups take the special colours of the theme.
    void SetSpecialGroup(BOOL bSpecial = TRUE);
    BOOL IsSpecialGroup() const { return m_bSpecial; }
    // Only expandable groups collapse by the mouse or the keyboard (default TRUE).
    void SetExpandable(BOOL bExpandable);
    BOOL IsExpandable() const { return m_bExpandable; }
    // Shows or hides the group's items and moves the groups below.
    void SetExpanded(BOOL bExpanded);
    BOOL IsExpanded() const { return m_bExpanded; }

    // Hosts a window (made a child of the panel) in the group; the item is the group's.
    CXTPTaskPanelGroupItem* AddControlItem(HWND hWnd, UINT nID = 0);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CXTPTaskPanelGroupItem* GetItem(int nIndex) const;

    // Where the caption band and the client area are, in the panel's client coordinates
    // (after scrolling); empty when not shown.
    CRect GetCaptionRect() const { return m_rcCaption; }
    CRect GetClientRect() const { return m_rcClient; }

private:
    friend class CXTPTaskPanel;
    CXTPTaskPanelGroup(CXTPTaskPanel* pPanel, UINT nID) : m_pPanel(pPanel), m_nID(nID) {}

    CXTPTaskPanel* m_pPanel;
    UINT m_nID;
    CString m_strCaption;
    BOOL m_bSpecial = FALSE;
    BOOL m_bExpandable = TRUE;
    BOOL m_bExpanded = TRUE;
    std::vector<std::unique_ptr<CXTPTaskPanelGroupItem>> m_items;
    CRect m_rcCaption;
    CRect m_rcClient;
};

class CXTPTaskPanel : public CWnd
{
    DECLARE_DYNAMIC(CXTPTaskPanel)
    DECLARE_MESSAGE_MAP()
public:
    CXTPTaskPanel();
    ~CXTPTaskPanel() override;

    // A child window (clipping its children and siblings always).
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CXTPTaskPanelGroup* AddGroup(UINT nID);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CXTPTaskPanelGroup* GetAt(int nIndex) const;
    CXTPTaskPanelGroup* FindGroup(UINT nID) const;

    // Colours by theme (XTPTaskPanelTheme); repaints the panel and what it hosts.
    void SetTheme(int nTheme);
    int GetCurrentTheme() const { return m_paintManager.GetTheme(); }
    CXTPTaskPanelPaintManager* GetPaintManager() { return &m_paintManager; }
    // Repaints everything after the paint manager's colours were changed directly.
    void RedrawPanel();

    // Lays the groups out again and moves the hosted windows.
    void Reposition();
    // The group whose caption has the keyboard focus (while the panel has it), or null.
    CXTPTaskPanelGroup* GetFocusedGroup() const { return m_pFocusedGroup; }
    // Moves the focus as Tab (bBackward: Shift+Tab) does; FALSE when nothing takes it.
    BOOL MoveFocus(BOOL bBackward);
    // Scrolls so that a rectangle (panel client coordinates) is in view.
    void EnsureVisible(const CRect& rect);
    int GetScrollOffset() const { return m_nScrollOffset; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    // Given the focus from outside (its pane shown or activated), the panel may hand it to the
    // control a user starts in: TRUE when it did. By default the panel keeps it on a caption.
    virtual BOOL FocusEntryControl() { return FALSE; }
    void OnKillFocus(CWnd* pNewWnd) override;
    UINT OnGetDlgCode() override;
    void OnSysColorChange() override;

    void DrawGroup(CDC* pDC, const CXTPTaskPanelGroup& group);
    CXTPTaskPanelGroup* HitTestCaption(CPoint point) const;
    void ToggleGroup(CXTPTaskPanelGroup* pGroup);
    void ScrollTo(int nOffset);

private:
    friend class CXTPTaskPanelGroup;
    // Takes the focus for the caption of m_pFocusedGroup.
    void FocusCaption();
    // One stop of the Tab walk: a caption (pGroup set, hWnd null) or a control.
    struct STabStop
    {
        CXTPTaskPanelGroup* pGroup = nullptr;
        HWND hWnd = nullptr;
    };
    std::vector<STabStop> CollectTabStops() const;
    void FocusStop(const STabStop& stop);
    int Scaled(int nValue) const;

    std::vector<std::unique_ptr<CXTPTaskPanelGroup>> m_groups;
    CXTPTaskPanelPaintManager m_paintManager;
    CXTPTaskPanelGroup* m_pFocusedGroup = nullptr;
    bool m_bFocusingCaption = false; // the panel itself puts the focus on a caption
    int m_nScrollOffset = 0;
    int m_nTotalHeight = 0;
    BOOL m_bInLayout = FALSE;
};

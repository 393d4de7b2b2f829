// CXTPTabClientWnd: document tabs over an MDI frame's client. Attach makes it the permanent
// window object of the frame's MDI client (subclassing it) and a hook of the frame; Detach,
// in the frame's OnDestroy, gives the client back.
//
// One tab per visible MDI child, in tab groups: each group has a strip of tabs at its top
// and its selected document fills the rest of its share of the client. The tab client
// places the children itself: while attached they have no caption or border, they are never
// maximised (cascade, tile and maximise requests only lay the groups out again), and Ctrl+Tab
// still walks them through the MDI client.
//
// Texts and icons: at each refresh (every layout of the frame, and whenever children come,
// go or change activation) each child is asked WM_TAB_GET_TEXT, WM_TAB_GET_TOOLTIP (answers:
// a pointer to a text, valid only during the call, or 0 for the window text) and
// WM_TAB_GET_ICON (an icon handle the child keeps, or 0 for its small icon); the answers are
// copied at once.
//
// Mouse: a click on a tab activates its document; a double click, a middle press and a
// right press on a tab go to the frame as WM_TAB_CLICK (wParam: the mouse message, lParam:
// the point in this window's client coordinates) and do nothing else here. A tab dragged
// along its strip or onto another group moves there; dragged out of its strip it offers the
// group commands. The bar between two groups can be dragged.
//
// Groups (with bEnableGroups): commands XTP_ID_WORKSPACE_MOVEPREVIOUS, _MOVENEXT,
// _NEWHORIZONTAL (a group below) and _NEWVERTICAL (a group beside), with update handlers,
// reached through OnCmdMsg (the frame offers them first to the MDI client's object). All
// groups lie in one direction, fixed by the first split; an emptied group goes.
//
// The paint manager keeps the program's theme numbers and options; one look is drawn.
// User-interface thread only. Nothing here reports errors: a child that does not answer
// shows its window text.
#pragma once

#include "kit/FrameHook.h"

#include "framework/base/Handle.h"
#include "framework/win/Wnd.h"

#include <memory>
#include <vector>

class CMDIFrameWnd;
class CCmdUI;

// Looks of the tabs the program may choose; GetTabFace says how each one is drawn.
enum XTPTabAppearanceStyle
{
    xtpTabAppearancePropertyPage = 0,
    xtpTabAppearancePropertyPageSelected = 1,
    xtpTabAppearancePropertyPageFlat = 2,
    xtpTabAppearancePropertyPage2003 = 3,
    xtpTabAppearanceStateButtons = 4,
    xtpTabAppearanceVisualStudio = 5,
    xtpTabAppearanceFlat = 6,
    xtpTabAppearanceExcel = 7,
    xtpTabAppearanceVisio = 8,
};

enum XTPTabColorStyle
{
    xtpTabColorDefault = 1,
    xtpTabColorVisualStudio = 2,
    xtpTabColorOffice2003 = 4,
    xtpTabColorWinXP = 8,
    xtpTabColorWhidbey = 16,
};

class CXTPTabPaintManager
{
public:
    void SetAppearance(int nAppearance) { m_nAppearance = nAppearance; }
    int GetAppearance() const { return m_nAppearance; }
    void SetColor(int nColorSet) { m_nColor = nColorSet; }
    int GetColor() const { return m_nColor; }

    // The program's display options (options A to D of the tab themes).
    BOOL m_bHotTracking = FALSE;    // A: the tab under the mouse is lit
    BOOL m_bBoldSelected = FALSE;   // B: the selected tab's text is bold
    BOOL m_bOneNoteColors = FALSE;  // C
    BOOL m_bStaticFrame = FALSE;    // D
    BOOL m_bDisableLunaColors = TRUE;
    BOOL m_bShowIcons = TRUE;

    // How one tab's face is painted in the chosen look: a plain face or a gradient from top
    // to bottom, its edges, and a stripe along the top of the selected tab.
    struct STabFace
    {
        COLORREF clrTop;
        COLORREF clrBottom;
        BOOL bRaised;     // light left and top edges, a shadow on the right
        BOOL bOutlined;   // a shadow line on the left, top and right instead
        COLORREF clrMark; // the focused tab's stripe; CLR_INVALID: the system's highlight
    };
    // nIndex, the tab's place in its strip, chooses the colour of a coloured look.
    STabFace GetTabFace(int nIndex, BOOL bSelected, BOOL bHot) const;

private:
    int m_nAppearance = xtpTabAppearancePropertyPage;
    int m_nColor = xtpTabColorDefault;
};

class CXTPTabClientWnd;

// One tab: an MDI child and what its tab shows.
class CXTPTabManagerItem
{
public:
    HWND GetHandle() const { return m_hWnd; }
    const CString& GetCaption() const { return m_strCaption; }
    const CString& GetTooltip() const { return m_strTooltip; }
    HICON GetIcon() const { return m_icon.Get(); }
    // The tab in the tab client's client coordinates.
    const CRect& GetRect() const { return m_rcItem; }
    int GetGroup() const { return m_nGroup; }

private:
    friend class CXTPTabClientWnd;
    HWND m_hWnd = nullptr;
    CString m_strCaption;
    CString m_strTooltip;
    CIconHandle m_icon; // a copy of the child's answer
    HICON m_hSourceIcon = nullptr; // the answer itself, to notice a new picture
    CRect m_rcItem;
    int m_nGroup = 0;
    LONG_PTR m_nOldStyle = 0;   // the child's styles before the tab client took it
    LONG_PTR m_nOldExStyle = 0;
};

class CXTPTabClientWnd : public CWnd, public CXTPFrameHook
{
    DECLARE_DYNAMIC(CXTPTabClientWnd)
    DECLARE_MESSAGE_MAP()
public:
    CXTPTabClientWnd();
    ~CXTPTabClientWnd() override;

    BOOL Attach(CMDIFrameWnd* pFrame, BOOL bEnableGroups = FALSE);
    void Detach();
    BOOL IsAttached() const { return m_pFrame != nullptr; }
    void EnableToolTips(BOOL bEnable = TRUE);
    // The tabs follow the command bars' theme by themselves unless switched off.
    void SetAutoTheme(BOOL bAutoTheme) { m_bAutoTheme = bAutoTheme; }
    BOOL GetAutoTheme() const { return m_bAutoTheme; }
    CXTPTabPaintManager* GetPaintManager() { return &m_paintManager; }

    // Asks every child again, places the groups and repaints.
    void Refresh(BOOL bRecalcLayout = TRUE);

    // --- tabs and groups
    // The tab under a point of this window's client area, in any group; null elsewhere.
    CXTPTabManagerItem* HitTest(CPoint point) const;
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    int GetItemCount(int nGroup) const;
    CXTPTabManagerItem* GetItem(int nGroup, int nIndex) const;
    CXTPTabManagerItem* FindItem(HWND hChild) const;
    // The group a child is in, -1 when it has no tab.
    int FindGroup(HWND hChild) const;
    // The child shown in a group.
    HWND GetSelectedChild(int nGroup) const;
    // The strip and the document area of a group (client coordinates).
    CRect GetStripRect(int nGroup) const;
    CRect GetDocumentRect(int nGroup) const;
    // Groups side by side (a vertical split) rather than one below the other.
    BOOL IsGroupsSideBySide() const { return m_bSideBySide; }

    // Moves a child to a group (at the end) and shows it there; FALSE when nothing moved.
    BOOL MoveToGroup(HWND hChild, int nGroup);
    // A new group after the child's own, holding the child; FALSE when that is not allowed
    // (the child alone in its group, or groups lying the other way).
    BOOL NewGroup(HWND hChild, BOOL bSideBySide);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void RepositionFrame(CRect& rcClient) override;

    void OnGroupCommand(UINT nID);
    void OnUpdateGroupCommand(CCmdUI* pCmdUI);

private:
    struct Group
    {
        std::vector<std::unique_ptr<CXTPTabManagerItem>> items;
        HWND hSelected = nullptr;
        double share = 1.0;
        CRect rcStrip;
        CRect rcDocument;
    };

    // Takes in the children that came, lets go of those that went; TRUE when anything
    // changed (membership or the active child).
    BOOL SyncChildren();
    // Asks the child again; TRUE when its text, tooltip or picture changed.
    BOOL FetchItem(CXTPTabManagerItem& item);
    BOOL FetchAllItems();
    void TakeChild(CXTPTabManagerItem& item);
    void ReleaseChild(CXTPTabManagerItem& item);
    void RemoveEmptyGroups();
    void RecalcLayout();
    void LayoutStrip(Group& group, CDC* pDC);
    void PlaceChildren();
    void UpdateToolTips();
    // The tabs' tooltip window, made when the mouse first moves over the tabs.
    void CreateToolTip();
    HWND GetActiveChild() const;
    void ActivateChild(HWND hChild);
    BOOL CanRunGroupCommand(UINT nID, HWND hChild) const;
    BOOL RunGroupCommand(UINT nID, HWND hChild);
    int StripHeight() const;
    int SplitterAt(CPoint point) const;
    int InsertIndexAt(int nGroup, CPoint point) const;

    // --- mouse
    void OnTabMouse(UINT message, WPARAM wParam, CPoint point);
    void OnDragMove(CPoint point);
    void OnDragEnd(CPoint point, BOOL bCancel);
    void ShowGroupMenu(HWND hChild, CPoint point);

    // --- drawing (TabClientDraw.cpp)
    void Paint(CDC* pDC);
    void DrawStrip(CDC* pDC, int nGroup);
    HFONT GetTabFont(BOOL bBold);

    CMDIFrameWnd* m_pFrame = nullptr;
    BOOL m_bEnableGroups = FALSE;
    BOOL m_bSideBySide = FALSE;
    BOOL m_bAutoTheme = TRUE;
    BOOL m_bToolTips = FALSE;
    CXTPTabPaintManager m_paintManager;
    std::vector<Group> m_groups;
    HWND m_hLastActive = nullptr;
    CWindowHandle m_toolTip;
    std::vector<HWND> m_tipItems; // tool id -> the tab's child
    CString m_strTipText;
    CGdiHandle m_font;
    CGdiHandle m_boldFont;
    int m_nHotGroup = -1;
    int m_nHotIndex = -1;

    // Dragging a tab or the bar between groups, and the click that may become a double click.
    HWND m_hDragChild = nullptr;
    CPoint m_ptDragStart;
    BOOL m_bDragging = FALSE;
    int m_nSplitterDrag = -1;
    HWND m_hLastClick = nullptr;
    DWORD m_dwLastClickTime = 0;
    CPoint m_ptLastClick;
};

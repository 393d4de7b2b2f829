// CXTPDockingPaneManager: the docking panes of one frame. InstallDockingPanes hooks it into
// the frame (CXTPFrameHook): in the frame's layout the panes take their room beside the
// documents (tabs collapsed to an edge first, then the docked tree), the frame's messages
// keep floating panes updated and localised, and the frame's keyboard reaches them.
//
// The program makes its panes with CreatePane (id, size, side, neighbour), groups them with
// AttachPane and shows them with ShowPane; the user then docks, floats, groups, collapses
// and closes them. Notifications go to the frame as WM_PANE_NOTIFY (wParam the code, lParam
// the pane):
//   XTP_DPN_SHOWWINDOW (1)  before a pane without a window shows (attach one now; until
//                           then it is empty);
//   XTP_DPN_CLOSEPANE (3)   before a pane closes: a non-zero answer keeps it open;
//   XTP_DPN_RCLICK (2)      a right click on its caption or tab.
// HidePane slides a pane that is out from the frame's edge back; a docked or floating pane
// stays. Closing or collapsing a pane that holds the focus gives the focus to the frame's
// active view.
//
// Layouts (CXTPDockingPaneLayout) are snapshots: GetLayout takes one, SetLayout applies one
// at any time: the panes are made anew from it (without windows, so each asks for its window
// again when it shows); the windows of the old panes are hidden and given back to the frame,
// never destroyed.
//
// Owned by the frame (a member); the panes, containers and their windows are the manager's.
// User-interface thread only. Errors are results: a pane id the manager does not know is
// ignored.
#pragma once

#include "kit/DockingPane.h"
#include "kit/FrameHook.h"
#include "kit/ImageManager.h"

#include "framework/win/Wnd.h"

#include <memory>
#include <vector>

class CFrameWnd;
class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneLayout;
class CXTPDockingPaneSplitterWnd;
class CXTPDockingPaneTabbedContainer;

class CXTPDockingPaneManager : public CXTPFrameHook
{
public:
    CXTPDockingPaneManager();
    ~CXTPDockingPaneManager() override;
    CXTPDockingPaneManager(const CXTPDockingPaneManager&) = delete;
    CXTPDockingPaneManager& operator=(const CXTPDockingPaneManager&) = delete;

    BOOL InstallDockingPanes(CFrameWnd* pSite);
    CFrameWnd* GetSite() const { return m_pSite; }
    // The kit's pane theme (kept; one look is drawn).
    void SetTheme(int nTheme) { m_nTheme = nTheme; }
    int GetCurrentTheme() const { return m_nTheme; }

    // --- making and arranging
    // A new pane in a group of its own, docked at the side of the frame (outermost) or of
    // the neighbour; rc gives its width (left, right) or height (top, bottom). An id that
    // exists already gives that pane.
    CXTPDockingPane* CreatePane(UINT nID, CRect rc, XTPDockingPaneDirection direction,
                                CXTPDockingPaneBase* pNeighbour = nullptr);
    // Puts the pane into the group of pAttachTo (a pane or a group) as its last tab.
    void AttachPane(CXTPDockingPaneBase* pPane, CXTPDockingPaneBase* pAttachTo);
    // Docks a pane (alone) or a group at the side of the frame or of the neighbour.
    void DockPane(CXTPDockingPaneBase* pPane, XTPDockingPaneDirection direction,
                  CXTPDockingPaneBase* pNeighbour = nullptr);
    // Floats a pane (alone) or a group in a window at rc (screen coordinates).
    void FloatPane(CXTPDockingPaneBase* pPane, CRect rc);
    // Floating <-> docked where it was.
    void ToggleDocking(CXTPDockingPaneBase* pPane);
    // Docked or floating -> collapsed to the frame's edge (the whole group) -> docked.
    void ToggleAutoHide(CXTPDockingPaneBase* pPane);

    // --- showing
    // Opens a closed pane, selects it, makes it visible (a collapsed one slides out) and,
    // with bSetFocus, gives it the focus.
    void ShowPane(int nID, BOOL bSetFocus = TRUE);
    void ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE);
    // A slid-out pane slides back; docked and floating panes stay.
    void HidePane(int nID);
    void HidePane(CXTPDockingPaneBase* pPane);
    // Closes the pane after asking the program (XTP_DPN_CLOSEPANE); FALSE when it refused.
    BOOL ClosePane(int nID);
    BOOL ClosePane(CXTPDockingPane* pPane);

    // --- finding
    CXTPDockingPane* FindPane(int nID) const;
    // Every pane, in the order made.
    std::vector<CXTPDockingPane*> GetPaneList() const;
    BOOL IsPaneClosed(int nID) const;
    BOOL IsPaneHidden(int nID) const;
    BOOL IsPaneSelected(int nID) const;
    CXTPDockingPaneBase* GetRoot() const { return m_pRoot; }
    CXTPDockingPaneClientContainer* GetClientPane() const { return m_pClient; }
    // Every group, in the order made.
    std::vector<CXTPDockingPaneTabbedContainer*> GetGroups() const;
    CXTPDockingPaneTabbedContainer* GetSlidOutGroup() const;
    CXTPDockingPaneAutoHidePanel* GetAutoHidePanel(XTPDockingPaneDirection side) const;
    // Where the documents are (the frame's client coordinates), after the last layout.
    CRect GetClientRect() const { return m_rcClient; }
    // The area the panes dock in (screen coordinates): the frame's client without its bars
    // and the collapsed tabs.
    CRect GetDockingRect() const;

    // --- pictures: one per id, from a bitmap strip (square pictures as high as the bitmap).
    BOOL SetIcons(UINT nIDBitmap, const int* pIDs, int nCount, COLORREF clrMask = RGB(255, 0, 255));
    HICON GetIcon(int nID, int nSize = 16);

    // --- layouts
    void GetLayout(CXTPDockingPaneLayout* pLayout) const;
    // FALSE when the layout does not fit this manager (it is then not applied).
    BOOL SetLayout(const CXTPDockingPaneLayout* pLayout);
    // The ids any layout of this manager may name: every pane ever made, and those made
    // known before any pane, so that a saved layout can make the panes in the first place.
    BOOL IsKnownPaneId(int nID) const;
    void AddKnownPaneId(int nID);

    // Lays the frame out now (or once, soon, with bDelay).
    void RecalcFrameLayout(BOOL bDelay = FALSE);
    // Titles of every pane in the current language; the windows of floating panes are
    // offered WM_LOCALIZE_SELF (the frame's own children get it from the language walk).
    void Localize();
    // Asks the program for the windows of the panes on the screen that have none.
    void EnsurePaneWindows();
    // The focus to the frame's active view (or the frame).
    void FocusActiveView();
    // The group whose caption shows as active (it holds the focus); checked at idle time.
    void UpdateActiveGroup();

    // --- used by the containers, panels and floating windows
    LRESULT NotifyOwner(int nCode, CXTPDockingPane* pPane);
    void SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus);
    void SlideOut(CXTPDockingPane* pPane, BOOL bSetFocus);
    void SlideIn(CXTPDockingPaneTabbedContainer* pGroup);
    // Closes every open pane of the group (each may refuse).
    void CloseGroup(CXTPDockingPaneTabbedContainer* pGroup);
    // Moves a splitter bar: index of the child before it, the new pixel position.
    void MoveSplitter(CXTPDockingPaneSplitterContainer* pSplitter, int nIndex, int nPos);
    // --- drop targets of a drag (CXTPDockingPaneContext)
    void DockAtFrameSide(CXTPDockingPaneBase* pSource, XTPDockingPaneDirection side, int nLength);
    void DockBeside(CXTPDockingPaneBase* pSource, CXTPDockingPaneBase* pNeighbour, XTPDockingPaneDirection side,
                    int nLength);
    void AttachTo(CXTPDockingPaneBase* pSource, CXTPDockingPaneTabbedContainer* pGroup);

protected:
    void RepositionFrame(CRect& rcClient) override;
    BOOL OnFrameMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    friend class CXTPDockingPaneLayout;
    CXTPDockingPaneTabbedContainer* NewGroup();
    CXTPDockingPaneSplitterContainer* NewSplitter(BOOL bHoriz);
    void DeleteNode(CXTPDockingPaneBase* pNode);
    // The group a pane or group stands for (the pane alone taken out into a group of its own
    // when bSplitPane and it shares its group).
    CXTPDockingPaneTabbedContainer* GroupOf(CXTPDockingPaneBase* pPane, BOOL bSplitPane);
    void InsertAtFrameSide(CXTPDockingPaneBase* pNode, XTPDockingPaneDirection side);
    void InsertBeside(CXTPDockingPaneBase* pNode, CXTPDockingPaneBase* pNeighbour, XTPDockingPaneDirection side);
    void RemoveFromTree(CXTPDockingPaneBase* pNode);
    void ReplaceInParent(CXTPDockingPaneBase* pOld, CXTPDockingPaneBase* pNew);
    void MovePaneToGroup(CXTPDockingPane* pPane, CXTPDockingPaneTabbedContainer* pGroup, int nIndex = -1);
    void RemoveGroupIfEmpty(CXTPDockingPaneTabbedContainer* pGroup);
    void SetGroupState(CXTPDockingPaneTabbedContainer* pGroup, XTPDockingPaneState state);
    XTPDockingPaneDirection SideOf(CXTPDockingPaneBase* pNode) const;
    BOOL ContainsClient(CXTPDockingPaneBase* pNode) const;
    BOOL IsVisibleInLayout(CXTPDockingPaneBase* pNode) const;
    void LayoutNode(CXTPDockingPaneBase* pNode, const CRect& rc, std::vector<CWnd*>& shown);
    void PlaceSplitterBar(CXTPDockingPaneSplitterContainer* pSplitter, int nIndex, const CRect& rc,
                          std::vector<CWnd*>& shown);
    void PlaceSlidOutGroup(const CRect& rcDock);
    void ClearAll(BOOL bKeepKnownIds);

    CFrameWnd* m_pSite = nullptr;
    int m_nTheme = 0;
    std::vector<std::unique_ptr<CXTPDockingPane>> m_panes;
    std::vector<std::unique_ptr<CXTPDockingPaneBase>> m_nodes; // groups, splitters
    std::unique_ptr<CXTPDockingPaneClientContainer> m_pClientOwned;
    CXTPDockingPaneClientContainer* m_pClient = nullptr;
    CXTPDockingPaneBase* m_pRoot = nullptr;
    std::vector<int> m_knownIds;
    std::unique_ptr<CXTPDockingPaneAutoHidePanel> m_panels[4];
    std::vector<std::unique_ptr<CXTPDockingPaneSplitterWnd>> m_splitterWnds;
    size_t m_nSplittersUsed = 0;
    CXTPImageManager m_icons;
    CRect m_rcClient;
    CRect m_rcDock; // frame client coordinates
    BOOL m_bInLayout = FALSE;
    BOOL m_bLayoutPosted = FALSE;
    BOOL m_bEnsuring = FALSE;
    BOOL m_bLocalizing = FALSE;
    CXTPDockingPaneTabbedContainer* m_pActiveGroup = nullptr;
};

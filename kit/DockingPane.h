// The pieces of a frame's docking layout, all made, owned and deleted by their
// CXTPDockingPaneManager:
//   CXTPDockingPane                  one pane: an id (also its command and the string id of
//                                    "title\nshort title"), the window it shows (the
//                                    program's; the kit never destroys it) and whether the
//                                    user closed it;
//   CXTPDockingPaneTabbedContainer   a group of panes shown as tabs (DockingPaneTabbedContainer.h);
//   CXTPDockingPaneSplitterContainer containers side by side (or one above the other) with
//                                    a bar between each two;
//   CXTPDockingPaneClientContainer   the place of the documents (the MDI client).
// Every group keeps its place in the tree while it floats or hides at the frame's edge, so
// docking it again puts it back where it was; a group with no pane left leaves the tree.
// Lengths are in pixels along the parent's direction: the width of a container in a row,
// the height of one in a column. User-interface thread only.
#pragma once

#include "kit/DockingPaneDefs.h"

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <vector>

class CWnd;
class CXTPDockingPaneManager;
class CXTPDockingPaneTabbedContainer;
class CXTPDockingPaneSplitterContainer;

class CXTPDockingPaneBase
{
public:
    virtual ~CXTPDockingPaneBase() = default;
    CXTPDockingPaneBase(const CXTPDockingPaneBase&) = delete;
    CXTPDockingPaneBase& operator=(const CXTPDockingPaneBase&) = delete;

    XTPDockingPaneType GetType() const { return m_type; }
    CXTPDockingPaneManager* GetDockingPaneManager() const { return m_pManager; }
    // The container that holds this one (null for the root of the tree).
    CXTPDockingPaneBase* GetContainer() const { return m_pParentContainer; }
    // Length along the parent's direction.
    int GetLength() const { return m_nLength; }
    // Where it was last placed (the frame's client coordinates).
    const CRect& GetPaneWindowRect() const { return m_rcWindow; }

protected:
    CXTPDockingPaneBase(XTPDockingPaneType type, CXTPDockingPaneManager* pManager) : m_type(type), m_pManager(pManager) {}

    friend class CXTPDockingPaneManager;
    friend class CXTPDockingPaneLayout;
    XTPDockingPaneType m_type;
    CXTPDockingPaneManager* m_pManager;
    CXTPDockingPaneBase* m_pParentContainer = nullptr;
    int m_nLength = 0;
    CRect m_rcWindow;
};

class CXTPDockingPane : public CXTPDockingPaneBase
{
public:
    CXTPDockingPane(CXTPDockingPaneManager* pManager, int nID);
    ~CXTPDockingPane() override;

    int GetID() const { return m_nID; }
    // The title and the short title (auto-hide tabs); the short one is the title when the
    // string has none.
    const CString& GetTitle() const { return m_strTitle; }
    const CString& GetShortTitle() const { return m_strShortTitle.IsEmpty() ? m_strTitle : m_strShortTitle; }
    // "title\nshort title".
    void SetTitle(LPCTSTR lpszTitle);
    // Reads the title from the string of the id again (a new language).
    void LoadTitle();

    // The window the pane shows; it becomes a child of the pane's group. The previous one
    // is hidden and given back to the frame, never destroyed.
    void Attach(CWnd* pWnd);
    void Detach();
    CWnd* GetChild() const;
    HWND GetChildHwnd() const;

    CXTPDockingPaneTabbedContainer* GetParentContainer() const;
    BOOL IsClosed() const { return m_bClosed; }
    // In a group collapsed to the frame's edge.
    BOOL IsHidden() const;
    BOOL IsFloating() const;
    BOOL IsDocked() const;
    // The tab shown in its group.
    BOOL IsSelected() const;
    // Shown on the screen now (not closed, selected, its group visible or slid out).
    BOOL IsDisplayed() const;
    // Selects the pane in its group.
    void Select();
    // The keyboard focus to the pane's window.
    void SetFocus();
    BOOL HasFocus() const;

    // The picture of the pane (the manager's icon of its id), or null.
    HICON GetIcon(int nSize = 16) const;

private:
    friend class CXTPDockingPaneManager;
    int m_nID;
    CString m_strTitle;
    CString m_strShortTitle;
    HWND m_hWndChild = nullptr;
    BOOL m_bClosed = FALSE;
};

class CXTPDockingPaneSplitterContainer : public CXTPDockingPaneBase
{
public:
    CXTPDockingPaneSplitterContainer(CXTPDockingPaneManager* pManager, BOOL bHoriz)
        : CXTPDockingPaneBase(xtpPaneTypeSplitterContainer, pManager), m_bHoriz(bHoriz)
    {
    }
    // Children side by side (else one above the other).
    BOOL IsHoriz() const { return m_bHoriz; }
    const std::vector<CXTPDockingPaneBase*>& GetChildren() const { return m_children; }

private:
    friend class CXTPDockingPaneManager;
    friend class CXTPDockingPaneLayout;
    BOOL m_bHoriz;
    std::vector<CXTPDockingPaneBase*> m_children;
};

class CXTPDockingPaneClientContainer : public CXTPDockingPaneBase
{
public:
    explicit CXTPDockingPaneClientContainer(CXTPDockingPaneManager* pManager)
        : CXTPDockingPaneBase(xtpPaneTypeClientPane, pManager)
    {
    }
};

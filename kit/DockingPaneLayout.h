// CXTPDockingPaneLayout: a snapshot of a manager's docking layout: the tree of containers
// with their sizes, each group's panes (open or closed), selected tab and state (docked,
// collapsed to an edge, floating with its rectangle). The manager fills one (GetLayout) and
// applies one (SetLayout).
//
// Save writes it as one text value ("Layout") in a section of the application's profile;
// Load reads it back. What Load reads comes from outside (settings packages): a value that
// is not a layout of this format, is damaged, is too deep or too large, holds impossible
// values, or names a pane id this manager never made is refused (FALSE) and the defaults
// stay. Sizes are kept within sane bounds here; the frame keeps the documents their room
// when it lays the panes out, and floating windows off every monitor are moved onto one.
// User-interface thread only.
#pragma once

#include "kit/DockingPaneDefs.h"

#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <utility>
#include <vector>

class CXTPDockingPaneManager;

class CXTPDockingPaneLayout
{
public:
    struct Node
    {
        XTPDockingPaneType type = xtpPaneTypeClientPane;
        int nLength = 0;
        // splitters
        BOOL bHoriz = FALSE;
        std::vector<Node> children;
        // groups
        XTPDockingPaneState state = xtpPaneStateDocked;
        XTPDockingPaneDirection side = xtpPaneDockLeft;
        int nSelected = 0;
        CRect rcFloat;
        std::vector<std::pair<int, BOOL>> panes; // id, closed
    };

    explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager);

    BOOL Load(LPCTSTR lpszSection);
    BOOL Save(LPCTSTR lpszSection) const;
    // The saved text, and reading one (the same checks as Load).
    CString ToString() const;
    BOOL FromString(const CString& text);

    BOOL IsValid() const { return m_bValid; }
    const Node& GetRoot() const { return m_root; }
    CXTPDockingPaneManager* GetManager() const { return m_pManager; }

private:
    friend class CXTPDockingPaneManager;
    CXTPDockingPaneManager* m_pManager;
    Node m_root;
    BOOL m_bValid = FALSE;
};

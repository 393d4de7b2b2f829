// CXTPDockingPaneContext: dragging a pane or a group with the mouse. Track follows the mouse
// from a press (capturing it on the window that was pressed) until the button is released:
// past the system's drag distance a frame shows where the source would go, and the release
// puts it there:
//   near an outer edge of the docking area     docked at that side of the frame;
//   over a docked group's caption, tabs or middle  attached to that group as tabs;
//   near an edge of a docked group              docked beside the group;
//   near an edge of the documents               docked beside the documents;
//   over a floating group                       attached to it;
//   anywhere else, or with Ctrl held            floated there.
// Esc, a right click or a lost capture cancel. The mouse positions are taken from the
// messages (the pressed window's coordinates), so a drag can also be driven by posted
// messages. User-interface thread only.
#pragma once

#include "kit/DockingPaneDefs.h"

#include "framework/gdi/Types.h"

class CXTPDockingPaneBase;
class CXTPDockingPaneManager;

class CXTPDockingPaneContext
{
public:
    enum class Drop
    {
        None,
        Float,
        FrameSide,
        Beside,
        Attach,
    };
    struct Target
    {
        Drop drop = Drop::None;
        XTPDockingPaneDirection side = xtpPaneDockLeft;
        CXTPDockingPaneBase* pNode = nullptr; // the group or container of Beside and Attach
        CRect rcShow;                         // screen coordinates
        int nLength = 0;
    };

    CXTPDockingPaneContext(CXTPDockingPaneManager* pManager, CXTPDockingPaneBase* pSource);

    // Follows the mouse from a press at ptStart (screen coordinates) on hWndCapture. TRUE
    // when the source was dragged (and dropped or cancelled); FALSE for a plain click.
    BOOL Track(HWND hWndCapture, CPoint ptStart);

    // Where a release at a point (screen coordinates) would put the source.
    Target FindTarget(CPoint point, BOOL bFloatOnly) const;
    // Puts the source there.
    void Apply(const Target& target);

private:
    CSize SourceSize() const;

    CXTPDockingPaneManager* m_pManager;
    CXTPDockingPaneBase* m_pSource;
    CPoint m_ptGrab; // the press inside the source's rectangle
};

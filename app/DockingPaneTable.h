// The sixteen docking panes of the main frame as data: for each pane id (also its View
// command and the string id of "title\nshort title") its picture in bitmap 152, whether its
// window is made with the frame, and, for the panes that carry a toolbar of their own, the
// docking-frame slot of the frame that wraps the window, the toolbar's buttons, the value in
// the section "CommandBars" that says whether the toolbar shows, and the command that
// toggles it. Read-only tables; nothing fails.
#pragma once

#include "framework/base/AfxBase.h"

#include <vector>

// The main frame's pointers to the docking frames that wrap pane windows, in this order.
enum class PaneFrameSlot
{
    None = -1,
    Projects,
    Favorites,
    RecentFiles,
    Templates,
    FindResults1,
    FindResults2,
    Output1,
    Output2,
    Console1,
    Console2,
    Count
};

// A toolbar of the panes: the toggle command, its value in "CommandBars" and its buttons
// (0 = separator); the file and FTP browsers bring their own buttons (none here).
struct SPaneToolBar
{
    UINT nToggleID;
    LPCWSTR lpszValue;
    std::vector<UINT> buttons;
};

struct SDockingPane
{
    UINT nID;
    int nPicture;
    BOOL bMadeWithFrame;
    PaneFrameSlot slot;           // None: the window is attached to the pane without a frame
    const SPaneToolBar* pToolBar; // nullptr: the pane has no toolbar of its own
};

// The sixteen panes in the order of their ids; the section of the toolbar values.
const std::vector<SDockingPane>& DockingPanes();
constexpr wchar_t kPaneToolBarSection[] = L"CommandBars";
// The pane of the id; nullptr outside 33062 to 33077.
const SDockingPane* FindDockingPane(UINT nID);
// The toolbar toggled by a command 33541 to 33549; nullptr for any other command.
const SPaneToolBar* FindPaneToolBar(UINT nToggleID);
// The pane ids in the order of their pictures, as bitmap 152 holds them.
const std::vector<UINT>& DockingPanePictureOrder();

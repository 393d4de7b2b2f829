// Layouts put off to the message queue: a toolbar whose size changed and the docking-pane
// manager post themselves a message and lay out once that message comes, so that many
// changes in a row cost one layout. XTPRunPendingLayouts runs the layouts already posted to
// this thread's queue now, so that a window about to be shown for the first time shows its
// final layout instead of changing it in front of the user. User-interface thread only.
#pragma once

#include <windows.h>

// Posted to a toolbar whose layout waits (CXTPToolBar::DelayLayout).
constexpr UINT WM_XTP_DELAYLAYOUT = WM_APP + 0x3A1;

void XTPRunPendingLayouts();

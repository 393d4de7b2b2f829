#include "kit/PendingLayouts.h"

#include "kit/DockingPaneDefs.h"

static_assert(WM_XTP_DOCKING_LAYOUT == WM_XTP_DELAYLAYOUT + 1, "one range holds both layout messages");

void XTPRunPendingLayouts()
{
    // A toolbar's layout can post the frame's; a few rounds settle every chain.
    for (int round = 0; round < 8; ++round)
    {
        MSG message;
        if (!::PeekMessageW(&message, nullptr, WM_XTP_DELAYLAYOUT, WM_XTP_DOCKING_LAYOUT, PM_REMOVE))
            return;
        ::DispatchMessageW(&message);
    }
}

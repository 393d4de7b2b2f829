/*
 * Dispatches the calling thread's queued messages until none is left.
 */
#include "WindowTestSupport.h"

namespace qvtest
{
void PumpPending()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}
}

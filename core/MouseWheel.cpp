/*
 * Asks Windows for the wheel setting afresh on each call.
 */
#include "core/MouseWheel.h"

int GetMouseWheelScrollLines()
{
    UINT lines = 3;
    if (!::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
        return 3;
    return static_cast<int>(lines);
}

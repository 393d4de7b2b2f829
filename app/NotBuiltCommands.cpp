#include "app/NotBuiltCommands.h"

#include <algorithm>

namespace
{
std::vector<UINT> MakeList()
{
    // Every command of the menus and toolbars is carried out now. A command that shows before
    // anything carries it out is listed here (and in the README) until something does.
    std::vector<UINT> ids;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}
}

const std::vector<UINT>& NotBuiltCommands()
{
    static const std::vector<UINT> ids = MakeList();
    return ids;
}

BOOL IsCommandNotBuilt(UINT nID)
{
    const std::vector<UINT>& ids = NotBuiltCommands();
    return std::binary_search(ids.begin(), ids.end(), nID);
}

#include "app/NotBuiltCommands.h"

#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
std::vector<UINT> MakeList()
{
    std::vector<UINT> ids = {
        // File
        ID_NEW_FILE_LIST, ID_FILE_TYPES_LIST,
        // View
        ID_LANGUAGE_LIST,
    };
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

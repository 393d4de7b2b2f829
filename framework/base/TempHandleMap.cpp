/*
 * Keeps a clean-up list per thread; DeleteTempMaps runs the list but does not empty it, because a
 * map registers only once.
 */
#include "framework/base/TempHandleMap.h"

namespace afx_detail
{
namespace
{
std::vector<std::function<void()>>& Cleaners()
{
    thread_local std::vector<std::function<void()>> cleaners;
    return cleaners;
}
}

void RegisterTempMap(std::function<void()> clear)
{
    Cleaners().push_back(std::move(clear));
}

void DeleteTempMaps()
{
    for (auto& clear : Cleaners())
        clear();
}
}

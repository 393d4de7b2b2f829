// Temporary wrapper objects for handles the program does not own (FromHandle of a window,
// menu, DC or GDI object that no C++ object stands for). They belong to the calling thread
// and are freed at its next idle time, without touching the handle.
#pragma once

#include "framework/base/AfxBase.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace afx_detail
{
// Frees every temporary map of the calling thread.
void DeleteTempMaps();
// Registers a clean-up function of the calling thread, run by DeleteTempMaps.
void RegisterTempMap(std::function<void()> clear);

// One map per wrapper type and thread. Release detaches the handle before deleting.
template <typename T, typename H>
class TempHandleMap
{
public:
    using Detacher = void (*)(T*);
    static T* Get(H h, void (*attach)(T*, H), Detacher detach)
    {
        TempHandleMap& self = Instance(detach);
        auto& slot = self.m_map[h];
        if (!slot)
        {
            slot.reset(new T);
            attach(slot.get(), h);
        }
        return slot.get();
    }

private:
    static TempHandleMap& Instance(Detacher detach)
    {
        thread_local TempHandleMap* map = nullptr;
        if (!map)
        {
            // Lives until the thread ends; leaked on purpose so it outlives other statics.
            map = new TempHandleMap;
            map->m_detach = detach;
            TempHandleMap* p = map;
            RegisterTempMap([p] { p->Clear(); });
        }
        return *map;
    }
    void Clear()
    {
        for (auto& entry : m_map)
            m_detach(entry.second.get());
        m_map.clear();
    }
    std::unordered_map<H, std::unique_ptr<T>> m_map;
    Detacher m_detach = nullptr;
};
}

#include "framework/base/Resources.h"

#include <atomic>

namespace
{
std::atomic<HINSTANCE> g_resourceModule{nullptr};
std::atomic<ILocalizer*> g_localizer{nullptr};
}

HINSTANCE AfxGetInstanceHandle()
{
    return ::GetModuleHandleW(nullptr);
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE h = g_resourceModule.load();
    return h ? h : AfxGetInstanceHandle();
}

HCURSOR AfxGetSystemCursor(LPCWSTR id)
{
    // The system's cursor ids, IDC_ARROW (32512) up to IDC_HELP (32651).
    constexpr ULONG_PTR kFirst = 32512;
    constexpr ULONG_PTR kCount = 140;
    static std::atomic<HCURSOR> cursors[kCount];
    const ULONG_PTR slot = reinterpret_cast<ULONG_PTR>(id) - kFirst;
    if (!IS_INTRESOURCE(id) || slot >= kCount)
        return ::LoadCursorW(nullptr, id);
    // Two threads may both load it: the system gives them the same handle.
    HCURSOR cursor = cursors[slot].load(std::memory_order_relaxed);
    if (!cursor)
    {
        cursor = ::LoadCursorW(nullptr, id);
        cursors[slot].store(cursor, std::memory_order_relaxed);
    }
    return cursor;
}

void AfxSetResourceHandle(HINSTANCE instance)
{
    g_resourceModule.store(instance);
}

ILocalizer* AfxSetLocalizer(ILocalizer* localizer)
{
    return g_localizer.exchange(localizer);
}

ILocalizer* AfxGetLocalizer()
{
    return g_localizer.load();
}

BOOL AfxLoadStringFromModule(HINSTANCE module, UINT id, CString& text)
{
    // A buffer length of 0 returns a pointer to the resource itself: strings of any length.
    const wchar_t* resource = nullptr;
    int n = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&resource), 0);
    if (n <= 0 || !resource)
    {
        text.Empty();
        return FALSE;
    }
    text = CString(resource, n);
    return TRUE;
}

BOOL AfxLoadString(UINT id, CString& text)
{
    if (ILocalizer* localizer = g_localizer.load())
        if (localizer->LoadString(id, text))
            return TRUE;
    return AfxLoadStringFromModule(AfxGetResourceHandle(), id, text);
}

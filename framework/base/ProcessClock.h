// The time since this process was created, in milliseconds: the system's record of the
// process's creation (under Wine also the start of its prefix) up to now, read through the
// performance counter once the offset is known. Used to stamp the moments of start-up; any
// thread; never fails (0 when the creation time cannot be read). Needs only <windows.h>, so
// that the start-up benchmark's minimal window program stamps its first paint the same way.
#pragma once

#include <windows.h>

inline double MillisecondsSinceProcessStart()
{
    struct SOrigin
    {
        LARGE_INTEGER counter{};
        LARGE_INTEGER frequency{};
        double msAtCounter = 0; // milliseconds from the process's creation to counter
    };
    static const SOrigin origin = [] {
        SOrigin o;
        FILETIME creation{}, exitTime{}, kernel{}, user{}, now{};
        ::QueryPerformanceFrequency(&o.frequency);
        ::GetSystemTimeAsFileTime(&now);
        ::QueryPerformanceCounter(&o.counter);
        if (::GetProcessTimes(::GetCurrentProcess(), &creation, &exitTime, &kernel, &user))
        {
            const auto ticks = [](const FILETIME& t) {
                return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
            };
            if (ticks(now) > ticks(creation))
                o.msAtCounter = static_cast<double>(ticks(now) - ticks(creation)) / 10000.0;
        }
        return o;
    }();
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    return origin.msAtCounter +
           static_cast<double>(counter.QuadPart - origin.counter.QuadPart) * 1000.0 / static_cast<double>(origin.frequency.QuadPart);
}

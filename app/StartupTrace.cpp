/*
 * Keeps one time per start-up stage in a single array indexed by the enum's value, and writes the
 * stages reached to the probe. A negative time means "not reached", which is what all three
 * functions test.
 */
#include "app/StartupTrace.h"

#include "app/Probe.h"
#include "framework/base/ProcessClock.h"

#include <array>

namespace
{
constexpr LPCWSTR kStageNames[] = {L"first",  L"language", L"resources", L"bars",    L"panes",
                                   L"frame",  L"documents", L"shown",    L"started", L"painted"};
constexpr size_t kStageCount = sizeof(kStageNames) / sizeof(kStageNames[0]);
static_assert(kStageCount == static_cast<size_t>(StartupStage::Painted) + 1, "one name per stage");

// Milliseconds since the process was created; below 0 while the stage has not been reached.
std::array<double, kStageCount>& Moments()
{
    // Built on first use, so a mark set by early code finds the array ready. It is filled with -1
    // because zeros would count as reached.
    static std::array<double, kStageCount> moments = [] {
        std::array<double, kStageCount> all;
        all.fill(-1);
        return all;
    }();
    return moments;
}
}

void MarkStartup(StartupStage stage)
{
    double& moment = Moments()[static_cast<size_t>(stage)];
    // Only the first mark is stored; later ones must not move it.
    if (moment < 0)
        moment = MillisecondsSinceProcessStart();
}

bool IsStartupMarked(StartupStage stage)
{
    return Moments()[static_cast<size_t>(stage)] >= 0;
}

void AddStartupTraceToProbe(CProbeReport& report)
{
    CProbeReport::Fields fields;
    for (size_t i = 0; i < kStageCount; ++i)
    {
        if (Moments()[i] < 0)
            continue;
        CString value;
        // One decimal is kept: 310.24 is written as "310.2".
        value.Format(L"%.1f", Moments()[i]);
        fields.emplace_back(kStageNames[i], value);
    }
    report.AddLine(L"startup", fields);
}

// Shared by the benchmarks that set a figure of the program beside a peer tool: a clock,
// medians of repeated runs (other programs load the machine: one run says little), and the
// lines they print: "name: value unit", the peer's figure, then the ratio with its goal.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench
{
using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds one call of the operation takes.
inline double TimeOnce(const std::function<void()>& operation)
{
    const Clock::time_point start = Clock::now();
    operation();
    return SecondsSince(start);
}

// The median of the figures (0 for none; figures below 0, failed runs, are left out).
inline double Median(std::vector<double> figures)
{
    figures.erase(std::remove_if(figures.begin(), figures.end(), [](double f) { return f < 0; }), figures.end());
    if (figures.empty())
        return -1;
    std::sort(figures.begin(), figures.end());
    const size_t n = figures.size();
    return n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
}

// The peer's command and our operation, runs times each; the medians in seconds (the peer's
// below 0 when it could not be run). The peer runs first: Wine starts a Unix program by
// forking this process, after which every page the process had is write-protected once
// more, so that each page our operation then writes would take a fault it never takes in the
// program. Run the peer before the large memory of our operation is made.
struct SPair
{
    double ours = -1;
    double peer = -1;
};
inline SPair MedianPair(int runs, const std::function<double()>& ours, const std::function<double()>& peer)
{
    std::vector<double> a, b;
    for (int run = 0; run < runs; ++run)
        b.push_back(peer());
    for (int run = 0; run < runs; ++run)
        a.push_back(ours());
    return SPair{Median(a), Median(b)};
}

inline void PrintFigure(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// name: ours, name_peer: the peer's, name_ratio: ours / peer with the goal beside it.
inline void PrintBeside(const char* name, const char* peerName, const SPair& pair, double goal)
{
    std::printf("%s: %.3f s\n", name, pair.ours);
    if (pair.peer <= 0)
    {
        std::printf("%s_%s: not run\n", name, peerName);
        std::fflush(stdout);
        return;
    }
    std::printf("%s_%s: %.3f s\n", name, peerName, pair.peer);
    std::printf("%s_ratio_to_%s: %.2f x (goal <= %.1f x)\n", name, peerName, pair.ours / pair.peer, goal);
    std::fflush(stdout);
}
}

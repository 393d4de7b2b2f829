// The ranges of a search run on several threads and handed on in order while later ones are
// still searched: every range once, handed on in order on the calling thread, no more threads
// than asked for; a stop, a failing range and a failing hand-on leave the workers ready for
// the next search.
#include "editor/search/ParallelSearch.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace
{
// Work that takes a little time, so that ranges overlap on the threads.
void Busy(int k)
{
    volatile unsigned sink = 0;
    for (int i = 0; i < 200000 + (k % 5) * 70000; ++i)
        sink = sink + static_cast<unsigned>(i);
}

struct SRun
{
    std::vector<int> worked;  // each range, as many times as it was worked on
    std::vector<int> handed;  // ranges handed on, in the order handOn saw them
    std::set<DWORD> threads;  // the threads that worked
    bool handedElsewhere = false;
};

// Runs count ranges on up to `threads` threads; handOn stops after stopAfter ranges (-1 never);
// range failAt throws (-1 none).
SRun RunRanges(int count, int threads, int stopAfter, int failAt, bool& threw)
{
    SRun run;
    run.worked.assign(static_cast<size_t>(count), 0);
    std::mutex lock;
    const DWORD caller = ::GetCurrentThreadId();
    threw = false;
    try
    {
        RunSearchWorkersInOrder(
            count, threads,
            [&](int k) {
                Busy(k);
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    ++run.worked[static_cast<size_t>(k)];
                    run.threads.insert(::GetCurrentThreadId());
                }
                if (k == failAt)
                    throw std::runtime_error("range failed");
            },
            [&](int k) {
                run.handedElsewhere = run.handedElsewhere || ::GetCurrentThreadId() != caller;
                run.handed.push_back(k);
                return static_cast<int>(run.handed.size()) != stopAfter;
            });
    }
    catch (const std::runtime_error&)
    {
        threw = true;
    }
    return run;
}

std::vector<int> FirstRanges(int n)
{
    std::vector<int> ranges;
    for (int k = 0; k < n; ++k)
        ranges.push_back(k);
    return ranges;
}
}

TEST(SearchWorkers, RangesAreHandedOnInOrderOnTheCallingThread)
{
    for (const int threads : {8, 1, 2, 3}) // eight first: the threads made for it must not all join later runs
        for (const int count : {1, 2, 7, 32})
        {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " ranges");
            bool threw = false;
            const SRun run = RunRanges(count, threads, -1, -1, threw);
            EXPECT_FALSE(threw);
            EXPECT_EQ(std::vector<int>(static_cast<size_t>(count), 1), run.worked);
            EXPECT_EQ(FirstRanges(count), run.handed);
            EXPECT_FALSE(run.handedElsewhere);
            EXPECT_LE(static_cast<int>(run.threads.size()), threads);
        }
}

TEST(SearchWorkers, AStopAFailingRangeAndAFailingHandOnEndTheHandingOn)
{
    bool threw = false;
    // Stopped by handOn after five ranges: every range still worked on once, no more handed on.
    SRun run = RunRanges(32, 8, 5, -1, threw);
    EXPECT_FALSE(threw);
    EXPECT_EQ(FirstRanges(5), run.handed);
    EXPECT_EQ(std::vector<int>(32, 1), run.worked);

    // Range 9 fails: the ranges before it are handed on, none from it on, and the failure
    // reaches the caller once every range has finished.
    run = RunRanges(32, 8, -1, 9, threw);
    EXPECT_TRUE(threw);
    EXPECT_EQ(FirstRanges(9), run.handed);
    EXPECT_EQ(std::vector<int>(32, 1), run.worked);

    // A hand-on that throws: thrown again after the workers finished.
    int handed = 0;
    EXPECT_THROW(RunSearchWorkersInOrder(
                     16, 4, [](int k) { Busy(k); },
                     [&](int k) {
                         ++handed;
                         if (k == 3)
                             throw std::runtime_error("hand-on failed");
                         return true;
                     }),
                 std::runtime_error);
    EXPECT_EQ(4, handed);

    // The workers serve the next search as before.
    run = RunRanges(32, 8, -1, -1, threw);
    EXPECT_FALSE(threw);
    EXPECT_EQ(FirstRanges(32), run.handed);
}

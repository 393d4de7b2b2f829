// Searching one text on several threads at once, for callers that collect every match (Find
// All, counts): the lines are cut into ranges, a worker searches each range on its own, and
// the caller joins the ranges' results in order.
//
// The text must not change while the workers run: they only read it, and RunSearchWorkers
// returns only when every worker has finished. Any thread may call; a worker's exception is
// thrown again on the calling thread once all have finished.
#pragma once

#include <functional>
#include <vector>

// How many workers a search over that many characters is worth: one for each
// kSearchWorkerCharacters (a shorter text stays on one thread), at most the processors the
// machine has and at most kMostSearchWorkers.
constexpr long long kSearchWorkerCharacters = 1024 * 1024;
constexpr int kMostSearchWorkers = 8;
int SearchWorkerCount(long long characters);

// The first line of each of `workers` ranges that together cover lines first..last, about as
// many lines in each; then last + 1.
std::vector<int> SplitSearchLines(int first, int last, int workers);

// Runs work(0) .. work(count - 1) on threads kept for searches and on the calling one (on the
// calling one alone while another search holds those threads), and returns when all have
// finished.
void RunSearchWorkers(int count, const std::function<void(int)>& work);

// While one lives, SearchWorkerCount gives a worker to each `characters` and takes up to `most`
// workers whatever the machine has: tests use it to search short texts on several threads,
// benchmarks to measure how the search scales. They do not nest.
class CSearchWorkerShare
{
public:
    CSearchWorkerShare(long long characters, int most);
    ~CSearchWorkerShare();
    CSearchWorkerShare(const CSearchWorkerShare&) = delete;
    CSearchWorkerShare& operator=(const CSearchWorkerShare&) = delete;
};

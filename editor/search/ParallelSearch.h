// Searching one text on several threads at once, for callers that collect every match (Find
// All, counts): the lines are cut into ranges, a worker searches each range on its own, and
// the caller joins the ranges' results in order.
//
// The text must not change while the workers run: they only read it, and RunSearchWorkers
// returns only when every worker has finished. Any thread may call; a worker's exception is
// thrown again on the calling thread once all have finished.
#pragma once

#include <algorithm>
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
// The same on at most `threads` threads, handing each range on in order as soon as it and
// every range before it have finished: handOn(k) runs on the calling thread between its own
// ranges, while later ranges are still searched, and returns false to hand on nothing more.
// A range whose work threw is not handed on, nor any after it.
void RunSearchWorkersInOrder(int count, int threads, const std::function<void(int)>& work,
                             const std::function<bool(int)>& handOn);

// Lists for what each range of a search finds, taken from lists kept on the calling thread
// from one search to the next: memory the program touches for the first time costs more here
// than searching a range (and a search of a large text finds a great deal). A search that
// runs inside another one's on the same thread gets lists of its own. A worker takes its
// range's list (Take), fills it apart from the others' and gives it back (Give).
template <class T>
class CRangeLists
{
public:
    explicit CRangeLists(size_t ranges)
        : m_lists(Kept().inUse ? &m_own : &Kept().lists), m_ranges(std::max<size_t>(ranges, 1))
    {
        if (m_lists != &m_own)
            Kept().inUse = true;
        if (m_lists->size() < ranges)
            m_lists->resize(ranges);
        for (std::vector<T>& list : *m_lists)
            list.clear();
    }
    ~CRangeLists()
    {
        if (m_lists == &m_own)
            return;
        const size_t most = std::max(kMostKept, kKeptBytes / sizeof(T) / m_ranges);
        for (std::vector<T>& list : *m_lists)
            if (list.capacity() > most)
                std::vector<T>().swap(list);
        Kept().inUse = false;
    }
    CRangeLists(const CRangeLists&) = delete;
    CRangeLists& operator=(const CRangeLists&) = delete;

    std::vector<T> Take(size_t range) { return std::move((*m_lists)[range]); }
    void Give(size_t range, std::vector<T>&& list) { (*m_lists)[range] = std::move(list); }
    const std::vector<T>& operator[](size_t range) const { return (*m_lists)[range]; }

private:
    // A list keeps its room between searches up to kMostKept entries, or up to its range's
    // share of kKeptBytes when that is more: what stays is some tens of megabytes at most,
    // and a search on few threads, whose ranges are long, still finds its lists ready (their
    // room is memory touched already, which costs far less here than fresh memory).
    static constexpr size_t kMostKept = 256 * 1024;
    static constexpr size_t kKeptBytes = 32 * 1024 * 1024;
    struct SKept
    {
        std::vector<std::vector<T>> lists;
        bool inUse = false;
    };
    static SKept& Kept()
    {
        thread_local SKept kept;
        return kept;
    }

    std::vector<std::vector<T>> m_own; // when the kept lists are in use
    std::vector<std::vector<T>>* m_lists;
    size_t m_ranges;
};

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

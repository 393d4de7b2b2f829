#include "editor/search/ParallelSearch.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace
{
// The share a CSearchWorkerShare sets (0: none).
std::atomic<long long> g_shareCharacters{0};
std::atomic<int> g_shareMost{0};

// Threads that wait for the ranges of one search at a time. Starting a thread costs
// milliseconds here (more than searching a range of a large text), so they are made once, as
// the first search that wants them asks, and kept for the rest of the program's life (never
// ended: the process ends them as it exits).
class CSearchWorkerPool
{
public:
    // Runs work(0) .. work(count - 1) on at most threads - 1 of the pool's threads and the
    // calling one, and returns when all have finished; false (nothing run) while another
    // caller's search is under way.
    bool Run(int count, int threads, const std::function<void(int)>& work)
    {
        if (m_busy.exchange(true))
            return false;
        threads = std::min({count, threads, kMostSearchWorkers});
        while (m_threads < threads - 1)
        {
            const HANDLE thread = ::CreateThread(nullptr, 0, &CSearchWorkerPool::ThreadMain, this, 0, nullptr);
            if (!thread)
                break; // the threads there are take the ranges
            ::CloseHandle(thread);
            ++m_threads;
        }
        ::AcquireSRWLockExclusive(&m_lock);
        m_work = &work;
        m_count = count;
        m_pending = count;
        m_next = 0;
        m_seats = threads - 1;
        const unsigned generation = ++m_generation;
        ::ReleaseSRWLockExclusive(&m_lock);
        ::WakeAllConditionVariable(&m_wake);
        Take(generation);
        ::AcquireSRWLockExclusive(&m_lock);
        while (m_pending > 0)
            ::SleepConditionVariableSRW(&m_done, &m_lock, INFINITE, 0);
        ::ReleaseSRWLockExclusive(&m_lock);
        m_busy = false;
        return true;
    }

private:
    static DWORD WINAPI ThreadMain(void* pool)
    {
        static_cast<CSearchWorkerPool*>(pool)->Serve();
        return 0;
    }

    void Serve()
    {
        unsigned seen = 0;
        for (;;)
        {
            ::AcquireSRWLockExclusive(&m_lock);
            while (m_generation == seen)
                ::SleepConditionVariableSRW(&m_wake, &m_lock, INFINITE, 0);
            seen = m_generation;
            const bool seated = m_seats > 0;
            if (seated)
                --m_seats;
            ::ReleaseSRWLockExclusive(&m_lock);
            if (seated)
                Take(seen);
        }
    }

    // Runs the ranges of the search `generation` that no thread has taken yet, one at a time
    // (work does not throw). A range is taken under the lock and only while its search is the
    // one under way: a thread still leaving a finished search never takes a range of the next.
    void Take(unsigned generation)
    {
        for (;;)
        {
            ::AcquireSRWLockExclusive(&m_lock);
            if (m_generation != generation || m_next >= m_count)
            {
                ::ReleaseSRWLockExclusive(&m_lock);
                return;
            }
            const int index = m_next++;
            const std::function<void(int)>* work = m_work;
            ::ReleaseSRWLockExclusive(&m_lock);
            (*work)(index);
            ::AcquireSRWLockExclusive(&m_lock);
            const bool last = --m_pending == 0;
            ::ReleaseSRWLockExclusive(&m_lock);
            if (last)
                ::WakeAllConditionVariable(&m_done);
        }
    }

    std::atomic<bool> m_busy{false};
    int m_threads = 0;
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_wake = CONDITION_VARIABLE_INIT; // a search is under way
    CONDITION_VARIABLE m_done = CONDITION_VARIABLE_INIT; // its last range has finished
    // The search under way, all under the lock.
    unsigned m_generation = 0;
    const std::function<void(int)>* m_work = nullptr;
    int m_count = 0;
    int m_pending = 0; // ranges not finished
    int m_next = 0;    // the first range no thread has taken
    int m_seats = 0;   // pool threads that may still join it
};

CSearchWorkerPool& SearchWorkerPool()
{
    static CSearchWorkerPool* const pool = new CSearchWorkerPool; // never freed: its threads outlive exit
    return *pool;
}
}

int SearchWorkerCount(long long characters)
{
    const long long each = g_shareCharacters.load();
    if (each > 0)
        return static_cast<int>(std::clamp<long long>(characters / each, 1, std::max(1, g_shareMost.load())));
    const int processors = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const long long worth = characters / kSearchWorkerCharacters;
    return static_cast<int>(std::clamp<long long>(worth, 1, std::min(processors, kMostSearchWorkers)));
}

std::vector<int> SplitSearchLines(int first, int last, int workers)
{
    const long long lines = static_cast<long long>(last) - first + 1;
    workers = static_cast<int>(std::clamp<long long>(workers, 1, std::max(1LL, lines)));
    std::vector<int> starts;
    starts.reserve(static_cast<size_t>(workers) + 1);
    for (int k = 0; k <= workers; ++k)
        starts.push_back(first + static_cast<int>(lines * k / workers));
    return starts;
}

void RunSearchWorkers(int count, const std::function<void(int)>& work)
{
    RunSearchWorkersInOrder(count, count, work, nullptr);
}

void RunSearchWorkersInOrder(int count, int threads, const std::function<void(int)>& work,
                             const std::function<bool(int)>& handOn)
{
    const size_t ranges = static_cast<size_t>(std::max(count, 0));
    std::vector<std::exception_ptr> failures(ranges);
    const std::unique_ptr<std::atomic<bool>[]> finished(new std::atomic<bool>[ranges]);
    for (size_t k = 0; k < ranges; ++k)
        finished[k] = false;
    // The calling thread only: the next range to hand on, and whether ranges are handed on.
    const DWORD caller = ::GetCurrentThreadId();
    size_t next = 0;
    bool handing = static_cast<bool>(handOn);
    std::exception_ptr handFailure;
    const auto handOnFinished = [&] {
        try
        {
            for (; handing && next < ranges && finished[next].load(std::memory_order_acquire); ++next)
                handing = !failures[next] && handOn(static_cast<int>(next));
        }
        catch (...)
        {
            handFailure = std::current_exception();
            handing = false;
        }
    };
    const std::function<void(int)> run = [&](int index) {
        try
        {
            work(index);
        }
        catch (...)
        {
            failures[static_cast<size_t>(index)] = std::current_exception();
        }
        finished[static_cast<size_t>(index)].store(true, std::memory_order_release);
        // Between its ranges the calling thread hands on what has finished in order.
        if (::GetCurrentThreadId() == caller)
            handOnFinished();
    };
    // Another search on the pool (find in files searches several files at once): this one
    // runs its ranges on its own thread.
    if (count < 2 || !SearchWorkerPool().Run(count, threads, run))
        for (int index = 0; index < count; ++index)
            run(index);
    handOnFinished();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    if (handFailure)
        std::rethrow_exception(handFailure);
}

CSearchWorkerShare::CSearchWorkerShare(long long characters, int most)
{
    g_shareMost = most;
    g_shareCharacters = std::max(1LL, characters);
}

CSearchWorkerShare::~CSearchWorkerShare()
{
    g_shareCharacters = 0;
    g_shareMost = 0;
}

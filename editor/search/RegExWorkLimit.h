// The work limit of every regular expression the program runs (find and replace, syntax
// patterns): a budget of engine steps for one operation as the user sees it (one search call,
// one parsed line), shared by every engine run the operation makes. A backward search or a
// whole-word retry runs the engine again after each match; each run may only spend what the
// runs before it left, so an operation never takes more than its budget in all.
//
// A search over a long text earns its budget as it goes: it starts with the budget of the
// first kRegExUpFrontLength characters and is granted kRegExStepsPerChar steps for every
// character it passes beyond them (CRegExBudget::Grant). An expression that costs a few steps
// per character never runs out however long the text; a runaway one (nested repeats) spends
// far more per character than it earns and is stopped within the budget of its start.
//
// The engine takes its limit from BOOST_REGEX_MAX_STATE_COUNT when a run starts; defined here
// it hands the run the steps left and notes where the run counts the steps it takes and keeps
// its limit, so that RegExSearchWithinBudget sets the limit exactly (whatever the engine would
// estimate from the text's length) and charges the steps when the run ends. So this header
// must come before every other inclusion of the engine in the program (it refuses to compile
// otherwise), and engine runs go through RegExSearchWithinBudget.
//
// Budgets are per thread and nest (the inner one is in force until it ends); outside any
// budget each run may take kRegExStepsPerRun steps. Running out makes the engine throw
// std::runtime_error (boost::regex_error), which the callers treat as "gave up".
#pragma once

#ifdef BOOST_RE_REGEX_HPP
#error "Include editor/search/RegExWorkLimit.h before <boost/regex.hpp>: it sets the engine's work limit."
#endif

#include <algorithm>
#include <cstddef>

constexpr std::ptrdiff_t kRegExStepsPerRun = 10000000;
constexpr std::ptrdiff_t kRegExStepsPerChar = 50;
// Characters whose share of the budget a search gets before it has passed over them.
constexpr long long kRegExUpFrontLength = 256 * 1024;

// The budget of a search over text of that many characters: ordinary expressions take a few
// steps per character; a runaway one (nested repeats) takes exponentially many and meets this
// limit soon.
constexpr std::ptrdiff_t RegExSearchBudget(long long textLength)
{
    return kRegExStepsPerRun + kRegExStepsPerChar * static_cast<std::ptrdiff_t>(textLength);
}

struct SRegExWork
{
    int budgets = 0;                          // budgets in force
    std::ptrdiff_t remaining = kRegExStepsPerRun;
    const std::ptrdiff_t* runSteps = nullptr; // the step counter of the run being started
    std::ptrdiff_t* runLimit = nullptr;       // and its limit
    bool lastRunHitLimit = false;             // the last run stopped for want of steps
};

inline SRegExWork& RegExWork()
{
    thread_local SRegExWork work;
    return work;
}

// Called by the engine as a run starts, with the run's own step counter and limit.
inline std::ptrdiff_t RegExRunLimit(const std::ptrdiff_t* runSteps, std::ptrdiff_t* runLimit)
{
    SRegExWork& work = RegExWork();
    work.runSteps = runSteps;
    work.runLimit = runLimit;
    if (work.budgets == 0)
        return kRegExStepsPerRun;
    return work.remaining > 1 ? work.remaining : 1;
}

#define BOOST_REGEX_MAX_STATE_COUNT (RegExRunLimit(&state_count, &max_state_count))
#include <boost/regex.hpp>

// The budget of one operation, from construction to destruction; the budget in force before
// comes back afterwards.
class CRegExBudget
{
public:
    explicit CRegExBudget(std::ptrdiff_t steps) : m_work(RegExWork()), m_outer(m_work.remaining), m_steps(steps)
    {
        ++m_work.budgets;
        m_work.remaining = steps;
    }
    ~CRegExBudget()
    {
        --m_work.budgets;
        m_work.remaining = m_outer;
    }
    CRegExBudget(const CRegExBudget&) = delete;
    CRegExBudget& operator=(const CRegExBudget&) = delete;

    // More steps, earned by passing over text.
    void Grant(std::ptrdiff_t steps)
    {
        m_work.remaining += steps;
        m_steps += steps;
    }
    std::ptrdiff_t Spent() const { return m_steps - m_work.remaining; }
    bool Exhausted() const { return m_work.remaining <= 0; }

private:
    SRegExWork& m_work; // this thread's
    std::ptrdiff_t m_outer;
    std::ptrdiff_t m_steps;
};

// The budget of a search over a text of textLength characters that earns its steps as it
// passes over them (see the top of this file). Passed(n): the search has now passed over n
// characters from where it began.
class CRegExSearchBudget
{
public:
    explicit CRegExSearchBudget(long long textLength)
        : m_upFront(std::min(textLength, kRegExUpFrontLength)), m_budget(RegExSearchBudget(m_upFront))
    {
    }
    void Passed(long long characters)
    {
        if (characters <= m_earned + m_upFront)
            return;
        const long long earned = characters - m_upFront;
        m_budget.Grant(kRegExStepsPerChar * static_cast<std::ptrdiff_t>(earned - m_earned));
        m_earned = earned;
    }
    std::ptrdiff_t Spent() const { return m_budget.Spent(); }
    bool Exhausted() const { return m_budget.Exhausted(); }

private:
    long long m_upFront;
    long long m_earned = 0;
    CRegExBudget m_budget;
};

// regex_search(first, last, match, expression, flags, base), with the steps the run takes
// charged to the budget in force. base is where the text begins: `^`, `\b` and look-behind
// see the characters between it and first. Throws what the engine throws (std::runtime_error
// when the budget runs out; RegExWork().lastRunHitLimit then tells that it was the budget).
template <class TIterator, class TAllocator, class TTraits>
bool RegExSearchWithinBudget(TIterator first, TIterator last, boost::match_results<TIterator, TAllocator>& match,
                             const boost::basic_regex<wchar_t, TTraits>& expression,
                             boost::regex_constants::match_flag_type flags, TIterator base)
{
    SRegExWork& work = RegExWork();
    work.lastRunHitLimit = false;
    if (expression.flags() & boost::regex_constants::failbit)
        return false;
    boost::BOOST_REGEX_DETAIL_NS::perl_matcher<TIterator, TAllocator, TTraits> matcher(first, last, match, expression, flags,
                                                                               base);
    // The matcher told RegExRunLimit where it counts and keeps its limit: the limit is what
    // the budget leaves (the engine's own estimate may be larger), and the count is charged
    // however the run ends.
    const std::ptrdiff_t limit = work.budgets > 0 ? std::max<std::ptrdiff_t>(work.remaining, 1) : kRegExStepsPerRun;
    if (work.runLimit)
        *work.runLimit = limit;
    struct SCharge
    {
        SRegExWork& work;
        const std::ptrdiff_t* steps;
        std::ptrdiff_t limit;
        ~SCharge()
        {
            if (!steps)
                return;
            work.lastRunHitLimit = *steps > limit;
            if (work.budgets > 0)
                work.remaining -= *steps;
        }
    } charge{work, work.runSteps, limit};
    work.runSteps = nullptr;
    work.runLimit = nullptr;
    return matcher.find();
}

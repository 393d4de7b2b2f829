// The work limit of every regular expression the program runs (find and replace, syntax
// patterns): a budget of engine steps for one operation as the user sees it (one search call,
// one parsed line), shared by every engine run the operation makes. A backward search or a
// whole-word retry runs the engine again after each match; each run may only spend what the
// runs before it left, so an operation never takes more than its budget in all.
//
// The engine takes its limit from BOOST_REGEX_MAX_STATE_COUNT when a run starts; defined here
// it hands the run the steps left and notes where the run counts the steps it takes, which
// RegExSearchWithinBudget charges when the run ends. So this header must come before every
// other inclusion of the engine in the program (it refuses to compile otherwise), and engine
// runs go through RegExSearchWithinBudget.
//
// Budgets are per thread and nest (the inner one is in force until it ends); outside any
// budget each run may take kRegExStepsPerRun steps. Running out makes the engine throw
// std::runtime_error (boost::regex_error), which the callers treat as "gave up".
#pragma once

#ifdef BOOST_RE_REGEX_HPP
#error "Include editor/search/RegExWorkLimit.h before <boost/regex.hpp>: it sets the engine's work limit."
#endif

#include <cstddef>

constexpr std::ptrdiff_t kRegExStepsPerRun = 10000000;

// The budget of a search over text of that many characters: ordinary expressions take a few
// steps per character; a runaway one (nested repeats) takes exponentially many and meets this
// limit soon.
constexpr std::ptrdiff_t RegExSearchBudget(long long textLength)
{
    return kRegExStepsPerRun + 50 * static_cast<std::ptrdiff_t>(textLength);
}

struct SRegExWork
{
    int budgets = 0;                          // budgets in force
    std::ptrdiff_t remaining = kRegExStepsPerRun;
    const std::ptrdiff_t* runSteps = nullptr; // the step counter of the run being started
};

inline SRegExWork& RegExWork()
{
    thread_local SRegExWork work;
    return work;
}

// Called by the engine as a run starts, with the run's own step counter.
inline std::ptrdiff_t RegExRunLimit(const std::ptrdiff_t* runSteps)
{
    SRegExWork& work = RegExWork();
    work.runSteps = runSteps;
    if (work.budgets == 0)
        return kRegExStepsPerRun;
    return work.remaining > 1 ? work.remaining : 1;
}

#define BOOST_REGEX_MAX_STATE_COUNT (RegExRunLimit(&state_count))
#include <boost/regex.hpp>

// The budget of one operation, from construction to destruction; the budget in force before
// comes back afterwards.
class CRegExBudget
{
public:
    explicit CRegExBudget(std::ptrdiff_t steps) : m_outer(RegExWork().remaining), m_steps(steps)
    {
        ++RegExWork().budgets;
        RegExWork().remaining = steps;
    }
    ~CRegExBudget()
    {
        --RegExWork().budgets;
        RegExWork().remaining = m_outer;
    }
    CRegExBudget(const CRegExBudget&) = delete;
    CRegExBudget& operator=(const CRegExBudget&) = delete;

    std::ptrdiff_t Spent() const { return m_steps - RegExWork().remaining; }
    bool Exhausted() const { return RegExWork().remaining <= 0; }

private:
    std::ptrdiff_t m_outer;
    std::ptrdiff_t m_steps;
};

// regex_search(first, last, match, expression, flags, base), with the steps the run takes
// charged to the budget in force. base is where the text begins: `^`, `\b` and look-behind
// see the characters between it and first. Throws what the engine throws (std::runtime_error
// when the budget runs out).
template <class TIterator, class TAllocator, class TTraits>
bool RegExSearchWithinBudget(TIterator first, TIterator last, boost::match_results<TIterator, TAllocator>& match,
                             const boost::basic_regex<wchar_t, TTraits>& expression,
                             boost::regex_constants::match_flag_type flags, TIterator base)
{
    if (expression.flags() & boost::regex_constants::failbit)
        return false;
    boost::BOOST_REGEX_DETAIL_NS::perl_matcher<TIterator, TAllocator, TTraits> matcher(first, last, match, expression, flags,
                                                                               base);
    // The matcher told RegExRunLimit where it counts; charge that count however the run ends.
    struct SCharge
    {
        const std::ptrdiff_t* steps;
        ~SCharge()
        {
            if (steps && RegExWork().budgets > 0)
                RegExWork().remaining -= *steps;
        }
    } charge{RegExWork().runSteps};
    RegExWork().runSteps = nullptr;
    return matcher.find();
}

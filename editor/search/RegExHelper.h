// CRegExHelper: one compiled regular expression, its last match and the program's search
// rules around the engine: no empty matches, whole words by IsWordCharacter, and backward
// search as "the last match that starts before the end". It runs over any character
// iterator of the program's buffers (the text buffer's, the byte buffer's).
//
// Owned by whoever keeps it; the text buffers share one program-wide instance
// (GetTextRegExHelper). Not re-entrant; the user-interface thread only (SearchAllByLinesOnWorkers
// runs copies of it on other threads, all finished before it returns).
// Failure: an invalid pattern makes Compile (first time) or Search (later) return FALSE; an
// engine that gives up (too complex, out of stack or memory) makes Search return FALSE. No
// exception leaves these functions and nothing is shown to the user; the reason of the last
// failure is kept (GetLastFailure, GetErrorText) for callers that want to tell the user.
//
// An iterator type whose text is made of lines (the text buffer's) may offer them to the search
// through RegExLines(iterator), found by argument-dependent lookup: an expression that stays on
// one line (RegExAnalysis.h) is then run over copies of whole lines joined by the text's own
// line end, as plain characters in memory, and only over lines that hold its required
// characters; the result is the match a run over the whole text would give. The lines object
// offers GetLineCount(), GetLines(first, count, SLine*) (SLine: text and length),
// GetLineEnd(length) and At(POINT) (an iterator at a position).
//
// This header pulls in the regular-expression engine: include it only where searching
// happens, never from widely used headers.
#pragma once

#include "core/WordCharacters.h"
#include "editor/search/RegExWorkLimit.h"

#include "editor/search/ParallelSearch.h"
#include "editor/search/RegExAnalysis.h"
#include "editor/search/RegExPattern.h"
#include "editor/search/SearchFlag.h"
#include "framework/base/String.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class TIterator>
bool IsPositionBefore(const TIterator& a, const TIterator& b)
{
    return (b - a) >= 1;
}

// How many characters a search from the iterator may walk: at least those up to the end of
// its text. An iterator type may offer a cheaper RegExTextLength of its own (found by
// argument-dependent lookup).
template <class TIterator>
long long RegExTextLength(const TIterator& position)
{
    return position.GetEnd() - position;
}

template <class TIterator, class = void>
struct HasRegExLines : std::false_type
{
};
template <class TIterator>
struct HasRegExLines<TIterator, std::void_t<decltype(RegExLines(std::declval<const TIterator&>()))>> : std::true_type
{
};

// Why the last Compile or Search found nothing although it was asked to search.
enum class RegExFailure
{
    None,           // it ran and found nothing, or found a match
    InvalidPattern, // the kept pattern does not compile (GetErrorText says why)
    TooComplex,     // the engine ran out of its work budget, stack or memory
};

template <class TIterator>
class CRegExHelper
{
public:
    CRegExHelper() = default;
    virtual ~CRegExHelper() = default;
    CRegExHelper(const CRegExHelper&) = default;
    CRegExHelper& operator=(const CRegExHelper&) = default;

    // Compiles the pattern with Perl syntax, case-insensitive unless SearchMatchCase is set;
    // "." never matches a line end. TRUE at once when pattern and flags equal the kept ones
    // (an invalid pattern is kept too, so it finds nothing every time). FALSE for an invalid
    // pattern; when the engine fails outright, pattern and flags are forgotten as well.
    BOOL Compile(const wchar_t* pattern, DWORD searchFlags)
    {
        if (!pattern)
            pattern = L"";
        if (searchFlags == m_flags && m_pattern.Str() == pattern)
            return TRUE;
        m_pattern = pattern;
        m_flags = searchFlags;
        m_match = boost::match_results<TIterator>();
        m_analysis = SRegExAnalysis();
        m_prefilter = CRegExPrefilter();
        m_startFilter = CRegExPrefilter();
        m_factorLeads = false;
        m_errorText.Empty();
        m_errorPosition = -1;
        try
        {
            boost::regex_constants::syntax_option_type options =
                boost::regex_constants::perl | boost::regex_constants::no_except | boost::regex_constants::no_mod_s;
            if (!(searchFlags & SearchMatchCase))
                options |= boost::regex_constants::icase;
            // "\A" means where the search starts: the engine's "\G" in the first run, and
            // nowhere in the runs a search makes after a match.
            bool anchored = false;
            m_expression.assign(ReplaceRangeStartAnchors(m_pattern.Str(), L"\\G", anchored), options);
            m_expressionAfterStart = anchored
                                         ? boost::wregex(ReplaceRangeStartAnchors(m_pattern.Str(), L"(?!)", anchored), options)
                                         : boost::wregex();
            if (m_expression.status() == 0)
            {
                m_failure = RegExFailure::None;
                if constexpr (HasRegExLines<TIterator>::value)
                {
                    m_analysis = AnalyseRegEx(m_pattern.Str(), !(searchFlags & SearchMatchCase));
                    // A runaway expression is left to give up where it runs away, as over the
                    // whole text: no line is skipped unsearched.
                    m_prefilter = m_analysis.staysOnLine && !m_analysis.runawayProne ? CRegExPrefilter(m_analysis.factor)
                                                                                      : CRegExPrefilter();
                    // Anchored runs at each place of the factor pay when such places are rare:
                    // each run costs what the engine spends passing over many characters.
                    // A plain shape needs no run at all where the factor stands.
                    m_factorLeads = m_analysis.factorLeads &&
                                    (m_analysis.factorRarity <= kRareFactorBits || m_analysis.plain.valid ||
                                     !m_analysis.sequence.empty()) &&
                                    !m_prefilter.IsEmpty() && m_expressionAfterStart.empty();
                    // Otherwise a line that holds the factor is tried only where the characters
                    // every match begins with stand, when they stand at few places.
                    if (!m_factorLeads && !m_prefilter.IsEmpty() && m_expressionAfterStart.empty() &&
                        !m_analysis.lead.empty())
                        m_startFilter = CRegExPrefilter(m_analysis.lead);
                }
                return TRUE;
            }
            m_failure = RegExFailure::InvalidPattern;
            DescribeError(options);
            return FALSE;
        }
        catch (const std::exception&)
        {
            m_pattern.Empty();
            m_flags = 0;
            m_expression = boost::wregex();
            m_expressionAfterStart = boost::wregex();
            m_failure = RegExFailure::TooComplex;
            return FALSE;
        }
    }

    // Whether a pattern is kept and compiled without error.
    bool IsPatternValid() const { return !m_pattern.IsEmpty() && !m_expression.empty() && m_expression.status() == 0; }
    // The engine's description of why the kept pattern does not compile (empty when it
    // does), and the character index where the engine stopped reading it (-1 unknown).
    const CString& GetErrorText() const { return m_errorText; }
    std::ptrdiff_t GetErrorPosition() const { return m_errorPosition; }
    RegExFailure GetLastFailure() const { return m_failure; }

    // Finds a non-empty match in [begin, end) by the kept flags and keeps it. "^", "\b",
    // "\<" and look-behind see the text before begin; "\A" and "\`" mean begin. With
    // SearchBackward the result is the last match that starts before end (it may reach beyond
    // end). One call spends at most its work budget, however many engine runs it makes;
    // when that runs out the search finds nothing.
    BOOL Search(TIterator begin, TIterator end, unsigned matchFlags = 0)
    {
        m_stepsTaken = 0;
        m_gaveUp = false;
        m_failure = m_pattern.IsEmpty() || IsPatternValid() ? RegExFailure::None : RegExFailure::InvalidPattern;
        if (m_pattern.IsEmpty() || IsPositionBefore(end, begin))
        {
            m_match = boost::match_results<TIterator>();
            return FALSE;
        }
        CRegExSearchBudget budget(RegExTextLength(begin));
        const auto flags = static_cast<boost::regex_constants::match_flag_type>(matchFlags) |
                           boost::regex_constants::match_not_null;
        const TIterator textStart = begin.GetBegin();
        m_gaveUp = false;
        BOOL found = FALSE;
        bool byLines = false;
        if constexpr (HasRegExLines<TIterator>::value)
        {
            byLines = m_analysis.staysOnLine;
            if (byLines)
                found = SearchByLines(begin, end, flags, budget);
        }
        if (byLines)
        {
            // searched above
        }
        else if (!(m_flags & SearchBackward))
        {
            found = SearchForward(begin, end, true, textStart, flags, m_match, budget, begin);
        }
        else
        {
            const TIterator textEnd = begin.GetEnd();
            boost::match_results<TIterator> candidate;
            TIterator from = begin;
            while (SearchForward(from, textEnd, from == begin, textStart, flags, candidate, budget, begin) &&
                   StartsBefore(candidate[0].first, end))
            {
                m_match = candidate;
                found = TRUE;
                from = candidate[0].second;
            }
        }
        // A search that gave up part-way cannot tell which match was the one asked for.
        if (!found || m_gaveUp)
        {
            m_match = boost::match_results<TIterator>();
            found = FALSE;
        }
        if (m_gaveUp)
            m_failure = RegExFailure::TooComplex;
        m_stepsTaken = budget.Spent();
        return found;
    }

    // The replacement for the last match: Perl format syntax ($0 the whole match, $1-$9 the
    // groups). Without a last match the replace text comes back unchanged.
    void Format(CString& out, const wchar_t* replace, int formatFlags = 0) const
    {
        const std::wstring format(replace ? replace : L"");
        if (m_match.empty())
        {
            out = format;
            return;
        }
        try
        {
            std::wstring result;
            m_match.format(std::back_inserter(result), format,
                           static_cast<boost::regex_constants::match_flag_type>(formatFlags));
            out = result;
        }
        catch (const std::exception&)
        {
            out = format;
        }
    }

    const boost::match_results<TIterator>& GetMatch() const { return m_match; }
    // Forgets the last match (its iterators may point into text that is about to change).
    void ClearMatch() { m_match = boost::match_results<TIterator>(); }
    TIterator GetMatchBegin() const { return m_match[0].first; }
    TIterator GetMatchEnd() const { return m_match[0].second; }
    const CString& GetPattern() const { return m_pattern; }
    DWORD GetFlags() const { return m_flags; }
    // Engine steps the last Search spent, and whether it gave up for want of them.
    std::ptrdiff_t GetStepsTaken() const { return m_stepsTaken; }
    bool GaveUp() const { return m_gaveUp; }

private:
    // Keeps the engine's words for the error of the kept pattern and, when it tells, where.
    void DescribeError(boost::regex_constants::syntax_option_type options)
    {
        const boost::wregex::traits_type traits;
        m_errorText = CString(traits.error_string(static_cast<boost::regex_constants::error_type>(m_expression.status())).c_str());
        try
        {
            // Compiled again with exceptions only to learn the position.
            boost::wregex located(m_pattern.Str(), options & ~boost::regex_constants::no_except);
        }
        catch (const boost::regex_error& error)
        {
            m_errorPosition = error.position();
        }
        catch (const std::exception&)
        {
        }
    }

    // An iterator type may offer a cheaper IsPositionBefore of its own (found by argument-
    // dependent lookup); the distance works for any.
    static bool StartsBefore(const TIterator& position, const TIterator& end)
    {
        return IsPositionBefore(position, end);
    }

    bool IsWholeWord(const boost::match_results<TIterator>& match) const
    {
        TIterator before = match[0].first;
        --before;
        const bool atTextStart = before == match[0].first;
        if (!atTextStart && IsWordCharacter(*before))
            return false;
        return !IsWordCharacter(*match[0].second);
    }

    const boost::wregex& ExpressionFor(bool atRangeStart) const
    {
        return atRangeStart || m_expressionAfterStart.empty() ? m_expression : m_expressionAfterStart;
    }

    // Runs of the engine from begin until a match passes the whole-word rule. atRangeStart:
    // begin is where the search started, so "\A" may match there. A run that spends what the
    // budget leaves goes on from the attempt it was in when the search has earned more steps
    // since (by the characters between origin and that attempt); no match starts before it.
    BOOL SearchForward(TIterator begin, const TIterator& end, bool atRangeStart, const TIterator& textStart,
                       boost::regex_constants::match_flag_type flags, boost::match_results<TIterator>& match,
                       CRegExSearchBudget& budget, const TIterator& origin)
    {
        try
        {
            for (;;)
            {
                const boost::wregex& expression = ExpressionFor(atRangeStart);
                if (expression.empty() || expression.status() != 0)
                    break;
                bool hit = false;
                try
                {
                    hit = RegExSearchWithinBudget(begin, end, match, expression, flags, textStart);
                }
                catch (const std::runtime_error&)
                {
                    if (!RegExWork().lastRunHitLimit || match.empty())
                        throw;
                    const TIterator attempt = match[-1].second;
                    if (!IsPositionBefore(begin, attempt))
                        throw;
                    budget.Passed(attempt - origin);
                    if (budget.Exhausted())
                        throw;
                    begin = attempt;
                    atRangeStart = false;
                    continue;
                }
                if (!hit)
                    break;
                if (!(m_flags & SearchWholeWord) || IsWholeWord(match))
                    return TRUE;
                begin = match[0].second;
                atRangeStart = false;
            }
        }
        catch (const std::exception&)
        {
            // The engine gave up (out of steps, too complex, out of stack): nothing found.
            m_gaveUp = true;
        }
        match = boost::match_results<TIterator>();
        return FALSE;
    }

    // --- searching line by line (iterator types that offer RegExLines)

    // A match found in the lines: the positions of the whole match and of each group.
    struct SLineMatch
    {
        struct SSub
        {
            bool matched = false;
            POINT first{0, 0};
            POINT second{0, 0};
        };
        std::vector<SSub> subs; // [0] the whole match
        size_t lastClosed = 0;  // the group closed last, for "$^N"
    };
    // A line copied into the window: where it starts there, its length, where the search
    // starts in it, where the text the engine sees ends (after the line end, except on the
    // line where the search ends), and the characters passed before the line.
    struct SWindowLine
    {
        int line;
        size_t offset;
        int length;
        int x0;
        size_t end;
        long long passedBefore;
    };
    // How far a search has come from where it began: characters up to the start of line.
    struct SProgress
    {
        int line;
        long long characters;
    };
    // A walk that hands on every match (SearchAllByLines) rather than stopping at the first:
    // each step from the end of the match before has a budget of its own, which it earns
    // from where it began as a Search call from there would.
    struct SEachMatch
    {
        std::function<bool(const SLineMatch&)> found;
        long long textLength = 0;
        std::optional<CRegExSearchBudget> step; // the budget of the step under way
        long long stepStart = 0;                // characters passed where the step began
        long long granted = 0;                  // characters the step was last granted for
        // How far the first step's spending ran ahead of the steps its characters earn, at
        // most: for a walk over a range of lines that a step from before the range enters.
        std::ptrdiff_t firstPeak = std::numeric_limits<std::ptrdiff_t>::min() / 2;
        bool inFirstStep = true;

        // The step's budget, made at its first run and granted what it has passed.
        CRegExSearchBudget& Step(long long passed)
        {
            if (!step)
                step.emplace(textLength);
            NoteSpending();
            granted = passed - stepStart;
            step->Passed(granted);
            return *step;
        }
        // A match was handed on: the next step begins at its end.
        void NextStep(long long passedAtMatchEnd)
        {
            NoteSpending();
            inFirstStep = false;
            step.reset();
            stepStart = passedAtMatchEnd;
            granted = 0;
        }
        void NoteSpending()
        {
            if (inFirstStep && step)
                firstPeak = std::max(firstPeak, step->Spent() - kRegExStepsPerChar * static_cast<std::ptrdiff_t>(granted));
        }
    };
    // A match a walk over one range of lines found (SearchRangeByLines), and where the engine
    // run that found it began.
    struct SRangeMatch
    {
        POINT begin;
        POINT end;
        POINT runFrom;
    };
    // What a walk over one range of lines found and how its steps spent, so that the ranges
    // can be joined as one walk would have gone.
    struct SRangeResult
    {
        std::vector<SRangeMatch> matches;
        POINT endFrom{0, 0};           // where a run would begin after the range's last match or refusal
        bool unsure = false;           // it gave up, or met a line it cannot search on its own
        std::ptrdiff_t firstPeak = 0;  // SEachMatch::firstPeak of the range's first step
        std::ptrdiff_t stepSpent = 0;  // the step under way at the range's end: what it spent
        long long stepPassed = 0;      // and the characters it passed
    };
    // How far the steps a range's walk spent may differ from those the walk from the start
    // spends over the same lines (its windows of lines are cut elsewhere): below this margin
    // under the budget, the range's walk is taken to find what that walk finds.
    static constexpr std::ptrdiff_t kRangeBudgetMargin = kRegExStepsPerRun / 2;

    // Lines longer than this are searched in place through the iterator instead of copied.
    static constexpr int kLongLine = 16 * 1024;
    // The first window holds one line, so that a search that stops on its first candidate line
    // (a find next) reads and copies no more; the windows after it grow to the largest.
    static constexpr size_t kSecondWindow = 256;
    static constexpr size_t kLargestWindow = 64 * 1024;
    static constexpr int kFirstBatch = 16;
    static constexpr int kLineBatch = 256;

    static bool IsBeforePoint(POINT a, POINT b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }
    // A factor standing at fewer than one place in 64.
    static constexpr double kRareFactorBits = -6.0;

public:
    // Whether SearchAllByLines serves the kept expression: it stays on a line, has no "\A",
    // searches forward, and the iterator offers lines.
    bool CanSearchAllByLines() const
    {
        return HasRegExLines<TIterator>::value && m_analysis.staysOnLine && m_expressionAfterStart.empty() &&
               !(m_flags & SearchBackward) && IsPatternValid();
    }
    // The string the kept expression matches when it is a string of ASCII characters as
    // typed (see ExactAsciiLiteral); empty otherwise.
    std::wstring GetExactAsciiLiteral() const { return IsPatternValid() ? ExactAsciiLiteral(m_analysis) : std::wstring(); }
    // Every match that repeated forward Search calls over [begin, end), each from the end of
    // the match before, would find, in one walk over the lines: found(start, end) (text
    // positions) for each until it returns false; how many. Each step spends at most the
    // budget of a Search call; a step that gives up ends the walk (GaveUp). The last match
    // handed on becomes the last match. Only when CanSearchAllByLines.
    template <class Found>
    int SearchAllByLines(const TIterator& begin, const TIterator& end, Found found)
    {
        return SearchAllByLinesFrom(begin, end, RegExTextLength(begin), found);
    }

    // SearchAllByLines on up to `workers` threads: the lines from begin to end are cut into
    // ranges, a copy of this helper walks each on a thread of its own, and the matches are
    // handed to found on the calling thread, in order, once all have finished. The matches,
    // the count and the state left (last match, failure) are SearchAllByLines's. A range is
    // walked from its first line's start; where the step that the walk from the start has
    // under way there might have run out of its budget in the range, or the range's walk gave
    // up, the walk goes on one step at a time from where that step began. The text must not
    // change until this returns.
    template <class Found>
    int SearchAllByLinesOnWorkers(const TIterator& begin, const TIterator& end, int workers, Found found)
    {
        if constexpr (HasRegExLines<TIterator>::value)
        {
            if (workers < 2 || !CanSearchAllByLines() || IsPositionBefore(end, begin))
                return SearchAllByLines(begin, end, found);
            m_stepsTaken = 0;
            const auto lines = RegExLines(begin);
            const POINT from = begin.GetPosition();
            const POINT to = end.GetPosition();
            const std::vector<int> starts = SplitSearchLines(from.y, to.y, workers);
            const int ranges = static_cast<int>(starts.size()) - 1;
            if (ranges < 2)
                return SearchAllByLines(begin, end, found);
            const long long textLength = RegExTextLength(begin);
            const auto rangeStart = [&](int k) { return k == 0 ? from : POINT{0, starts[static_cast<size_t>(k)]}; };
            std::vector<SRangeResult> results(static_cast<size_t>(ranges));
            CRangeLists<SRangeMatch> matches(static_cast<size_t>(ranges));
            RunSearchWorkers(ranges, [&](int k) {
                // What a worker writes lies apart from what the others write: the results side
                // by side, and the engine's shared state of a compiled expression.
                CRegExHelper worker(*this);
                worker.m_expression = boost::wregex(m_expression.str(), m_expression.flags());
                SRangeResult result;
                result.matches = matches.Take(static_cast<size_t>(k));
                worker.SearchRangeByLines(RegExLines(begin), rangeStart(k), k + 1 == ranges ? to : rangeStart(k + 1),
                                          k + 1 == ranges, textLength, result);
                matches.Give(static_cast<size_t>(k), std::move(result.matches));
                results[static_cast<size_t>(k)] = std::move(result);
            });

            int count = 0;
            POINT runFrom = from;  // where the walk's next engine run would begin
            POINT stepFrom = from; // where the walk's step under way began
            std::ptrdiff_t stepSpent = 0;
            long long stepPassed = 0;
            bool matched = false;
            POINT lastBegin{0, 0};
            POINT lastFrom{0, 0};
            for (int k = 0; k < ranges; ++k)
            {
                const SRangeResult& range = results[static_cast<size_t>(k)];
                const std::vector<SRangeMatch>& rangeMatches = matches[static_cast<size_t>(k)];
                const POINT start = rangeStart(k);
                // The walk's step under way comes into the range having spent stepSpent on
                // stepPassed characters; past them it earns what the range's first step earns.
                if (range.unsure ||
                    (k > 0 && stepSpent - kRegExStepsPerChar * static_cast<std::ptrdiff_t>(stepPassed) + range.firstPeak >
                                  kRegExStepsPerRun - kRangeBudgetMargin))
                {
                    const int more = SearchAllByLinesFrom(lines.At(stepFrom), end, textLength, found);
                    if (more == 0 && matched)
                        AdoptMatchAt(lines, lastBegin, lastFrom, end);
                    return count + more;
                }
                for (size_t i = 0; i < rangeMatches.size(); ++i)
                {
                    const SRangeMatch& match = rangeMatches[i];
                    ++count;
                    matched = true;
                    lastBegin = match.begin;
                    lastFrom = i == 0 && IsSamePoint(match.runFrom, start) ? runFrom : match.runFrom;
                    runFrom = match.end;
                    if (!found(match.begin, match.end))
                    {
                        FinishWalkOnWorkers(lines, lastBegin, lastFrom, end);
                        return count;
                    }
                }
                if (!rangeMatches.empty() || !IsSamePoint(range.endFrom, start))
                    runFrom = range.endFrom;
                if (rangeMatches.empty())
                {
                    stepSpent += range.stepSpent;
                    stepPassed += range.stepPassed;
                }
                else
                {
                    stepFrom = rangeMatches.back().end;
                    stepSpent = range.stepSpent;
                    stepPassed = range.stepPassed;
                }
            }
            m_stepsTaken = stepSpent;
            if (matched)
                FinishWalkOnWorkers(lines, lastBegin, lastFrom, end);
            else
                m_gaveUp = false, m_failure = RegExFailure::None;
            return count;
        }
        else
            return SearchAllByLines(begin, end, found);
    }

private:
    static bool IsSamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

    // SearchAllByLines with the text length its steps' budgets are made for.
    template <class Found>
    int SearchAllByLinesFrom(const TIterator& begin, const TIterator& end, long long textLength, Found found)
    {
        m_stepsTaken = 0;
        m_gaveUp = false;
        m_failure = RegExFailure::None;
        if constexpr (HasRegExLines<TIterator>::value)
        {
            if (!CanSearchAllByLines() || IsPositionBefore(end, begin))
                return 0;
            const auto lines = RegExLines(begin);
            const POINT from = begin.GetPosition();
            const POINT to = end.GetPosition();
            const auto flags = boost::regex_constants::match_not_null;
            int count = 0;
            POINT lastFrom = from;
            SEachMatch each;
            each.found = [&](const SLineMatch& match) {
                ++count;
                m_lineMatch = match;
                lastFrom = m_lineMatchFrom;
                return found(match.subs[0].first, match.subs[0].second);
            };
            each.textLength = textLength;
            SProgress progress{from.y, -static_cast<long long>(from.x)};
            SLineMatch scratch;
            m_lineMatchFrom = from;
            FindInLines(lines, from, to, true, flags, nullptr, progress, scratch, &each);
            if (each.step)
                m_stepsTaken = each.step->Spent();
            each.step.reset();
            if (m_gaveUp)
                m_failure = RegExFailure::TooComplex;
            // The last match as the Search call that found it would have left it.
            if (count > 0)
                AdoptLineMatch(lines, m_lineMatch, lines.At(lastFrom), end);
            return count;
        }
        else
            return 0;
    }

    // One range of a walk on several threads, on the calling thread: every match from `from`
    // to `to`, as SearchAllByLines finds them from `from`, into `out` with what its steps
    // spent. Unless lastRange, `to` is the start of the next range's first line (so that
    // the range's last line is seen with the line end after it): that line is not the range's.
    template <class Lines>
    void SearchRangeByLines(const Lines& lines, POINT from, POINT to, bool lastRange, long long textLength,
                            SRangeResult& out)
    {
        m_gaveUp = false;
        m_rangeWalk = true;
        m_metLongLine = false;
        SEachMatch each;
        each.found = [&](const SLineMatch& match) {
            out.matches.push_back(SRangeMatch{match.subs[0].first, match.subs[0].second, m_lineMatchFrom});
            return true;
        };
        each.textLength = textLength;
        SProgress progress{from.y, -static_cast<long long>(from.x)};
        SLineMatch scratch;
        m_lineMatchFrom = from;
        FindInLines(lines, from, to, true, boost::regex_constants::match_not_null, nullptr, progress, scratch, &each);
        each.NoteSpending();
        long long beyond = 0; // the characters of the next range's first line, passed as well
        if (!lastRange && progress.line > to.y)
        {
            typename Lines::SLine next;
            lines.GetLines(to.y, 1, &next);
            int eolLength = 0;
            lines.GetLineEnd(eolLength);
            beyond = next.length + (to.y < lines.GetLineCount() - 1 ? eolLength : 0);
        }
        out.unsure = m_gaveUp || m_metLongLine;
        out.endFrom = m_lineMatchFrom;
        out.firstPeak = each.firstPeak;
        out.stepSpent = each.step ? each.step->Spent() : 0;
        out.stepPassed = progress.characters - beyond - each.stepStart;
    }

    // The state a walk on several threads leaves after it handed on its last match: that
    // match found again where it begins and kept as its walk would have kept it.
    template <class Lines>
    void FinishWalkOnWorkers(const Lines& lines, POINT lastBegin, POINT lastFrom, const TIterator& end)
    {
        m_gaveUp = false;
        m_failure = RegExFailure::None;
        AdoptMatchAt(lines, lastBegin, lastFrom, end);
    }

    // Makes the match that begins at `at` the last match, as the run from runFrom that found
    // it would have left it.
    template <class Lines>
    void AdoptMatchAt(const Lines& lines, POINT at, POINT runFrom, const TIterator& end)
    {
        const bool gaveUp = m_gaveUp;
        const std::ptrdiff_t stepsTaken = m_stepsTaken;
        SEachMatch each;
        each.found = [](const SLineMatch&) { return false; };
        each.textLength = RegExTextLength(lines.At(at));
        SProgress progress{at.y, -static_cast<long long>(at.x)};
        SLineMatch match;
        m_lineMatchFrom = at;
        if (FindInLines(lines, at, end.GetPosition(), true, boost::regex_constants::match_not_null, nullptr, progress,
                        match, &each))
            AdoptLineMatch(lines, match, lines.At(runFrom), end);
        m_gaveUp = gaveUp;
        m_stepsTaken = stepsTaken;
    }

    template <class Lines>
    BOOL SearchByLines(const TIterator& begin, const TIterator& end, boost::regex_constants::match_flag_type flags,
                       CRegExSearchBudget& budget)
    {
        const Lines lines = RegExLines(begin);
        const POINT from = begin.GetPosition();
        const POINT to = end.GetPosition();
        SProgress progress{from.y, -static_cast<long long>(from.x)};
        if (!(m_flags & SearchBackward))
        {
            m_lineMatchFrom = from;
            if (!FindInLines(lines, from, to, true, flags, &budget, progress, m_lineMatch, nullptr))
                return FALSE;
            AdoptLineMatch(lines, m_lineMatch, lines.At(m_lineMatchFrom), end);
            return TRUE;
        }
        // Backward: forward searches from begin to the end of the text, each from the end of
        // the match before; the last match that starts before end.
        const int lastLine = lines.GetLineCount() - 1;
        typename Lines::SLine last;
        lines.GetLines(lastLine, 1, &last);
        const POINT textEnd{last.length, lastLine};
        POINT at = from;
        POINT bestFrom = from;
        bool found = false;
        SLineMatch candidate;
        for (;;)
        {
            m_lineMatchFrom = at;
            if (!FindInLines(lines, at, textEnd, !found, flags, &budget, progress, candidate, nullptr) ||
                !IsBeforePoint(candidate.subs[0].first, to))
                break;
            std::swap(m_lineMatch, candidate);
            bestFrom = m_lineMatchFrom;
            found = true;
            at = m_lineMatch.subs[0].second;
        }
        if (found)
            AdoptLineMatch(lines, m_lineMatch, lines.At(bestFrom), lines.At(textEnd));
        return found;
    }
    BOOL SearchByLines(const TIterator& begin, const TIterator& end, boost::regex_constants::match_flag_type flags,
                       CRegExSearchBudget& budget)
    {
        if constexpr (HasRegExLines<TIterator>::value)
            return SearchByLines<decltype(RegExLines(begin))>(begin, end, flags, budget);
        else
            return FALSE;
    }

    // The first match from `from` to `to` (each with `each`), windows of candidate lines at a
    // time. atRangeStart: "\A" may match at `from`. budget: the search's (null with each).
    template <class Lines>
    bool FindInLines(const Lines& lines, POINT from, POINT to, bool atRangeStart,
                     boost::regex_constants::match_flag_type flags, CRegExSearchBudget* budget, SProgress& progress,
                     SLineMatch& found, SEachMatch* each)
    {
        if (!budget && !each)
            return false; // one of them is always given (the compiler cannot tell)
        using SLine = typename Lines::SLine;
        int eolLength = 0;
        const wchar_t* eol = lines.GetLineEnd(eolLength);
        const int lastLine = lines.GetLineCount() - 1;
        SLine batch[kLineBatch];
        int batchFirst = 0;
        int batchCount = 0;
        int batchSize = each ? kLineBatch : kFirstBatch;
        size_t limit = each ? kLargestWindow : 1;
        SFactorScan scan;
        for (int y = from.y; y <= to.y;)
        {
            m_window.clear();
            m_windowLines.clear();
            int longLine = -1;
            int next = y;
            while (next <= to.y && (m_windowLines.empty() || m_window.size() < limit))
            {
                if (next >= batchFirst + batchCount)
                {
                    batchFirst = next;
                    batchCount = lines.GetLines(next, std::min(batchSize, static_cast<int>(to.y) - next + 1), batch);
                    batchSize = kLineBatch;
                    if (batchCount <= 0)
                        break;
                }
                const SLine& line = batch[next - batchFirst];
                const int x0 = next == from.y ? std::min<int>(from.x, line.length) : 0;
                const int x1 = next == to.y ? std::min<int>(to.x, line.length) : line.length;
                const bool wholeLine = next != from.y && next != to.y;
                bool holds = x0 <= x1 && (wholeLine ? LineHoldsFactor(batch, batchFirst, batchCount, next, to.y, scan)
                                                    : m_prefilter.Contains(line.text + x0, x1 - x0));
                if (!holds && wholeLine && next + 1 < scan.clearUntil && next == progress.line)
                {
                    // The look that cleared this line cleared those after it up to clearUntil:
                    // they are passed over together. Their texts follow one another in memory,
                    // so their lengths add up to the distance their texts span.
                    const SLine& lastClear = batch[scan.clearUntil - 1 - batchFirst];
                    progress.characters += (lastClear.text + lastClear.length - line.text) +
                                           static_cast<long long>(scan.clearUntil - next) * eolLength;
                    progress.line = scan.clearUntil;
                    next = scan.clearUntil;
                    continue;
                }
                if (holds && wholeLine && m_factorLeads && m_analysis.plain.valid)
                {
                    // A plain shape is told where the line lies, without copying it.
                    if (!m_windowLines.empty())
                        break; // the window first; this line next
                    const wchar_t* first = scan.holder == next && scan.place ? scan.place : line.text;
                    const EJudged judged = JudgeLineInPlace(line.text, line.length, next, eol, eolLength, first,
                                                            progress.characters, found, each);
                    if (judged == EJudged::Stop)
                        return true;
                    holds = judged == EJudged::Undecided;
                }
                else if (holds && wholeLine && SearchesLinesInPlace() && line.length <= kLongLine)
                {
                    // The engine runs anchored at the places the filters let through, one at a
                    // time: they run as well where the line lies, without copying it.
                    if (!m_windowLines.empty())
                        break; // the window first; this line next
                    const long long before = next < progress.line ? progress.characters - (line.length + eolLength)
                                                                  : progress.characters;
                    const long long after = before + line.length + eolLength;
                    if (budget)
                        budget->Passed(after);
                    const wchar_t* first = m_factorLeads && scan.holder == next && scan.place ? scan.place : line.text;
                    if (FindInLineInPlace(line.text, line.length, first, next, before, after, eol[eolLength - 1], eol[0],
                                          flags, found, each))
                        return true;
                    if (m_gaveUp)
                        return false;
                    holds = false;
                }
                if (holds)
                {
                    if (line.length > kLongLine)
                    {
                        if (!m_windowLines.empty())
                            break; // the window first; this line on its own next
                        longLine = next;
                    }
                    else
                    {
                        if (m_windowLines.empty() && next > 0)
                            m_window.push_back(eol[eolLength - 1]); // what precedes the line
                        const size_t offset = m_window.size();
                        m_window.insert(m_window.end(), line.text, line.text + line.length);
                        if (next < lastLine)
                            m_window.insert(m_window.end(), eol, eol + eolLength);
                        const size_t end = next == to.y ? offset + static_cast<size_t>(x1) : m_window.size();
                        const long long before = next < progress.line ? progress.characters - (line.length + eolLength)
                                                                      : progress.characters;
                        m_windowLines.push_back(SWindowLine{next, offset, line.length, x0, end, before});
                    }
                }
                if (next >= progress.line)
                {
                    progress.characters += line.length + (next < lastLine ? eolLength : 0);
                    progress.line = next + 1;
                }
                ++next;
                if (longLine >= 0)
                    break;
            }
            if (next == y)
                return false; // the lines are not there
            y = next;
            if (budget)
                budget->Passed(progress.characters);
            else
                each->Step(progress.characters);
            if (longLine >= 0 && m_rangeWalk)
            {
                // Searched in place through iterators, which a range's walk may not use.
                m_metLongLine = true;
                return false;
            }
            if (longLine >= 0)
            {
                if (FindInLongLine(lines, longLine, from, to, atRangeStart, flags, budget, progress, found, each))
                    return true;
            }
            else if (!m_windowLines.empty() && FindInWindow(from, atRangeStart, flags, progress, found, each))
                return true;
            if (m_gaveUp)
                return false;
            atRangeStart = false;
            limit = limit == 1 ? kSecondWindow : std::min(limit * 4, kLargestWindow);
        }
        return false;
    }

    // What a look for the factor through lines that follow one another in memory has found:
    // the lines before clearUntil hold none; the line `holder` holds it.
    struct SFactorScan
    {
        int clearUntil = -1;
        int holder = -1;
        const wchar_t* place = nullptr; // the first place in `holder` where the factor stands
        // The lines from the last one looked at up to runEnd follow one another in memory (in
        // the batch that starts at runBatch), so that each look need not walk them again.
        int runBatch = -1;
        int runEnd = -1;
    };

    // Whether the whole line `index` holds the factor. The lines of the batch from it on whose
    // texts follow one another in memory (a loaded file keeps them so), up to the line before
    // `stop`, are looked through as one text; what that finds answers for the next lines too.
    template <class SLine>
    bool LineHoldsFactor(const SLine* batch, int batchFirst, int batchCount, int index, int stop,
                         SFactorScan& scan) const
    {
        if (m_prefilter.IsEmpty() || index == scan.holder)
            return true;
        if (index < scan.clearUntil)
            return false;
        const int i = index - batchFirst;
        int j = i + 1;
        if (scan.runBatch == batchFirst && index < scan.runEnd)
            j = scan.runEnd - batchFirst;
        else
        {
            while (j < batchCount && batchFirst + j < stop && batch[j - 1].text + batch[j - 1].length == batch[j].text)
                ++j;
            scan.runBatch = batchFirst;
            scan.runEnd = batchFirst + j;
        }
        const wchar_t* const runEnd = batch[j - 1].text + batch[j - 1].length;
        const std::ptrdiff_t factorLength = static_cast<std::ptrdiff_t>(m_analysis.factor.size());
        scan.clearUntil = batchFirst + j;
        int line = i;
        for (const wchar_t* from = batch[i].text; const wchar_t* hit = m_prefilter.Find(from, runEnd);)
        {
            while (line + 1 < j && batch[line + 1].text <= hit)
                ++line;
            if (hit + factorLength <= batch[line].text + batch[line].length)
            {
                scan.clearUntil = batchFirst + line;
                scan.holder = batchFirst + line;
                scan.place = hit;
                break;
            }
            // It reaches into the next line: no place of this line holds the factor.
            if (line + 1 >= j)
                break;
            from = batch[++line].text;
        }
        return index == scan.holder;
    }

    // What JudgeLineInPlace made of a line: every place its matches were handed on (or the
    // whole line left to the window, untouched), or the stop a match made.
    enum class EJudged
    {
        Undecided,
        Done,
        Stop,
    };
    // A match of a plain shape judged in a line: where it is and whether the whole-word rule
    // lets it count.
    struct SJudgedMatch
    {
        int begin;
        int end;
        bool counts;
    };

    // The matches of a plain shape in a line that lies between the first and the last line of
    // the search, judged in place from `first` (where the factor first stands) with the line
    // end around the line as the engine would see it, and handed on as FindInWindow hands them
    // on (Stop at a match; with each: when each asked to stop). passedBefore: the characters
    // passed before the line. Undecided, with nothing handed on, when some place needs the
    // engine.
    EJudged JudgeLineInPlace(const wchar_t* text, int length, int line, const wchar_t* eol, int eolLength,
                             const wchar_t* first, long long passedBefore, SLineMatch& found, SEachMatch* each)
    {
        const int before = eol[eolLength - 1];
        const int after = eol[0];
        const wchar_t* const stop = text + length;
        m_judged.clear();
        for (const wchar_t* from = first; const wchar_t* candidate = m_prefilter.Find(from, stop);)
        {
            const int x = static_cast<int>(candidate - text);
            const int matchLength = JudgePlainMatchInLine(m_analysis, text, length, x, before, after);
            if (matchLength < 0)
                return EJudged::Undecided;
            if (matchLength == 0)
            {
                from = candidate + 1;
                continue;
            }
            const int end = x + matchLength;
            const bool counts =
                !(m_flags & SearchWholeWord) ||
                (!IsWordCharacter(x > 0 ? text[x - 1] : static_cast<wchar_t>(before)) &&
                 !IsWordCharacter(end < length ? text[end] : static_cast<wchar_t>(after)));
            m_judged.push_back(SJudgedMatch{x, end, counts});
            if (counts && !each)
                break;
            from = text + end;
        }
        for (const SJudgedMatch& match : m_judged)
        {
            if (!match.counts)
            {
                m_lineMatchFrom = POINT{match.end, line}; // the search goes on from its end
                continue;
            }
            found.subs.resize(1 + m_expression.mark_count());
            for (auto& sub : found.subs)
                sub.matched = false;
            found.subs[0] = typename SLineMatch::SSub{true, POINT{match.begin, line}, POINT{match.end, line}};
            found.lastClosed = 0;
            if (!each || !each->found(found))
                return EJudged::Stop;
            m_lineMatchFrom = found.subs[0].second;
            each->NextStep(passedBefore + match.end);
        }
        return EJudged::Done;
    }

    // Whether FindInLines searches the lines between its first and its last where they lie:
    // when only lines that hold the factor are searched and the engine runs anchored at the
    // places the factor or the lead stand, not over the text (a plain shape is judged where it
    // lies already).
    bool SearchesLinesInPlace() const
    {
        return !m_prefilter.IsEmpty() && !(m_factorLeads && m_analysis.plain.valid) &&
               (m_factorLeads || !m_startFilter.IsEmpty());
    }

    // FindInWindow for one line between the first and the last line of the search, searched
    // where it lies from `first`. The expression stays on its line, so the line ends around it
    // are nothing to it but the edges of its text: "^", "$", "\b" and look-arounds see the same
    // there, and the whole-word rule sees no word character in them. before and after: the
    // characters passed before the line and after its line end; lineBefore and lineAfter: the
    // line-end characters just before and just after the line.
    bool FindInLineInPlace(const wchar_t* text, int length, const wchar_t* first, int line, long long before,
                           long long after, int lineBefore, int lineAfter,
                           boost::regex_constants::match_flag_type flags, SLineMatch& found, SEachMatch* each)
    {
        const wchar_t* const last = text + length;
        SStartCursor cursor;
        const boost::wregex& expression = ExpressionFor(false);
        if (expression.empty() || expression.status() != 0)
            return false;
        try
        {
            for (;;)
            {
                if (each)
                    each->Step(after);
                const wchar_t* candidate = NextStart(first, last, cursor);
                if (!candidate)
                    return false;
                // A sequence shape is told here; the engine judges only what it cannot tell.
                const int matchLength = m_analysis.sequence.empty()
                                            ? -1
                                            : JudgeSequenceMatchInLine(m_analysis, text, length,
                                                                       static_cast<int>(candidate - text), lineBefore,
                                                                       lineAfter);
                if (matchLength > 0)
                    SetWindowMatch(expression, candidate, candidate + matchLength, last, text);
                else if (matchLength == 0 ||
                         !RegExSearchWithinBudget(candidate, last, m_windowMatch, expression,
                                                  flags | boost::regex_constants::match_continuous, text))
                {
                    first = candidate + 1;
                    continue;
                }
                first = m_windowMatch[0].second;
                const int x = static_cast<int>(m_windowMatch[0].first - text);
                const int end = static_cast<int>(first - text);
                if ((m_flags & SearchWholeWord) &&
                    ((x > 0 && IsWordCharacter(text[x - 1])) || (end < length && IsWordCharacter(text[end]))))
                {
                    m_lineMatchFrom = POINT{end, line};
                    continue;
                }
                MapWindowMatch(found, [&](const wchar_t* place) { return POINT{static_cast<LONG>(place - text), line}; });
                if (!each || !each->found(found))
                    return true;
                m_lineMatchFrom = found.subs[0].second;
                each->NextStep(before + end);
            }
        }
        catch (const std::exception&)
        {
            m_gaveUp = true;
            return false;
        }
    }

    // The window's lines as the engine sees them: each followed by the line end, after the
    // last character of the line end before the first (none before line 0). TRUE at a match
    // (with each: when each asked to stop).
    bool FindInWindow(POINT from, bool atRangeStart, boost::regex_constants::match_flag_type flags,
                      const SProgress& progress, SLineMatch& found, SEachMatch* each)
    {
        const wchar_t* const base = m_window.data();
        const wchar_t* const windowEnd = base + m_window.size();
        const SWindowLine& head = m_windowLines.front();
        const SWindowLine& tail = m_windowLines.back();
        const bool atTextStart = head.line == 0;
        const wchar_t* first = base + head.offset + head.x0;
        const wchar_t* const last = base + tail.end;
        bool useStart = atRangeStart && head.line == from.y && head.x0 == from.x;
        SStartCursor cursor;
        try
        {
            for (;;)
            {
                if (each)
                    each->Step(progress.characters);
                const boost::wregex& expression = ExpressionFor(useStart);
                if (expression.empty() || expression.status() != 0)
                    return false;
                if (m_factorLeads || !m_startFilter.IsEmpty())
                {
                    // A match starts where the factor (or the lead) does: one anchored run at
                    // each place it stands, in order, instead of a run that tries every place.
                    const wchar_t* candidate = NextStart(first, last, cursor);
                    if (!candidate)
                        return false;
                    if (!m_factorLeads)
                    {
                        // A match lies on one line and holds the factor: else the next line
                        // that holds the factor is next.
                        const SWindowLine& factorLine = LineOf(static_cast<size_t>(cursor.factorAt - base));
                        if (&LineOf(static_cast<size_t>(candidate - base)) != &factorLine)
                        {
                            first = base + factorLine.offset;
                            continue;
                        }
                    }
                    // A plain shape is told here; the engine judges only what it cannot tell.
                    const int length = m_factorLeads && m_analysis.plain.valid ? JudgePlainMatch(m_analysis, base, candidate, last)
                                       : !m_analysis.sequence.empty()
                                           ? JudgeSequenceMatchInLine(m_analysis, base, static_cast<int>(last - base),
                                                                      static_cast<int>(candidate - base), -1, -1)
                                           : -1;
                    if (length > 0)
                        SetWindowMatch(expression, candidate, candidate + length, last, base);
                    else if (length == 0 ||
                             !RegExSearchWithinBudget(candidate, last, m_windowMatch, expression,
                                                      flags | boost::regex_constants::match_continuous, base))
                    {
                        first = candidate + 1;
                        continue;
                    }
                }
                else if (!RegExSearchWithinBudget(first, last, m_windowMatch, expression, flags, base))
                    return false;
                useStart = false;
                first = m_windowMatch[0].second;
                if ((m_flags & SearchWholeWord) && !IsWholeWordInWindow(base, windowEnd, atTextStart))
                {
                    m_lineMatchFrom = WindowPosition(first);
                    continue;
                }
                MapWindowMatch(found, [this](const wchar_t* place) { return WindowPosition(place); });
                if (!each || !each->found(found))
                    return true;
                m_lineMatchFrom = found.subs[0].second;
                const SWindowLine& line = LineOf(static_cast<size_t>(first - base));
                each->NextStep(line.passedBefore + static_cast<long long>(static_cast<size_t>(first - base) - line.offset));
            }
        }
        catch (const std::exception&)
        {
            m_gaveUp = true;
            return false;
        }
    }

    // The window match an anchored run of the engine from begin would leave for [begin, end).
    void SetWindowMatch(const boost::wregex& expression, const wchar_t* begin, const wchar_t* end,
                        const wchar_t* last, const wchar_t* base)
    {
        // Names of groups are not read from the window's match (MapWindowMatch).
        m_windowMatch.set_size(1 + expression.mark_count(), begin, last);
        m_windowMatch.set_base(base);
        m_windowMatch.set_first(begin);
        m_windowMatch.set_second(end, 0, true);
    }

    // Where NextStart is in the text: the place of the factor it last looked before, and
    // where the run of characters that may come before the factor there begins (null: not
    // looked for yet).
    struct SStartCursor
    {
        const wchar_t* factorAt = nullptr;
        const wchar_t* runStart = nullptr;
    };

    // The next place from first where a match may start: where the factor stands (when it
    // leads), or where the lead does while the factor stands after it. Null when none.
    const wchar_t* NextStart(const wchar_t* first, const wchar_t* last, SStartCursor& cursor) const
    {
        if (m_factorLeads)
            return m_prefilter.Find(first, last);
        if (!m_analysis.gapKnown)
        {
            const wchar_t* candidate = m_startFilter.Find(first, last);
            if (!candidate)
                return nullptr;
            if (!cursor.factorAt || cursor.factorAt < candidate)
                cursor.factorAt = m_prefilter.Find(candidate, last);
            return cursor.factorAt ? candidate : nullptr;
        }
        // A match holds a place of the factor and takes only characters of the gap before it:
        // it begins inside the run of them just before that place. Only the factor is looked
        // for through the text, the lead only in such runs.
        if (cursor.factorAt && cursor.factorAt < first)
            cursor = SStartCursor();
        for (;;)
        {
            if (!cursor.factorAt)
            {
                cursor.factorAt = m_prefilter.Find(first, last);
                if (!cursor.factorAt)
                    return nullptr;
            }
            if (!cursor.runStart)
            {
                const wchar_t* runStart = cursor.factorAt;
                while (runStart > first && m_analysis.gap.Contains(runStart[-1]))
                    --runStart;
                cursor.runStart = runStart;
            }
            if (const wchar_t* candidate = m_startFilter.Find(std::max(first, cursor.runStart), cursor.factorAt))
                return candidate;
            // None before this place: a match may still begin there, with a later place.
            first = cursor.factorAt;
            cursor.factorAt = m_prefilter.Find(first + 1, last);
            cursor.runStart = nullptr;
            if (!cursor.factorAt)
                return nullptr;
        }
    }

    // The window's match as a match in the lines; position(place) is the text position of a
    // place in the window.
    template <class Position>
    void MapWindowMatch(SLineMatch& found, Position position) const
    {
        found.subs.resize(m_windowMatch.size());
        found.lastClosed = 0;
        const auto& closed = m_windowMatch.get_last_closed_paren();
        for (size_t k = 0; k < m_windowMatch.size(); ++k)
        {
            const auto& sub = m_windowMatch[static_cast<int>(k)];
            auto& out = found.subs[k];
            out.matched = sub.matched || k == 0;
            if (out.matched)
            {
                out.first = position(sub.first);
                out.second = position(sub.second);
            }
            if (&sub == &closed)
                found.lastClosed = k;
        }
    }

    bool IsWholeWordInWindow(const wchar_t* base, const wchar_t* windowEnd, bool atTextStart) const
    {
        const wchar_t* start = m_windowMatch[0].first;
        const wchar_t* stop = m_windowMatch[0].second;
        if (!(atTextStart && start == base) && start > base && IsWordCharacter(start[-1]))
            return false;
        return !IsWordCharacter(stop < windowEnd ? *stop : L'\0');
    }

    // The window line that holds an offset of the window.
    const SWindowLine& LineOf(size_t offset) const
    {
        auto after = std::upper_bound(m_windowLines.begin(), m_windowLines.end(), offset,
                                      [](size_t value, const SWindowLine& line) { return value < line.offset; });
        if (after != m_windowLines.begin())
            --after;
        return *after;
    }

    // The text position of a place in the window: in the line that holds it.
    POINT WindowPosition(const wchar_t* place) const
    {
        const size_t offset = static_cast<size_t>(place - m_window.data());
        const SWindowLine& line = LineOf(offset);
        return POINT{static_cast<LONG>(offset - line.offset), line.line};
    }

    // A line too long to copy, searched in place over the iterator.
    template <class Lines>
    bool FindInLongLine(const Lines& lines, int line, POINT from, POINT to, bool atRangeStart,
                        boost::regex_constants::match_flag_type flags, CRegExSearchBudget* budget,
                        const SProgress& progress, SLineMatch& found, SEachMatch* each)
    {
        typename Lines::SLine text;
        lines.GetLines(line, 1, &text);
        int eolLength = 0;
        lines.GetLineEnd(eolLength);
        const long long passedBefore =
            progress.characters - text.length - (line < lines.GetLineCount() - 1 ? eolLength : 0);
        POINT start{line == from.y ? std::min<LONG>(from.x, text.length) : 0, line};
        const POINT stop{line == to.y ? std::min<LONG>(to.x, text.length) : text.length, line};
        bool useStart = atRangeStart && line == from.y && start.x == from.x;
        for (;;)
        {
            const TIterator first = lines.At(start);
            if (!SearchForward(first, lines.At(stop), useStart, first.GetBegin(), flags, m_longLineMatch,
                               budget ? *budget : each->Step(progress.characters), first))
                return false;
            m_lineMatchFrom = m_longLineMatch[-1].first.GetPosition();
            found.subs.resize(m_longLineMatch.size());
            found.lastClosed = 0;
            const auto& closed = m_longLineMatch.get_last_closed_paren();
            for (size_t k = 0; k < m_longLineMatch.size(); ++k)
            {
                const auto& sub = m_longLineMatch[static_cast<int>(k)];
                found.subs[k].matched = sub.matched || k == 0;
                found.subs[k].first = sub.first.GetPosition();
                found.subs[k].second = sub.second.GetPosition();
                if (&sub == &closed)
                    found.lastClosed = k;
            }
            if (!each || !each->found(found))
                return true;
            start = found.subs[0].second;
            useStart = false;
            each->NextStep(passedBefore + start.x);
        }
    }

    // Makes a match found in the lines the last match, as a run of the engine from runBegin to
    // rangeEnd over the iterator would have left it; the room of the last match is reused.
    template <class Lines>
    void AdoptLineMatch(const Lines& lines, const SLineMatch& found, const TIterator& runBegin,
                        const TIterator& rangeEnd)
    {
        boost::match_results<TIterator>& match = m_match;
        match.set_size(found.subs.size(), runBegin, rangeEnd);
        match.set_base(runBegin);
        match.set_named_subs(m_expression.get_named_subs());
        for (size_t k = 0; k < found.subs.size(); ++k)
        {
            const auto& sub = found.subs[k];
            if (!sub.matched)
                continue;
            match.set_first(lines.At(sub.first), k);
            match.set_second(lines.At(sub.second), k, true);
        }
        if (found.lastClosed > 0 && found.subs[found.lastClosed].matched)
            match.set_second(lines.At(found.subs[found.lastClosed].second), found.lastClosed, true);
    }

    CString m_pattern;
    boost::wregex m_expression;           // "\A" as the engine's "\G"
    boost::wregex m_expressionAfterStart; // "\A" matching nowhere; empty without "\A"
    boost::match_results<TIterator> m_match;
    DWORD m_flags = 0;
    std::ptrdiff_t m_stepsTaken = 0;
    bool m_gaveUp = false;
    RegExFailure m_failure = RegExFailure::None;
    CString m_errorText;
    std::ptrdiff_t m_errorPosition = -1;
    // What is known of the expression, and the lines it may skip (iterators with lines only).
    SRegExAnalysis m_analysis;
    CRegExPrefilter m_prefilter;
    bool m_factorLeads = false; // matches start where the prefilter's factor does
    CRegExPrefilter m_startFilter; // or, when it does not, where this one's lead does (or empty)
    // Room reused from one line search to the next.
    std::vector<wchar_t> m_window;
    std::vector<SWindowLine> m_windowLines;
    std::vector<SJudgedMatch> m_judged;
    boost::match_results<const wchar_t*> m_windowMatch;
    boost::match_results<TIterator> m_longLineMatch;
    SLineMatch m_lineMatch;
    // Where the engine run that found the match in the lines began: where its search (or its
    // step of SearchAllByLines) began, or the end of a match the whole-word rule turned down.
    POINT m_lineMatchFrom{0, 0};
    // A copy walking one range of a search on several threads (SearchRangeByLines), and
    // whether it met a line too long to copy (which it leaves to the walk from the start).
    bool m_rangeWalk = false;
    bool m_metLongLine = false;
};

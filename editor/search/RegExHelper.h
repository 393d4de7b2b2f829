// CRegExHelper: one compiled regular expression, its last match and the program's search
// rules around the engine: no empty matches, whole words by IsWordCharacter, and backward
// search as "the last match that starts before the end". It runs over any character
// iterator of the program's buffers (the text buffer's, the byte buffer's).
//
// Owned by whoever keeps it; the text buffers share one program-wide instance
// (GetTextRegExHelper). Not re-entrant; the user-interface thread only.
// Failure: an invalid pattern makes Compile (first time) or Search (later) return FALSE; an
// engine that gives up (too complex, out of stack or memory) makes Search return FALSE. No
// exception leaves these functions and nothing is shown to the user; the reason of the last
// failure is kept (GetLastFailure, GetErrorText) for callers that want to tell the user.
//
// This header pulls in the regular-expression engine: include it only where searching
// happens, never from widely used headers.
#pragma once

#include "core/WordCharacters.h"
#include "editor/search/RegExPattern.h"
#include "editor/search/RegExWorkLimit.h"
#include "editor/search/SearchFlag.h"
#include "framework/base/String.h"

#include <cstddef>
#include <exception>
#include <iterator>
#include <string>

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
        const CString newPattern(pattern ? pattern : L"");
        if (searchFlags == m_flags && newPattern.Str() == m_pattern.Str())
            return TRUE;
        m_pattern = newPattern;
        m_flags = searchFlags;
        m_match = boost::match_results<TIterator>();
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
        CRegExBudget budget(RegExSearchBudget(RegExTextLength(begin)));
        const auto flags = static_cast<boost::regex_constants::match_flag_type>(matchFlags) |
                           boost::regex_constants::match_not_null;
        const TIterator textStart = begin.GetBegin();
        m_gaveUp = false;
        BOOL found = FALSE;
        if (!(m_flags & SearchBackward))
        {
            found = SearchForward(begin, end, true, textStart, flags, m_match);
        }
        else
        {
            const TIterator textEnd = begin.GetEnd();
            boost::match_results<TIterator> candidate;
            TIterator from = begin;
            while (SearchForward(from, textEnd, from == begin, textStart, flags, candidate) &&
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

    // Runs of the engine from begin until a match passes the whole-word rule. atRangeStart:
    // begin is where the search started, so "\A" may match there.
    BOOL SearchForward(TIterator begin, const TIterator& end, bool atRangeStart, const TIterator& textStart,
                       boost::regex_constants::match_flag_type flags, boost::match_results<TIterator>& match)
    {
        try
        {
            for (;;)
            {
                const boost::wregex& expression =
                    atRangeStart || m_expressionAfterStart.empty() ? m_expression : m_expressionAfterStart;
                if (expression.empty() || expression.status() != 0)
                    break;
                if (!RegExSearchWithinBudget(begin, end, match, expression, flags, textStart))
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
};

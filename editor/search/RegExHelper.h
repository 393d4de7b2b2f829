// CRegExHelper: one compiled regular expression, its last match and the program's search
// rules around the engine: no empty matches, whole words by IsWordCharacter, and backward
// search as "the last match that starts before the end". It runs over any character
// iterator of the program's buffers (the text buffer's, the byte buffer's).
//
// Owned by whoever keeps it; the text buffers share one program-wide instance
// (GetTextRegExHelper). Not re-entrant; the user-interface thread only.
// Failure: an invalid pattern makes Compile (first time) or Search (later) return FALSE; an
// engine that gives up (too complex, out of stack or memory) makes Search return FALSE. No
// exception leaves these functions and nothing is shown to the user.
//
// This header pulls in the regular-expression engine: include it only where searching
// happens, never from widely used headers.
#pragma once

#include "editor/search/SearchFlag.h"
#include "editor/search/WordCharacters.h"
#include "framework/base/String.h"

#ifdef BOOST_RE_REGEX_HPP
#error "Include editor/search/RegExHelper.h before <boost/regex.hpp>: it sets the engine's work limit."
#endif

#include <cstddef>

// How many steps the engine may take in one search before it gives up. The helper sets it
// before each search in proportion to the text (a fixed limit would give up on an ordinary
// expression over a large file, or let a runaway one run for minutes over a small one).
inline std::ptrdiff_t& RegExStepBudget()
{
    thread_local std::ptrdiff_t budget = 10000000;
    return budget;
}
#define BOOST_REGEX_MAX_STATE_COUNT (RegExStepBudget())
#include <boost/regex.hpp>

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

template <class TIterator>
class CRegExHelper
{
public:
    CRegExHelper() = default;
    virtual ~CRegExHelper() = default;
    CRegExHelper(const CRegExHelper&) = default;
    CRegExHelper& operator=(const CRegExHelper&) = default;

    // Compiles the pattern with Perl syntax, case-insensitive unless SearchMatchCase is set.
    // TRUE at once when pattern and flags equal the kept ones (an invalid pattern is kept
    // too, so it finds nothing every time). FALSE for an invalid pattern; when the engine
    // fails outright, pattern and flags are forgotten as well.
    BOOL Compile(const wchar_t* pattern, DWORD searchFlags)
    {
        const CString newPattern(pattern ? pattern : L"");
        if (searchFlags == m_flags && newPattern.Str() == m_pattern.Str())
            return TRUE;
        m_pattern = newPattern;
        m_flags = searchFlags;
        m_match = boost::match_results<TIterator>();
        try
        {
            boost::regex_constants::syntax_option_type options = boost::regex_constants::perl | boost::regex_constants::no_except;
            if (!(searchFlags & SearchMatchCase))
                options |= boost::regex_constants::icase;
            m_expression.assign(m_pattern.GetString(), options);
            return m_expression.status() == 0;
        }
        catch (const std::exception&)
        {
            m_pattern.Empty();
            m_flags = 0;
            m_expression = boost::wregex();
            return FALSE;
        }
    }

    // Finds a non-empty match in [begin, end) by the kept flags and keeps it; the range's
    // begin counts as the start of the text. With SearchBackward the result is the last
    // match that starts before end (it may reach beyond end).
    BOOL Search(TIterator begin, TIterator end, unsigned matchFlags = 0)
    {
        if (m_pattern.IsEmpty())
            return FALSE;
        // Ordinary expressions take a few steps per character; a runaway one (nested
        // repeats) takes exponentially many and meets this limit soon.
        RegExStepBudget() = kMinimumSteps + kStepsPerCharacter * static_cast<std::ptrdiff_t>(RegExTextLength(begin));
        const auto flags = static_cast<boost::regex_constants::match_flag_type>(matchFlags) |
                           boost::regex_constants::match_not_null;
        if (!(m_flags & SearchBackward))
            return SearchForward(begin, end, flags, m_match);

        const TIterator textEnd = begin.GetEnd();
        boost::match_results<TIterator> found;
        bool any = false;
        TIterator from = begin;
        while (SearchForward(from, textEnd, flags, found) && StartsBefore(found[0].first, end))
        {
            m_match = found;
            any = true;
            from = found[0].second;
        }
        if (!any)
            m_match = boost::match_results<TIterator>();
        return any ? TRUE : FALSE;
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
    TIterator GetMatchBegin() const { return m_match[0].first; }
    TIterator GetMatchEnd() const { return m_match[0].second; }
    const CString& GetPattern() const { return m_pattern; }
    DWORD GetFlags() const { return m_flags; }

private:
    static constexpr std::ptrdiff_t kMinimumSteps = 10000000;
    static constexpr std::ptrdiff_t kStepsPerCharacter = 50;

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

    BOOL SearchForward(TIterator begin, const TIterator& end, boost::regex_constants::match_flag_type flags,
                       boost::match_results<TIterator>& match) const
    {
        try
        {
            for (;;)
            {
                if (m_expression.empty() || m_expression.status() != 0)
                    break;
                if (!boost::regex_search(begin, end, match, m_expression, flags))
                    break;
                if (!(m_flags & SearchWholeWord) || IsWholeWord(match))
                    return TRUE;
                begin = match[0].second;
            }
        }
        catch (const std::exception&)
        {
            // The engine gave up (too complex, out of stack): nothing found.
        }
        match = boost::match_results<TIterator>();
        return FALSE;
    }

    CString m_pattern;
    boost::wregex m_expression;
    boost::match_results<TIterator> m_match;
    DWORD m_flags = 0;
};

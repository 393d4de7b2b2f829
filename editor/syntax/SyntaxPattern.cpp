/*
 * Hides a Boost wide-character regular expression behind plain offsets and result codes. Compile
 * installs a new SImpl only on success, so a non-null m_pImpl marks a usable pattern. Find runs
 * the budgeted search through CCharCursor and turns the matched iterators into integer offsets.
 * The match results are scratch storage that even the const Find overwrites.
 */
#include "editor/search/RegExWorkLimit.h"

#include "editor/syntax/SyntaxPattern.h"

#include <cstddef>
#include <iterator>

namespace
{
// A character pointer that tells the engine it is only bidirectional: the engine then takes
// its work limit from the budget alone, where for random access it would allow work in
// proportion to the square of the text.
class CCharCursor
{
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = wchar_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const wchar_t*;
    using reference = const wchar_t&;

    CCharCursor() = default;
    explicit CCharCursor(const wchar_t* p) : m_p(p) {}

    reference operator*() const { return *m_p; }
    CCharCursor& operator++()
    {
        ++m_p;
        return *this;
    }
    CCharCursor operator++(int)
    {
        CCharCursor before(*this);
        ++m_p;
        return before;
    }
    CCharCursor& operator--()
    {
        --m_p;
        return *this;
    }
    CCharCursor operator--(int)
    {
        CCharCursor before(*this);
        --m_p;
        return before;
    }
    bool operator==(const CCharCursor& other) const { return m_p == other.m_p; }
    bool operator!=(const CCharCursor& other) const { return m_p != other.m_p; }
    const wchar_t* Get() const { return m_p; }

private:
    const wchar_t* m_p = nullptr;
};
}

struct CSyntaxPattern::SImpl
{
    boost::wregex expression;
    mutable boost::match_results<CCharCursor> match; // reused: no allocation per attempt
};

// Defaulted here because unique_ptr can destroy an SImpl only where that type is complete.
CSyntaxPattern::CSyntaxPattern() = default;
CSyntaxPattern::~CSyntaxPattern() = default;
CSyntaxPattern::CSyntaxPattern(CSyntaxPattern&&) noexcept = default;
CSyntaxPattern& CSyntaxPattern::operator=(CSyntaxPattern&&) noexcept = default;

BOOL CSyntaxPattern::Compile(const CString& strPattern, BOOL bIgnoreCase)
{
    // The old expression goes first, so a failed recompile leaves the object unusable instead of
    // matching with the previous pattern.
    m_pImpl.reset();
    try
    {
        auto impl = std::make_unique<SImpl>();
        // no_except makes a bad pattern show in status() instead of throwing; the catch covers
        // other failures, such as running out of memory.
        auto flags = boost::regex_constants::perl | boost::regex_constants::no_except;
        if (bIgnoreCase)
            flags |= boost::regex_constants::icase;
        // Passing both ends keeps an embedded null character as part of the pattern.
        impl->expression.assign(strPattern.GetString(), strPattern.GetString() + strPattern.GetLength(), flags);
        if (impl->expression.status() != 0)
            return FALSE;
        m_pImpl = std::move(impl);
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

BOOL CSyntaxPattern::IsUsable() const
{
    return m_pImpl != nullptr;
}

int CSyntaxPattern::GetGroupCount() const
{
    return m_pImpl ? static_cast<int>(m_pImpl->expression.mark_count()) : 0;
}

SyntaxMatch CSyntaxPattern::Find(const wchar_t* pTextStart, const wchar_t* pFrom, const wchar_t* pEnd,
                                 int& nMatchStart, std::vector<SGroup>& aGroups) const
{
    aGroups.clear();
    nMatchStart = -1;
    if (!m_pImpl)
        return SyntaxMatch::NoMatch;
    try
    {
        auto& match = m_pImpl->match;
        if (!RegExSearchWithinBudget(CCharCursor(pFrom), CCharCursor(pEnd), match, m_pImpl->expression,
                                     boost::regex_constants::match_default, CCharCursor(pTextStart)))
            return SyntaxMatch::NoMatch;
        const wchar_t* start = match[0].first.Get();
        nMatchStart = static_cast<int>(start - pFrom);
        // Searching "abd" from its start for "b(c)?(d)" gives nMatchStart 1 and the groups {0,2},
        // {-1,0}, {1,1}: an unmatched group keeps its slot, so index n stays sub-expression n.
        for (size_t n = 0; n < match.size(); ++n)
        {
            if (match[n].matched)
                aGroups.push_back({static_cast<int>(match[n].first.Get() - start),
                                   static_cast<int>(match[n].second.Get() - match[n].first.Get())});
            else
                aGroups.push_back({-1, 0});
        }
        return SyntaxMatch::Match;
    }
    catch (const std::runtime_error&)
    {
        // Boost reports an exhausted work limit as a std::runtime_error; it is kept apart from a
        // plain miss because the text may not have been fully searched.
        return SyntaxMatch::GaveUp;
    }
    catch (...)
    {
        return SyntaxMatch::NoMatch;
    }
}

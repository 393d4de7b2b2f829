#include "editor/syntax/SyntaxPattern.h"

#include <boost/regex.hpp>

struct CSyntaxPattern::SImpl
{
    boost::wregex expression;
    mutable boost::match_results<const wchar_t*> match; // reused: no allocation per attempt
};

CSyntaxPattern::CSyntaxPattern() = default;
CSyntaxPattern::~CSyntaxPattern() = default;
CSyntaxPattern::CSyntaxPattern(CSyntaxPattern&&) noexcept = default;
CSyntaxPattern& CSyntaxPattern::operator=(CSyntaxPattern&&) noexcept = default;

BOOL CSyntaxPattern::Compile(const CString& strPattern, BOOL bIgnoreCase)
{
    m_pImpl.reset();
    try
    {
        auto impl = std::make_unique<SImpl>();
        auto flags = boost::regex_constants::perl | boost::regex_constants::no_except;
        if (bIgnoreCase)
            flags |= boost::regex_constants::icase;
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

BOOL CSyntaxPattern::MatchWhole(const wchar_t* pBegin, const wchar_t* pEnd, std::vector<SGroup>& aGroups) const
{
    aGroups.clear();
    if (!m_pImpl)
        return FALSE;
    try
    {
        auto& match = m_pImpl->match;
        if (!boost::regex_match(pBegin, pEnd, match, m_pImpl->expression))
            return FALSE;
        for (size_t n = 0; n < match.size(); ++n)
        {
            if (match[n].matched)
                aGroups.push_back({static_cast<int>(match[n].first - pBegin), static_cast<int>(match[n].length())});
            else
                aGroups.push_back({-1, 0});
        }
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

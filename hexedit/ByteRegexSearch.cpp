// The program's regular-expression search over the byte buffer: the same adapter, rules and
// work limit as the text search, run over the buffer's byte iterator.
#include "editor/search/RegExHelper.h"
#include "hexedit/ByteSearch.h"

namespace
{
// One helper holds the state of all calls: Search uses what Compile set up, and the match offsets,
// failure code and replacement text come from its latest run. Format a replacement before
// searching again.
class CHelperByteRegexSearch : public IByteRegexSearch
{
public:
    BOOL Compile(const std::wstring& pattern, unsigned flags) override
    {
        return m_helper.Compile(pattern.c_str(), flags);
    }
    BOOL Search(const CBinaryBufferIterator& begin, const CBinaryBufferIterator& end, UINT& matchStart,
                UINT& matchLength) override
    {
        if (!m_helper.Search(begin, end))
            return FALSE;
        matchStart = m_helper.GetMatchBegin().GetOffset();
        // The iterator distance is the match length in bytes; an empty match gives 0 and still
        // returns TRUE.
        matchLength = static_cast<UINT>(m_helper.GetMatchEnd() - m_helper.GetMatchBegin());
        return TRUE;
    }

    int GetLastFailure() const override
    {
        switch (m_helper.GetLastFailure())
        {
        case RegExFailure::InvalidPattern: return 1;
        case RegExFailure::TooComplex: return 2;
        default: return 0;
        }
    }
    CString FormatReplacement(const CString& replace) const override
    {
        CString out;
        m_helper.Format(out, replace);
        return out;
    }

private:
    CRegExHelper<CBinaryBufferIterator> m_helper;
};
}

IByteRegexSearch* GetDefaultByteRegexSearch()
{
    // Built on the first call and shared by all callers, so one caller's Compile replaces
    // another's pattern. The caller must not delete it.
    static CHelperByteRegexSearch search;
    return &search;
}

// The program's regular-expression search over the byte buffer: the same adapter, rules and
// work limit as the text search, run over the buffer's byte iterator.
#include "editor/search/RegExHelper.h"
#include "hexedit/ByteSearch.h"

namespace
{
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
        matchLength = static_cast<UINT>(m_helper.GetMatchEnd() - m_helper.GetMatchBegin());
        return TRUE;
    }

private:
    CRegExHelper<CBinaryBufferIterator> m_helper;
};
}

IByteRegexSearch* GetDefaultByteRegexSearch()
{
    static CHelperByteRegexSearch search;
    return &search;
}

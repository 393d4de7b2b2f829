#include "compare/LineTextStore.h"

#include <cwchar>

namespace
{
constexpr size_t kBlockChars = 64 * 1024;
}

void CLineTextStore::Reserve(size_t chars)
{
    if (m_capacity - m_used >= chars)
        return;
    // Left without zero-filling: only the appended part is ever read.
    m_blocks.emplace_back(new wchar_t[chars]);
    m_used = 0;
    m_capacity = chars;
}

const wchar_t* CLineTextStore::Append(const wchar_t* chars, int length)
{
    if (!chars || length <= 0)
        return L"";
    const size_t count = static_cast<size_t>(length);
    if (m_capacity - m_used < count)
        Reserve(count > kBlockChars ? count : kBlockChars);
    wchar_t* const copy = m_blocks.back().get() + m_used;
    wmemcpy(copy, chars, count);
    m_used += count;
    return copy;
}

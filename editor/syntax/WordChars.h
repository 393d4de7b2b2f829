// Character classes of syntax definitions. IsAlnumChar is the fixed part of a word: the
// Latin-1 letters U+00C0 to U+00FF except U+00F7, and whatever the C run time classes as a
// letter or digit (iswalnum; the process locale is never changed, so the answer is fixed for
// the whole run and is looked up in a table built once). CWordCharSet holds the extra word
// characters of one definition. Any thread may call IsAlnumChar; a set is a plain value.
#pragma once

#include <bitset>

// The table behind IsAlnumChar, built at start-up.
extern const std::bitset<0x10000>& g_alnumChars;

inline bool IsAlnumChar(wchar_t c)
{
    return g_alnumChars.test(static_cast<unsigned short>(c));
}

class CWordCharSet
{
public:
    void RemoveAll() { m_chars.reset(); }
    void Add(wchar_t c) { m_chars.set(static_cast<unsigned short>(c)); }
    bool Contains(wchar_t c) const { return m_chars.test(static_cast<unsigned short>(c)); }
    size_t GetCount() const { return m_chars.count(); }

private:
    std::bitset<0x10000> m_chars;
};

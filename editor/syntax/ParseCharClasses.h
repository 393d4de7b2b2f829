// CParseCharClasses: what the line parser's tight loops ask of a character under one syntax
// definition: is it a word character, a bracket, or "special", a character at which some
// delimiter or quote may begin or end outside strings and comments (the first and last
// character of each comment start, line comment and, without patterns, the preprocessor
// marker, A-Z in both cases, and both quotes). ASCII characters are answered from one table;
// a delimiter character beyond ASCII makes every such character special.
//
// The table is derived data of a definition, made on first use and kept while the
// delimiters and the pattern switch stay as they were (IsFor compares them); the owner drops
// it whenever its extra word characters change. A plain value; one thread at a time.
#pragma once

#include "core/WordCharacters.h"
#include "framework/base/String.h"

#include <string>

class CParseCharClasses
{
public:
    // The delimiters whose ends are special: block comment start, alternative block comment
    // start, line comment, alternative line comment, preprocessor marker.
    static const int kDelimiters = 5;
    using Delimiters = const CString* const (&)[kDelimiters];

    bool IsFor(Delimiters delimiters, bool bRegExp) const;
    void Build(Delimiters delimiters, bool bRegExp, const CWordCharSet& extras);
    void Drop() { m_bBuilt = false; }

    bool IsSpecial(wchar_t c) const { return c < 128 ? (m_classes[c] & Special) != 0 : m_bWideSpecial; }
    bool IsWord(wchar_t c) const { return c < 128 ? (m_classes[c] & Word) != 0 : IsSyntaxWordCharacter(c, *m_pExtras); }
    // Inside a word: a word character at which no delimiter or quote can begin or end.
    bool ContinuesWord(wchar_t c) const
    {
        return c < 128 ? (m_classes[c] & (Word | Special)) == Word
                       : !m_bWideSpecial && IsSyntaxWordCharacter(c, *m_pExtras);
    }
    // Between words: nothing can happen at c (no word character, bracket, delimiter or quote).
    bool IsPlain(wchar_t c) const
    {
        return c < 128 ? m_classes[c] == 0 : !m_bWideSpecial && !IsSyntaxWordCharacter(c, *m_pExtras);
    }

private:
    enum : unsigned char
    {
        Word = 1,
        Special = 2,
        Bracket = 4,
    };
    void AddSpecial(wchar_t c);

    unsigned char m_classes[128] = {};
    bool m_bWideSpecial = false;
    const CWordCharSet* m_pExtras = nullptr;
    bool m_bBuilt = false;
    bool m_bRegExp = false;
    std::wstring m_delimiters[kDelimiters];
    int m_nLengths[kDelimiters] = {};
};

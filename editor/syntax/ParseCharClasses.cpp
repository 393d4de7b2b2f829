/*
 * Sorts the ASCII characters into a table of bits and tells whether that table still fits a set of
 * delimiters. Build keeps copies of the delimiters and the pattern switch, and IsFor compares
 * later ones with them, so a false answer means Build has to run before the table is asked again.
 */
#include "editor/syntax/ParseCharClasses.h"

#include "editor/syntax/AsciiCase.h"

bool CParseCharClasses::IsFor(Delimiters delimiters, bool bRegExp) const
{
    if (!m_bBuilt || m_bRegExp != bRegExp)
        return false;
    // Called for every line: delimiters are a few characters, compared in place.
    for (int k = 0; k < kDelimiters; ++k)
    {
        const int length = delimiters[k]->GetLength();
        if (length != m_nLengths[k])
            return false;
        const wchar_t* text = delimiters[k]->GetString();
        for (int n = 0; n < length; ++n)
            if (text[n] != m_delimiters[k][static_cast<size_t>(n)])
                return false;
    }
    return true;
}

void CParseCharClasses::Build(Delimiters delimiters, bool bRegExp, const CWordCharSet& extras)
{
    // Only the address is kept, so the set must outlive the table. IsFor does not compare its
    // contents.
    m_pExtras = &extras;
    m_bRegExp = bRegExp;
    m_bWideSpecial = false;
    for (int c = 0; c < 128; ++c)
    {
        const wchar_t ch = static_cast<wchar_t>(c);
        const bool bracket = ch == L'(' || ch == L')' || ch == L'[' || ch == L']' || ch == L'{' || ch == L'}';
        // Plain assignment clears the Special bits of an earlier Build, so it must come before
        // AddSpecial, which only adds bits.
        m_classes[c] = static_cast<unsigned char>((IsSyntaxWordCharacter(ch, extras) ? Word : 0) | (bracket ? Bracket : 0));
    }
    for (int k = 0; k < kDelimiters; ++k)
    {
        const std::wstring& text = delimiters[k]->Str();
        m_delimiters[k] = text;
        m_nLengths[k] = static_cast<int>(text.size());
        // Patterns colour the preprocessor text: its marker is no delimiter then.
        const bool preprocessor = k == kDelimiters - 1;
        if (text.empty() || (preprocessor && bRegExp))
            continue;
        AddSpecial(text.front());
        AddSpecial(text.back());
    }
    AddSpecial(L'"');
    AddSpecial(L'\'');
    m_bBuilt = true;
}

void CParseCharClasses::AddSpecial(wchar_t c)
{
    // Both cases of a letter: the test then needs no folding.
    const wchar_t folded = FoldAsciiCase(c);
    if (folded >= 128)
    {
        m_bWideSpecial = true;
        return;
    }
    // For "REM" the front R folds to r, and both r (114) and R (82) become special.
    m_classes[folded] |= Special;
    if (folded >= L'a' && folded <= L'z')
        m_classes[folded - (L'a' - L'A')] |= Special;
}

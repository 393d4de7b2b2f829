// Word characters: one base table of letters and digits, and the named rules every part of
// the program builds on it. Each caller names the rule it means; no other code decides what
// a word character is. Pure functions over constant tables: any thread may call them.
//
// The base (IsLetterOrDigit): the ASCII letters and digits; the Latin-1 letters and digits
// 170, 178, 179, 181, 185, 186 and 192-255 except the division sign 247 (the multiplication
// sign 215 counts, as it sits among the accented capitals); above 255 what Windows classifies
// as alphabetic or as a digit. The answer never depends on the C run time or its locale.
//
// The rules, and where they differ from the base on purpose:
//   IsLetterOrDigit        case changes: the base alone, so Title and phrase case start a
//                          word after an underscore ("a_b" becomes "A_B").
//   IsWordCharacter        search and whole word: the base and the underscore.
//   IsCaretWordCharacter   word moves, double-click, the word at the caret: as search.
//   IsWordByte             whole-word byte search: as search, a byte read as the Latin-1
//                          character of its value.
//   IsWrapWordCharacter    wrapping: the base and both halves of a surrogate pair, so a line
//                          breaks after an underscore as after any punctuation mark, and
//                          never inside a pair.
//   IsSyntaxWordCharacter  syntax identifiers: the base and the definition's extra
//                          characters (the underscore, and every other character of its
//                          keywords).
#pragma once

#include <array>
#include <bitset>
#include <cstddef>

namespace WordCharacterTables
{
constexpr std::array<bool, 256> MakeLatin1LettersAndDigits()
{
    std::array<bool, 256> table{};
    for (int c = '0'; c <= '9'; ++c)
        table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c)
        table[c] = true;
    for (int c = 'a'; c <= 'z'; ++c)
        table[c] = true;
    for (int c : {170, 178, 179, 181, 185, 186})
        table[c] = true;
    for (int c = 192; c <= 255; ++c)
        table[c] = c != 247;
    return table;
}

inline constexpr std::array<bool, 256> kLatin1LettersAndDigits = MakeLatin1LettersAndDigits();

// Above 255: the system's classification, read once into a table on first use.
bool IsLetterOrDigitAbove255(wchar_t c);
}

inline bool IsLetterOrDigit(wchar_t c)
{
    return c < 256 ? WordCharacterTables::kLatin1LettersAndDigits[static_cast<size_t>(c)]
                   : WordCharacterTables::IsLetterOrDigitAbove255(c);
}

// Search and whole word. Every other character, the line-end characters and the zero
// character included, bounds a word.
inline bool IsWordCharacter(wchar_t c)
{
    return c == L'_' || IsLetterOrDigit(c);
}

// Word left and right, word selection by double-click and the word at the caret.
inline bool IsCaretWordCharacter(wchar_t c)
{
    return IsWordCharacter(c);
}

// Characters a line is never broken after when it is wrapped at a width.
inline bool IsWrapWordCharacter(wchar_t c)
{
    const bool surrogateHalf = c >= 0xD800 && c <= 0xDFFF;
    return surrogateHalf || IsLetterOrDigit(c);
}

// Whole-word byte search: the byte read as the Latin-1 character of its value.
inline bool IsWordByte(unsigned char b)
{
    return IsWordCharacter(static_cast<wchar_t>(b));
}

// The extra word characters of one syntax definition. A plain value.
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

// Identifiers, keywords and numbers of a syntax definition: letters and digits, and the
// definition's extra characters.
inline bool IsSyntaxWordCharacter(wchar_t c, const CWordCharSet& extras)
{
    return IsLetterOrDigit(c) || extras.Contains(c);
}

#include "editor/search/WordCharacters.h"

#include <windows.h>

#include <array>

namespace
{
// Characters below 256 decide by table: the Latin-1 letters and digits Windows reports,
// plus the multiplication sign, which sits among the accented capitals.
constexpr std::array<bool, 256> MakeLatin1Table()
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

constexpr std::array<bool, 256> kLatin1LetterOrDigit = MakeLatin1Table();
}

bool IsLetterOrDigit(wchar_t c)
{
    if (c < 256)
        return kLatin1LetterOrDigit[c];
    WORD type = 0;
    if (!::GetStringTypeW(CT_CTYPE1, &c, 1, &type))
        return false;
    return (type & (C1_ALPHA | C1_DIGIT)) != 0;
}

bool IsWordCharacter(wchar_t c)
{
    return c == L'_' || IsLetterOrDigit(c);
}

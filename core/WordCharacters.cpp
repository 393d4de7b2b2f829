#include "core/WordCharacters.h"

#include <windows.h>

#include <vector>

namespace
{
// One call classifies every 16-bit code; CT_CTYPE1 of the wide call does not depend on the
// locale, so the table holds for the whole run.
std::bitset<0x10000> BuildLettersAndDigits()
{
    std::vector<wchar_t> codes(0x10000);
    for (size_t c = 0; c < codes.size(); ++c)
        codes[c] = static_cast<wchar_t>(c);
    std::vector<WORD> types(codes.size());
    std::bitset<0x10000> table;
    if (!::GetStringTypeW(CT_CTYPE1, codes.data(), static_cast<int>(codes.size()), types.data()))
        return table;
    for (size_t c = 0; c < types.size(); ++c)
        table[c] = (types[c] & (C1_ALPHA | C1_DIGIT)) != 0;
    return table;
}
}

bool WordCharacterTables::IsLetterOrDigitAbove255(wchar_t c)
{
    static const std::bitset<0x10000> table = BuildLettersAndDigits();
    return table.test(static_cast<unsigned short>(c));
}

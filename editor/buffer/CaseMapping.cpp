#include "editor/buffer/CaseMapping.h"

namespace
{
// The accented letters whose case the commands change; the rest of Latin-1 (such as the
// circumflexed vowels and the cedilla) keeps its case on purpose.
struct CasePair
{
    wchar_t upper;
    wchar_t lower;
};
constexpr CasePair kAccentedPairs[] = {
    {0xC0, 0xE0}, {0xC1, 0xE1}, {0xC4, 0xE4}, {0xC8, 0xE8}, {0xC9, 0xE9}, {0xCB, 0xEB},
    {0xCC, 0xEC}, {0xCD, 0xED}, {0xCF, 0xEF}, {0xD1, 0xF1}, {0xD2, 0xF2}, {0xD3, 0xF3},
    {0xD6, 0xF6}, {0xD9, 0xF9}, {0xDA, 0xFA}, {0xDC, 0xFC},
};
}

wchar_t UpperCaseAccented(wchar_t c)
{
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFC)
        for (const CasePair& pair : kAccentedPairs)
            if (pair.lower == c)
                return pair.upper;
    return c;
}

wchar_t LowerCaseAccented(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return static_cast<wchar_t>(c + 32);
    if (c >= 0xC0 && c <= 0xDC)
        for (const CasePair& pair : kAccentedPairs)
            if (pair.upper == c)
                return pair.lower;
    return c;
}

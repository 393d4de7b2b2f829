#include "core/WordCharacters.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace
{
// A definition whose keywords hold an underscore and a hyphen (every definition's extras
// hold the underscore).
CWordCharSet SyntaxExtras()
{
    CWordCharSet extras;
    extras.Add(L'_');
    extras.Add(L'-');
    return extras;
}
}

// Every rule, character by character, where they differ on purpose and where they used to
// differ by accident (170, 181 and 186 were no word characters of word moves, wrapping,
// syntax words and bytes; 222, 223, 248 and 254 were written out of some tables).
TEST(WordCharacters, RulesDifferOnlyWhereTheyMeanTo)
{
    const CWordCharSet extras = SyntaxExtras();
    struct Case
    {
        wchar_t c;
        bool letterOrDigit, search, caret, wrap, syntax;
    } cases[] = {
        // c        base   search caret  wrap   syntax
        {L'a',     true,  true,  true,  true,  true},
        {L'Z',     true,  true,  true,  true,  true},
        {L'7',     true,  true,  true,  true,  true},
        {L'_',     false, true,  true,  false, true},  // a word to search, a break to wrap
        {L'-',     false, false, false, false, true},  // a syntax definition's extra
        {L' ',     false, false, false, false, false},
        {L'\t',    false, false, false, false, false},
        {L'\r',    false, false, false, false, false},
        {0,        false, false, false, false, false},
        {L'.',     false, false, false, false, false},
        {0xA0,     false, false, false, false, false}, // no-break space
        {0xAA,     true,  true,  true,  true,  true},  // feminine ordinal
        {0xB2,     true,  true,  true,  true,  true},  // superscript two
        {0xB4,     false, false, false, false, false}, // acute accent
        {0xB5,     true,  true,  true,  true,  true},  // micro sign
        {0xB7,     false, false, false, false, false}, // middle dot
        {0xBA,     true,  true,  true,  true,  true},  // masculine ordinal
        {0xBF,     false, false, false, false, false}, // inverted question mark
        {0xC0,     true,  true,  true,  true,  true},
        {0xD7,     true,  true,  true,  true,  true},  // multiplication sign
        {0xDE,     true,  true,  true,  true,  true},  // thorn
        {0xDF,     true,  true,  true,  true,  true},  // sharp s
        {0xE9,     true,  true,  true,  true,  true},
        {0xF7,     false, false, false, false, false}, // division sign
        {0xF8,     true,  true,  true,  true,  true},
        {0xFE,     true,  true,  true,  true,  true},
        {0xFF,     true,  true,  true,  true,  true},
        {0x120,    true,  true,  true,  true,  true},  // G with dot above
        {0x3B1,    true,  true,  true,  true,  true},  // alpha
        {0x416,    true,  true,  true,  true,  true},  // Zhe
        {0x4E00,   true,  true,  true,  true,  true},  // a CJK ideograph
        {0x2014,   false, false, false, false, false}, // em dash
        {0x3000,   false, false, false, false, false}, // ideographic space
        {0xD83D,   false, false, false, true,  false}, // high surrogate: a pair never wraps
        {0xDE00,   false, false, false, true,  false}, // low surrogate
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "character " << static_cast<int>(c.c));
        EXPECT_EQ(c.letterOrDigit, IsLetterOrDigit(c.c));
        EXPECT_EQ(c.search, IsWordCharacter(c.c));
        EXPECT_EQ(c.caret, IsCaretWordCharacter(c.c));
        EXPECT_EQ(c.wrap, IsWrapWordCharacter(c.c));
        EXPECT_EQ(c.syntax, IsSyntaxWordCharacter(c.c, extras));
        if (c.c < 256)
        {
            EXPECT_EQ(c.search, IsWordByte(static_cast<unsigned char>(c.c)));
        }
    }
}

// Below 256 the base is the system's own classification with the multiplication sign added,
// and the rules part only at the underscore and the definition's extras.
TEST(WordCharacters, Latin1FollowsTheSystemAndTheRulesPartOnlyAtTheirExtras)
{
    const CWordCharSet extras = SyntaxExtras();
    for (int code = 0; code < 256; ++code)
    {
        const wchar_t c = static_cast<wchar_t>(code);
        SCOPED_TRACE(testing::Message() << "character " << code);
        WORD type = 0;
        ASSERT_TRUE(::GetStringTypeW(CT_CTYPE1, &c, 1, &type));
        const bool system = (type & (C1_ALPHA | C1_DIGIT)) != 0 || code == 0xD7;
        EXPECT_EQ(system, IsLetterOrDigit(c));
        const bool underscore = c == L'_';
        EXPECT_EQ(system || underscore, IsWordCharacter(c));
        EXPECT_EQ(system || underscore, IsCaretWordCharacter(c));
        EXPECT_EQ(system || underscore, IsWordByte(static_cast<unsigned char>(code)));
        EXPECT_EQ(system, IsWrapWordCharacter(c));
        EXPECT_EQ(system || underscore || c == L'-', IsSyntaxWordCharacter(c, extras));
    }
}

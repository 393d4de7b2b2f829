// The one rule that decides, in every search and case change, what counts as part of a word.
// Pure functions: any thread may call them.
#pragma once

// An ASCII letter or digit, one of the Latin-1 letters and digits (170, 178, 179, 181, 185,
// 186, 192-255 except 247), or above 255 a character Windows classifies as alphabetic or as
// a digit. Title and phrase case changes use this rule.
bool IsLetterOrDigit(wchar_t c);

// A letter or digit as above, or the underscore. Every other character, including the
// line-end characters and the zero character, bounds a word.
bool IsWordCharacter(wchar_t c);

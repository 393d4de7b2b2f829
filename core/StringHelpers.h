// Small text helpers: hexadecimal text and bytes, integer text, and the case mapping of the
// case commands (accented Latin-1 letters included). Pure functions; any thread.
#pragma once

#include "core/LocString.h"

#include <vector>

// Appends one byte per two characters of text (a last lone character makes one byte too);
// each piece is read as hexadecimal up to its first non-digit (0 when none). Returns the
// length of the text.
int HexToBytes(LPCWSTR text, std::vector<BYTE>& bytes);
// The value of one hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(wchar_t c);
// Two upper-case hexadecimal digits per byte.
CLocString BytesToHex(const BYTE* bytes, UINT count);
CLocString IntToString(int value);

// A to Z plus sixteen accented letters of Latin-1 (À Á Ä È É Ë Ì Í Ï Ñ Ò Ó Ö Ù Ú Ü); every
// other character, the other accented letters included, stays as it is.
wchar_t ToLowerAccented(wchar_t c);
wchar_t ToUpperAccented(wchar_t c);

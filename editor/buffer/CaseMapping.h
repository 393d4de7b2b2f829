// Case mapping of the case-change commands: A-Z and a-z, plus sixteen accented Latin-1
// letters by a fixed table; every other character is left as it is. Pure functions.
#pragma once

wchar_t UpperCaseAccented(wchar_t c);
wchar_t LowerCaseAccented(wchar_t c);

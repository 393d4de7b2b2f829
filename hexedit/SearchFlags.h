// The search option bits that a find request carries. They are shared with the text
// search; this definition serves the hexadecimal editor until the find request's own
// header is part of the build.
#pragma once

enum SearchFlag : unsigned
{
    SearchMatchCase = 0x1,
    SearchWholeWord = 0x2,
    SearchBackward = 0x10,
    SearchRegExp = 0x1000,
};

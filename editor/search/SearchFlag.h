// What a search request asks for, shared by every search of the program: the text buffer's
// find, find and replace, find in files and the byte search. One value of these bits
// travels with each request; no other bit is ever set.
#pragma once

#include <windows.h>

enum SearchFlag : DWORD
{
    SearchMatchCase = 0x1,   // compare case exactly; otherwise A-Z and a-z fold together
    SearchWholeWord = 0x2,   // a match must be bounded by non-word characters
    SearchBackward = 0x10,   // the last match before the start position
    SearchRegExp = 0x1000,   // the find text is a Perl-syntax regular expression
};

// Which way Find Next goes: Backward is Find Previous.
enum class FindDirection
{
    Forward,
    Backward,
};

// The texts the hexadecimal view's special copies put on the clipboard, built from the
// selected bytes: hexadecimal values, a C/C++ array, a Pascal array and the rows as the view
// shows them. 8-bit text (the clipboard's CF_TEXT), digits in upper case, CR LF line ends.
// Pure functions: nothing fails; the caller owns the bytes.
#pragma once

#include "hexedit/HexLayout.h"

#include <string>
#include <vector>

// The bytes a text stands for in a binary document: each character's low eight bits.
std::vector<BYTE> BytesOfText(const CString& text);

// Two digits per byte, nothing between them.
std::string HexValuesText(const BYTE* bytes, size_t count);
// "unsigned char data[N] = {", sixteen "0xNN" per tab-indented line, "};".
std::string CSourceText(const BYTE* bytes, size_t count);
// "data: array[0..N-1] of byte = (", sixteen "$NN" per tab-indented line, ");".
std::string PascalSourceText(const BYTE* bytes, size_t count);
// The rows that hold [start, start + count) (bytes holds exactly those), with the header and
// the row addresses when the layout shows them; bytes outside the range are blanks.
std::string EditorDisplayText(const BYTE* bytes, UINT start, size_t count, const SHexLayout& layout);

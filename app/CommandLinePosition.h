// Paths named on the command line (or handed over by a second start), each optionally
// followed by a colon and a position: "line" or "line,column" (1-based) for a text document,
// a byte offset (from 0) for a binary one. One splitter for every road that receives them.
// Plain functions of text; nothing fails or throws.
#pragma once

#include "framework/base/String.h"

// The argument with white space trimmed from both ends, split at its last colon into the path
// before it and the position after it. Only a colon at index 2 or more splits, so a drive
// letter's never does; a colon followed by text holding "\" or "/" belongs to the path
// (a long-path prefix "\\?\C:\", a URL's scheme or port), and so does a colon between a
// URL's "//" and its path (a port, a login). TRUE when a position was split off.
BOOL SplitPositionSuffix(const CString& argument, CString& path, CString& position);

// The decimal value at the start of text as the C library reads it: leading white space, an
// optional sign, then digits up to the first other character; 0 without digits. Values past
// the int range stop at its ends.
int ReadDecimal(LPCWSTR text);

// A text position "line[,column]" as 0-based line and column, each below 0 made 0 (a missing
// or digitless field gives 0).
void ParseTextPosition(const CString& position, int& line, int& column);
// A byte offset; a negative one is 0.
UINT ParseByteOffset(const CString& position);

// A local path made absolute against folder (a URL or an absolute path comes back as it is).
CString MakeAbsolutePath(const CString& path, const CString& folder);

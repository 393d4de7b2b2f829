// Checks that decide whether a translated text may stand in for a built-in one. A language
// pack is outside input: a format text with other conversions than the program passes
// arguments for would read the wrong arguments or write through a pointer (%n).
// Pure functions; any thread.
#pragma once

#include "framework/base/AfxBase.h"

// True when candidate has the same printf conversions as builtIn (count, order, width,
// precision, size prefix and type, with '*' widths, which read arguments too; flags may
// differ), the same FormatMessage inserts (%1 to %99 with their !format!, in any order,
// since they are numbered), and no %n. An incomplete conversion (no type) counts with its '*'
// width and its precision: "%.*" at the end still reads an argument. Conversions are read as
// the C run time reads them, ASCII digits only: a conversion holding any other character, or
// an insert whose !format! is not closed, refuses the candidate.
bool FormatConversionsMatch(LPCWSTR builtIn, LPCWSTR candidate);

// True when the text holds a printf %n conversion (writes the count through a pointer), or a
// conversion with a character the run time may read as one.
bool HasCountConversion(LPCWSTR text);

// Checks that decide whether a translated text may stand in for a built-in one. A language
// pack is outside input: a format text with other conversions than the program passes
// arguments for would read the wrong arguments or write through a pointer (%n).
// Pure functions; any thread.
#pragma once

#include "framework/base/AfxBase.h"

// True when candidate has the same printf conversions as builtIn (count, order, size
// prefix, type, and '*' widths, which read arguments too), the same FormatMessage inserts
// (%1 to %99 with their !format!, in any order, since they are numbered), and no %n.
bool FormatConversionsMatch(LPCWSTR builtIn, LPCWSTR candidate);

// True when the text holds a printf %n conversion (writes the count through a pointer).
bool HasCountConversion(LPCWSTR text);

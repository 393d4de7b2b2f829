// Rewriting of search patterns before they reach the regular-expression engine.
// Pure functions; any thread.
#pragma once

#include <string>

// The pattern with every anchor at the start of the searched text ("\A" and "\`") replaced by
// `replacement`; escapes, character classes and \Q...\E quotes are left as they are. found
// tells whether there was such an anchor.
std::wstring ReplaceRangeStartAnchors(const std::wstring& pattern, const wchar_t* replacement, bool& found);

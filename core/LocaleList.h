// The locales the system supports, for the language choices of the code-template dialogs.
// Any thread; the list being filled belongs to the calling thread during the call.
#pragma once

#include "core/LocString.h"

#include <vector>

class CLanguageInfo
{
public:
    LCID m_lcid = 0;

    // The locale's language name: in English, or in the language itself (at most 255
    // characters); empty when the system does not know the locale.
    CLocString GetName(BOOL bEnglish) const;
};

// Appends one element per supported locale; the system call's result.
BOOL EnumSupportedLocales(std::vector<CLanguageInfo>& list);

// The program-wide typing aids of the text views: keyword case correction, re-indenting of
// pasted text, template expansion with Tab and the suggestion list. One global record,
// g_IntelliSenseOptions, read by every view, the paste command and the line parser.
// Loaded on the user-interface thread (by the main frame at construction and by the options
// page); a key that cannot be opened leaves the record as it was.
#pragma once

#include "framework/base/AfxBase.h"

struct SIntelliSenseOptions
{
    BOOL m_bAutoCorrectKeywords;    // the parser rewrites keywords in their defined case
    BOOL m_bFormatAfterPaste;       // pasted text is re-indented to the caret line
    BOOL m_bAutoCompleteTemplates;  // Tab after a template shortcut expands it
    BOOL m_bSuggestionsForKeywords; // typing offers matching keywords
    BOOL m_bSuggestionsForTemplates;// typing offers matching template shortcuts
    int m_nNumberOfChars;           // characters typed before suggestions appear
};

// Starts with the program-start values: correction off, everything else on, 1 character.
extern SIntelliSenseOptions g_IntelliSenseOptions;

// Reads the DWORD values of the "IntelliSense" subkey of the program's settings key under
// HKEY_CURRENT_USER into options. A missing key leaves options unchanged; a missing value
// takes its default (FormatAfterPaste 0, AutoCorrectKeywords 0, the others 1).
void LoadIntelliSenseOptions(SIntelliSenseOptions& options);
// The same below another settings key of HKEY_CURRENT_USER (tests use a scratch key).
void LoadIntelliSenseOptionsFrom(SIntelliSenseOptions& options, LPCTSTR pszSettingsKey);

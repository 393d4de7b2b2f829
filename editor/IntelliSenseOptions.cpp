#include "editor/IntelliSenseOptions.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "res/resource.h"

SIntelliSenseOptions g_IntelliSenseOptions = {FALSE, TRUE, TRUE, TRUE, TRUE, 1};

void LoadIntelliSenseOptionsFrom(SIntelliSenseOptions& options, LPCTSTR pszSettingsKey)
{
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CString(pszSettingsKey) + L"\\IntelliSense", KEY_READ) != ERROR_SUCCESS)
        return;
    // A value that is missing or not a DWORD gives the default.
    options.m_bAutoCorrectKeywords = static_cast<BOOL>(key.GetInt(L"AutoCorrectKeywords", 0));
    options.m_bFormatAfterPaste = static_cast<BOOL>(key.GetInt(L"FormatAfterPaste", 0));
    options.m_bAutoCompleteTemplates = static_cast<BOOL>(key.GetInt(L"AutoCompleteTemplates", 1));
    options.m_bSuggestionsForKeywords = static_cast<BOOL>(key.GetInt(L"SuggestionsForKeywords", 1));
    options.m_bSuggestionsForTemplates = static_cast<BOOL>(key.GetInt(L"SuggestionsForTemplates", 1));
    options.m_nNumberOfChars = key.GetInt(L"NumberOfChars", 1);
}

void LoadIntelliSenseOptions(SIntelliSenseOptions& options)
{
    // The settings key is the program's own, never a language pack's.
    const CString root = LoadBuiltInString(IDS_APP_REG_KEY);
    if (!root.IsEmpty())
        LoadIntelliSenseOptionsFrom(options, root);
}

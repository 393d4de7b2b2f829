/*
 * Fills the record of typing options from the current user's registry. One function gets the name
 * of the program's settings key from a built-in string and hands it to the other, which opens the
 * subkey below it and overwrites the six fields in turn. Both return with the record untouched
 * when there is no key to read.
 */
#include "editor/IntelliSenseOptions.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "editor/EditorSettings.h"
#include "res/resource.h"

// The values are positional, so they must stay in the field order of the struct.
SIntelliSenseOptions g_IntelliSenseOptions = {FALSE, TRUE, TRUE, TRUE, TRUE, 1};

void LoadIntelliSenseOptionsFrom(SIntelliSenseOptions& options, LPCTSTR pszSettingsKey)
{
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CString(pszSettingsKey) + L"\\IntelliSense", KEY_READ) != ERROR_SUCCESS)
        return;
    // A value that is missing or not a DWORD gives the default.
    options.m_bAutoCorrectKeywords = ReadSetting(EditorSettings::AutoCorrectKeywords, key);
    options.m_bFormatAfterPaste = ReadSetting(EditorSettings::FormatAfterPaste, key);
    options.m_bAutoCompleteTemplates = ReadSetting(EditorSettings::AutoCompleteTemplates, key);
    options.m_bSuggestionsForKeywords = ReadSetting(EditorSettings::SuggestionsForKeywords, key);
    options.m_bSuggestionsForTemplates = ReadSetting(EditorSettings::SuggestionsForTemplates, key);
    options.m_nNumberOfChars = ReadSetting(EditorSettings::NumberOfChars, key);
}

void LoadIntelliSenseOptions(SIntelliSenseOptions& options)
{
    // The settings key is the program's own, never a language pack's.
    const CString root = LoadBuiltInString(IDS_APP_REG_KEY);
    if (!root.IsEmpty())
        LoadIntelliSenseOptionsFrom(options, root);
}

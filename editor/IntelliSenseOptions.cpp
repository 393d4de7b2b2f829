#include "editor/IntelliSenseOptions.h"

#include "framework/base/Handle.h"
#include "framework/base/Resources.h"
#include "framework/base/String.h"
#include "res/resource.h"

SIntelliSenseOptions g_IntelliSenseOptions = {FALSE, TRUE, TRUE, TRUE, TRUE, 1};

namespace
{
// A settings key opened for reading. It stands in for the program's settings store until
// the editor can use it, and reads only what these options need.
class CSettingsKeyReader
{
public:
    explicit CSettingsKeyReader(const CString& strPath)
    {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, strPath, 0, KEY_READ, &key) == ERROR_SUCCESS)
            m_key.Reset(key);
    }
    bool IsOpen() const { return m_key.IsValid(); }

    // A value that is missing or not a DWORD gives the default.
    DWORD GetDWORD(LPCTSTR pszName, DWORD dwDefault) const
    {
        DWORD value = 0, type = 0, size = sizeof(value);
        LONG result = ::RegQueryValueExW(m_key.Get(), pszName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
            return dwDefault;
        return value;
    }

private:
    CRegKeyHandle m_key;
};
}

void LoadIntelliSenseOptionsFrom(SIntelliSenseOptions& options, LPCTSTR pszSettingsKey)
{
    CSettingsKeyReader key(CString(pszSettingsKey) + L"\\IntelliSense");
    if (!key.IsOpen())
        return;
    options.m_bAutoCorrectKeywords = static_cast<BOOL>(key.GetDWORD(L"AutoCorrectKeywords", 0));
    options.m_bFormatAfterPaste = static_cast<BOOL>(key.GetDWORD(L"FormatAfterPaste", 0));
    options.m_bAutoCompleteTemplates = static_cast<BOOL>(key.GetDWORD(L"AutoCompleteTemplates", 1));
    options.m_bSuggestionsForKeywords = static_cast<BOOL>(key.GetDWORD(L"SuggestionsForKeywords", 1));
    options.m_bSuggestionsForTemplates = static_cast<BOOL>(key.GetDWORD(L"SuggestionsForTemplates", 1));
    options.m_nNumberOfChars = static_cast<int>(key.GetDWORD(L"NumberOfChars", 1));
}

void LoadIntelliSenseOptions(SIntelliSenseOptions& options)
{
    // The settings key is the program's own, never a language pack's.
    CString root;
    if (AfxLoadStringFromModule(AfxGetResourceHandle(), IDS_APP_REG_KEY, root) && !root.IsEmpty())
        LoadIntelliSenseOptionsFrom(options, root);
}

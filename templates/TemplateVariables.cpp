// The stored values of input variables and the per-template "do not ask" flag.
#include "templates/Template.h"

#include "core/RegKeyEx.h"
#include "templates/TemplateSettings.h"
#include "templates/TemplatesHost.h"

namespace
{
// Values lying directly in this key are shared by all templates; each template's own values are in
// keys below it.
CString SharedKeyPath()
{
    return CTemplatesHost::Current().GetSettingsKey() + L"\\" + TemplateSettings::kVariablesSection;
}

// "...\Variables\<file Name>\<template name>"; the template's folders give deeper keys.
CString TemplateKeyPath(const CTemplateFile* file, const CString& templateName)
{
    return SharedKeyPath() + L"\\" + (file ? file->GetInfo(L"Name") : CString()) + L"\\" + templateName;
}

// Asks for the type before reading the text, so a number stored under the same name, such as the
// NoPromptValues flag beside a template's own values, is not taken for a variable's value.
BOOL ReadText(const CRegKeyEx& key, const CString& name, CString& text)
{
    DWORD type = 0;
    if (key.QueryValue(name, &type, nullptr, nullptr) != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return FALSE;
    return key.QueryString(name, text) == ERROR_SUCCESS;
}
}

// A template with no key of its own has never been told not to ask, so the answer is TRUE; a key
// without the flag gives the same answer through the setting's default of false.
BOOL ShouldPromptTemplateVariables(const CTemplateFile* file, const CString& templateName)
{
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, TemplateKeyPath(file, templateName), KEY_READ) != ERROR_SUCCESS)
        return TRUE;
    return !ReadSetting(TemplateSettings::NoPromptValues, key);
}

// Looks for a shared value first and for the template's own one second, so a shared value hides an
// own value of the same name. pShared tells the dialog which kind it got. The result is empty when
// neither is stored.
CString GetTemplateVariableDefault(const CTemplateFile* file, const CString& templateName, const CString& variable,
                                   BOOL* pShared)
{
    if (pShared)
        *pShared = FALSE;
    CString value;
    CRegKeyEx shared;
    // The templates' own keys lie below the shared key, so without it there is nothing further to
    // look up.
    if (shared.Open(HKEY_CURRENT_USER, SharedKeyPath(), KEY_READ) != ERROR_SUCCESS)
        return value;
    if (ReadText(shared, variable, value))
    {
        if (pShared)
            *pShared = TRUE;
        return value;
    }
    CRegKeyEx own;
    if (own.Open(HKEY_CURRENT_USER, TemplateKeyPath(file, templateName), KEY_READ) == ERROR_SUCCESS &&
        ReadText(own, variable, value))
        return value;
    return CString();
}

// The parameter has the opposite sense of the stored flag: bPrompt TRUE writes 0, FALSE writes 1.
// The template's key is made when missing; if that fails, nothing is stored and the caller is not
// told.
void SetTemplateNoPromptValues(const CTemplateFile* file, const CString& templateName, BOOL bPrompt)
{
    CRegKeyEx key;
    if (key.Create(HKEY_CURRENT_USER, TemplateKeyPath(file, templateName)) == ERROR_SUCCESS)
        RememberSetting(TemplateSettings::NoPromptValues, bPrompt ? 0 : 1, key);
}

BOOL SaveTemplateVariableDefault(const CTemplateFile* file, const CString& templateName, const CString& variable,
                                 const CString& value, BOOL bShared)
{
    CRegKeyEx shared;
    if (!bShared)
    {
        // The shared value has to go first: GetTemplateVariableDefault prefers it, so an own value
        // written beside it would never be read.
        if (shared.Open(HKEY_CURRENT_USER, SharedKeyPath()) == ERROR_SUCCESS)
            shared.DeleteValue(variable);
        CRegKeyEx own;
        return own.Create(HKEY_CURRENT_USER, TemplateKeyPath(file, templateName)) == ERROR_SUCCESS &&
               own.SetStringValue(variable, value) == ERROR_SUCCESS;
    }
    if (shared.Create(HKEY_CURRENT_USER, SharedKeyPath()) != ERROR_SUCCESS)
    {
        CRegKeyEx own;
        if (own.Open(HKEY_CURRENT_USER, TemplateKeyPath(file, templateName)) == ERROR_SUCCESS)
            own.DeleteValue(variable);
        return FALSE;
    }
    return shared.SetStringValue(variable, value) == ERROR_SUCCESS;
}

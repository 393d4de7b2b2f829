#include "core/LocaleList.h"

#include <cwchar>

namespace
{
thread_local std::vector<CLanguageInfo>* t_pFilling = nullptr;

BOOL CALLBACK AddLocale(LPWSTR text)
{
    CLanguageInfo info;
    info.m_lcid = static_cast<LCID>(wcstoul(text, nullptr, 16));
    t_pFilling->push_back(info);
    return TRUE;
}
}

CLocString CLanguageInfo::GetName(BOOL bEnglish) const
{
    wchar_t name[256] = {};
    if (!::GetLocaleInfoW(m_lcid, bEnglish ? LOCALE_SENGLANGUAGE : LOCALE_SLANGUAGE, name, 255))
        return CLocString();
    return CLocString(name);
}

BOOL EnumSupportedLocales(std::vector<CLanguageInfo>& list)
{
    std::vector<CLanguageInfo>* previous = t_pFilling;
    t_pFilling = &list;
    BOOL result = ::EnumSystemLocalesW(AddLocale, LCID_SUPPORTED);
    t_pFilling = previous;
    return result;
}

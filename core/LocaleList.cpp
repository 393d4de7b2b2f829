#include "core/LocaleList.h"

#include <cwchar>

namespace
{
thread_local std::vector<CLanguageInfo>* t_pFilling = nullptr;
thread_local bool t_fillFailed = false;

// Called by the system for each locale: nothing may escape into it.
BOOL CALLBACK AddLocale(LPWSTR text) noexcept
{
    try
    {
        CLanguageInfo info;
        info.m_lcid = static_cast<LCID>(wcstoul(text, nullptr, 16));
        t_pFilling->push_back(info);
        return TRUE;
    }
    catch (...)
    {
        t_fillFailed = true; // out of memory: stop the walk and fail the listing
        return FALSE;
    }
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
    t_fillFailed = false;
    BOOL result = ::EnumSystemLocalesW(AddLocale, LCID_SUPPORTED) && !t_fillFailed;
    t_pFilling = previous;
    return result;
}

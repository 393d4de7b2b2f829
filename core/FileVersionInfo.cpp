/*
 * Loads a version resource into a buffer and copies out the fixed block and the texts, so nothing
 * points into the buffer afterwards. A module handle is first turned into a path and then takes
 * the same route. Opening clears the old contents, picks one translation from the resource's table
 * and reads the texts under that translation's key.
 */
#include "core/FileVersionInfo.h"

#include <new>
#include <vector>

CFileVersionInfo::CFileVersionInfo()
{
    Reset();
}

void CFileVersionInfo::Reset()
{
    m_fixedInfo = VS_FIXEDFILEINFO();
    for (CString* text : {&m_strCompanyName, &m_strFileDescription, &m_strFileVersion, &m_strInternalName,
                          &m_strLegalCopyright, &m_strOriginalFileName, &m_strProductName, &m_strProductVersion,
                          &m_strComments, &m_strLegalTrademarks, &m_strPrivateBuild, &m_strSpecialBuild})
        text->Empty();
}

BOOL CFileVersionInfo::Open(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(module, path, MAX_PATH);
    // A return of MAX_PATH means the path was cut off, and a cut path could name another file. The
    // path overload is not reached here, so this exit clears the old contents itself.
    if (length == 0 || length >= MAX_PATH)
    {
        Reset();
        return FALSE;
    }
    return Open(path);
}

BOOL CFileVersionInfo::Open(LPCWSTR path)
{
    Reset();
    if (!path)
        return FALSE;
    DWORD unused = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &unused);
    if (size == 0)
        return FALSE;
    std::vector<BYTE> block;
    try
    {
        block.resize(size);
    }
    catch (const std::bad_alloc&)
    {
        return FALSE;
    }
    if (!::GetFileVersionInfoW(path, 0, size, block.data()))
        return FALSE;

    void* value = nullptr;
    UINT valueBytes = 0;
    // value points into block, which ends with this call, so the structure is copied. A block of
    // another size leaves the zeros from Reset.
    if (::VerQueryValueW(block.data(), L"\\", &value, &valueBytes) && valueBytes == sizeof(VS_FIXEDFILEINFO))
        m_fixedInfo = *static_cast<const VS_FIXEDFILEINFO*>(value);

    // Without a translation there is no key to look the texts up by; the call still succeeds, with
    // the texts empty.
    if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &valueBytes) ||
        valueBytes < sizeof(DWORD))
        return TRUE;
    const DWORD translation =
        ChooseTranslation(static_cast<const DWORD*>(value), valueBytes, ::GetUserDefaultLangID());

    CString prefix;
    // The key has the language first although it is the low word: 0x04B00409 gives
    // \StringFileInfo\040904B0\.
    prefix.Format(L"\\StringFileInfo\\%04X%04X\\", LOWORD(translation), HIWORD(translation));
    const struct
    {
        LPCWSTR name;
        CString* text;
    } texts[] = {
        {L"CompanyName", &m_strCompanyName},     {L"FileDescription", &m_strFileDescription},
        {L"FileVersion", &m_strFileVersion},     {L"InternalName", &m_strInternalName},
        {L"LegalCopyright", &m_strLegalCopyright}, {L"OriginalFileName", &m_strOriginalFileName},
        {L"ProductName", &m_strProductName},     {L"ProductVersion", &m_strProductVersion},
        {L"Comments", &m_strComments},           {L"LegalTrademarks", &m_strLegalTrademarks},
        {L"PrivateBuild", &m_strPrivateBuild},   {L"SpecialBuild", &m_strSpecialBuild},
    };
    for (const auto& entry : texts)
    {
        // For texts valueBytes counts characters, not bytes; wcsnlen stops at the terminating null
        // or at that count.
        if (::VerQueryValueW(block.data(), prefix + entry.name, &value, &valueBytes) && value && valueBytes > 0)
            *entry.text = CString(static_cast<const wchar_t*>(value), static_cast<int>(wcsnlen(static_cast<const wchar_t*>(value), valueBytes)));
    }
    return TRUE;
}

// The division drops a partial last entry: 6 bytes hold one. found is written only on TRUE. The
// exact pass covers the whole table first, so a later exact match beats an earlier near one; the
// second pass lets 0x0C07 accept 0x0407, as both end in 07.
BOOL CFileVersionInfo::FindTranslation(const DWORD* table, UINT tableBytes, WORD language, DWORD& found,
                                       BOOL allowPrimaryMatch)
{
    const UINT count = table ? tableBytes / sizeof(DWORD) : 0;
    for (UINT i = 0; i < count; ++i)
    {
        if (LOWORD(table[i]) == language)
        {
            found = table[i];
            return TRUE;
        }
    }
    if (!allowPrimaryMatch)
        return FALSE;
    for (UINT i = 0; i < count; ++i)
    {
        if (LOBYTE(LOWORD(table[i])) == LOBYTE(language))
        {
            found = table[i];
            return TRUE;
        }
    }
    return FALSE;
}

// Returns 0 when the table holds no whole entry. The English call passes 0x0009, which matches
// 0x0409 through the low byte.
DWORD CFileVersionInfo::ChooseTranslation(const DWORD* table, UINT tableBytes, WORD userLanguage)
{
    if (!table || tableBytes < sizeof(DWORD))
        return 0;
    DWORD found = 0;
    if (FindTranslation(table, tableBytes, userLanguage, found, FALSE) ||
        FindTranslation(table, tableBytes, userLanguage, found, TRUE) ||
        FindTranslation(table, tableBytes, 0, found, TRUE) ||
        FindTranslation(table, tableBytes, MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL), found, TRUE))
        return found;
    return table[0];
}

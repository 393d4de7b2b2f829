// CFileVersionInfo reads the version resource of a module or file: the fixed version block
// and the twelve standard version texts, in the translation that best fits the user's
// language. The application reads its own product name, version and legal notice with it.
// Empty until Open succeeds; Open returns FALSE for a file without a version resource, and
// texts the resource lacks stay empty. One thread at a time per object.
#pragma once

#include "framework/base/String.h"

class CFileVersionInfo
{
public:
    CFileVersionInfo();
    virtual ~CFileVersionInfo() = default;

    // Empties everything.
    virtual void Reset();
    BOOL Open(HMODULE module);
    BOOL Open(LPCWSTR path);

    CString GetLegalCopyright() const { return m_strLegalCopyright; }
    CString GetProductName() const { return m_strProductName; }
    CString GetProductVersion() const { return m_strProductVersion; }

    // The first translation (a DWORD: language in the low word, code page in the high word)
    // whose language equals the wanted one; with allowPrimaryMatch, failing that, the first
    // whose primary language (low byte) equals the wanted one's.
    static BOOL FindTranslation(const DWORD* table, UINT tableBytes, WORD language, DWORD& found,
                                BOOL allowPrimaryMatch);
    // The translation Open reads the texts in: the user's language, exactly, then by primary
    // language, then language 0, then English, else the first of the table.
    static DWORD ChooseTranslation(const DWORD* table, UINT tableBytes, WORD userLanguage);

protected:
    VS_FIXEDFILEINFO m_fixedInfo;
    CString m_strCompanyName;
    CString m_strFileDescription;
    CString m_strFileVersion;
    CString m_strInternalName;
    CString m_strLegalCopyright;
    CString m_strOriginalFileName;
    CString m_strProductName;
    CString m_strProductVersion;
    CString m_strComments;
    CString m_strLegalTrademarks;
    CString m_strPrivateBuild;
    CString m_strSpecialBuild;
};

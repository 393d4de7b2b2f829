/*
 * Builds and loads strings where a text pointer may also be a string id. IsId tells the two apart,
 * and ids end in LoadString, which asks the language pack first. LoadBuiltInString goes round the
 * pack to the program's own table.
 */
#include "core/LocString.h"

#include "framework/base/Exception.h"
#include "framework/base/Resources.h"

namespace
{
bool IsId(const void* p)
{
    return p != nullptr && IS_INTRESOURCE(p);
}

UINT IdOf(const void* p)
{
    return static_cast<UINT>(reinterpret_cast<ULONG_PTR>(p));
}
}

CString LoadBuiltInString(UINT nId)
{
    CString text;
    AfxLoadStringFromModule(AfxGetResourceHandle(), nId, text);
    return text;
}

CLocString::CLocString(LPCWSTR psz)
{
    *this = psz;
}

CLocString::CLocString(LPCSTR psz)
{
    // Tested before anything reads through psz: an id such as 100 is no readable address. Null
    // leaves the string empty.
    if (IsId(psz))
        LoadString(IdOf(psz));
    else if (psz)
        CString::operator=(AfxCodePageToWide(psz, -1, CP_THREAD_ACP));
}

CLocString::CLocString(LPCSTR pch, int nLength)
{
    if (pch && nLength > 0)
        CString::operator=(AfxCodePageToWide(pch, nLength, CP_THREAD_ACP));
}

CLocString::CLocString(char ch, int nRepeat)
{
    // The byte is converted once and the resulting wide character repeated; a count of zero or
    // less gives an empty string.
    if (nRepeat > 0)
        CString::operator=(CString(AfxCodePageToWide(&ch, 1, CP_THREAD_ACP)[0], nRepeat));
}

CLocString& CLocString::operator=(LPCWSTR psz)
{
    if (IsId(psz))
        LoadString(IdOf(psz));
    else
        CString::operator=(psz);
    return *this;
}

BOOL CLocString::LoadString(UINT nId)
{
    // The one loading path of the program: the framework's, which asks the installed
    // language manager (with its format check) and then the program's own table.
    return AfxLoadString(nId, *this);
}

BOOL CLocString::LoadStringFromModule(HINSTANCE hModule, UINT nId)
{
    if (hModule == AfxGetResourceHandle())
        return LoadString(nId);
    return AfxLoadStringFromModule(hModule, nId, *this);
}

void CLocString::Format(UINT nFormatId, ...)
{
    // A separate string holds the format, so writing the result into this object cannot disturb
    // the text being read.
    CLocString format;
    format.LoadString(nFormatId);
    va_list args;
    va_start(args, nFormatId);
    FormatV(format, args);
    va_end(args);
}

CLocString LoadStringById(UINT nId)
{
    CLocString text;
    text.LoadString(nId);
    return text;
}

int LocMessageBox(UINT nTextId, UINT nType, UINT nHelpId)
{
    return AfxMessageBox(LoadStringById(nTextId), nType, nHelpId);
}

int LocMessageBoxString(LPCWSTR lpszText, UINT nType, UINT nHelpId)
{
    return AfxMessageBox(lpszText, nType, nHelpId);
}

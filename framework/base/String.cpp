/*
 * Implements the out-of-line members of CStringT for wchar_t and char. What differs between the
 * two widths sits in CStringTraits and a few specialisations; the rest is one template body
 * working on m_s. Text of the other width passes through Convert into the two code-page functions,
 * and string ids go through LoadString to the resource layer. The printf-style members all end in
 * AppendFormatV, the insert-style ones in FormatMessageV.
 */
#include "framework/base/String.h"

#include "framework/base/Resources.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <oleauto.h>
#include <vector>

// The msvcrt formatting functions, not the ISO ones: Microsoft's %s/%S/%hs rules and the
// %I64 size prefix are what the program's format strings (and language packs) are written for.
template <>
struct CStringTraits<wchar_t>
{
    static int FormatLength(const wchar_t* f, va_list a) { return _vscwprintf(f, a); }
    static int Format(wchar_t* d, size_t n, const wchar_t* f, va_list a) { return _vsnwprintf(d, n, f, a); }
    static int CompareNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicmp(a, b); }
    static int Collate(const wchar_t* a, const wchar_t* b) { return wcscoll(a, b); }
    static int CollateNoCase(const wchar_t* a, const wchar_t* b) { return _wcsicoll(a, b); }
    static bool IsSpace(wchar_t c) { return iswspace(c) != 0; }
    static size_t Length(const wchar_t* s) { return wcslen(s); }
    static const wchar_t* FindChar(const wchar_t* s, wchar_t c) { return wcschr(s, c); }
    static void Upper(wchar_t* s, int n) { if (n > 0) ::CharUpperBuffW(s, static_cast<DWORD>(n)); }
    static void Lower(wchar_t* s, int n) { if (n > 0) ::CharLowerBuffW(s, static_cast<DWORD>(n)); }
};

template <>
struct CStringTraits<char>
{
    static int FormatLength(const char* f, va_list a) { return _vscprintf(f, a); }
    static int Format(char* d, size_t n, const char* f, va_list a) { return _vsnprintf(d, n, f, a); }
    static int CompareNoCase(const char* a, const char* b) { return _stricmp(a, b); }
    static int Collate(const char* a, const char* b) { return strcoll(a, b); }
    static int CollateNoCase(const char* a, const char* b) { return _stricoll(a, b); }
    // The cast matters: isspace is undefined for negative values, which bytes above 0x7F have
    // where char is signed.
    static bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }
    static size_t Length(const char* s) { return strlen(s); }
    static const char* FindChar(const char* s, char c) { return strchr(s, c); }
    static void Upper(char* s, int n) { if (n > 0) ::CharUpperBuffA(s, static_cast<DWORD>(n)); }
    static void Lower(char* s, int n) { if (n > 0) ::CharLowerBuffA(s, static_cast<DWORD>(n)); }
};

// A negative length means null-terminated text, which is measured here. As the length is then
// passed explicitly, n counts no terminator and embedded nulls are converted like other
// characters. A conversion that yields nothing gives an empty string.
CStringW AfxCodePageToWide(const char* bytes, int length, UINT codePage)
{
    if (!bytes || length == 0)
        return CStringW();
    if (length < 0)
        length = static_cast<int>(strlen(bytes));
    // The first call has no output buffer and only returns the size needed; the second fills a
    // buffer of exactly that size.
    int n = ::MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    CStringW result;
    if (n > 0)
    {
        ::MultiByteToWideChar(codePage, 0, bytes, length, result.GetBuffer(n), n);
        result.ReleaseBuffer(n);
    }
    return result;
}

// The reverse direction, with the same length rules. Here n counts bytes, so on a multi-byte code
// page it can exceed length. The caller is not told when a character missing from the code page
// was substituted.
CStringA AfxWideToCodePage(const wchar_t* text, int length, UINT codePage)
{
    if (!text || length == 0)
        return CStringA();
    if (length < 0)
        length = static_cast<int>(wcslen(text));
    int n = ::WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
    CStringA result;
    if (n > 0)
    {
        ::WideCharToMultiByte(codePage, 0, text, length, result.GetBuffer(n), n, nullptr, nullptr);
        result.ReleaseBuffer(n);
    }
    return result;
}

namespace
{
// Two overloads, so that the template code below gets the right direction from the type of its
// argument.
CStringW Convert(const char* p, int n) { return AfxCodePageToWide(p, n); }
CStringA Convert(const wchar_t* p, int n) { return AfxWideToCodePage(p, n); }

// Stands in for null pointers, because the runtime and basic_string functions that receive it
// require a real string.
template <typename C>
const C* EmptyText()
{
    static const C empty[1] = {0};
    return empty;
}

// Null needs its own test: IS_INTRESOURCE is true for it too, and it must mean no text rather than
// string id 0.
template <typename C>
bool IsResourceId(const C* p)
{
    return p != nullptr && IS_INTRESOURCE(p);
}
}

template <typename C>
CStringT<C>::CStringT(PCXSTR psz)
{
    if (IsResourceId(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_s = psz;
}

template <typename C>
CStringT<C>::CStringT(PCYSTR psz)
{
    if (IsResourceId(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_s = Convert(psz, -1).Str();
}

// With a length given, the pointer is taken as text and not tested for a string id. Zero and
// negative lengths give an empty string, so -1 does not mean null-terminated here as it does for
// Convert.
template <typename C>
CStringT<C>::CStringT(PCYSTR pch, int nLength)
{
    if (pch && nLength > 0)
        m_s = Convert(pch, nLength).Str();
}

// Passes the length along, so text after an embedded null survives the conversion.
template <typename C>
CStringT<C>::CStringT(const CStringT<YCHAR>& other) : m_s(Convert(other.GetString(), other.GetLength()).Str())
{
}

// Unlike the constructors, this has old text to deal with: null clears it, and an id that cannot
// be loaded leaves the string empty.
template <typename C>
CStringT<C>& CStringT<C>::operator=(PCXSTR psz)
{
    if (IsResourceId(psz))
        LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(psz)));
    else if (psz)
        m_s = psz; // std::string handles self-assignment from its own buffer
    else
        m_s.clear();
    return *this;
}

template <typename C>
typename CStringT<C>::PXSTR CStringT<C>::GetBuffer()
{
    return &m_s[0];
}

// Grows the string when needed but does not shrink it, and keeps the present text. Until
// ReleaseBuffer is called, GetLength includes the null characters added here. The pointer holds
// only until the string is next resized.
template <typename C>
typename CStringT<C>::PXSTR CStringT<C>::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_s.resize(static_cast<size_t>(nMinBufLength));
    return &m_s[0];
}

// Sets the length exactly, cutting or null-padding the text; a negative length counts as 0.
template <typename C>
typename CStringT<C>::PXSTR CStringT<C>::GetBufferSetLength(int nLength)
{
    m_s.resize(static_cast<size_t>(nLength > 0 ? nLength : 0));
    return &m_s[0];
}

// A negative length means up to the first null. After GetBuffer(260) and writing "abc",
// ReleaseBuffer() finds 3 and cuts the 260 characters to 3. A length beyond the current one is
// lowered to it, so this can only shorten the string.
template <typename C>
void CStringT<C>::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(CStringTraits<C>::Length(m_s.c_str()));
    m_s.resize(static_cast<size_t>(std::min(nNewLength, GetLength())));
}

// Lengths that are negative or not shorter than the text change nothing.
template <typename C>
void CStringT<C>::Truncate(int nNewLength)
{
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_s.resize(static_cast<size_t>(nNewLength));
}

// The old text is cleared before the arguments are read, so neither the format nor an argument may
// point into this string.
template <typename C>
void CStringT<C>::FormatV(PCXSTR pszFormat, va_list args)
{
    m_s.clear();
    AppendFormatV(pszFormat, args);
}

// Measures first, then formats directly behind the existing text. An empty or failed measurement
// leaves the string as it was. The resize may move the buffer, so the arguments must not point
// into this string.
template <typename C>
void CStringT<C>::AppendFormatV(PCXSTR pszFormat, va_list args)
{
    if (!pszFormat)
        return;
    // Measuring consumes a va_list, so it gets a copy and args stays fresh for the real
    // formatting.
    va_list counting;
    va_copy(counting, args);
    int n = CStringTraits<C>::FormatLength(pszFormat, counting);
    va_end(counting);
    if (n <= 0)
        return;
    size_t old = m_s.size();
    // The extra character is room for the terminator, and the second resize drops it. Appending
    // 123 with %d to "ab" gives n = 3: the size goes from 2 to 6, then to 2 + 3 = 5.
    m_s.resize(old + static_cast<size_t>(n) + 1);
    int written = CStringTraits<C>::Format(&m_s[old], static_cast<size_t>(n) + 1, pszFormat, args);
    m_s.resize(old + static_cast<size_t>(written < 0 ? 0 : written));
}

template <typename C>
void CStringT<C>::Format(PCXSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// If the id has no text, the format is empty and so is the result.
template <typename C>
void CStringT<C>::Format(UINT nFormatId, ...)
{
    CStringT format;
    format.LoadString(nFormatId);
    va_list args;
    va_start(args, nFormatId);
    FormatV(format, args);
    va_end(args);
}

template <typename C>
void CStringT<C>::AppendFormat(PCXSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

namespace
{
DWORD FormatMessageT(const wchar_t* f, va_list* a, wchar_t** out)
{
    return ::FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, f, 0, 0,
                            reinterpret_cast<LPWSTR>(out), 0, a);
}
DWORD FormatMessageT(const char* f, va_list* a, char** out)
{
    return ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, f, 0, 0,
                            reinterpret_cast<LPSTR>(out), 0, a);
}
}

// The system allocates the output, which must be released with LocalFree. The old text is replaced
// only after formatting, so arguments may point into it. A failure leaves the string empty.
template <typename C>
void CStringT<C>::FormatMessageV(PCXSTR pszFormat, va_list* pArgs)
{
    C* buffer = nullptr;
    DWORD n = FormatMessageT(pszFormat, pArgs, &buffer);
    m_s.assign(buffer ? buffer : EmptyText<C>(), buffer ? n : 0);
    if (buffer)
        ::LocalFree(buffer);
}

template <typename C>
void CStringT<C>::FormatMessage(PCXSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatMessageV(pszFormat, &args);
    va_end(args);
}

template <typename C>
void CStringT<C>::FormatMessage(UINT nFormatId, ...)
{
    CStringT format;
    format.LoadString(nFormatId);
    va_list args;
    va_start(args, nFormatId);
    FormatMessageV(format, &args);
    va_end(args);
}

template <>
BOOL CStringT<wchar_t>::LoadString(UINT nId)
{
    return AfxLoadString(nId, *this);
}

// The resource layer delivers wide text only, so the narrow string loads that and converts it. On
// failure the wide text is empty, and this string becomes empty too.
template <>
BOOL CStringT<char>::LoadString(UINT nId)
{
    CStringW wide;
    BOOL ok = AfxLoadString(nId, wide);
    *this = CStringA(wide);
    return ok;
}

template <>
BOOL CStringT<wchar_t>::LoadString(HINSTANCE hInstance, UINT nId)
{
    return AfxLoadStringFromModule(hInstance, nId, *this);
}

template <>
BOOL CStringT<char>::LoadString(HINSTANCE hInstance, UINT nId)
{
    CStringW wide;
    BOOL ok = AfxLoadStringFromModule(hInstance, nId, wide);
    *this = CStringA(wide);
    return ok;
}

// Compares code units over the full length, embedded nulls included, and reduces the result to -1,
// 0 or 1. Null compares as an empty string.
template <typename C>
int CStringT<C>::Compare(PCXSTR psz) const
{
    int r = m_s.compare(psz ? psz : EmptyText<C>());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Works on null-terminated text, so, unlike Compare, it stops at an embedded null. The two Collate
// members below do the same, and order by the C runtime's locale.
template <typename C>
int CStringT<C>::CompareNoCase(PCXSTR psz) const
{
    return CStringTraits<C>::CompareNoCase(m_s.c_str(), psz ? psz : EmptyText<C>());
}

template <typename C>
int CStringT<C>::Collate(PCXSTR psz) const
{
    return CStringTraits<C>::Collate(m_s.c_str(), psz ? psz : EmptyText<C>());
}

template <typename C>
int CStringT<C>::CollateNoCase(PCXSTR psz) const
{
    return CStringTraits<C>::CollateNoCase(m_s.c_str(), psz ? psz : EmptyText<C>());
}

// A negative start is moved to 0 without reducing the count: Mid(-2, 3) of "abcdef" is "abc". A
// count past the end is cut by substr.
template <typename C>
CStringT<C> CStringT<C>::Mid(int iFirst, int nCount) const
{
    if (iFirst < 0)
        iFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (iFirst >= GetLength())
        return CStringT();
    return CStringT(m_s.substr(static_cast<size_t>(iFirst), static_cast<size_t>(nCount)));
}

template <typename C>
CStringT<C> CStringT<C>::Right(int nCount) const
{
    if (nCount <= 0)
        return CStringT();
    if (nCount >= GetLength())
        return *this;
    return CStringT(m_s.substr(m_s.size() - static_cast<size_t>(nCount)));
}

// When each character is in the set, n is npos and substr returns the whole string. A null set
// matches nothing and gives an empty result.
template <typename C>
CStringT<C> CStringT<C>::SpanIncluding(PCXSTR pszCharSet) const
{
    size_t n = m_s.find_first_not_of(pszCharSet ? pszCharSet : EmptyText<C>());
    return CStringT(m_s.substr(0, n));
}

// A null or empty set excludes nothing, so the whole string is returned.
template <typename C>
CStringT<C> CStringT<C>::SpanExcluding(PCXSTR pszCharSet) const
{
    size_t n = m_s.find_first_of(pszCharSet ? pszCharSet : EmptyText<C>());
    return CStringT(m_s.substr(0, n));
}

// Skips leading separators, so empty tokens are not reported. iStart carries the position between
// calls and becomes -1 when no token is left; test it rather than the text. For "a,b" with ",",
// the calls return "a" (iStart 2), "b" (iStart 3), then an empty string with iStart -1.
template <typename C>
CStringT<C> CStringT<C>::Tokenize(PCXSTR pszTokens, int& iStart) const
{
    if (iStart < 0 || iStart >= GetLength() || !pszTokens || !*pszTokens)
    {
        // With no separators, the rest of the string is one token, and the next call ends the
        // loop.
        if (pszTokens && !*pszTokens && iStart >= 0 && iStart < GetLength())
        {
            CStringT rest = Mid(iStart);
            iStart = GetLength();
            return rest;
        }
        iStart = -1;
        return CStringT();
    }
    size_t begin = m_s.find_first_not_of(pszTokens, static_cast<size_t>(iStart));
    if (begin == std::basic_string<C>::npos)
    {
        iStart = -1;
        return CStringT();
    }
    size_t end = m_s.find_first_of(pszTokens, begin);
    if (end == std::basic_string<C>::npos)
        end = m_s.size();
    // Steps over the separator just found, but not past the end when the token was the last one.
    iStart = static_cast<int>(end + 1 > m_s.size() ? m_s.size() : end + 1);
    return CStringT(m_s.substr(begin, end - begin));
}

template <typename C>
int CStringT<C>::Find(C ch, int iStart) const
{
    if (iStart < 0 || iStart >= GetLength())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(iStart));
    return p == std::basic_string<C>::npos ? -1 : static_cast<int>(p);
}

// Unlike the single-character search, a start equal to the length is accepted, so an empty pszSub
// can be found at the very end.
template <typename C>
int CStringT<C>::Find(PCXSTR pszSub, int iStart) const
{
    if (!pszSub || iStart < 0 || iStart > GetLength())
        return -1;
    size_t p = m_s.find(pszSub, static_cast<size_t>(iStart));
    return p == std::basic_string<C>::npos ? -1 : static_cast<int>(p);
}

template <typename C>
int CStringT<C>::FindOneOf(PCXSTR pszCharSet) const
{
    if (!pszCharSet)
        return -1;
    size_t p = m_s.find_first_of(pszCharSet);
    return p == std::basic_string<C>::npos ? -1 : static_cast<int>(p);
}

template <typename C>
int CStringT<C>::ReverseFind(C ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::basic_string<C>::npos ? -1 : static_cast<int>(p);
}

template <typename C>
CStringT<C>& CStringT<C>::MakeUpper()
{
    if (!m_s.empty())
        CStringTraits<C>::Upper(&m_s[0], GetLength());
    return *this;
}

template <typename C>
CStringT<C>& CStringT<C>::MakeLower()
{
    if (!m_s.empty())
        CStringTraits<C>::Lower(&m_s[0], GetLength());
    return *this;
}

template <typename C>
CStringT<C>& CStringT<C>::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

template <typename C>
int CStringT<C>::Replace(C chOld, C chNew)
{
    int n = 0;
    for (C& c : m_s)
        if (c == chOld)
        {
            c = chNew;
            ++n;
        }
    return n;
}

// Returns the number of replacements, and a null pszNew deletes the matches. The result is built
// in a separate string and swapped in only if something matched.
template <typename C>
int CStringT<C>::Replace(PCXSTR pszOld, PCXSTR pszNew)
{
    if (!pszOld || !*pszOld)
        return 0;
    std::basic_string<C> from(pszOld), to(pszNew ? pszNew : EmptyText<C>());
    std::basic_string<C> out;
    int n = 0;
    size_t pos = 0;
    // The search resumes behind each match in the source, so inserted text is not searched again:
    // replacing "a" with "aa" in "aba" gives "aabaa" and returns 2.
    for (size_t hit; (hit = m_s.find(from, pos)) != std::basic_string<C>::npos; pos = hit + from.size())
    {
        out.append(m_s, pos, hit - pos);
        out += to;
        ++n;
    }
    if (n)
    {
        out.append(m_s, pos, std::basic_string<C>::npos);
        m_s.swap(out);
    }
    return n;
}

template <typename C>
int CStringT<C>::Remove(C ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

// An index outside the string is moved to the nearer end, so a large one appends. Returns the new
// length.
template <typename C>
int CStringT<C>::Insert(int iIndex, C ch)
{
    iIndex = std::max(0, std::min(iIndex, GetLength()));
    m_s.insert(static_cast<size_t>(iIndex), 1, ch);
    return GetLength();
}

template <typename C>
int CStringT<C>::Insert(int iIndex, PCXSTR psz)
{
    iIndex = std::max(0, std::min(iIndex, GetLength()));
    if (psz)
        m_s.insert(static_cast<size_t>(iIndex), psz);
    return GetLength();
}

// Returns the length afterwards, not the number removed. A count running past the end deletes up
// to the end.
template <typename C>
int CStringT<C>::Delete(int iIndex, int nCount)
{
    if (iIndex < 0)
        iIndex = 0;
    if (nCount > 0 && iIndex < GetLength())
        m_s.erase(static_cast<size_t>(iIndex), static_cast<size_t>(nCount));
    return GetLength();
}

template <typename C>
CStringT<C>& CStringT<C>::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && CStringTraits<C>::IsSpace(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

template <typename C>
CStringT<C>& CStringT<C>::TrimLeft(C ch)
{
    size_t i = 0;
    while (i < m_s.size() && m_s[i] == ch)
        ++i;
    m_s.erase(0, i);
    return *this;
}

// If only listed characters are present, the search gives npos, and the min turns that into the
// full length, so everything is erased.
template <typename C>
CStringT<C>& CStringT<C>::TrimLeft(PCXSTR pszChars)
{
    if (pszChars)
        m_s.erase(0, std::min(m_s.size(), m_s.find_first_not_of(pszChars)));
    return *this;
}

template <typename C>
CStringT<C>& CStringT<C>::TrimRight()
{
    size_t n = m_s.size();
    while (n > 0 && CStringTraits<C>::IsSpace(m_s[n - 1]))
        --n;
    m_s.resize(n);
    return *this;
}

template <typename C>
CStringT<C>& CStringT<C>::TrimRight(C ch)
{
    size_t n = m_s.size();
    while (n > 0 && m_s[n - 1] == ch)
        --n;
    m_s.resize(n);
    return *this;
}

// Here npos means that nothing is to be kept and needs its own case; otherwise the last kept
// character's index plus one is the new length.
template <typename C>
CStringT<C>& CStringT<C>::TrimRight(PCXSTR pszChars)
{
    if (pszChars)
    {
        size_t last = m_s.find_last_not_of(pszChars);
        m_s.resize(last == std::basic_string<C>::npos ? 0 : last + 1);
    }
    return *this;
}

// Passing the length keeps embedded nulls in the BSTR. The result is null if the allocation fails.
template <>
wchar_t* CStringT<wchar_t>::AllocSysString() const
{
    return ::SysAllocStringLen(m_s.c_str(), static_cast<UINT>(m_s.size()));
}

template <>
wchar_t* CStringT<char>::AllocSysString() const
{
    CStringW wide(*this);
    return ::SysAllocStringLen(wide.GetString(), static_cast<UINT>(wide.GetLength()));
}

// Generates the members for both widths. Their bodies are visible only in this file, so other
// files link to these two instantiations, and they must stay below the definitions and
// specialisations above.
template class CStringT<wchar_t>;
template class CStringT<char>;

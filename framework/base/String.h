// CStringT: the framework's string, a value type over std::basic_string.
// CString (= CStringW) is UTF-16 and is the string of the whole program; CStringA holds bytes
// (code-page text, file contents). Conversions between the two use the active code page.
// A pointer below 0x10000 passed where text is expected is a string-table id: the text is
// loaded through AfxLoadString (language pack first, then the module's own table).
// Format/FormatV follow the Microsoft C runtime's rules: in a wide format %s is a wide string,
// %hs a narrow one; %I64d and the other msvcrt size prefixes work.
// Not thread-safe for concurrent writes to one object, like any value type.
#pragma once

#include "framework/base/AfxBase.h"

#include <cstdarg>
#include <string>

template <typename C>
struct CStringTraits;

template <typename C>
class CStringT
{
public:
    using XCHAR = C;
    using PXSTR = C*;
    using PCXSTR = const C*;
    // The other character width, converted through the active code page.
    using YCHAR = typename std::conditional<std::is_same<C, wchar_t>::value, char, wchar_t>::type;
    using PCYSTR = const YCHAR*;

    CStringT() = default;
    CStringT(const CStringT&) = default;
    CStringT(CStringT&&) noexcept = default;
    CStringT& operator=(const CStringT&) = default;
    CStringT& operator=(CStringT&&) noexcept = default;

    CStringT(PCXSTR psz);  // NULL gives an empty string; an id below 0x10000 loads a string
    CStringT(PCXSTR pch, int nLength) : m_s(pch ? std::basic_string<C>(pch, pch + (nLength > 0 ? nLength : 0)) : std::basic_string<C>()) {}
    CStringT(PCYSTR psz);  // converts from the other width
    CStringT(PCYSTR pch, int nLength);
    CStringT(C ch, int nRepeat = 1) : m_s(nRepeat > 0 ? nRepeat : 0, ch) {}
    CStringT(const std::basic_string<C>& s) : m_s(s) {}
    CStringT(std::basic_string<C>&& s) noexcept : m_s(std::move(s)) {}
    explicit CStringT(const CStringT<YCHAR>& other);

    CStringT& operator=(PCXSTR psz);
    CStringT& operator=(PCYSTR psz) { return *this = CStringT(psz); }
    CStringT& operator=(C ch) { m_s.assign(1, ch); return *this; }
    CStringT& operator=(const std::basic_string<C>& s) { m_s = s; return *this; }

    // --- access
    int GetLength() const noexcept { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const noexcept { return m_s.empty(); }
    void Empty() noexcept { m_s.clear(); }
    PCXSTR GetString() const noexcept { return m_s.c_str(); }
    operator PCXSTR() const noexcept { return m_s.c_str(); }
    C GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    C operator[](int i) const { return m_s.at(static_cast<size_t>(i)); }
    void SetAt(int i, C ch) { m_s.at(static_cast<size_t>(i)) = ch; }
    const std::basic_string<C>& Str() const noexcept { return m_s; }
    std::basic_string<C>& Str() noexcept { return m_s; }

    // --- buffer access: write into GetBuffer's memory, then ReleaseBuffer fixes the length
    PXSTR GetBuffer();
    PXSTR GetBuffer(int nMinBufLength);
    PXSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void Preallocate(int nLength) { m_s.reserve(static_cast<size_t>(nLength > 0 ? nLength : 0)); }
    void Truncate(int nNewLength);

    // --- building
    void SetString(PCXSTR psz) { *this = psz; }
    void SetString(PCXSTR pch, int nLength) { *this = CStringT(pch, nLength); }
    void Append(PCXSTR psz) { if (psz) m_s.append(psz); }
    void Append(PCXSTR pch, int nLength) { if (pch && nLength > 0) m_s.append(pch, static_cast<size_t>(nLength)); }
    void Append(const CStringT& s) { m_s.append(s.m_s); }
    void AppendChar(C ch) { m_s.push_back(ch); }
    CStringT& operator+=(const CStringT& s) { m_s += s.m_s; return *this; }
    CStringT& operator+=(PCXSTR psz) { Append(psz); return *this; }
    CStringT& operator+=(PCYSTR psz) { Append(CStringT(psz)); return *this; }
    CStringT& operator+=(C ch) { m_s.push_back(ch); return *this; }

    void Format(PCXSTR pszFormat, ...);
    void Format(UINT nFormatId, ...);
    void FormatV(PCXSTR pszFormat, va_list args);
    void AppendFormat(PCXSTR pszFormat, ...);
    void AppendFormatV(PCXSTR pszFormat, va_list args);
    // FormatMessage-style inserts (%1, %2!d!...).
    void FormatMessage(PCXSTR pszFormat, ...);
    void FormatMessage(UINT nFormatId, ...);
    void FormatMessageV(PCXSTR pszFormat, va_list* pArgs);

    BOOL LoadString(UINT nId);
    BOOL LoadString(HINSTANCE hInstance, UINT nId);

    // --- comparison
    int Compare(PCXSTR psz) const;
    int CompareNoCase(PCXSTR psz) const;
    int Collate(PCXSTR psz) const;
    int CollateNoCase(PCXSTR psz) const;

    // --- extraction
    CStringT Mid(int iFirst) const { return Mid(iFirst, GetLength()); }
    CStringT Mid(int iFirst, int nCount) const;
    CStringT Left(int nCount) const { return Mid(0, nCount); }
    CStringT Right(int nCount) const;
    CStringT SpanIncluding(PCXSTR pszCharSet) const;
    CStringT SpanExcluding(PCXSTR pszCharSet) const;
    CStringT Tokenize(PCXSTR pszTokens, int& iStart) const;

    // --- searching; positions are 0-based, -1 when not found
    int Find(C ch, int iStart = 0) const;
    int Find(PCXSTR pszSub, int iStart = 0) const;
    int FindOneOf(PCXSTR pszCharSet) const;
    int ReverseFind(C ch) const;

    // --- changing in place
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    int Replace(C chOld, C chNew);
    int Replace(PCXSTR pszOld, PCXSTR pszNew);
    int Remove(C ch);
    int Insert(int iIndex, C ch);
    int Insert(int iIndex, PCXSTR psz);
    int Delete(int iIndex, int nCount = 1);
    CStringT& Trim() { TrimRight(); return TrimLeft(); }
    CStringT& Trim(C ch) { TrimRight(ch); return TrimLeft(ch); }
    CStringT& Trim(PCXSTR pszChars) { TrimRight(pszChars); return TrimLeft(pszChars); }
    CStringT& TrimLeft();
    CStringT& TrimLeft(C ch);
    CStringT& TrimLeft(PCXSTR pszChars);
    CStringT& TrimRight();
    CStringT& TrimRight(C ch);
    CStringT& TrimRight(PCXSTR pszChars);

    wchar_t* AllocSysString() const; // a BSTR the caller frees with SysFreeString

private:
    std::basic_string<C> m_s;
};

using CStringW = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CString = CStringW;

// --- free operators
template <typename C>
CStringT<C> operator+(const CStringT<C>& a, const CStringT<C>& b) { CStringT<C> r(a); r += b; return r; }
template <typename C>
CStringT<C> operator+(const CStringT<C>& a, const C* b) { CStringT<C> r(a); r += b; return r; }
template <typename C>
CStringT<C> operator+(const C* a, const CStringT<C>& b) { CStringT<C> r(a); r += b; return r; }
template <typename C>
CStringT<C> operator+(const CStringT<C>& a, C b) { CStringT<C> r(a); r += b; return r; }
template <typename C>
CStringT<C> operator+(C a, const CStringT<C>& b) { CStringT<C> r(a); r += b; return r; }

template <typename C>
bool operator==(const CStringT<C>& a, const CStringT<C>& b) { return a.Str() == b.Str(); }
template <typename C>
bool operator==(const CStringT<C>& a, const C* b) { return a.Compare(b) == 0; }
template <typename C>
bool operator==(const C* a, const CStringT<C>& b) { return b.Compare(a) == 0; }
template <typename C>
bool operator!=(const CStringT<C>& a, const CStringT<C>& b) { return !(a == b); }
template <typename C>
bool operator!=(const CStringT<C>& a, const C* b) { return !(a == b); }
template <typename C>
bool operator!=(const C* a, const CStringT<C>& b) { return !(a == b); }
template <typename C>
bool operator<(const CStringT<C>& a, const CStringT<C>& b) { return a.Str() < b.Str(); }
template <typename C>
bool operator>(const CStringT<C>& a, const CStringT<C>& b) { return b.Str() < a.Str(); }
template <typename C>
bool operator<=(const CStringT<C>& a, const CStringT<C>& b) { return !(b < a); }
template <typename C>
bool operator>=(const CStringT<C>& a, const CStringT<C>& b) { return !(a < b); }

// Conversions at the boundaries: UTF-16 <-> a code page (CP_ACP by default).
CStringW AfxCodePageToWide(const char* bytes, int length, UINT codePage = CP_ACP);
CStringA AfxWideToCodePage(const wchar_t* text, int length, UINT codePage = CP_ACP);

// Hash support so CString can key unordered containers.
namespace std
{
template <typename C>
struct hash<CStringT<C>>
{
    size_t operator()(const CStringT<C>& s) const noexcept { return hash<basic_string<C>>()(s.Str()); }
};
}

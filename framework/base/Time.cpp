/*
 * Converts a count of seconds to and from calendar parts, SYSTEMTIME, FILETIME and text.
 * Constructors reduce their input to m_time and throw if it does not fit; the way out goes through
 * GetLocalTm or GetGmtTm, whose nullptr on failure becomes FALSE or an empty string in the
 * callers.
 */
#include "framework/base/Time.h"

#include "framework/base/Exception.h"

#include <cwchar>

namespace
{
// 100-nanosecond intervals between 1601-01-01 (FILETIME) and 1970-01-01 (time_t).
constexpr ULONGLONG kEpochDifference = 116444736000000000ULL;
constexpr ULONGLONG kTicksPerSecond = 10000000ULL;

// A null ptm is an expected input: it is how a failed conversion arrives from Format and
// FormatGmt. Text that does not fit the buffer makes wcsftime return 0, which also gives an empty
// string.
CString FormatTm(LPCTSTR pszFormat, const struct tm* ptm)
{
    if (!pszFormat || !ptm)
        return CString();
    wchar_t buffer[512];
    size_t n = wcsftime(buffer, _countof(buffer), pszFormat, ptm);
    return CString(buffer, static_cast<int>(n));
}
}

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    // Only the range of each part is checked here. A day the month lacks is carried over by
    // _mktime64, so 31 April becomes 1 May.
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        AfxThrowInvalidArgException();
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    m_time = _mktime64(&t);
    // Years 1900 to 1969 pass the check above but end here, since _mktime64 returns -1 for dates
    // before 1970.
    if (m_time == -1)
        AfxThrowInvalidArgException();
}

CTime::CTime(const SYSTEMTIME& st, int nDST) : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST)
{
}

CTime::CTime(const FILETIME& ft, int nDST)
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    // The subtraction below is unsigned and would wrap for an earlier time. Fractions of a second
    // are dropped: 25000000 ticks past the epoch give m_time 2.
    if (ticks.QuadPart < kEpochDifference)
        AfxThrowInvalidArgException();
    m_time = static_cast<__time64_t>((ticks.QuadPart - kEpochDifference) / kTicksPerSecond);
}

CTime CTime::GetCurrentTime() noexcept
{
    return CTime(_time64(nullptr));
}

BOOL CTime::IsValidFILETIME(const FILETIME& ft) noexcept
{
    ULARGE_INTEGER ticks;
    ticks.LowPart = ft.dwLowDateTime;
    ticks.HighPart = ft.dwHighDateTime;
    return ticks.QuadPart >= kEpochDifference;
}

struct tm CTime::Local() const
{
    // Zeroed because the result of GetLocalTm is not checked: for a time that cannot be converted
    // GetYear gives 1900 and GetDay gives 0.
    struct tm t = {};
    GetLocalTm(&t);
    return t;
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const
{
    if (!ptm)
        return nullptr;
    // The runtime returns a buffer of its own that later time calls on this thread overwrite,
    // hence the copy into ptm.
    struct tm* p = _localtime64(&m_time);
    if (!p)
        return nullptr;
    *ptm = *p;
    return ptm;
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const
{
    if (!ptm)
        return nullptr;
    struct tm* p = _gmtime64(&m_time);
    if (!p)
        return nullptr;
    *ptm = *p;
    return ptm;
}

BOOL CTime::GetAsSystemTime(SYSTEMTIME& st) const
{
    struct tm t;
    if (!GetLocalTm(&t))
        return FALSE;
    st = {};
    st.wYear = static_cast<WORD>(t.tm_year + 1900);
    st.wMonth = static_cast<WORD>(t.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st.wDay = static_cast<WORD>(t.tm_mday);
    st.wHour = static_cast<WORD>(t.tm_hour);
    st.wMinute = static_cast<WORD>(t.tm_min);
    st.wSecond = static_cast<WORD>(t.tm_sec);
    return TRUE;
}

BOOL CTime::GetAsFileTime(FILETIME& ft) const
{
    // A negative count would turn into a huge value in the unsigned cast. Otherwise m_time 1 gives
    // 116444736010000000.
    if (m_time < 0)
        return FALSE;
    ULARGE_INTEGER ticks;
    ticks.QuadPart = static_cast<ULONGLONG>(m_time) * kTicksPerSecond + kEpochDifference;
    ft.dwLowDateTime = ticks.LowPart;
    ft.dwHighDateTime = ticks.HighPart;
    return TRUE;
}

CString CTime::Format(LPCTSTR pszFormat) const
{
    struct tm t;
    return FormatTm(pszFormat, GetLocalTm(&t));
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const
{
    struct tm t;
    return FormatTm(pszFormat, GetGmtTm(&t));
}

CString CTime::Format(UINT nFormatId) const
{
    return Format(CString(MAKEINTRESOURCEW(nFormatId)));
}

CString CTimeSpan::Format(LPCTSTR pszFormat) const
{
    CString result;
    for (const wchar_t* p = pszFormat; p && *p; ++p)
    {
        // A lone % at the end is copied as it stands, and so is an unknown code with its %. Hours,
        // minutes and seconds are remainders: 93784 seconds with "%D %H:%M:%S" gives "1 02:03:04".
        if (*p != L'%' || !p[1])
        {
            result += *p;
            continue;
        }
        switch (*++p)
        {
        case L'D': result.AppendFormat(L"%I64d", GetDays()); break;
        case L'H': result.AppendFormat(L"%02ld", GetHours()); break;
        case L'M': result.AppendFormat(L"%02ld", GetMinutes()); break;
        case L'S': result.AppendFormat(L"%02ld", GetSeconds()); break;
        case L'%': result += L'%'; break;
        default: result += L'%'; result += *p; break;
        }
    }
    return result;
}

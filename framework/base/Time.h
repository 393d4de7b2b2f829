// CTime: a point in time as seconds since 1 January 1970 UTC (64-bit), shown in local time.
// CTimeSpan: a difference of two CTimes in seconds. Both are plain values.
// Construction from out-of-range date parts throws CInvalidArgException.
#pragma once

#include "framework/base/String.h"

#include <ctime>

class CTimeSpan
{
public:
    CTimeSpan() noexcept : m_span(0) {}
    CTimeSpan(__time64_t seconds) noexcept : m_span(seconds) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
        : m_span(((static_cast<__time64_t>(lDays) * 24 + nHours) * 60 + nMins) * 60 + nSecs) {}

    LONGLONG GetDays() const noexcept { return m_span / (24 * 3600); }
    LONGLONG GetTotalHours() const noexcept { return m_span / 3600; }
    LONG GetHours() const noexcept { return static_cast<LONG>(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const noexcept { return m_span / 60; }
    LONG GetMinutes() const noexcept { return static_cast<LONG>(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const noexcept { return m_span; }
    LONG GetSeconds() const noexcept { return static_cast<LONG>(m_span - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const noexcept { return m_span; }
    // %D days, %H hours, %M minutes, %S seconds, %% percent.
    CString Format(LPCTSTR pszFormat) const;

    CTimeSpan operator+(CTimeSpan s) const noexcept { return CTimeSpan(m_span + s.m_span); }
    CTimeSpan operator-(CTimeSpan s) const noexcept { return CTimeSpan(m_span - s.m_span); }
    CTimeSpan& operator+=(CTimeSpan s) noexcept { m_span += s.m_span; return *this; }
    CTimeSpan& operator-=(CTimeSpan s) noexcept { m_span -= s.m_span; return *this; }
    bool operator==(CTimeSpan s) const noexcept { return m_span == s.m_span; }
    bool operator!=(CTimeSpan s) const noexcept { return m_span != s.m_span; }
    bool operator<(CTimeSpan s) const noexcept { return m_span < s.m_span; }
    bool operator>(CTimeSpan s) const noexcept { return m_span > s.m_span; }
    bool operator<=(CTimeSpan s) const noexcept { return m_span <= s.m_span; }
    bool operator>=(CTimeSpan s) const noexcept { return m_span >= s.m_span; }

private:
    __time64_t m_span;
};

class CTime
{
public:
    CTime() noexcept : m_time(0) {}
    CTime(__time64_t time) noexcept : m_time(time) {}
    // Local date and time parts; nDST < 0 lets the C runtime decide about daylight saving.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1); // st is local time
    CTime(const FILETIME& ft, int nDST = -1);   // ft is UTC, as file times are

    static CTime GetCurrentTime() noexcept;
    static BOOL IsValidFILETIME(const FILETIME& ft) noexcept;

    __time64_t GetTime() const noexcept { return m_time; }
    int GetYear() const { return Local().tm_year + 1900; }
    int GetMonth() const { return Local().tm_mon + 1; }
    int GetDay() const { return Local().tm_mday; }
    int GetHour() const { return Local().tm_hour; }
    int GetMinute() const { return Local().tm_min; }
    int GetSecond() const { return Local().tm_sec; }
    int GetDayOfWeek() const { return Local().tm_wday + 1; } // 1 = Sunday
    struct tm* GetLocalTm(struct tm* ptm) const;
    struct tm* GetGmtTm(struct tm* ptm) const;
    // Local time as SYSTEMTIME; FALSE when the time cannot be represented.
    BOOL GetAsSystemTime(SYSTEMTIME& st) const;
    // UTC as FILETIME.
    BOOL GetAsFileTime(FILETIME& ft) const;

    // strftime codes, in local time (Format) or UTC (FormatGmt).
    CString Format(LPCTSTR pszFormat) const;
    CString FormatGmt(LPCTSTR pszFormat) const;
    CString Format(UINT nFormatId) const;

    CTime operator+(CTimeSpan s) const noexcept { return CTime(m_time + s.GetTimeSpan()); }
    CTime operator-(CTimeSpan s) const noexcept { return CTime(m_time - s.GetTimeSpan()); }
    CTimeSpan operator-(CTime t) const noexcept { return CTimeSpan(m_time - t.m_time); }
    CTime& operator+=(CTimeSpan s) noexcept { m_time += s.GetTimeSpan(); return *this; }
    CTime& operator-=(CTimeSpan s) noexcept { m_time -= s.GetTimeSpan(); return *this; }
    bool operator==(CTime t) const noexcept { return m_time == t.m_time; }
    bool operator!=(CTime t) const noexcept { return m_time != t.m_time; }
    bool operator<(CTime t) const noexcept { return m_time < t.m_time; }
    bool operator>(CTime t) const noexcept { return m_time > t.m_time; }
    bool operator<=(CTime t) const noexcept { return m_time <= t.m_time; }
    bool operator>=(CTime t) const noexcept { return m_time >= t.m_time; }

private:
    struct tm Local() const;
    __time64_t m_time;
};

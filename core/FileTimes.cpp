#include "core/FileTimes.h"

#include "framework/base/Handle.h"

namespace
{
// A file time is UTC, as CTime is: it is taken over as it is, so that a time of the other
// daylight-saving season than today is not shifted by an hour. Times CTime cannot hold
// (before 1970) give the time 0.
CTime FromFileTime(const FILETIME& fileTime)
{
    return CTime::IsValidFILETIME(fileTime) ? CTime(fileTime) : CTime(0);
}
}

BOOL GetFileTimes(LPCWSTR path, CTime* creation, CTime* lastAccess, CTime* lastWrite)
{
    if (!path)
        return FALSE;
    FILETIME created, accessed, written;
    {
        CFileHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!file || !::GetFileTime(file.Get(), &created, &accessed, &written))
            return FALSE;
    }
    if (creation)
        *creation = FromFileTime(created);
    if (lastAccess)
        *lastAccess = FromFileTime(accessed);
    if (lastWrite)
        *lastWrite = FromFileTime(written);
    return TRUE;
}

BOOL GetFileTimesText(LPCWSTR path, CString* creation, CString* lastAccess, CString* lastWrite, BOOL withDate,
                      BOOL withTime, BOOL longDate, BOOL hours24)
{
    CTime created, accessed, written;
    if (!GetFileTimes(path, &created, &accessed, &written))
        return FALSE;
    if (creation)
        *creation = FormatDateTime(created, withDate, withTime, longDate, hours24);
    if (lastAccess)
        *lastAccess = FormatDateTime(accessed, withDate, withTime, longDate, hours24);
    if (lastWrite)
        *lastWrite = FormatDateTime(written, withDate, withTime, longDate, hours24);
    return TRUE;
}

CString FormatDateTime(const CTime& time, BOOL withDate, BOOL withTime, BOOL longDate, BOOL hours24)
{
    SYSTEMTIME local;
    if ((!withDate && !withTime) || !time.GetAsSystemTime(local))
        return CString();
    CString result;
    if (withDate)
    {
        wchar_t date[100] = {};
        if (::GetDateFormatW(LOCALE_USER_DEFAULT, longDate ? DATE_LONGDATE : DATE_SHORTDATE, &local, nullptr, date,
                             _countof(date)))
            result = date;
    }
    if (withTime)
    {
        wchar_t clock[20] = {};
        // Forcing 24 hours leaves the locale's AM/PM marker in ("13:05 PM"): drop it too.
        const DWORD flags = TIME_NOSECONDS | (hours24 ? TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER : 0);
        if (::GetTimeFormatW(LOCALE_USER_DEFAULT, flags, &local, nullptr, clock, _countof(clock)))
        {
            if (withDate)
                result += L' ';
            result += clock;
        }
    }
    return result;
}

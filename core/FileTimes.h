// The times of a file or folder as CTime values and as texts in the user's date and time
// formats. Nothing throws: FALSE when a file cannot be opened or its times read, with the
// outputs untouched. Any thread.
#pragma once

#include "framework/base/Time.h"

// Each requested time (a null pointer skips it); folders can be read too.
BOOL GetFileTimes(LPCWSTR path, CTime* creation, CTime* lastAccess, CTime* lastWrite);
// The same times formatted by FormatDateTime with the four flags.
BOOL GetFileTimesText(LPCWSTR path, CString* creation, CString* lastAccess, CString* lastWrite,
                      BOOL withDate, BOOL withTime, BOOL longDate, BOOL hours24);
// The date (short or long) and the time (without seconds, 12- or 24-hour) in the user's
// locale, joined by one space; empty when both flags are clear.
CString FormatDateTime(const CTime& time, BOOL withDate, BOOL withTime, BOOL longDate, BOOL hours24);

// Date and time formats written with percent codes ("%A, %d.%m.%Y"), as users type them for
// inserted dates, page headers and listings. The codes are those of the C runtime's
// strftime, except that day and month names, the long and short dates (%D, %x) and the time
// without seconds (%X) come from the Windows locale, in the user's language.
// Unknown codes stay as written ("%q"), "%%" gives "%", a '%' at the very end is kept.
// Nothing throws; a code that cannot be formatted gives an empty text. Any thread.
#pragma once

#include "framework/base/Time.h"

CString FormatTimeCodes(const CTime& time, LPCWSTR format);
CString FormatTimeCode(const CTime& time, wchar_t code);
// The same with the names and dates of a given locale instead of the user's.
CString FormatTimeCodes(const CTime& time, LPCWSTR format, LCID locale);
CString FormatTimeCode(const CTime& time, wchar_t code, LCID locale);

/*
 * Turns the raw bytes of a folder listing into SFtpEntry records. Blocks of any size go to
 * CFtpListingReader::Add, which cuts them at line feeds, keeps an unfinished line in m_partial and
 * passes complete lines to TakeLine. ParseFtpListLine then chooses the MLSD, DOS or Unix parser.
 * These work on views into the line, so the line must stay unchanged until they return. Finish has
 * to follow the last block, or a final line without a line end is lost.
 */
#include "ftp/FtpListParser.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
using Text = std::string_view;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigits(Text text)
{
    // The test for empty text is needed because std::all_of is true for an empty range.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number of at most 19 digits (sizes over 4 GB included); FALSE for anything else.
bool ReadNumber(Text text, ULONGLONG& value)
{
    // Nineteen digits reach at most 9999999999999999999, which a ULONGLONG holds, so the sum below
    // cannot overflow. A twentieth digit could.
    if (!IsDigits(text) || text.size() > 19)
        return false;
    value = 0;
    for (char c : text)
        value = value * 10 + static_cast<ULONGLONG>(c - '0');
    return true;
}

// The range is checked before the cast to WORD, so no digits are lost, and value is left alone on
// failure.
bool ReadSmall(Text text, WORD low, WORD high, WORD& value)
{
    ULONGLONG number = 0;
    if (!ReadNumber(text, number) || number < low || number > high)
        return false;
    value = static_cast<WORD>(number);
    return true;
}

// "Jan".."Dec" in any case: 1..12, else 0.
WORD MonthOf(Text text)
{
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    // The length must be checked first, since the comparison below reads as many characters of the
    // month's name as text has.
    if (text.size() != 3)
        return 0;
    for (WORD month = 0; month < 12; ++month)
    {
        if (std::equal(text.begin(), text.end(), kMonths[month],
                       [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; }))
            return static_cast<WORD>(month + 1);
    }
    return 0;
}

ULONGLONG Ticks(const FILETIME& time)
{
    return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool ToFileTime(const SYSTEMTIME& time, FILETIME& result)
{
    return ::SystemTimeToFileTime(&time, &result) != FALSE;
}

// A name as the server wrote it: UTF-8, else the system's code page.
CString DecodeName(Text bytes)
{
    if (bytes.empty() || bytes.size() > 4096)
        return CString();
    const int length = static_cast<int>(bytes.size());
    // This call only measures. MB_ERR_INVALID_CHARS makes it fail on bytes that are not UTF-8
    // instead of replacing them, and that failure selects the code page below.
    int wide = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    if (wide <= 0)
    {
        codePage = CP_ACP;
        flags = 0;
        wide = ::MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    }
    if (wide <= 0)
        return CString();
    CString name;
    ::MultiByteToWideChar(codePage, flags, bytes.data(), length, name.GetBuffer(wide), wide);
    // The length is given because a conversion of a counted text writes no terminating null.
    name.ReleaseBuffer(wide);
    return name;
}

bool TakeName(Text bytes, SFtpEntry& entry)
{
    // The name is stored before it is checked, so an entry may hold a rejected name when the
    // parsers return FALSE.
    entry.name = DecodeName(bytes);
    return IsSafeFtpName(entry.name);
}

// The blank-separated words of a line with where each starts, at most N.
template <size_t N>
size_t SplitWords(Text line, std::array<Text, N>& words)
{
    // Splitting stops after N words; a long name may stay partly unsplit, which does no harm
    // because names are cut from the line itself.
    size_t count = 0;
    size_t at = 0;
    while (count < N)
    {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size())
            break;
        const size_t start = at;
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        words[count++] = line.substr(start, at - start);
    }
    return count;
}

// Where a word of the line ends, as an offset into the line.
size_t EndOf(Text line, Text word)
{
    // The word must be a view into this very line, as the ones from SplitWords are; the pointer
    // difference means nothing otherwise.
    return static_cast<size_t>(word.data() - line.data()) + word.size();
}

// "drwxr-xr-x 2 owner group 4096 Dec 16 09:01 name", "lrwxrwxrwx ... a -> b", the group or
// the link count left out, "Mar  3  2019" with a year.
bool ParseUnixLine(Text line, const SYSTEMTIME& now, SFtpEntry& entry)
{
    std::array<Text, 12> words;
    const size_t count = SplitWords(line, words);
    // Ten characters are the type and nine permission letters. A heading such as "total 12" fails
    // here, having two words.
    if (count < 6 || words[0].size() < 10)
        return false;
    const char type = words[0][0];
    if (type != '-' && type != 'd' && type != 'l')
        return false;
    // The size is the number before the month; owner and group may be missing or numbers.
    for (size_t i = 1; i + 3 < count; ++i)
    {
        ULONGLONG size = 0;
        SYSTEMTIME time{};
        // Word i is tried as the size, with the month, day and time or year after it. In
        // "drwxr-xr-x 2 owner group 4096 Dec 16 09:01 name" the match comes at i = 4; without the
        // group it comes at i = 3.
        time.wMonth = MonthOf(words[i + 1]);
        if (!time.wMonth || !ReadNumber(words[i], size) || !ReadSmall(words[i + 2], 1, 31, time.wDay))
            continue;
        const Text clock = words[i + 3];
        if (clock.size() == 5 && clock[2] == ':')
        {
            if (!ReadSmall(clock.substr(0, 2), 0, 23, time.wHour) || !ReadSmall(clock.substr(3), 0, 59, time.wMinute))
                continue;
            // No year: the last twelve months.
            time.wYear = now.wYear;
            // With now at 10 January 2027, "Dec 16 09:01" is first read as December 2027, lies
            // more than a day ahead and becomes 2026. The day of slack keeps a fresh file in this
            // year when the server's clock runs ahead of UTC.
            FILETIME stamp{}, current{};
            constexpr ULONGLONG kDay = 864000000000ULL; // in 100 ns
            if (ToFileTime(now, current) && ToFileTime(time, stamp) && Ticks(stamp) > Ticks(current) + kDay)
                --time.wYear;
        }
        else if (!ReadSmall(clock, 1601, 30827, time.wYear))
            continue;
        // The name follows the time after one blank, blanks of its own kept.
        size_t start = EndOf(line, clock);
        if (start >= line.size() || !IsBlank(line[start]))
            return false;
        Text name = line.substr(start + 1);
        if (type == 'l')
        {
            // A link line "a -> b" gives the name "a"; other types keep such text as part of the
            // name.
            const size_t arrow = name.find(" -> ");
            if (arrow != Text::npos)
                name = name.substr(0, arrow);
        }
        if (!TakeName(name, entry))
            return false;
        entry.folder = type == 'd';
        entry.size = entry.folder ? 0 : size;
        // A day such as 31 February passes the range checks but not the conversion; the entry is
        // kept with a zero time.
        if (!ToFileTime(time, entry.modified))
            entry.modified = {};
        return true;
    }
    return false;
}

// "12-16-26  09:01AM       <DIR>          name" or "... 4000 name"; 24-hour times and
// four-digit years too.
bool ParseDosLine(Text line, SFtpEntry& entry)
{
    // Four words are enough: date, time, size or <DIR>, and proof that a name follows.
    std::array<Text, 4> words;
    if (SplitWords(line, words) < 4)
        return false;
    const Text date = words[0];
    Text clock = words[1];
    if (date.size() < 8 || date[2] != '-' || date[5] != '-')
        return false;
    SYSTEMTIME time{};
    if (!ReadSmall(date.substr(0, 2), 1, 12, time.wMonth) || !ReadSmall(date.substr(3, 2), 1, 31, time.wDay))
        return false;
    const Text year = date.substr(6);
    // Two-digit years below 70 belong to this century: 26 gives 2026, 69 gives 2069, 70 gives
    // 1970.
    if (year.size() == 2 && ReadSmall(year, 0, 99, time.wYear))
        time.wYear = static_cast<WORD>(time.wYear + (time.wYear < 70 ? 2000 : 1900));
    else if (year.size() != 4 || !ReadSmall(year, 1601, 30827, time.wYear))
        return false;
    bool pm = false, am = false;
    // Seven characters mean a form like "09:01AM"; the half of the day is cut off so that both
    // forms share the check below.
    if (clock.size() == 7)
    {
        const Text half = clock.substr(5);
        pm = half == "PM" || half == "pm";
        am = half == "AM" || half == "am";
        if (!pm && !am)
            return false;
        clock = clock.substr(0, 5);
    }
    if (clock.size() != 5 || clock[2] != ':' || !ReadSmall(clock.substr(0, 2), 0, 23, time.wHour) ||
        !ReadSmall(clock.substr(3), 0, 59, time.wMinute))
        return false;
    // With AM or PM the hour runs from 1 to 12, so "00:10AM" and "13:10PM" are rejected.
    if ((am || pm) && (time.wHour < 1 || time.wHour > 12))
        return false;
    // 12:05AM becomes 0:05, 12:05PM stays 12:05 and 01:05PM becomes 13:05.
    if (am && time.wHour == 12)
        time.wHour = 0;
    else if (pm && time.wHour != 12)
        time.wHour = static_cast<WORD>(time.wHour + 12);
    const bool folder = words[2] == "<DIR>";
    ULONGLONG size = 0;
    if (!folder && !ReadNumber(words[2], size))
        return false;
    // The name: what follows the blanks after the size or <DIR>.
    size_t start = EndOf(line, words[2]);
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    if (!TakeName(line.substr(start), entry))
        return false;
    entry.folder = folder;
    entry.size = size;
    if (!ToFileTime(time, entry.modified))
        entry.modified = {};
    return true;
}

// Only a is folded to lower case, so b must be given in lower case.
bool SameWord(Text a, const char* b)
{
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y; });
}

// "type=file;size=4000;modify=20261216090100.123;perm=r; name": facts up to the first blank,
// the name (blanks and ";" in it kept) after it.
bool ParseMlsdLine(Text line, SFtpEntry& entry)
{
    // A blank at the very start means no facts: the entry is then a file of size 0 with a zero
    // time.
    const size_t blank = line.find(' ');
    if (blank == Text::npos || blank + 1 >= line.size())
        return false;
    Text facts = line.substr(0, blank);
    bool folder = false;
    ULONGLONG size = 0;
    FILETIME modified{};
    while (!facts.empty())
    {
        // Without a closing ";" end is npos: the last fact takes all that is left and the loop
        // ends.
        const size_t end = facts.find(';');
        const Text fact = facts.substr(0, end);
        facts = end == Text::npos ? Text() : facts.substr(end + 1);
        // The first "=" divides key from value, so "type=OS.unix=slink:/target" keeps
        // "OS.unix=slink:/target" as its value.
        const size_t equals = fact.find('=');
        if (equals == Text::npos)
            continue;
        const Text key = fact.substr(0, equals);
        const Text value = fact.substr(equals + 1);
        if (SameWord(key, "type"))
        {
            // "cdir" and "pdir" stand for the listed folder and its parent, not for entries in it.
            // For links the first 13 characters are compared, as a target may follow
            // "os.unix=slink"; links are reported as files.
            if (SameWord(value, "dir"))
                folder = true;
            else if (SameWord(value, "cdir") || SameWord(value, "pdir"))
                return false;
            else if (!SameWord(value, "file") && !SameWord(value.substr(0, 13), "os.unix=slink") &&
                     !SameWord(value, "os.unix=symlink"))
                return false; // devices and the like
        }
        else if (SameWord(key, "size") && !ReadNumber(value, size))
            return false;
        else if (SameWord(key, "modify") && value.size() >= 14)
        {
            // The first 14 digits are read by position and a fraction is ignored:
            // 20261216090100.123 is 16 December 2026, 09:01:00. A malformed time leaves the entry
            // without one, while a malformed size drops the line.
            SYSTEMTIME time{};
            if (ReadSmall(value.substr(0, 4), 1601, 30827, time.wYear) && ReadSmall(value.substr(4, 2), 1, 12, time.wMonth) &&
                ReadSmall(value.substr(6, 2), 1, 31, time.wDay) && ReadSmall(value.substr(8, 2), 0, 23, time.wHour) &&
                ReadSmall(value.substr(10, 2), 0, 59, time.wMinute) && ReadSmall(value.substr(12, 2), 0, 60, time.wSecond))
            {
                // A leap second is sent as 60, which SYSTEMTIME cannot express.
                time.wSecond = std::min<WORD>(time.wSecond, 59);
                if (!ToFileTime(time, modified))
                    modified = {};
            }
        }
    }
    if (!TakeName(line.substr(blank + 1), entry))
        return false;
    entry.folder = folder;
    entry.size = folder ? 0 : size;
    entry.modified = modified;
    return true;
}
} // namespace

bool ParseFtpListLine(std::string_view line, FtpListForm form, const SYSTEMTIME& nowUtc, SFtpEntry& entry)
{
    // Cleared first, so nothing of an earlier line remains in an entry the caller reuses.
    entry = SFtpEntry();
    if (line.empty() || line.size() > kMaxFtpListingLine)
        return false;
    if (form == FtpListForm::Mlsd)
        return ParseMlsdLine(line, entry);
    // A DOS line starts with the digits of its month, a Unix line with a type character.
    if (line[0] >= '0' && line[0] <= '9')
        return ParseDosLine(line, entry);
    return ParseUnixLine(line, nowUtc, entry);
}

// The entries are appended to the caller's vector, which must outlive the reader. The time is
// taken once, so all lines of a listing are dated against the same moment.
CFtpListingReader::CFtpListingReader(FtpListForm form, std::vector<SFtpEntry>& entries) : m_form(form), m_entries(entries)
{
    ::GetSystemTime(&m_now);
}

void CFtpListingReader::TakeLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // Empty lines are passed over without counting as dropped.
    if (line.empty())
        return;
    SFtpEntry entry;
    if (ParseFtpListLine(line, m_form, m_now, entry))
        m_entries.push_back(std::move(entry));
    else
        ++m_dropped;
}

bool CFtpListingReader::Add(const char* data, size_t count)
{
    // The total is raised before the test, so once it is over the limit all later calls fail too.
    // The block that crosses the limit is not parsed, but entries already added stay.
    m_total += count;
    if (m_total > kMaxFtpListingBytes)
        return false;
    const char* const end = data + count;
    while (data < end)
    {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        const char* lineEnd = newline ? newline : end;
        const size_t length = static_cast<size_t>(lineEnd - data);
        if (m_bSkippingLongLine)
        {
            // The rest of an over-long line: dropped up to its end.
        }
        else if (m_partial.size() + length > kMaxFtpListingLine + 1)
        {
            // The limit tested above has one byte to spare for the '\r', which TakeLine removes
            // later. The line is counted here, once, however many blocks its rest fills.
            m_partial.clear();
            m_bSkippingLongLine = true;
            ++m_dropped;
        }
        else if (!newline)
            m_partial.append(data, length);
        else if (m_partial.empty())
            TakeLine(std::string_view(data, length));
        else
        {
            // Only a line split between blocks is joined in m_partial: "12-1" and then "6-26 ..."
            // make one line. Lines that lie whole in a block are parsed in place.
            m_partial.append(data, length);
            TakeLine(m_partial);
            m_partial.clear();
        }
        // The line end also ends the skipping, so the next line is read normally, even within the
        // same block.
        if (newline)
            m_bSkippingLongLine = false;
        data = newline ? newline + 1 : end;
    }
    return true;
}

void CFtpListingReader::Finish()
{
    // An over-long last line was already counted in Add. Clearing the state afterwards makes a
    // second Finish harmless.
    if (!m_bSkippingLongLine && !m_partial.empty())
        TakeLine(m_partial);
    m_partial.clear();
    m_bSkippingLongLine = false;
}

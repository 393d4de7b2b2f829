// Reading an FTP folder listing as the server sends it: the lines of LIST (the Unix "ls -l"
// form and the DOS form) and of MLSD (facts, then the name). The listing is outside input:
// a line that is no entry, or whose name could step out of the listed folder (IsSafeFtpName)
// or holds a control character, is dropped; "." and ".." are dropped; a line longer than
// kMaxFtpListingLine is dropped whole; a listing longer than kMaxFtpListingBytes is refused.
// Names are UTF-8 (or, when they are not valid UTF-8, the system's code page).
//
// Times: MLSD's are UTC by definition; LIST's have no zone and are taken as UTC too, as the
// server writes them. A LIST date without a year is in the last year: this year's, unless
// that lies more than a day ahead of now.
#pragma once

#include "ftp/FtpOperations.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class FtpListForm
{
    List, // LIST: "ls -l" or DOS lines
    Mlsd, // MLSD: "fact=value;...; name"
};

constexpr size_t kMaxFtpListingLine = 8192;
constexpr size_t kMaxFtpListingBytes = 64u << 20;

// One line without its line end. FALSE when it gives no entry.
bool ParseFtpListLine(std::string_view line, FtpListForm form, const SYSTEMTIME& nowUtc, SFtpEntry& entry);

// Takes a listing in blocks as they arrive and keeps its entries.
class CFtpListingReader
{
public:
    CFtpListingReader(FtpListForm form, std::vector<SFtpEntry>& entries);
    // FALSE once the listing is over kMaxFtpListingBytes (nothing more is taken).
    bool Add(const char* data, size_t count);
    // The last line, when the listing does not end with a line end.
    void Finish();
    size_t DroppedLines() const { return m_dropped; }

private:
    void TakeLine(std::string_view line);

    FtpListForm m_form;
    std::vector<SFtpEntry>& m_entries;
    SYSTEMTIME m_now = {};
    std::string m_partial; // the start of a line that has not ended yet
    bool m_bSkippingLongLine = false;
    size_t m_total = 0;
    size_t m_dropped = 0;
};

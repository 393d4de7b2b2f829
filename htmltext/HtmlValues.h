// Reading the HTML drawer's markup without a device: numbers in C notation, attribute lists
// and style declarations, the keywords shared by attributes and properties, and the search
// for a tag that skips one escaped by a preceding "<". Pure functions: any thread.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace HtmlValues
{
// "Not found" of the positions below, and of the drawer's searches in its text.
inline constexpr size_t npos = std::wstring_view::npos;

// Clamps a wide result into an int range.
int Saturate(long long value, long long low, long long high);

// The integer at the start of the text in C notation: decimal, "0x" hexadecimal or octal with
// a leading "0"; reading stops at the first character that does not belong; 0 when there is
// none. Saturates at the int64 range's quarter.
long long ReadCNumber(std::wstring_view text);
// The decimal digits at the start of the text; 0 when there are none. Saturates likewise.
long long ReadDecimal(std::wstring_view text);

// A letter, a digit or ".": what starts an attribute, property or selector name.
bool IsNameStart(wchar_t c);

struct Attribute
{
    std::wstring_view name;
    std::wstring_view value;
};
// The attributes of a tag's attribute text (names matched exactly, values unquoted).
std::vector<Attribute> ParseAttributes(std::wstring_view text);
// The last attribute of that name, or null.
const Attribute* FindAttribute(const std::vector<Attribute>& attributes, std::wstring_view name);

// The properties of a declaration text (already lower-cased), in order.
std::vector<Attribute> ParseDeclarations(std::wstring_view text);

std::wstring ToLower(std::wstring_view text);
std::wstring ToUpper(std::wstring_view text);

// Keywords; nullopt where the current value is kept.
std::optional<int> HorizontalKeyword(std::wstring_view value);
std::optional<int> VerticalKeyword(std::wstring_view value);
std::optional<int> BorderStyleKeyword(std::wstring_view value);
std::optional<int> BackgroundEffectKeyword(std::wstring_view value);
// "normal" or empty 400, "bold" 700, "bolder" 900, "lighter" 100, else the decimal number.
int FontWeightValue(std::wstring_view value);

// The position of the next needle at or after from that is not preceded by "<" (npos when
// none): how "<table", "<tr", "<td" and their closing tags are found.
size_t FindTagText(std::wstring_view text, size_t from, std::wstring_view needle);

// FindTagText over one text, asked with positions that only grow: a match still ahead is
// remembered, so walking a text costs one scan of it.
class CTagFinder
{
public:
    CTagFinder(std::wstring_view text, std::wstring_view needle) : m_text(text), m_needle(needle) {}
    // The next match at or after pos (npos: none).
    size_t From(size_t pos);

private:
    std::wstring_view m_text;
    std::wstring_view m_needle;
    size_t m_found = std::wstring_view::npos;
    bool m_known = false;
};

// Table text searches. The end of the table whose "<table" is at p: its matching "</table",
// the search starting 13 characters on for a table at the top level of the text and 7 inside
// a cell; the text's end when it is not closed.
size_t FindTableEnd(std::wstring_view text, size_t p, bool topLevel);
// The "</tr" closing the row whose "<tr" is at p (nested tables skipped), or the text's end.
size_t FindRowEnd(std::wstring_view text, size_t p);
// The "</td" ending the cell whose "<td" is at p (nested tables skipped), or the text's end.
size_t FindCellEnd(std::wstring_view text, size_t p);
// The attribute text of the tag the text starts with: after its name and the spaces after it.
std::wstring_view FirstTagAttributes(std::wstring_view text);

// Whether a picture file named by markup may be opened: local paths only, never a network
// path ("\\server\share\...", "//server/..."), so a text from outside causes no network access.
bool IsLocalPicturePath(std::wstring_view path);
}

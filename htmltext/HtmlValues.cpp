/*
 * Reads markup text into numbers, name and value pairs, keyword codes and tag positions. Both list
 * parsers step through their text with ReadName and answer views into it, so the text must outlive
 * the result. FindRowEnd and FindCellEnd look for a nested table before each closing tag and let
 * FindTableEnd jump over it; all three walk forward with CTagFinder, which asks FindTagText.
 * Keywords and table tags are compared exactly with lower-case words, so text in another case has
 * to go through ToLower first.
 */
#include "htmltext/HtmlValues.h"

#include "core/StringHelpers.h"

#include <algorithm>

namespace HtmlValues
{
namespace
{
constexpr long long kReadLimit = 1LL << 60;

// A digit's value up to base 16; 99 for anything else.
int DigitValue(wchar_t c)
{
    const int value = HexDigitValue(c);
    return value < 0 ? 99 : value;
}

long long ReadDigits(std::wstring_view text, size_t start, int base)
{
    long long value = 0;
    for (size_t i = start; i < text.size(); ++i)
    {
        const int digit = DigitValue(text[i]);
        // The 99 of DigitValue lies above the bases used here, so this one test stops at a foreign
        // character and at a digit too large for the base: "0129" is read in octal as 1, then 1 *
        // 8 + 2 = 10, and ends at the 9.
        if (digit >= base)
            break;
        value = std::min(value * base + digit, kReadLimit);
    }
    return value;
}

bool IsSpace(wchar_t c)
{
    // A tab or line break does not separate, so it stays part of an unquoted value.
    return c == L' ';
}

// The next name of an attribute or property list from i: it starts at a letter, digit or "."
// and runs to a space or the separator. Leaves i after the name and answers the position of
// what follows it past spaces; npos when no name is left.
size_t ReadName(std::wstring_view text, size_t& i, wchar_t separator, std::wstring_view& name)
{
    const size_t n = text.size();
    while (i < n && !HtmlValues::IsNameStart(text[i]))
        ++i;
    if (i >= n)
        return std::wstring_view::npos;
    // A name start is neither a space nor a separator, so the name has at least one character and
    // i moves on with each call; the parsers' loops rely on this to end.
    const size_t start = i;
    while (i < n && text[i] != L' ' && text[i] != separator)
        ++i;
    name = text.substr(start, i - start);
    size_t j = i;
    while (j < n && text[j] == L' ')
        ++j;
    return j;
}
}

int Saturate(long long value, long long low, long long high)
{
    return static_cast<int>(std::clamp(value, low, high));
}

long long ReadCNumber(std::wstring_view text)
{
    // "0x1F" gives 31, "010" gives 8, and "08" gives 0 because 8 is no octal digit. No sign is
    // read, so "-5" gives 0.
    if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        return ReadDigits(text, 2, 16);
    if (!text.empty() && text[0] == L'0')
        return ReadDigits(text, 1, 8);
    return ReadDigits(text, 0, 10);
}

long long ReadDecimal(std::wstring_view text)
{
    return ReadDigits(text, 0, 10);
}

bool IsNameStart(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           (c > 0x7F && ::IsCharAlphaNumericW(c));
}

std::vector<Attribute> ParseAttributes(std::wstring_view text)
{
    // For size=3 color='red' nowrap the result is size with 3, color with red, and nowrap with an
    // empty value.
    std::vector<Attribute> attributes;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n)
    {
        Attribute attribute;
        size_t j = ReadName(text, i, L'=', attribute.name);
        if (j == std::wstring_view::npos)
            break;
        if (j < n && text[j] == L'=')
        {
            while (j < n && (IsSpace(text[j]) || text[j] == L'='))
                ++j;
            if (j < n && (text[j] == L'"' || text[j] == L'\''))
            {
                const wchar_t quote = text[j];
                const size_t close = text.find(quote, j + 1);
                // An unclosed quote takes the rest of the text as the value and ends the list,
                // whereas ParseDeclarations leaves such a value empty.
                const size_t end = close == std::wstring_view::npos ? n : close;
                attribute.value = text.substr(j + 1, end - j - 1);
                i = end == n ? n : end + 1;
            }
            else
            {
                size_t end = j;
                while (end < n && !IsSpace(text[end]))
                    ++end;
                attribute.value = text.substr(j, end - j);
                i = end;
            }
        }
        attributes.push_back(attribute);
    }
    return attributes;
}

const Attribute* FindAttribute(const std::vector<Attribute>& attributes, std::wstring_view name)
{
    // Searched from the back, so a repeated attribute's last value wins. The pointer leads into
    // the vector and is good only while that is unchanged.
    for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

std::vector<Attribute> ParseDeclarations(std::wstring_view text)
{
    std::vector<Attribute> properties;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n)
    {
        Attribute property;
        size_t j = ReadName(text, i, L':', property.name);
        if (j == std::wstring_view::npos)
            break;
        if (j < n && text[j] == L':')
        {
            ++j;
            while (j < n && (IsSpace(text[j]) || text[j] == L';'))
                ++j;
            if (j < n && text[j] == L'"')
            {
                const size_t close = text.find(L'"', j + 1);
                if (close == std::wstring_view::npos)
                {
                    i = n; // an unclosed quote: an empty value, and nothing after it
                }
                else
                {
                    property.value = text.substr(j + 1, close - j - 1);
                    i = close + 1;
                }
            }
            else
            {
                // An unquoted value runs to the semicolon, not to a space, so that "font-family:
                // courier new; color:red" yields "courier new". A space before the semicolon stays
                // in the value.
                const size_t semicolon = text.find(L';', j);
                const size_t end = semicolon == std::wstring_view::npos ? n : semicolon;
                property.value = text.substr(j, end - j);
                i = end;
            }
        }
        properties.push_back(property);
    }
    return properties;
}

std::wstring ToLower(std::wstring_view text)
{
    std::wstring result(text);
    // Converted in place, so the length and the positions match those of the original text.
    if (!result.empty())
        ::CharLowerBuffW(result.data(), static_cast<DWORD>(result.size()));
    return result;
}

std::wstring ToUpper(std::wstring_view text)
{
    std::wstring result(text);
    if (!result.empty())
        ::CharUpperBuffW(result.data(), static_cast<DWORD>(result.size()));
    return result;
}

std::optional<int> HorizontalKeyword(std::wstring_view value)
{
    if (value.empty() || value == L"left")
        return 0;
    if (value == L"center")
        return 1;
    if (value == L"right")
        return 2;
    return std::nullopt;
}

std::optional<int> VerticalKeyword(std::wstring_view value)
{
    if (value.empty() || value == L"baseline")
        return 3;
    if (value == L"middle" || value == L"vcenter")
        return 1;
    if (value == L"top")
        return 0;
    if (value == L"bottom")
        return 2;
    return std::nullopt;
}

std::optional<int> BorderStyleKeyword(std::wstring_view value)
{
    if (value.empty() || value == L"none")
        return 0;
    if (value == L"solid")
        return 1;
    if (value == L"dashed")
        return 2;
    if (value == L"dotted")
        return 3;
    if (value == L"double")
        return 6;
    return std::nullopt;
}

std::optional<int> BackgroundEffectKeyword(std::wstring_view value)
{
    static constexpr std::wstring_view kNames[] = {
        L"transparent", L"solid",  L"hgradient", L"vgradient", L"hcgradient", L"vcgradient",
        L"3hgradient",  L"3vgradient", L"noise", L"diagshade", L"hshade",     L"vshade",
        L"hbump",       L"vbump",  L"softbump",  L"hardbump",  L"metal",
    };
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == value)
            return static_cast<int>(i) - 1;
    return std::nullopt;
}

int FontWeightValue(std::wstring_view value)
{
    if (value.empty() || value == L"normal")
        return 400;
    if (value == L"bold")
        return 700;
    if (value == L"bolder")
        return 900;
    if (value == L"lighter")
        return 100;
    // "650" gives 650 and "5000" is cut to 1000; an unknown word has no leading digits and gives
    // 0.
    return Saturate(ReadDecimal(value), 0, 1000);
}

size_t FindTagText(std::wstring_view text, size_t from, std::wstring_view needle)
{
    while (from < text.size())
    {
        const size_t found = text.find(needle, from);
        if (found == std::wstring_view::npos)
            return found;
        // In "<<table" the needle "<table" is found at 1 with a "<" before it, so it counts as
        // escaped text and the search goes on from 2.
        if (found == 0 || text[found - 1] != L'<')
            return found;
        from = found + 1;
    }
    return std::wstring_view::npos;
}

namespace
{
// A nested "<table" starting at or after pos and before limit (npos: none). The search stops at
// the limit, so that looking for one between two row or cell tags costs only the text between.
size_t FindTableBefore(std::wstring_view text, size_t pos, size_t limit)
{
    constexpr std::wstring_view kTable = L"<table";
    // With a limit of 20 the text is cut at 25: a six-character match at 19 still fits, one at 20
    // does not. npos is tested first because adding to it would wrap round.
    const size_t end = limit == npos ? text.size() : std::min(text.size(), limit + kTable.size() - 1);
    const size_t found = FindTagText(text.substr(0, end), pos, kTable);
    return found != npos && found < limit ? found : npos;
}
}

size_t FindTableEnd(std::wstring_view text, size_t p, bool topLevel)
{
    CTagFinder close(text, L"</table");
    size_t pos = p + (topLevel ? 13 : 7);
    int level = 1;
    // In "<table>a<table>b</table></table>", entered at 0 inside a cell, the open tag at 8 comes
    // before the close at 16 and raises the level to 2. The close at 16 lowers it to 1, and the
    // one at 24 to 0, which is the answer.
    while (pos < text.size())
    {
        const size_t nextClose = close.From(pos);
        if (nextClose == npos)
            break;
        const size_t nextOpen = FindTableBefore(text, pos, nextClose);
        if (nextOpen != npos)
        {
            ++level;
            pos = nextOpen + 7;
            continue;
        }
        if (--level == 0)
            return nextClose;
        pos = nextClose + 8;
    }
    return text.size();
}

size_t FindRowEnd(std::wstring_view text, size_t p)
{
    CTagFinder open(text, L"<tr"), close(text, L"</tr");
    size_t pos = p + 4;
    int level = 1;
    while (pos < text.size())
    {
        const size_t nextOpen = open.From(pos);
        const size_t nextClose = close.From(pos);
        // A nested table is looked for first, since its own row tags must not be counted as this
        // row's. npos is the largest value, so the minimum picks whichever tag exists.
        const size_t nextTable = FindTableBefore(text, pos, std::min(nextOpen, nextClose));
        if (nextTable != npos)
        {
            const size_t end = FindTableEnd(text, nextTable, false);
            if (end >= text.size())
                break;
            // Lands within the "</table" just matched, past its "<", so that tag is not met again.
            pos = end + 6;
            continue;
        }
        if (nextOpen != npos && nextOpen < nextClose)
        {
            ++level;
            pos = nextOpen + 4;
            continue;
        }
        if (nextClose == npos)
            break;
        if (--level == 0)
            return nextClose;
        pos = nextClose + 5;
    }
    return text.size();
}

size_t FindCellEnd(std::wstring_view text, size_t p)
{
    // Cells are not counted by level: the first "</td" outside a nested table ends the cell.
    CTagFinder close(text, L"</td");
    size_t pos = p + 4;
    while (pos < text.size())
    {
        const size_t nextClose = close.From(pos);
        const size_t nextTable = FindTableBefore(text, pos, nextClose);
        if (nextTable != npos)
        {
            const size_t end = FindTableEnd(text, nextTable, false);
            if (end >= text.size())
                break;
            pos = end + 6;
            continue;
        }
        return nextClose == npos ? text.size() : nextClose;
    }
    return text.size();
}

std::wstring_view FirstTagAttributes(std::wstring_view text)
{
    const size_t close = text.find(L'>');
    // The text must not be empty, as substr(1) would throw. "<td width=5>x" is cut to "td width=5"
    // here and answered as "width=5".
    std::wstring_view tag = text.substr(1, close == npos ? npos : close - 1);
    const size_t split = tag.find_first_of(L" =");
    if (split == npos)
        return {};
    tag.remove_prefix(split);
    while (!tag.empty() && tag.front() == L' ')
        tag.remove_prefix(1);
    return tag;
}

bool IsLocalPicturePath(std::wstring_view path)
{
    // Both slashes count in either place, so a mixed "\/server" is refused as well.
    auto slash = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    return !path.empty() && !(path.size() >= 2 && slash(path[0]) && slash(path[1]));
}

size_t CTagFinder::From(size_t pos)
{
    // A match at or after pos is still the next one, and npos stays true for later positions, so
    // neither is searched again. A smaller pos than before could miss a match that was already
    // passed.
    if (!m_known || (m_found != std::wstring_view::npos && m_found < pos))
    {
        m_found = FindTagText(m_text, pos, m_needle);
        m_known = true;
    }
    return m_found;
}
}

#include "search/SearchResultFile.h"

#include "search/SearchResultModel.h"

#include "core/TextFileRead.h"
#include "core/TextFileWrite.h"
#include "framework/base/AtomicFileWriter.h"

#include <climits>
#include <cwchar>
#include <string>

const wchar_t kSearchResultHeader[] = L"[QUILVERN SEARCH RESULT]";

namespace
{
// One field of a row: characters of the line read, not a copy.
struct SField
{
    const wchar_t* chars = L"";
    int length = 0;
};

// A plain decimal number up to limit: digits only, at least one, nothing else.
bool ParseDecimal(const wchar_t* text, int length, unsigned long long limit, unsigned long long& value)
{
    if (length <= 0 || length > 20)
        return false;
    value = 0;
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
        if (value > limit)
            return false;
    }
    return true;
}

// "character,line" as a text position.
bool ParsePosition(const SField& field, POINT& pos)
{
    const wchar_t* comma = std::wmemchr(field.chars, L',', static_cast<size_t>(field.length));
    if (!comma)
        return false;
    const int left = static_cast<int>(comma - field.chars);
    unsigned long long x = 0, y = 0;
    if (!ParseDecimal(field.chars, left, INT_MAX, x) ||
        !ParseDecimal(comma + 1, field.length - left - 1, INT_MAX, y))
        return false;
    pos.x = static_cast<LONG>(x);
    pos.y = static_cast<LONG>(y);
    return true;
}

// The kind field: a number (any sign) is the kind, other text counts as 0.
int ParseKind(const SField& field)
{
    const wchar_t* digits = field.chars;
    int length = field.length;
    bool negative = false;
    if (length > 1 && (digits[0] == L'-' || digits[0] == L'+'))
    {
        negative = digits[0] == L'-';
        ++digits;
        --length;
    }
    unsigned long long value = 0;
    if (!ParseDecimal(digits, length, INT_MAX, value))
        return 0;
    return negative ? -static_cast<int>(value) : static_cast<int>(value);
}

// One line of a results file cut into its six fields (characters of the line, not copies;
// missing fields empty) with the kind and numbers read.
struct SRowFields
{
    SField fields[6];
    SearchResultItem item;
};

// Cuts one line on its own into row (a "|" in the last field cuts it) and reads the kind and
// numbers. FALSE for a faulty row; skip for an unknown kind. row is built anew: nothing of an
// earlier line can reach it.
bool ParseRow(const wchar_t* line, int length, SRowFields& row, bool& skip)
{
    row = SRowFields();
    SField* fields = row.fields;
    int field = 0;
    for (int start = 0; field < 6;)
    {
        const wchar_t* bar = std::wmemchr(line + start, L'|', static_cast<size_t>(length - start));
        const int stop = bar ? static_cast<int>(bar - line) : length;
        fields[field].chars = line + start;
        fields[field].length = stop - start;
        ++field;
        if (!bar)
            break;
        start = stop + 1;
    }
    skip = false;
    SearchResultItem& item = row.item;
    const int kind = ParseKind(fields[1]);
    if (kind == 0)
    {
        item.kind = SearchResultKind::Text;
        if (!ParsePosition(fields[2], item.start) || !ParsePosition(fields[3], item.end))
            return false;
        const POINT& s = item.start;
        const POINT& e = item.end;
        return !(e.y < s.y || (e.y == s.y && e.x < s.x));
    }
    if (kind == 1)
    {
        unsigned long long start = 0, end = 0;
        if (!ParseDecimal(fields[2].chars, fields[2].length, UINT_MAX, start) ||
            !ParseDecimal(fields[3].chars, fields[3].length, UINT_MAX, end) || end < start)
            return false;
        item.kind = SearchResultKind::Binary;
        item.startOffset = static_cast<UINT>(start);
        item.endOffset = static_cast<UINT>(end);
        // A binary row has no replaced text.
        fields[5] = SField();
        return true;
    }
    skip = true;
    return true;
}
}

BOOL ParseSearchResultLine(const CString& line, SSearchResultFileRow& result, bool& skip)
{
    SRowFields row;
    result = SSearchResultFileRow();
    if (!ParseRow(line.GetString(), line.GetLength(), row, skip))
        return FALSE;
    result.item = row.item;
    result.path = CString(row.fields[0].chars, row.fields[0].length);
    result.line = CString(row.fields[4].chars, row.fields[4].length);
    result.replaced = CString(row.fields[5].chars, row.fields[5].length);
    return TRUE;
}

BOOL ReadSearchResultFile(LPCWSTR path, CSearchResultModel::SGroup& group, SSearchResultFileError& error)
{
    error = SSearchResultFileError();
    CTextFileRead file(path);
    std::wstring line;
    if (!file.ReadLine(line) || line != kSearchResultHeader)
        return FALSE;
    int number = 1;
    while (file.ReadLine(line))
    {
        ++number;
        SRowFields row;
        bool skip = false;
        if (!ParseRow(line.data(), static_cast<int>(line.size()), row, skip))
        {
            error.line = number;
            return FALSE;
        }
        const SField* fields = row.fields;
        if (!skip)
            group.AppendRow(group.InternPath(fields[0].chars, fields[0].length), row.item, fields[4].chars,
                            fields[4].length, fields[5].chars, fields[5].length);
    }
    file.Close();
    return TRUE;
}

void WriteSearchResultFile(LPCWSTR path, const CSearchResultModel& model)
{
    CAtomicFileWriter writer(path, L"qvr");
    {
        CTextFileWrite file(writer.GetTempPath(), TextEncodingUtf8, LineEndCrLf);
        file.WriteString(kSearchResultHeader);
        file.WriteEndOfLine();
        CString numbers;
        for (const auto& group : model.GetGroups())
            for (const CSearchResultModel::SRow& row : group->rows)
            {
                const SearchResultItem& item = row.item;
                if (item.kind == SearchResultKind::Note)
                    continue; // the file keeps matches; a note told about one run
                if (item.kind == SearchResultKind::Text)
                    numbers.Format(L"|0|%d,%d|%d,%d|", item.start.x, item.start.y, item.end.x, item.end.y);
                else
                    numbers.Format(L"|%d|%u|%u|", static_cast<int>(item.kind), item.startOffset, item.endOffset);
                file.WriteString(group->PathOf(row));
                file.WriteString(numbers);
                file.WriteString(row.line.chars, static_cast<size_t>(row.line.length));
                file.WriteString(L"|", 1);
                const CString replaced = group->ReplacedOf(row);
                file.WriteString(replaced.GetString(), static_cast<size_t>(replaced.GetLength()));
                file.WriteEndOfLine();
            }
        file.Close();
    }
    writer.Commit();
}

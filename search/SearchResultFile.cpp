#include "search/SearchResultFile.h"

#include "search/SearchResultModel.h"

#include "core/TextFileRead.h"
#include "core/TextFileWrite.h"
#include "framework/base/AtomicFileWriter.h"

#include <climits>

const wchar_t kSearchResultHeader[] = L"[QUILVERN SEARCH RESULT]";

namespace
{
// A plain decimal number up to limit: digits only, at least one, nothing else.
bool ParseDecimal(const CString& text, unsigned long long limit, unsigned long long& value)
{
    if (text.IsEmpty() || text.GetLength() > 20)
        return false;
    value = 0;
    for (int i = 0; i < text.GetLength(); ++i)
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
bool ParsePosition(const CString& text, POINT& pos)
{
    const int comma = text.Find(L',');
    unsigned long long x = 0, y = 0;
    if (comma < 0 || !ParseDecimal(text.Left(comma), INT_MAX, x) || !ParseDecimal(text.Mid(comma + 1), INT_MAX, y))
        return false;
    pos.x = static_cast<LONG>(x);
    pos.y = static_cast<LONG>(y);
    return true;
}

// The kind field: a number (any sign) is the kind, other text counts as 0.
int ParseKind(const CString& text)
{
    CString digits = text;
    bool negative = false;
    if (digits.GetLength() > 1 && (digits[0] == L'-' || digits[0] == L'+'))
    {
        negative = digits[0] == L'-';
        digits = digits.Mid(1);
    }
    unsigned long long value = 0;
    if (!ParseDecimal(digits, INT_MAX, value))
        return 0;
    return negative ? -static_cast<int>(value) : static_cast<int>(value);
}
}

BOOL ParseSearchResultLine(const CString& line, SSearchResultFileRow& row, bool& skip)
{
    CString fields[6];
    int field = 0;
    for (int start = 0; field < 6;)
    {
        const int bar = line.Find(L'|', start);
        fields[field++] = bar < 0 ? line.Mid(start) : line.Mid(start, bar - start);
        if (bar < 0)
            break;
        start = bar + 1;
    }
    skip = false;
    row = SSearchResultFileRow();
    row.path = fields[0];
    row.line = fields[4];
    const int kind = ParseKind(fields[1]);
    if (kind == 0)
    {
        row.item.kind = SearchResultKind::Text;
        if (!ParsePosition(fields[2], row.item.start) || !ParsePosition(fields[3], row.item.end))
            return FALSE;
        const POINT& s = row.item.start;
        const POINT& e = row.item.end;
        if (e.y < s.y || (e.y == s.y && e.x < s.x))
            return FALSE;
        row.replaced = fields[5];
        return TRUE;
    }
    if (kind == 1)
    {
        unsigned long long start = 0, end = 0;
        if (!ParseDecimal(fields[2], UINT_MAX, start) || !ParseDecimal(fields[3], UINT_MAX, end) || end < start)
            return FALSE;
        row.item.kind = SearchResultKind::Binary;
        row.item.startOffset = static_cast<UINT>(start);
        row.item.endOffset = static_cast<UINT>(end);
        return TRUE;
    }
    skip = true;
    return TRUE;
}

BOOL ReadSearchResultFile(LPCWSTR path, std::vector<SSearchResultFileRow>& rows, SSearchResultFileError& error)
{
    rows.clear();
    error = SSearchResultFileError();
    CTextFileRead file(path);
    CString line;
    if (!file.ReadLine(line) || line != kSearchResultHeader)
        return FALSE;
    int number = 1;
    while (file.ReadLine(line))
    {
        ++number;
        SSearchResultFileRow row;
        bool skip = false;
        if (!ParseSearchResultLine(line, row, skip))
        {
            error.line = number;
            rows.clear();
            return FALSE;
        }
        if (!skip)
            rows.push_back(std::move(row));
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
                if (item.kind == SearchResultKind::Text)
                    numbers.Format(L"|0|%d,%d|%d,%d|", item.start.x, item.start.y, item.end.x, item.end.y);
                else
                    numbers.Format(L"|%d|%u|%u|", static_cast<int>(item.kind), item.startOffset, item.endOffset);
                file.WriteString(group->PathOf(row));
                file.WriteString(numbers);
                file.WriteString(row.line);
                file.WriteString(L"|", 1);
                file.WriteString(row.replaced);
                file.WriteEndOfLine();
            }
        file.Close();
    }
    writer.Commit();
}

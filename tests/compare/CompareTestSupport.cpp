/*
 * Turns partitions into plain strings that a test can compare whole: Rows calls Row for each
 * index, and Row joins the Marked text of both sides.
 */
#include "CompareTestSupport.h"

namespace comparetest
{
CDiffStringArray Options(std::initializer_list<const wchar_t*> entries)
{
    CDiffStringArray options;
    for (const wchar_t* entry : entries)
        options.Add(entry);
    return options;
}

CDiffStringArray SideOptions()
{
    return Options({L"trailwhitespaces;no"});
}

namespace
{
std::wstring Marked(const CFilePartition& side, int row)
{
    // Indexed by the status, so the order must follow its values; the mask keeps the index within
    // 0 to 3. Status 1 turns "two" into "two*".
    static const wchar_t* const marks[] = {L"", L"*", L"+", L"-"};
    return side.GetLine(row).Str() + marks[side.GetStatus(row) & 3];
}
}

std::wstring Row(const CFilePartition& left, const CFilePartition& right, int row)
{
    return Marked(left, row) + L"|" + Marked(right, row);
}

std::vector<std::wstring> Rows(const CFilePartition& left, const CFilePartition& right)
{
    std::vector<std::wstring> rows;
    // The longer side sets the count, so sides of 3 and 5 lines give five rows.
    const int count = left.GetLineCount() > right.GetLineCount() ? left.GetLineCount() : right.GetLineCount();
    for (int row = 0; row < count; ++row)
        rows.push_back(Row(left, right, row));
    return rows;
}

std::vector<std::wstring> Texts(const CFilePartition& partition)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < partition.GetLineCount(); ++i)
        texts.push_back(partition.GetLine(i).Str());
    return texts;
}
}

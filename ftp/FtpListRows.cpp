/*
 * Filters and converts the entries in one pass, then sorts the finished rows once, so the sort
 * sees no folder and no filtered-out name.
 */
#include "ftp/FtpListRows.h"

std::vector<SFileRow> MakeFtpFileRows(const std::vector<SFtpEntry>& entries, const CString& filter, FileColumn column,
                                      bool ascending)
{
    std::vector<SFileRow> rows;
    // The entry count is an upper bound, so no push_back reallocates.
    rows.reserve(entries.size());
    for (const SFtpEntry& entry : entries)
    {
        if (entry.folder || !FileMatchesFilter(entry.name, filter))
            continue;
        SFileRow row;
        row.name = entry.name;
        row.size = entry.size;
        row.modified = entry.modified;
        row.attributes = FILE_ATTRIBUTE_NORMAL;
        rows.push_back(std::move(row));
    }
    SortFileRows(rows, column, ascending);
    return rows;
}

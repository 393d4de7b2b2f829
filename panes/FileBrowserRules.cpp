/*
 * Decides file browser questions from plain values: the effect of a drop, the text of a size,
 * whether a rename may go on, and how widths and filters are read. Most functions work on their
 * arguments alone, but the size text asks for the user's locale and the rename check looks at the
 * disk. The width functions form a pair, one writing the text the other reads. The filter
 * functions share one table whose order is also the order of the submenu.
 */
#include "panes/FileBrowserRules.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "res/FavoritesPaneRes.h"
#include "res/FileBrowserRes.h"

#include <oleidl.h>

#include <algorithm>

DWORD FileDropEffect(const CString& targetFolder, const CString& sourceFolder, DWORD keyState, DropTargetKind kind)
{
    const bool control = (keyState & MK_CONTROL) != 0;
    const bool shift = (keyState & MK_SHIFT) != 0;
    // Without a folder to compare, the drives do not count and only Ctrl matters.
    if (kind == DropTargetKind::NoFolder)
        return control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    // Tested before the keys, so Ctrl does not turn a drop onto the list's own folder into a copy.
    if (kind == DropTargetKind::List && !targetFolder.IsEmpty() && targetFolder.CompareNoCase(sourceFolder) == 0)
        return DROPEFFECT_NONE;
    // Each branch looks at one key only. With Ctrl and Shift both held, a drop from C: to D: moves
    // and one within C: copies.
    if (GetPathDrive(sourceFolder).CompareNoCase(GetPathDrive(targetFolder)) != 0)
        return shift ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    return control ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

CString FileSizeText(ULONGLONG bytes)
{
    CString number;
    // The result is at least 1: 0 and 1023 bytes give 1, 1024 bytes give 2, and 1500000 bytes give
    // 1465.
    number.Format(L"%I64u", (bytes + 1024) / 1024);
    // The user's digit grouping and thousands separator, no decimals.
    wchar_t decimal[8] = L".";
    // These initial values stay in use if a locale query fails.
    wchar_t thousand[8] = L",";
    wchar_t grouping[16] = L"3;0";
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousand, 8);
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SGROUPING, grouping, 16);
    NUMBERFMTW format{};
    format.NumDigits = 0;
    format.LeadingZero = 0;
    // "3;0" gives 3, since the 0 after the semicolon is not taken as a second group; "3;2;0" gives
    // 3 * 10 + 2 = 32.
    format.Grouping = grouping[0] >= L'0' && grouping[0] <= L'9' ? static_cast<UINT>(grouping[0] - L'0') : 3;
    // "3;2;0" style groupings: Windows wants 32 for it.
    if (grouping[1] == L';' && grouping[2] >= L'1' && grouping[2] <= L'9')
        format.Grouping = format.Grouping * 10 + static_cast<UINT>(grouping[2] - L'0');
    format.lpDecimalSep = decimal;
    format.lpThousandSep = thousand;
    format.NegativeOrder = 1;
    wchar_t grouped[64] = {};
    CString text;
    if (::GetNumberFormatW(LOCALE_USER_DEFAULT, 0, number, &format, grouped, 64) > 0)
        text.Format(L"%s KB", grouped);
    else
        text.Format(L"%s KB", number.GetString());
    return text;
}

CString CheckRename(const CString& oldPath, const CString& typed, const CString& hiddenExtension)
{
    CLocString message;
    const CString newName = typed + hiddenExtension;
    if (!IsPlainFileName(typed) || !IsPlainFileName(newName))
    {
        message.Format(IDS_FILE_NAME_INVALID, typed.GetString());
        return message;
    }
    // The name is joined on directly, so this relies on GetPathFolder keeping the trailing
    // backslash.
    const CString newPath = GetPathFolder(oldPath) + newName;
    // The shell would offer to replace it: a rename never replaces another file or folder.
    if (newPath.CompareNoCase(oldPath) != 0 && GetPathAttributes(newPath) != INVALID_FILE_ATTRIBUTES)
        message.Format(IDS_FILE_EXISTS, newName.GetString());
    return message;
}

std::vector<int> ParseColumnWidths(const CString& text, const std::vector<int>& defaults)
{
    constexpr int kMaxWidth = 4000;
    std::vector<int> widths;
    int at = 0;
    while (at < text.GetLength())
    {
        const int comma = text.Find(L',', at);
        // The last width needs its comma too: "140,70" gives the defaults, "140,70," gives two
        // widths.
        if (comma < 0)
            return defaults;
        const CString part = text.Mid(at, comma - at);
        // Four digits at most keep _wtoi far from overflow, and the digit test shuts out signs and
        // blanks. Values from 4001 to 9999 get past here and fail the limit below.
        if (part.IsEmpty() || part.GetLength() > 4 || part.SpanIncluding(L"0123456789") != part)
            return defaults;
        const int width = _wtoi(part);
        if (width > kMaxWidth)
            return defaults;
        widths.push_back(width);
        at = comma + 1;
    }
    // An empty text skips the loop and ends here with no widths. A single 0 is accepted, but all
    // zeros would leave no column to see.
    if (widths.size() != defaults.size() || std::all_of(widths.begin(), widths.end(), [](int w) { return w == 0; }))
        return defaults;
    return widths;
}

CString FormatColumnWidths(const std::vector<int>& widths)
{
    CString text;
    // The comma after the last width is required by ParseColumnWidths.
    for (int width : widths)
        text.AppendFormat(L"%d,", width);
    return text;
}

// --- filters

namespace
{
struct SFixedFilter
{
    UINT nID;
    LPCWSTR pattern;
};
// In the order of the "Filter" submenu.
const SFixedFilter kFilters[] = {
    {ID_BROWSER_FILTER_ALL, L""},
    {ID_BROWSER_FILTER_TEXT, L"*.txt"},
    {ID_BROWSER_FILTER_C, L"*.c;*.cpp;*.h;*.hpp"},
    {ID_BROWSER_FILTER_HTML, L"*.htm;*.html"},
    {ID_BROWSER_FILTER_JAVA, L"*.java;*.js"},
    {ID_BROWSER_FILTER_VB, L"*.vb;*.vbs;*.frm;*.cls;*.bas"},
    {ID_BROWSER_FILTER_SQL, L"*.sql"},
};
// Must equal the number of entries in kFilters, because positions below it are used as indexes
// into the table.
const int kOtherFilterPosition = 7;
}

LPCWSTR FixedFileFilter(UINT nID)
{
    for (const SFixedFilter& filter : kFilters)
        if (filter.nID == nID)
            return filter.pattern;
    return nullptr;
}

bool IsAllFilesFilter(const CString& filter)
{
    return filter.IsEmpty() || filter == L"*" || filter == L"*.*";
}

int FileFilterMenuPosition(const CString& filter)
{
    if (IsAllFilesFilter(filter))
        return 0;
    // The comparison is exact, letter case and order of patterns included, so "*.TXT" counts as
    // "Other...". Entry 0 was dealt with above.
    for (int i = 1; i < kOtherFilterPosition; ++i)
        if (filter == kFilters[i].pattern)
            return i;
    return kOtherFilterPosition;
}

bool IsFileFilterChecked(UINT nID, const CString& filter)
{
    const int at = FileFilterMenuPosition(filter);
    if (nID == ID_BROWSER_FILTER_OTHER)
        return at == kOtherFilterPosition;
    // The range test comes first because position 7 has no entry in the table.
    return at < kOtherFilterPosition && kFilters[at].nID == nID;
}

bool FileMatchesFilter(const CString& name, const CString& filter)
{
    return IsAllFilesFilter(filter) || MatchFileSpecList(name, filter);
}

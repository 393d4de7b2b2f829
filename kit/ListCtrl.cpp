/*
 * Handles heading clicks of a report list and keeps its column order and widths in a profile
 * value. A click reaches OnColumnHeadingClick, which records column and direction, calls SortList
 * and then moves the arrow. Layouts pass as text through FormatColumnLayout and ParseColumnLayout,
 * and LoadColumnLayout touches the list only after the whole text has been accepted.
 */
#include "kit/ListCtrl.h"

#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

namespace
{
// Wider than any screen: a stored width beyond it is not a width.
const int kMaxColumnWidth = 32767;

int ColumnCount(HWND list)
{
    HWND header = ListView_GetHeader(list);
    return header ? Header_GetItemCount(header) : 0;
}

// A value of -1 means no digit has been read yet, so empty text, an empty entry, a sign or a space
// fails. The loop runs one step past the end and treats that as a comma, which closes the last
// number: "80,60" gives 80 and 60.
bool ParseNumbers(const CString& text, std::vector<int>& numbers)
{
    numbers.clear();
    int value = -1;
    for (int i = 0; i <= text.GetLength(); ++i)
    {
        const wchar_t c = i < text.GetLength() ? text[i] : L',';
        if (c >= L'0' && c <= L'9')
        {
            value = (value < 0 ? 0 : value) * 10 + (c - L'0');
            // Checked after each digit, so value never exceeds 32767 before the next
            // multiplication and cannot overflow.
            if (value > kMaxColumnWidth)
                return false;
        }
        else if (c == L',' && value >= 0)
        {
            numbers.push_back(value);
            value = -1;
        }
        else
            return false;
    }
    return true;
}
}

void CXTListBase::OnColumnHeadingClick(int column)
{
    // A click on the current column flips the direction; another column starts ascending. Both are
    // recorded before SortList runs, so it may read them through the getters.
    const bool ascending = column == m_nSortColumn ? !m_bSortAscending : true;
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    SortList(column, ascending);
    SetSortArrow(column, ascending);
}

void CXTListBase::SetSortArrow(int column, bool ascending)
{
    HWND header = ListView_GetHeader(GetListHwnd());
    if (!header)
        return;
    for (int i = 0, count = Header_GetItemCount(header); i < count; ++i)
    {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(header, i, &item);
        // Both flags are cleared on every heading, so the old arrow disappears; a column of -1
        // matches none and just clears.
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (i == column)
            item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        Header_SetItem(header, i, &item);
    }
}

// Order 1, 0 with widths 80, 60 gives "1,0;80,60".
CString CXTListBase::FormatColumnLayout(const std::vector<int>& order, const std::vector<int>& widths)
{
    CString text;
    for (size_t i = 0; i < order.size(); ++i)
    {
        CString number;
        number.Format(i ? L",%d" : L"%d", order[i]);
        text += number;
    }
    text += L";";
    for (size_t i = 0; i < widths.size(); ++i)
    {
        CString number;
        number.Format(i ? L",%d" : L"%d", widths[i]);
        text += number;
    }
    return text;
}

bool CXTListBase::ParseColumnLayout(const CString& text, int columnCount, std::vector<int>& order,
                                    std::vector<int>& widths)
{
    const int split = text.Find(L';');
    if (split < 0 || columnCount <= 0)
        return false;
    if (!ParseNumbers(text.Left(split), order) || !ParseNumbers(text.Mid(split + 1), widths))
        return false;
    if (static_cast<int>(order.size()) != columnCount || static_cast<int>(widths.size()) != columnCount)
        return false;
    // Sorted, a permutation of 0 to columnCount - 1 equals its own indexes: 2, 0, 1 passes, while
    // 0, 0, 2 fails at index 1.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < columnCount; ++i)
        if (sorted[i] != i)
            return false;
    return true;
}

BOOL CXTListBase::LoadColumnLayout(LPCWSTR section, LPCWSTR value)
{
    HWND list = GetListHwnd();
    CWinApp* app = AfxGetApp();
    const int count = ColumnCount(list);
    std::vector<int> order, widths;
    if (!app || !ParseColumnLayout(app->GetProfileString(section, value), count, order, widths))
        return FALSE;
    for (int i = 0; i < count; ++i)
        ListView_SetColumnWidth(list, i, widths[i]);
    ListView_SetColumnOrderArray(list, count, order.data());
    return TRUE;
}

BOOL CXTListBase::SaveColumnLayout(LPCWSTR section, LPCWSTR value) const
{
    HWND list = GetListHwnd();
    CWinApp* app = AfxGetApp();
    const int count = ColumnCount(list);
    if (!app || count <= 0)
        return FALSE;
    std::vector<int> order(count), widths(count);
    ListView_GetColumnOrderArray(list, count, order.data());
    for (int i = 0; i < count; ++i)
        widths[i] = ListView_GetColumnWidth(list, i);
    return app->WriteProfileString(section, value, FormatColumnLayout(order, widths));
}

IMPLEMENT_DYNAMIC(CXTListCtrl, CLocListCtrl)

BEGIN_MESSAGE_MAP(CXTListCtrl, CLocListCtrl)
    ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, OnColumnClick)
END_MESSAGE_MAP()

void CXTListCtrl::OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    OnColumnHeadingClick(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem);
    *pResult = 0;
}

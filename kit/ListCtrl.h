// CXTListBase and CXTListCtrl: the kit's report list. A click on a column heading sorts the
// rows by that column, ascending first and descending when the same heading is clicked
// again; the heading shows the direction with the header's sort arrow. The column order and
// widths are kept in a profile value of the caller's choosing and restored from it.
//
// CXTListBase holds the sorting state and the column layout of one list-view window, so
// that a list built on another list class can share it; CXTListCtrl is the localising list
// control with the base mixed in. The derived list does the sorting itself (SortList).
//
// The stored layout is outside input (settings packages carry it): its text is
// "o0,o1,...;w0,w1,..." (the column order, then the widths in pixels); a value whose counts
// do not match the columns, whose order is not a permutation, or whose widths are negative
// or absurd is ignored, and the list keeps the widths it was given.
// User-interface thread only; nothing here throws.
#pragma once

#include "core/LocControls.h"

#include <vector>

class CXTListBase
{
public:
    virtual ~CXTListBase() = default;

    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortAscending() const { return m_bSortAscending; }
    // A click on a column heading: sorts by it (again: the other direction) and shows the arrow.
    void OnColumnHeadingClick(int column);
    // Shows the sort arrow on one column (-1: none) without sorting.
    void SetSortArrow(int column, bool ascending);
    // Records the sort column and direction (and shows the arrow) without sorting.
    void SetSortState(int column, bool ascending)
    {
        m_nSortColumn = column;
        m_bSortAscending = ascending;
        SetSortArrow(column, ascending);
    }

    // Reads the layout stored in the profile and applies it; FALSE (nothing applied) when
    // there is none or it is not valid.
    BOOL LoadColumnLayout(LPCWSTR section, LPCWSTR value);
    // Writes the current order and widths to the profile.
    BOOL SaveColumnLayout(LPCWSTR section, LPCWSTR value) const;

    // The text of a layout, and its reading for columnCount columns (false: not valid).
    static CString FormatColumnLayout(const std::vector<int>& order, const std::vector<int>& widths);
    static bool ParseColumnLayout(const CString& text, int columnCount, std::vector<int>& order,
                                  std::vector<int>& widths);

protected:
    // The list-view window the base works on.
    virtual HWND GetListHwnd() const = 0;
    // Sorts the rows by a column; the base has already recorded column and direction.
    virtual void SortList(int column, bool ascending) = 0;

private:
    int m_nSortColumn = -1;
    bool m_bSortAscending = true;
};

class CXTListCtrl : public CLocListCtrl, public CXTListBase
{
    DECLARE_DYNAMIC(CXTListCtrl)
    DECLARE_MESSAGE_MAP()

protected:
    HWND GetListHwnd() const override { return m_hWnd; }
    void SortList(int column, bool ascending) override {}
    void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
};

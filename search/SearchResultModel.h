// CSearchResultModel: the rows of one find-results pane, in groups, without any window.
// A group is one search (or one loaded results file) under its key; groups stand newest
// first, each with a caption row followed, while it is expanded, by its rows. The pane's
// owner-data list shows the model's display rows and asks it for the texts; with a million
// rows nothing per row lives in the list.
//
// Rows of one file share the group's path text. A row's flat index counts the rows of the
// groups in their order, captions and collapsing left out; it is how the searches and the
// saved file address rows. Display indexes count captions and only the rows of expanded
// groups.
// Owned by the pane. User-interface thread only; memory exhaustion throws std::bad_alloc.
#pragma once

#include "search/SearchResultItem.h"

#include "framework/base/String.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CSearchResultModel
{
public:
    struct SRow
    {
        SearchResultItem item;
        int path = 0; // index into the group's paths
        CString line;
        CString replaced;
    };

    struct SGroup
    {
        CString key;
        int id = 0;
        CString caption;
        bool expanded = true;
        // Background of its rows while the pane shows mark colours; 0: the list's colours.
        COLORREF rowColor = 0;
        std::vector<CString> paths;
        std::vector<int> icons; // the paths' system icons, -2 until asked
        std::vector<SRow> rows;

        const CString& PathOf(const SRow& row) const { return paths[row.path]; }
        int InternPath(const CString& path);

    private:
        std::unordered_map<std::wstring, int> m_pathIndex;
        int m_lastPath = -1;
    };

    const std::vector<std::unique_ptr<SGroup>>& GetGroups() const { return m_groups; }
    SGroup* FindGroup(const CString& key) const;
    // The key's group; a new one takes the next id and goes to the top.
    SGroup& GetOrAddGroup(const CString& key, bool* created = nullptr);
    bool RemoveGroup(const CString& key);
    // Every group goes, and the ids start again from 1.
    void RemoveAll();

    // Appends a row to the group; its flat index.
    int AddRow(SGroup& group, const CString& path, const SearchResultItem& item, const CString& line,
               const CString& replaced);
    int GetRowCount() const;
    SRow* GetRow(int flatIndex, SGroup** group = nullptr) const;
    int GetFlatIndex(const SGroup* group, int row) const;

    // --- what the list shows
    int GetDisplayCount() const;
    // The group and row of a display index; row -1 is the group's caption. FALSE when the
    // index is outside the list.
    bool Locate(int displayIndex, SGroup*& group, int& row) const;
    int GetDisplayIndex(const SGroup* group, int row) const;

    // Sorts every group's rows by a column: 0 file and 2 line and 3 replaced line as text
    // ignoring case, 1 position (line, then character; binary rows by offset, after text rows).
    void Sort(int column, bool ascending);

    // Folds case the way the sort compares: <0, 0, >0.
    static int CompareNoCase(const CString& a, const CString& b);

private:
    std::vector<std::unique_ptr<SGroup>> m_groups;
    int m_nGroupCounter = 0;
};

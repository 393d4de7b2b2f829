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

#include "search/ResultRowList.h"
#include "search/SearchResultItem.h"

#include "framework/base/String.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A row's text: characters kept in its group's text store, followed by a 0.
struct SResultText
{
    const wchar_t* chars = L"";
    int length = 0;

    bool IsEmpty() const { return length == 0; }
    CString Str() const { return CString(chars, length); }
    operator CString() const { return Str(); }
};

// A text handed to the model: a 0-terminated string (null: none) or a string whose length
// is known, which is then not counted again.
struct SResultTextArg
{
    SResultTextArg(std::nullptr_t) {}
    SResultTextArg(LPCWSTR text) : chars(text), length(text ? static_cast<int>(std::char_traits<wchar_t>::length(text)) : 0) {}
    SResultTextArg(const CString& text) : chars(text.GetString()), length(text.GetLength()) {}

    const wchar_t* chars = nullptr;
    int length = 0;
};

bool operator==(const SResultText& a, LPCWSTR b);
inline bool operator==(LPCWSTR a, const SResultText& b) { return b == a; }

// The texts of a group's rows, in blocks that never move: a million rows cost a few hundred
// allocations, not a million. A text equal to the one added just before shares its
// characters: the rows of one line's matches, and a replaced line that the next replacement
// on that line starts from, are kept once.
class CResultTextStore
{
public:
    SResultText Add(const wchar_t* text, int length);

private:
    std::vector<std::unique_ptr<wchar_t[]>> m_blocks;
    wchar_t* m_free = nullptr;
    size_t m_left = 0;
    SResultText m_last;
};

class CSearchResultModel
{
public:
    struct SRow
    {
        SearchResultItem item;
        int path = 0; // index into the group's paths
        // -1, or the index of the group's inserted text when the replaced line is the line
        // with that text put in at the match: replaced then keeps only its length (chars null)
        // and the group's ReplacedOf builds it. A long Replace All so keeps one line per row.
        int inserted = -1;
        SResultText line;
        SResultText replaced;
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
        CResultRowList<SRow> rows;
        CResultTextStore texts;

        const CString& PathOf(const SRow& row) const { return paths[row.path]; }
        int InternPath(const CString& path) { return InternPath(path.GetString(), path.GetLength()); }
        int InternPath(const wchar_t* path, int length);
        // Appends a row whose texts (null: empty) are copied into the store. With the text a
        // replacement inserted at the row's start, a replaced line that is the line with it
        // put in is kept as that.
        void AppendRow(int path, const SearchResultItem& item, const wchar_t* line, int lineLength,
                       const wchar_t* replaced, int replacedLength, SResultTextArg inserted = nullptr);
        // The row's replaced line (use this, not row.replaced, which may hold only a length).
        CString ReplacedOf(const SRow& row) const;
        // Keeps the row's replaced line in the store, so that row.replaced holds it.
        void StoreReplaced(SRow& row);
        std::vector<CString> insertedTexts;

    private:
        // Hash of a path's characters to the paths with that hash: finding one copies nothing.
        std::unordered_multimap<size_t, int> m_pathIndex;
        int m_lastPath = -1;
    };

    const std::vector<std::unique_ptr<SGroup>>& GetGroups() const { return m_groups; }
    SGroup* FindGroup(const CString& key) const;
    // The key's group; a new one takes the next id and goes to the top.
    SGroup& GetOrAddGroup(const CString& key, bool* created = nullptr);
    bool RemoveGroup(const CString& key);
    // Every group goes, and the ids start again from 1.
    void RemoveAll();

    // A group built elsewhere (a loaded file) goes to the top under the next id; no group
    // may have its key.
    SGroup& AddGroup(std::unique_ptr<SGroup> group);

    // Appends a row to the group (null texts are empty); its flat index.
    int AddRow(SGroup& group, const CString& path, const SearchResultItem& item, SResultTextArg line,
               SResultTextArg replaced, SResultTextArg inserted = nullptr);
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

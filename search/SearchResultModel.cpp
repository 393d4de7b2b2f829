/*
 * Stores search hits in groups, sorts them and converts between the ways a row can be addressed.
 * An appended row refers to its path by index and to its texts by pointers into the group's text
 * store, so it is good for as long as the group lives. A replaced line that can be rebuilt from
 * the line and the inserted text is kept as a length and an index. Sorting by that column first
 * writes such lines out. Flat and display indexes are worked out from the groups at each call, so
 * adding, removing, sorting or collapsing can make a kept index point elsewhere.
 */
#include "search/SearchResultModel.h"

#include <algorithm>
#include <numeric>

#include <cstdint>
#include <cwchar>

namespace
{
// Lower case of every UTF-16 unit, built once: comparing a million lines through the
// system's comparison functions would take seconds.
const wchar_t* FoldTable()
{
    // The first call builds the table. The two ranges cover 0 to 0xD7FF and 0xE000 to 0xFFFF; the
    // 0x800 surrogate units between them map to themselves.
    static const std::vector<wchar_t> table = [] {
        std::vector<wchar_t> t(0x10000);
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<wchar_t>(i);
        // Surrogates are left alone: they are halves, not characters.
        ::CharLowerBuffW(t.data(), 0xD800);
        ::CharLowerBuffW(t.data() + 0xE000, 0x2000);
        return t;
    }();
    return table.data();
}

// Order for the position column. Notes compare equal to one another, so the stable sort in Sort
// leaves them in the order they had.
int ComparePosition(const SearchResultItem& a, const SearchResultItem& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1; // text rows, then binary rows, then notes
    if (a.kind == SearchResultKind::Note)
        return 0;
    if (a.kind == SearchResultKind::Binary)
        return a.startOffset < b.startOffset ? -1 : a.startOffset > b.startOffset ? 1 : 0;
    if (a.start.y != b.start.y)
        return a.start.y < b.start.y ? -1 : 1;
    return a.start.x < b.start.x ? -1 : a.start.x > b.start.x ? 1 : 0;
}

// Orders by the value of the folded UTF-16 units, not by locale rules. When one text is the start
// of the other, the shorter is smaller: "ab" comes before "ABC".
int CompareFolded(const wchar_t* fold, const wchar_t* pa, int na, const wchar_t* pb, int nb)
{
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i)
    {
        const wchar_t ca = fold[static_cast<unsigned short>(pa[i])];
        const wchar_t cb = fold[static_cast<unsigned short>(pb[i])];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

// Six folded characters of a text from a position, three to an integer of 21-bit
// characters; a character is its folded value plus one, and 0 stands past the end, so a
// text that ends first is smaller, as in CompareFolded.
uint64_t PackFolded(const wchar_t* fold, const SResultText& text, int from)
{
    // Three 21-bit fields fill 63 of the 64 bits. The plus one keeps a real character, even a zero
    // unit, apart from the 0 past the end: "ab" packs as 98, 99, 0 and so is smaller than "abc"
    // with 98, 99, 100.
    uint64_t key = 0;
    for (int i = from; i < from + 3; ++i)
        key = (key << 21) | (i < text.length ? fold[static_cast<unsigned short>(text.chars[i])] + 1u : 0u);
    return key;
}

struct SKeyedRow
{
    uint64_t high = 0;
    uint64_t low = 0;
    int row = 0;
};

// The order of rows by folded text, the same as a stable sort by CompareFolded, without
// reading the scattered texts in the sort's inner loop: each pass packs the next six
// characters of every row of a run into integers, sorts the run by them stably, and goes
// on with the stretches that tied and have not ended. Equal texts keep their order.
template <class TextOf>
std::vector<int> OrderByFoldedText(int count, const TextOf& textOf, const wchar_t* fold, bool ascending)
{
    std::vector<SKeyedRow> keyed(count);
    for (int i = 0; i < count; ++i)
        keyed[i].row = i;
    // A stretch of keyed, end excluded, whose texts agree in their first "from" folded characters.
    struct SRun
    {
        size_t begin, end;
        int from;
    };
    std::vector<SRun> runs{{0, keyed.size(), 0}};
    // Descending turns the comparison round instead of reversing the result, so equal texts keep
    // their order in both directions.
    const auto less = [ascending](const SKeyedRow& a, const SKeyedRow& b) {
        if (a.high != b.high)
            return ascending ? a.high < b.high : a.high > b.high;
        return ascending ? a.low < b.low : a.low > b.low;
    };
    while (!runs.empty())
    {
        const SRun run = runs.back();
        runs.pop_back();
        for (size_t i = run.begin; i < run.end; ++i)
        {
            const SResultText& text = textOf(keyed[i].row);
            keyed[i].high = PackFolded(fold, text, run.from);
            keyed[i].low = PackFolded(fold, text, run.from + 3);
        }
        std::stable_sort(keyed.begin() + run.begin, keyed.begin() + run.end, less);
        for (size_t i = run.begin; i < run.end;)
        {
            // Rows i to j - 1 have equal keys. "abcdef" and "abcdefgh" tie in the first pass and
            // go on from 6, where the first packs to 0 and is the smaller. Two copies of "abc" tie
            // with a 0 in the last field and are finished.
            size_t j = i + 1;
            while (j < run.end && keyed[j].high == keyed[i].high && keyed[j].low == keyed[i].low)
                ++j;
            // Tied texts whose sixth character was not past the end go on from there.
            if (j - i > 1 && (keyed[i].low & 0x1FFFFF) != 0)
                runs.push_back({i, j, run.from + 6});
            i = j;
        }
    }
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = keyed[i].row;
    return order;
}

// Characters per block of a text store.
const size_t kTextBlock = 1 << 18;
}

// A null b counts as empty. The lengths are compared first, so wmemcmp reads no further than both
// texts reach.
bool operator==(const SResultText& a, LPCWSTR b)
{
    const size_t length = b ? ::wcslen(b) : 0;
    return length == static_cast<size_t>(a.length) && std::wmemcmp(a.chars, b ? b : L"", length) == 0;
}

// The returned characters live as long as the store. Null or empty input gives the default empty
// text and takes no room.
SResultText CResultTextStore::Add(const wchar_t* text, int length)
{
    SResultText result;
    if (!text || length <= 0)
        return result;
    if (length == m_last.length && std::wmemcmp(text, m_last.chars, static_cast<size_t>(length)) == 0)
        return m_last;
    const size_t need = static_cast<size_t>(length) + 1;
    if (need > m_left)
    {
        // The rest of the previous block is given up. A text too long for a normal block gets one
        // of its own size: 300000 characters need 300001 units, more than the usual 262144.
        const size_t size = std::max(need, kTextBlock);
        m_blocks.push_back(std::unique_ptr<wchar_t[]>(new wchar_t[size]));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    std::wmemcpy(m_free, text, static_cast<size_t>(length));
    m_free[length] = 0;
    result.chars = m_free;
    result.length = length;
    m_free += need;
    m_left -= need;
    m_last = result;
    return result;
}

int CSearchResultModel::CompareNoCase(const CString& a, const CString& b)
{
    return CompareFolded(FoldTable(), a.GetString(), a.GetLength(), b.GetString(), b.GetLength());
}

// Returns the path's index in paths and adds the path when it is new. The comparison is exact, so
// spellings that differ in case get separate entries.
int CSearchResultModel::SGroup::InternPath(const wchar_t* path, int length)
{
    // Rows of one file come one after another: the last path answers most calls.
    if (m_lastPath >= 0 && paths[m_lastPath].GetLength() == length &&
        std::wmemcmp(paths[m_lastPath].GetString(), path, static_cast<size_t>(length)) == 0)
        return m_lastPath;
    // Different paths can share a hash, so the characters are compared for the entries found under
    // it.
    const size_t hash = std::hash<std::wstring_view>{}(std::wstring_view(path, static_cast<size_t>(length)));
    for (auto [at, end] = m_pathIndex.equal_range(hash); at != end; ++at)
    {
        const CString& known = paths[at->second];
        if (known.GetLength() == length && std::wmemcmp(known.GetString(), path, static_cast<size_t>(length)) == 0)
            return m_lastPath = at->second;
    }
    const int index = static_cast<int>(paths.size());
    paths.emplace_back(path, length);
    // icons runs parallel to paths; without this entry the new path's index would lie past its
    // end.
    icons.push_back(-2);
    m_pathIndex.emplace(hash, index);
    return m_lastPath = index;
}

void CSearchResultModel::SGroup::AppendRow(int path, const SearchResultItem& item, const wchar_t* line,
                                           int lineLength, const wchar_t* replaced, int replacedLength,
                                           SResultTextArg inserted)
{
    SRow row;
    row.item = item;
    row.path = path;
    row.line = texts.Add(line, lineLength);
    // The replaced line is line[0, x) + inserted + line[x + matched, ...): checked piece by
    // piece, never assumed.
    const int x = item.start.x;
    const int insertedLength = inserted.length;
    // Length of the matched text, from the three known lengths: "foo bar" (7) turned into "foo
    // quux" (8) by "quux" (4) gives 7 - 8 + 4 = 3, the length of "bar". If the lengths or the
    // pieces do not fit together, the replaced line is stored whole.
    const int matched = lineLength - replacedLength + insertedLength;
    if (inserted.chars && item.kind == SearchResultKind::Text && replacedLength > 0 && x >= 0 && matched >= 0 &&
        x + matched <= lineLength && x + insertedLength <= replacedLength &&
        std::wmemcmp(replaced, line, static_cast<size_t>(x)) == 0 &&
        std::wmemcmp(replaced + x, inserted.chars, static_cast<size_t>(insertedLength)) == 0 &&
        std::wmemcmp(replaced + x + insertedLength, line + x + matched,
                     static_cast<size_t>(lineLength - x - matched)) == 0)
    {
        // Compares with the newest inserted text alone, which is enough for a run that puts in the
        // same text row after row.
        if (insertedTexts.empty() || insertedTexts.back().GetLength() != insertedLength ||
            std::wmemcmp(insertedTexts.back().GetString(), inserted.chars, static_cast<size_t>(insertedLength)) != 0)
            insertedTexts.emplace_back(inserted.chars, insertedLength);
        row.inserted = static_cast<int>(insertedTexts.size()) - 1;
        row.replaced.chars = nullptr;
        row.replaced.length = replacedLength;
    }
    else
    {
        row.replaced = texts.Add(replaced, replacedLength);
    }
    rows.push_back(row);
}

// Puts together the pieces that AppendRow checked. It relies on start.x and both lengths being the
// same as then; the row's end position plays no part.
CString CSearchResultModel::SGroup::ReplacedOf(const SRow& row) const
{
    if (row.inserted < 0)
        return row.replaced.Str();
    const CString& inserted = insertedTexts[static_cast<size_t>(row.inserted)];
    const int x = row.item.start.x;
    const int matched = row.line.length - row.replaced.length + inserted.GetLength();
    std::wstring text;
    text.reserve(static_cast<size_t>(row.replaced.length));
    text.append(row.line.chars, static_cast<size_t>(x));
    text += inserted.Str();
    text.append(row.line.chars + x + matched, static_cast<size_t>(row.line.length - x - matched));
    return CString(std::move(text));
}

void CSearchResultModel::SGroup::StoreReplaced(SRow& row)
{
    if (row.inserted < 0)
        return;
    // Built before replaced is overwritten, because ReplacedOf works from the length stored there.
    const CString text = ReplacedOf(row);
    row.replaced = texts.Add(text.GetString(), text.GetLength());
    row.inserted = -1;
}

CSearchResultModel::SGroup* CSearchResultModel::FindGroup(const CString& key) const
{
    for (const auto& group : m_groups)
        if (group->key == key)
            return group.get();
    return nullptr;
}

// The vector holds pointers, so a returned group keeps its address while other groups are added or
// removed.
CSearchResultModel::SGroup& CSearchResultModel::GetOrAddGroup(const CString& key, bool* created)
{
    if (created)
        *created = false;
    if (SGroup* group = FindGroup(key))
        return *group;
    auto group = std::make_unique<SGroup>();
    group->key = key;
    group->id = ++m_nGroupCounter;
    // Larger ids first: the newest group is at the top.
    m_groups.insert(m_groups.begin(), std::move(group));
    if (created)
        *created = true;
    return *m_groups.front();
}

// Gives the group a new id whatever it came with; its key, caption and rows are taken as they are.
CSearchResultModel::SGroup& CSearchResultModel::AddGroup(std::unique_ptr<SGroup> group)
{
    group->id = ++m_nGroupCounter;
    m_groups.insert(m_groups.begin(), std::move(group));
    return *m_groups.front();
}

bool CSearchResultModel::RemoveGroup(const CString& key)
{
    auto found = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g->key == key; });
    if (found == m_groups.end())
        return false;
    m_groups.erase(found);
    return true;
}

void CSearchResultModel::RemoveAll()
{
    m_groups.clear();
    m_nGroupCounter = 0;
}

// The flat index returned counts the rows of the groups above, so it equals the row's own index
// while the group stands at the top.
int CSearchResultModel::AddRow(SGroup& group, const CString& path, const SearchResultItem& item, SResultTextArg line,
                               SResultTextArg replaced, SResultTextArg inserted)
{
    group.AppendRow(group.InternPath(path), item, line.chars, line.length, replaced.chars, replaced.length, inserted);
    return GetFlatIndex(&group, static_cast<int>(group.rows.size()) - 1);
}

int CSearchResultModel::GetRowCount() const
{
    int count = 0;
    for (const auto& group : m_groups)
        count += static_cast<int>(group->rows.size());
    return count;
}

// Takes off the sizes of the groups it passes: with groups of 3 and 5 rows, index 4 is row 1 of
// the second. An index outside the rows gives null and leaves *group as it was.
CSearchResultModel::SRow* CSearchResultModel::GetRow(int flatIndex, SGroup** group) const
{
    if (flatIndex < 0)
        return nullptr;
    for (const auto& g : m_groups)
    {
        const int count = static_cast<int>(g->rows.size());
        if (flatIndex < count)
        {
            if (group)
                *group = g.get();
            return &g->rows[flatIndex];
        }
        flatIndex -= count;
    }
    return nullptr;
}

// row is added without a check, so passing 0 gives the group's first flat index. A group that is
// not in the model gives -1.
int CSearchResultModel::GetFlatIndex(const SGroup* group, int row) const
{
    int index = 0;
    for (const auto& g : m_groups)
    {
        if (g.get() == group)
            return index + row;
        index += static_cast<int>(g->rows.size());
    }
    return -1;
}

int CSearchResultModel::GetDisplayCount() const
{
    int count = 0;
    for (const auto& group : m_groups)
        count += 1 + (group->expanded ? static_cast<int>(group->rows.size()) : 0);
    return count;
}

// An expanded group of 3 rows at the top takes indexes 0 to 3, so the next caption is at 4. group
// and row are written only on success.
bool CSearchResultModel::Locate(int displayIndex, SGroup*& group, int& row) const
{
    if (displayIndex < 0)
        return false;
    for (const auto& g : m_groups)
    {
        const int count = 1 + (g->expanded ? static_cast<int>(g->rows.size()) : 0);
        if (displayIndex < count)
        {
            group = g.get();
            row = displayIndex - 1;
            return true;
        }
        displayIndex -= count;
    }
    return false;
}

// A negative row asks for the caption. A row of a collapsed group has no place in the list and
// gives -1, as does an unknown group.
int CSearchResultModel::GetDisplayIndex(const SGroup* group, int row) const
{
    int index = 0;
    for (const auto& g : m_groups)
    {
        if (g.get() == group)
            return row < 0 ? index : g->expanded ? index + 1 + row : -1;
        index += 1 + (g->expanded ? static_cast<int>(g->rows.size()) : 0);
    }
    return -1;
}

void CSearchResultModel::Sort(int column, bool ascending)
{
    const wchar_t* fold = FoldTable();
    for (const auto& groupPtr : m_groups)
    {
        SGroup& group = *groupPtr;
        auto& rows = group.rows;
        // Paths are ranked once, so that rows compare by a number.
        std::vector<int> pathRank(group.paths.size());
        if (column == 0)
        {
            // byName lists the path indexes in name order and pathRank inverts it: paths c, a, b
            // give byName 1, 2, 0 and ranks 2, 0, 1.
            std::vector<int> byName(group.paths.size());
            std::iota(byName.begin(), byName.end(), 0);
            std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
                return CompareNoCase(group.paths[a], group.paths[b]) < 0;
            });
            for (size_t rank = 0; rank < byName.size(); ++rank)
                pathRank[byName[rank]] = static_cast<int>(rank);
        }
        auto compare = [&](const SRow& a, const SRow& b) {
            return column == 0 ? pathRank[a.path] - pathRank[b.path] : ComparePosition(a.item, b.item);
        };
        std::vector<int> order;
        if (column >= 2)
        {
            const int count = static_cast<int>(rows.size());
            // The ordering reads row.replaced directly, which has no characters while the line is
            // kept as an inserted text, so such lines are written into the store first.
            if (column == 3)
                for (SRow& row : rows)
                    group.StoreReplaced(row);
            order = column == 2 ? OrderByFoldedText(count, [&](int row) -> const SResultText& { return rows[row].line; }, fold, ascending)
                                : OrderByFoldedText(count, [&](int row) -> const SResultText& { return rows[row].replaced; }, fold, ascending);
        }
        else
        {
            order.resize(rows.size());
            std::iota(order.begin(), order.end(), 0);
            // Equal rows keep their present order, so sorting by position and then by file leaves
            // the hits of one file in position order.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const int c = compare(rows[a], rows[b]);
                return ascending ? c < 0 : c > 0;
            });
        }
        // The copied rows stay valid, since their indexes and pointers lead into paths,
        // insertedTexts and the text store, which do not move here.
        CResultRowList<SRow> sorted;
        for (int index : order)
            sorted.push_back(rows[index]);
        rows.swap(sorted);
    }
}

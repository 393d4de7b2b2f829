// SearchResultItem: what one row of a find-results pane knows of its match besides its
// texts. A row belongs to one group of the pane (one search, or one loaded results file),
// which keeps the key, the path texts shared by its rows, and the rows themselves.
#pragma once

#include <windows.h>

enum class SearchResultKind : int
{
    Text = 0,
    Binary = 1,
    // No match: what happened to a file (it could not be read or changed, and why) or to
    // the run (it was cancelled). Its line cell holds that text; it has no position.
    Note = 2,
};

struct SearchResultItem
{
    SearchResultKind kind = SearchResultKind::Text;
    POINT start{};          // text rows: first character of the match (x character, y line)
    POINT end{};            // text rows: the position just after the match
    UINT startOffset = 0;   // binary rows: byte offset of the match
    UINT endOffset = 0;     // binary rows: the offset just after it
    // Marking set every bookmark bit on the start line (which had no flag at all) and
    // clearing must take exactly those off again.
    BOOL lineMarkPlaced = FALSE;
};

// CBracketIndex: what the matching-bracket search needs to know of whole blocks of lines, so
// that a bracket without a partner does not make every caret placement read the rest of the
// document. For each pair ( ), [ ] and { } and each block of about a thousand lines it keeps
// how the nesting depth changes across the block and how low it dips, walking forwards (quotes
// counted from each line's start) and backwards (quotes counted from each line's end), exactly
// as the line-by-line walk counts them. A walk that would not find its partner inside a block
// steps over it at once.
//
// The index follows the lines of the buffer like the view's other per-line caches: a changed
// line marks its block, inserted and removed lines move the blocks, and a block's figures are
// read from its text again only when a search needs them. Owned by a text view; user-interface
// thread only; memory exhaustion raises std::bad_alloc.
#pragma once

#include "editor/view/LineBlockArray.h"

#include <functional>

// The text of one line: its characters and length.
struct SBracketLineText
{
    const wchar_t* text;
    int length;
};

struct SBracketBlockFigures
{
    // Per pair (0 round, 1 square, 2 curly): the depth change across the block and the lowest
    // depth reached, relative to the depth at the walk's start (0 or below).
    struct SDirection
    {
        int net[3] = {0, 0, 0};
        int low[3] = {0, 0, 0};
    };
    SDirection forward;  // opening brackets count +1, closing ones -1, from the first line on
    SDirection backward; // closing brackets count +1, opening ones -1, from the last line up
    bool known = false;

    void Rebuild(const char*, int) { known = false; }
    int Weight() const { return 0; }
    int WeightBefore(const char*, int) const { return 0; }
    int Find(const char*, int, int, int& before) const
    {
        before = 0;
        return 0;
    }
};

class CBracketIndex
{
public:
    using LineText = std::function<SBracketLineText(int line)>;

    // The pair of a bracket character (0, 1 or 2), or -1.
    static int PairOf(wchar_t c);

    int GetCount() const { return m_blocks.GetCount(); }
    void Reset(int lineCount) { m_blocks.Reset(lineCount); }
    // The text of the line changed.
    void LineChanged(int line);
    // removed lines went and added lines came before line at; lines first to last (after the
    // move) changed.
    void LinesMoved(int at, int added, int removed, int first, int last);

    // The partner of the bracket kind pair found walking from line `line` on (forwards) or up
    // (backwards) with the walk's nesting depth `depth` at the start of that line (the end of
    // it, backwards); each line is walked whole, its quotes counted from its start (its end).
    // Answers the line where the walk finds its partner, with depth set to the depth at that
    // line's start (end), or -1 when the document ends first.
    int FindLine(const LineText& lineText, int pair, bool forward, int line, int& depth);

private:
    const SBracketBlockFigures& Figures(const LineText& lineText, int block);

    CLineBlockArray<char, SBracketBlockFigures> m_blocks;
};

// How one line changes the depth of a walk, and how low it dips, quotes counted from its start
// (forward) or its end (backward), for each pair.
void MeasureBracketLine(const wchar_t* text, int length, bool forward, int net[3], int low[3]);

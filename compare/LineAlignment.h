// The alignment of two line sequences: which lines of each belong to a longest common
// subsequence and which do not (deleted from the first, inserted into the second). Lines are
// given as class numbers, equal lines having equal numbers.
//
// Lines found on one side only are set aside first (they can never be common); the rest is
// aligned by Myers' O(ND) difference algorithm in linear space, dividing at the middle of an
// optimal path and stripping common heads and tails at each step. Where an alignment costs
// more than SAlignmentLimits::nCostLimit steps in one division, the furthest-reaching path
// found so far is taken instead, which keeps the time bounded on texts that share almost
// nothing at a small loss of minimality; the default limit is far above what edited versions
// of one text need. Of several equally short alignments, the one the search meets first is
// taken.
//
// A pure function; any thread. Memory: about two bytes per line beyond the sequences, and
// the diagonals the search reaches. Throws std::bad_alloc only.
#pragma once

#include <cstddef>
#include <vector>

struct SAlignmentLimits
{
    // Steps of the path search in one division before the heuristic takes over; 0: never.
    int nCostLimit = 0;
};

// changedA[i] is set for every element of a outside the common subsequence, changedB[j] for
// every element of b outside it. The sequences are taken by value: a caller that moves them
// in lets the alignment work in their memory.
void AlignLines(std::vector<int> a, std::vector<int> b, std::vector<char>& changedA, std::vector<char>& changedB,
                const SAlignmentLimits& limits = SAlignmentLimits());

// The usual cost limit for texts of these sizes: large enough that edited versions of one
// text are aligned minimally, small enough that two unrelated texts finish quickly.
int DefaultAlignmentCostLimit(size_t linesA, size_t linesB);

// The line comparison: two source partitions become two result partitions of equal length,
// row n of the left result shown beside row n of the right one, each row with its status and
// a blank filler where one side lacks a line.
// The lines both texts keep are a longest common subsequence of their normalised lines
// (AlignLines), so that a line such as "}" or "return 0;" found again further down never
// pulls the rows out of step. Between two common lines, the left lines that are gone and the
// right lines that are new face each other as changed pairs, in order; a blank line never
// pairs with a text (it is deleted or added on its own), and what is left over of either
// side is deleted or added.
// Any thread, as long as no other thread touches the partitions. Always answers TRUE.
#pragma once

#include "framework/base/String.h"

class CFilePartition;

BOOL CompareTextPartitions(const CFilePartition& leftSource, const CFilePartition& rightSource,
                           CFilePartition& leftResult, CFilePartition& rightResult);

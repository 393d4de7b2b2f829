// The line comparison: two source partitions become two result partitions of equal length,
// row n of the left result shown beside row n of the right one, each row with its status and
// a blank filler where one side lacks a line.
// A greedy look-ahead: at each left line it searches the nearest equal line on the right and
// the nearest left line equal to the current right one, and skips on the side that needs
// fewer lines (the left one on a tie). Blank lines never pair with non-blank ones.
// Any thread, as long as no other thread touches the partitions. Always answers TRUE.
#pragma once

#include "framework/base/String.h"

class CFilePartition;

BOOL CompareTextPartitions(const CFilePartition& leftSource, const CFilePartition& rightSource,
                           CFilePartition& leftResult, CFilePartition& rightResult);

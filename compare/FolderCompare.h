// The comparison of two folder trees into two result partitions: every folder and file of
// either tree gives one row on both sides. The side that holds an entry shows it as added and
// the side that lacks it as deleted; of two copies of a file the newer one is changed.
// Folders come before files at each level, right-only folders after the left ones; names
// match without regard to case. A junction or symbolic link back up a tree is not entered
// again: below it that side has no entries.
// Nothing throws except on memory exhaustion; unreadable folders have no entries and
// unreadable times count as 0. UI thread. Both answer TRUE.
#pragma once

#include "framework/base/String.h"

class CFilePartition;

// Rows "+ name" for both top folders, then their contents at depth 1.
BOOL CompareFolders(const CString& leftPath, const CString& rightPath, CFilePartition& leftResult,
                    CFilePartition& rightResult);
// Appends the comparison of the contents of two folders at a depth (1 for the top contents).
BOOL CompareFolderTrees(const CString& leftPath, const CString& rightPath, CFilePartition& leftResult,
                        CFilePartition& rightResult, int depth);

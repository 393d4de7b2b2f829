// The listing of a folder tree as the text of one comparison side: a line "+ name" per folder,
// and per file its name with its last-write date and time, indented by depth. Subfolders come
// in the file system's order, each with its whole subtree, then the folder's files sorted
// without regard to case. A junction or symbolic link back up the tree is listed by its line
// but not entered again.
// Source lines go through CFilePartition::AddSourceLine. Nothing throws except on memory
// exhaustion; a folder that cannot be read lists nothing below its line. UI thread.
#pragma once

#include "framework/base/Time.h"

class CFilePartition;
class CDiffStringArray;

// Appends the listing of the folder at the given depth (the top folder is depth 0). The lines
// are hashed under the partition's own options, which BuildFromFolder has already extended
// with `options`. FALSE for an empty path, else TRUE.
BOOL ListFolderIntoPartition(CFilePartition& partition, const CString& path, const CDiffStringArray& options, int depth);

// "name (date time)" for the file folder\name, or the name alone when its time cannot be read.
CString FormatFolderListEntry(const CString& folder, const CString& name);

// The date and time of a file line, in the user's locale.
CString FormatFolderListTime(const CTime& time);

// Unpacking a downloaded language-pack archive: its ".lng" members go into the language
// folder and its ".chm" members (the packs' help files) into the help folder, each under
// its own name without the archive's folders; every other member is ignored.
//
// The archive is outside input, so it is checked whole before anything is written: a
// member name that is absolute, has a drive or a ".." part, or whose own name is not a
// plain Windows file name refuses the archive, as do a damaged archive, a CRC or size
// mismatch and members that inflate beyond the limit. Each file is written to a temporary
// file beside its target and renamed over it when complete.
//
// Throws CDownloadException for a refused archive (nothing written) and CFileException for
// a file that cannot be read or written. Any thread; no user interface.
#pragma once

#include "framework/base/String.h"

// The inflated size an archive may unpack to, all members together.
const size_t kMaxLangArchiveBytes = 64 * 1024 * 1024;

// TRUE when at least one ".lng" file was written. helpFolder may be null or empty: help
// files are then skipped. Messages name the archive by displayName (null: its file name).
BOOL UnpackLangArchive(LPCWSTR archivePath, LPCWSTR langFolder, LPCWSTR helpFolder,
                       size_t maxBytes = kMaxLangArchiveBytes, LPCWSTR displayName = nullptr);

// A plain file name (IsPlainFileName) of at most 200 characters: the names a pack may write.
bool IsPlainPackFileName(const CString& name);

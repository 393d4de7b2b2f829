// The work of the FTP operations, for RunFtpOperation's workers: they talk to the server
// through the link only and give their results as values. Names a server lists are outside
// input: entries that hold "/" or "\" or a control character (C0, DEL or C1), and "." and "..",
// are skipped, so that no name can step out of the folder it was listed in or into a command.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

class CFtpLink;

struct SFtpEntry
{
    CString name;
    bool folder = false;
    ULONGLONG size = 0;
    FILETIME modified = {};
};

// Whether a listed name is taken at all.
bool IsSafeFtpName(const CString& name);

// The entries of the absolute folder path ("" for "/", no trailing "/"). FALSE with the
// server's text on failure; an empty folder is no failure.
BOOL ListFtpFolder(CFtpLink& link, const CString& path, std::vector<SFtpEntry>& entries, CString& error);

// Deletes the folder with everything below it. The tree is listed whole first, and one more
// than kMaxFtpDeleteDepth folders deep is refused before anything is deleted. FALSE with the
// server's text at the first failure.
constexpr int kMaxFtpDeleteDepth = 64;
BOOL DeleteFtpFolderTree(CFtpLink& link, const CString& path, CString& error);

// The changes of one remote name, each FALSE with the server's answer ("550 ...") on failure.
BOOL RenameFtpPath(CFtpLink& link, const CString& from, const CString& to, CString& error);
BOOL CreateFtpFolder(CFtpLink& link, const CString& path, CString& error);
// An empty file (replacing one of that name: callers ask first).
BOOL CreateEmptyFtpFile(CFtpLink& link, const CString& path, CString& error);
// Deletes each file in turn, going on after a refusal: deleted[i] tells which went, and
// refusals holds one server answer per refused file. TRUE when every file went.
BOOL DeleteFtpFiles(CFtpLink& link, const std::vector<CString>& paths, std::vector<bool>& deleted,
                    std::vector<CString>& refusals);

// "New Folder", or "New Folder (2)", "(3)"... : the first that no existing name has (names
// compared ignoring case).
CString NextNewFolderName(const std::vector<CString>& existing, const CString& base);

// The size of a remote file, asked with SIZE; fallback when the server gives none.
ULONGLONG AskFtpFileSize(CFtpLink& link, const CString& path, ULONGLONG fallback);
// Whether a remote file (or folder) of that path exists.
BOOL FtpPathExists(CFtpLink& link, const CString& path);

// The server's last answer when the last error is an extended one; else empty.
CString GetLastFtpResponse();

// Documents fetched from and sent to http and ftp URLs, each transfer on a worker thread
// behind the modal progress window ("Downloading" / "Uploading", bar 0-105, Cancel).
//
// A download fills a new "qvt" file in the user's temporary folder; an upload sends the local
// file as "<name>-qvt" beside the remote file, then deletes the old file and renames the copy
// into its place. http answers other than 2xx are failures. Passwords never appear in a
// message: URLs in texts go through RemoveUrlPassword.
//
// ftp: the FTP browser's lender (framework/inet/FtpConnectionLender.h) is asked before the
// worker starts: a matching server's idle connection is used and given back afterwards (once
// the worker let it go, when the user cancelled), or its login is used for an own connection.
//
// Cancel: the caller returns at once with the framework's user exception; the transfer's
// WinINet handles are closed, which ends a blocked call; the worker ends alone, removes a
// half-written "qvt" file and a "-qvt" copy on the server, and frees the shared block. The
// worker reaches the progress window only through its non-waiting feeding calls, and only
// while the caller still waits.
// User-interface thread only.
#pragma once

#include "core/UrlKind.h"
#include "framework/base/String.h"

#include <optional>

// The buffers' contract (CBufferHost): UrlKind::Ftp or UrlKind::Http with localPath set to
// the temporary file; UrlKind::Local for a text that is no http or ftp URL (nothing done); no
// kind after a failure, whose message has been shown. Cancel throws CUserException.
std::optional<UrlKind> DownloadUrlToTempFile(const CString& url, CString& localPath);
// TRUE when the file arrived under the URL's name. Only ftp URLs can be saved to. Cancel
// throws CUserException; a failure shows its message and answers FALSE.
BOOL UploadFileToUrl(const CString& localPath, const CString& url);

// The time-out of connecting and of each wait for the server, in milliseconds (30 s unless
// changed; the tests shorten it).
void SetUrlTransferTimeout(DWORD milliseconds);
// Tests: called on the worker's thread with every bar position it feeds (nullptr: none).
void SetUrlTransferPositionHook(void (*hook)(int position));

// Downloads and uploads of the FTP browser, each on a worker behind the progress window
// (RunFtpOperation with a progress; Cancel stops the worker at its next block).
// - A download goes into a temporary file beside the target, which replaces the target only
//   once the whole file is there: a cancel or a failure leaves the old file as it was, and
//   the temporary file is removed. A remote name Windows cannot take (":", a device name
//   such as "CON", a final dot or blank...) is refused with a message.
// - An upload goes to a temporary name beside the target on the server, put in place once
//   complete; a cancel or failure removes that partial copy and leaves the old remote file.
// - New File makes an empty file on the server.
// All three ask "Target file '%s' already exists. Overwrite?" before replacing. User-interface
// thread; failures are shown; nothing throws.
#pragma once

#include "ftp/FtpThread.h"

#include "framework/base/String.h"

#include <functional>

class CFtpServerDlg;

// Whether Windows takes the name for a file.
bool IsUsableLocalName(const CString& name);

// remotePath: absolute on the server; localFolder: an existing folder.
FtpRunResult DownloadFtpFile(CFtpServerDlg& record, const CString& remotePath, const CString& localFolder);
// A folder is skipped (FtpRunResult::Failed, nothing shown). remoteFolder: absolute.
FtpRunResult UploadFtpFile(CFtpServerDlg& record, const CString& localPath, const CString& remoteFolder);
// name: as typed; one that holds "/" or "\", or is "." or "..", is refused with a message.
FtpRunResult NewFtpFile(CFtpServerDlg& record, const CString& remoteFolder, const CString& name);

// Tests: called on a transfer's worker after each block it moved, with the transfer's
// progress (nullptr: none), so that a test can hold the worker mid-way while it cancels.
using FtpBlockHook = std::function<void(const SFtpProgress& progress)>;
void SetFtpBlockHook(FtpBlockHook hook);

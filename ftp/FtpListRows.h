// The rows of the FTP file list from a folder's listing: its files (never its folders) whose
// names pass the list's filter, as the file browser's rows, sorted by a column the way the
// file browser sorts. Apart from the window, so that the step can be measured and tested
// alone. Any thread; nothing throws.
#pragma once

#include "ftp/FtpOperations.h"
#include "panes/FileBrowserRules.h"
#include "panes/FileRows.h"

#include <vector>

std::vector<SFileRow> MakeFtpFileRows(const std::vector<SFtpEntry>& entries, const CString& filter, FileColumn column,
                                      bool ascending);

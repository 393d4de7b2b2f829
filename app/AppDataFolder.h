// The per-user state folder of the program: "Brasmoor\Quilvern" in the user's roaming
// application-data folder, or, when the system has none, "AppData\<user name>" beside the
// program. It holds the recovery copies, the command-bar state and the crash reports.
// Plain functions; a folder that cannot be created still comes back as a path.
#pragma once

#include "framework/base/String.h"

// The state folder below shellFolder (the roaming application-data folder, or empty when the
// system gives none), created with its parents, with sub appended when given (the sub-folder
// is not created). No trailing backslash.
CString MakeAppDataFolder(const CString& shellFolder, LPCWSTR sub);
// The same below the system's roaming application-data folder.
CString GetAppDataFolderOfUser(LPCWSTR sub);

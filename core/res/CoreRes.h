// Resource ids owned by the core services (settings root, language download). The program's
// own ids are in res/resource.h, which includes this header; the framework's are in
// framework/res/FrameworkRes.h.
#pragma once

#include "framework/res/FrameworkRes.h"

// The settings root below HKEY_CURRENT_USER (core/res/Core.rc).
#define IDS_APP_REG_KEY 5172

// Language download (core/res/Core.rc).
#define IDD_DOWNLOAD_LANGUAGES 240
#define IDC_LANGUAGE_LIST 1187
#define IDC_DOWNLOAD_LANGUAGES_PROMPT 1615
#define IDS_DATE 18
#define IDS_LANGDL_LIST_OBJECT 19
#define IDS_LANGDL_NEWER_VERSION 20
#define IDS_LANGDL_UP_TO_DATE 21
#define IDS_LANGDL_LIST_FAILED 22
#define IDS_LANGDL_ACCESS_DENIED 23
#define IDS_LANGDL_SERVER 5021
// The update check's paths on that server (the program's own: never taken from a pack).
#define IDS_UPDATE_VERSION_PATH 5022
#define IDS_UPDATE_SETUP_PATH 5026
#define IDS_UPDATE_CHANGELOG_PATH 5030
#define IDS_LANGUAGE 5270
#define IDS_VERSION 5272
#define IDS_AUTHOR 5274
#define IDS_LANGDL_CONNECTION_FAILED 5810
#define IDS_LANGDL_SERVER_REFUSED 5811
#define IDS_LANGDL_BAD_URL 5812
#define IDS_LANGDL_BAD_NAME 5813
#define IDS_LANGDL_TOO_LARGE 5814
#define IDS_LANGDL_ZIP_DAMAGED 5815
#define IDS_LANGDL_ZIP_UNSUPPORTED 5816
#define IDS_LANGDL_ZIP_UNSAFE 5817
#define IDS_LANGDL_BAD_DATE 5818

// The program's own language in the lists of languages (core/res/Core.rc).
#define IDS_BUILT_IN_LANGUAGE 5819

// The program's version, shown by the About box and read back from the version resource.
#pragma once

#define QV_VERSION_MAJOR 0
#define QV_VERSION_MINOR 1
#define QV_VERSION_PATCH 0
#define QV_VERSION_BUILD 0
#define QV_VERSION_TEXT "0.1.0.0"

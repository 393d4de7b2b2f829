// The kind of a path in the numbers the shell's open and the transfers report: an ftp URL, an
// http or https URL, or anything else (a local or network path, another scheme). Decided by
// GetUrlKind (core/UrlKind.h), the one rule for URL kinds. Plain function; never fails.
#pragma once

#include "core/BufferHost.h"

// PathFtp (1), PathHttp (3) or PathLocal (0x1001).
int GetUrlServiceType(LPCWSTR text);

// The kind of a path as the URL parser sees it: an ftp URL, an http URL, or anything else
// (a local or network path; https and other schemes count as such). Plain function; never
// fails.
#pragma once

#include "core/BufferHost.h"

// PathFtp (1), PathHttp (3) or PathLocal (0x1001).
int GetUrlServiceType(LPCWSTR text);

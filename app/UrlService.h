// The kind of a path as the shell's open and the transfers ask it: an ftp URL, an http or https
// URL, or anything else (a local or network path, another scheme). Decided by GetUrlKind
// (core/UrlKind.h), the one rule for URL kinds. Plain function; never fails.
#pragma once

#include "core/UrlKind.h"

UrlKind GetUrlServiceType(LPCWSTR text);

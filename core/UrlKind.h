// What kind of address a path is: an ftp URL, an http URL (https counts as one: a web
// address taken as a file path could only fail) or anything else, which the program opens
// as a local or network path ("C:\a.txt", "\\server\share", "file:..."). Read from the
// scheme alone, letter case ignored, never through the system's URL parser, which must only
// see the addresses this says are URLs (it can fault on other text). The one rule for every
// place that asks: the buffers' hosts, the Address box, the command line, the URL helpers.
// Pure functions; any thread; nothing fails.
#pragma once

#include "framework/base/String.h"

enum class UrlKind
{
    Local,
    Ftp,
    Http,
};

// Ftp for "ftp://", Http for "http://" and "https://", Local for anything else (null too).
UrlKind GetUrlKind(LPCWSTR text);

// For a URL (GetUrlKind not Local): the part after "//" that names the login, host and port,
// from index start up to end, which is the first "/" after it or the end of the text ("?"
// and "#" belong to it: a login may hold them). FALSE for anything else.
BOOL FindUrlAuthority(const CString& url, int& start, int& end);

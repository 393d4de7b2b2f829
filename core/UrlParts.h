// A URL split by the system's URL parser: scheme, host, port and object (the path with its
// query). What a URL says about its user and password is never kept here. Plain function;
// nothing throws.
#pragma once

#include "framework/base/String.h"

struct CUrlParts
{
    int nScheme = 0; // INTERNET_SCHEME_FTP, INTERNET_SCHEME_HTTP, INTERNET_SCHEME_HTTPS...
    CString strHost;
    WORD nPort = 0;
    CString strObject; // empty when the URL names none
};

// FALSE when the text is no URL the parser understands (a local or network path).
BOOL CrackUrl(LPCWSTR url, CUrlParts& parts);

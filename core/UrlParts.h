// A URL split by the system's URL parser: scheme, host, port and object (the path with its
// query). What a URL says about its user and password is never kept here. Plain functions;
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

// FALSE when the text is no ftp, http or https URL (GetUrlKind: a local or network path, another
// scheme; the parser never sees those) or the parser refuses it.
BOOL CrackUrl(LPCWSTR url, CUrlParts& parts);

// The URL without its password: in an http, https or ftp URL whose user part (the text after
// "//" up to the last "@" before the path's first "/", whatever "#" or "?" it holds) is
// "user:password", the colon and the password go; the text before the first colon is the
// user. Anything else comes back unchanged. For every place a document's path is shown or
// stored.
CString RemoveUrlPassword(const CString& url);

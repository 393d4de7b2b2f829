/*
 * Passes the text unchanged to GetUrlKind and returns its answer.
 */
#include "app/UrlService.h"

UrlKind GetUrlServiceType(LPCWSTR text)
{
    return GetUrlKind(text);
}

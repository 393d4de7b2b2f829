#include "app/UrlService.h"

int GetUrlServiceType(LPCWSTR text)
{
    return PathServiceKindOf(text);
}

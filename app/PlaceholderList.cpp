#include "app/PlaceholderList.h"

IMPLEMENT_DYNAMIC(CXTPControlEmptyList, CXTPControlPlaceholderList)
IMPLEMENT_DYNCREATE(CXTPControlToolList, CXTPControlEmptyList)

void CXTPControlToolList::InvalidateAll(BOOL)
{
    // The tools list has no items until the external tools provide them.
}

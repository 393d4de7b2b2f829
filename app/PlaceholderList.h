// The lists of the subsystems still to come: each shows its placeholder in customise mode
// and inserts no item until its subsystem provides the items. The base of all the program's
// lists is kit/PlaceholderList.h.
#pragma once

#include "kit/PlaceholderList.h"

class CXTPControlEmptyList : public CXTPControlPlaceholderList
{
    DECLARE_DYNAMIC(CXTPControlEmptyList)
protected:
    UINT GetItemId() const override { return 0; }
    std::vector<CXTPControl*> MakeItems() override { return {}; }
};

// The external tools (34000).
class CXTPControlToolList : public CXTPControlEmptyList
{
    DECLARE_DYNCREATE(CXTPControlToolList)
public:
    // Marks every tools list for rebuilding and rebuilds the visible ones.
    static void InvalidateAll(BOOL bRebuild);
};

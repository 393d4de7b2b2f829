#include "kit/FocusOwner.h"

namespace
{
const wchar_t kFocusOwnerProp[] = L"QuilvernFocusOwner";
// A chain of popups acting for popups is short; a loop must not hang the caller.
const int kMaxHops = 8;
}

void XTPSetFocusOwner(HWND hPopup, HWND hFor)
{
    if (!hPopup)
        return;
    if (hFor)
        ::SetPropW(hPopup, kFocusOwnerProp, hFor);
    else
        ::RemovePropW(hPopup, kFocusOwnerProp);
}

HWND XTPGetFocusOwner()
{
    HWND focus = ::GetFocus();
    for (int hop = 0; focus && hop < kMaxHops; ++hop)
    {
        HWND root = ::GetAncestor(focus, GA_ROOT);
        HWND owner = root ? static_cast<HWND>(::GetPropW(root, kFocusOwnerProp)) : nullptr;
        if (!owner || !::IsWindow(owner))
            break;
        focus = owner;
    }
    return focus;
}

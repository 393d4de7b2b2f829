#include "kit/FocusOwner.h"

#include "framework/win/WindowClass.h"

#include <commctrl.h>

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

BOOL XTPFocusTakesKey(MSG* pMsg)
{
    // The key's own window is where the focus was when it was pressed.
    HWND focus = pMsg->hwnd ? pMsg->hwnd : ::GetFocus();
    if (!focus)
        return FALSE;
    HWND parent = ::GetParent(focus);
    for (HWND combo : {focus, parent})
        if (AfxIsWindowClass(combo, WC_COMBOBOXW) && ::SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
            return TRUE;
    const BOOL labelEdit = AfxIsWindowClass(parent, WC_TREEVIEWW) || AfxIsWindowClass(parent, WC_LISTVIEWW);
    if (labelEdit && AfxIsWindowClass(focus, WC_EDITW))
        return TRUE;
    const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    return (code & DLGC_WANTMESSAGE) != 0;
}

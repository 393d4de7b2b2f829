/*
 * Searches message map chains for handlers and calls them through each entry's dispatcher, and
 * keeps the wait cursor. OnCmdMsg walks from the object's own table towards its bases, so a
 * derived class's entry is tried first. A dispatcher's FALSE sends the search on to the next
 * match; TRUE ends it. The wait cursor's count and saved cursor are shared by all targets.
 */
#include "framework/base/CmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace
{
int g_waitCursorCount = 0;
HCURSOR g_cursorBeforeWait = nullptr;

// False for a WM_NOTIFY code packed as MAKELONG(code, WM_NOTIFY), which carries WM_NOTIFY in its
// high word.
bool IsCommandCode(int nCode)
{
    return HIWORD(static_cast<UINT>(nCode)) != WM_NOTIFY || nCode == (int)CN_UPDATE_COMMAND_UI;
}
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT nMessage, UINT nCode, UINT nID)
{
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfnDispatch; ++e)
        {
            // A registered message's number is read through the pointer at each lookup, because
            // the table holds only the variable's address.
            UINT message = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            if (message == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT message = WM_COMMAND;
    UINT code = static_cast<UINT>(nCode);
    if (!IsCommandCode(nCode))
    {
        message = WM_NOTIFY;
        // Sign-extends the packed 16-bit code to match the table: NM_CLICK (-2) arrives as 0xFFFE
        // and becomes 0xFFFFFFFE.
        code = static_cast<UINT>(static_cast<int>(static_cast<short>(LOWORD(code))));
    }
    // A map may hold several entries for one id whose _EX handlers decline: try them in turn.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfnDispatch; ++e)
        {
            if (e->pnRegistered || e->nMessage != message || e->nCode != code || nID < e->nID || nID > e->nLastID)
                continue;
            // A query stops at the first match without calling it, so an _EX handler that might
            // decline still counts as present.
            if (pHandlerInfo)
            {
                pHandlerInfo->pTarget = this;
                pHandlerInfo->pmf = e->pfn;
                return TRUE;
            }
            AFX_DISPATCH_ARGS args{nID, 0, 0, pExtra};
            LRESULT result = 0;
            if (e->pfnDispatch(this, e->pfn, args, &result))
                return TRUE;
        }
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor()
{
    // Only the outermost call saves the cursor; a nested one would save the wait cursor itself.
    if (g_waitCursorCount++ == 0)
        g_cursorBeforeWait = ::SetCursor(AfxGetSystemCursor(IDC_WAIT));
    else
        ::SetCursor(AfxGetSystemCursor(IDC_WAIT));
}

void CCmdTarget::EndWaitCursor()
{
    // A surplus call is ignored, so the count stays at zero or above. The arrow stands in when no
    // cursor was saved.
    if (g_waitCursorCount > 0 && --g_waitCursorCount == 0)
        ::SetCursor(g_cursorBeforeWait ? g_cursorBeforeWait : AfxGetSystemCursor(IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor()
{
    if (g_waitCursorCount > 0)
        ::SetCursor(AfxGetSystemCursor(IDC_WAIT));
}

int AfxGetWaitCursorCount()
{
    return g_waitCursorCount;
}

namespace AfxDispatch
{
BOOL Command(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS&, LRESULT*)
{
    AfxHandler<void()>::Call(t, p);
    return TRUE;
}
// The handler's own result is returned, so FALSE makes OnCmdMsg keep looking.
BOOL CommandEx(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT*)
{
    return AfxHandler<BOOL(UINT)>::Call(t, p, a.nID);
}
BOOL CommandRange(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT*)
{
    AfxHandler<void(UINT)>::Call(t, p, a.nID);
    return TRUE;
}
// pExtra must point to an AFX_NOTIFY; the handler writes its result through that structure's
// pResult, and r stays untouched.
BOOL Notify(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);
    AfxHandler<void(NMHDR*, LRESULT*)>::Call(t, p, n->pNMHDR, n->pResult);
    return TRUE;
}
BOOL NotifyRange(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT*)
{
    auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);
    AfxHandler<void(UINT, NMHDR*, LRESULT*)>::Call(t, p, a.nID, n->pNMHDR, n->pResult);
    return TRUE;
}
BOOL NotifyEx(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT*)
{
    auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);
    return AfxHandler<BOOL(UINT, NMHDR*, LRESULT*)>::Call(t, p, a.nID, n->pNMHDR, n->pResult);
}
BOOL NotifyReflectEx(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT*)
{
    auto* n = static_cast<AFX_NOTIFY*>(a.pExtra);
    return AfxHandler<BOOL(NMHDR*, LRESULT*)>::Call(t, p, n->pNMHDR, n->pResult);
}
BOOL ControlReflectEx(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS&, LRESULT*)
{
    return AfxHandler<BOOL()>::Call(t, p);
}
// Stores the handler's return value in *r, so r must not be null.
BOOL Message(CCmdTarget* t, AFX_PMSG p, const AFX_DISPATCH_ARGS& a, LRESULT* r)
{
    *r = AfxHandler<LRESULT(WPARAM, LPARAM)>::Call(t, p, a.wParam, a.lParam);
    return TRUE;
}
}

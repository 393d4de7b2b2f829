/*
 * Connects native menu messages to the bars and controls behind them. OnMessage sorts the messages
 * and passes them to the local helpers, which find their bar by menu handle, or their control by
 * item id or item data. Both lookups rest on one shared set of tables: a menu must be registered,
 * and an item id allocated, before its messages can be matched. Messages that match nothing return
 * FALSE and stay with the window.
 */
#include "kit/MenuHost.h"

#include "kit/CommandBar.h"
#include "kit/ImageManager.h"
#include "kit/res/KitRes.h"

#include "core/LocString.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"

#include <unordered_map>
#include <vector>

namespace
{
// Marks the item data of the kit's items: the high half of the pointer-sized value.
const ULONG_PTR kItemMarker = 0x51580000u;
// Room on each side of an item's picture, in pixels.
const int kIconGap = 3;

// Bars are held as plain pointers, so a menu has to be unregistered before its bar goes away.
// Controls are held by serial number, and every lookup may therefore come back null.
struct MenuTables
{
    std::unordered_map<HMENU, CXTPCommandBar*> menus;
    std::vector<UINT> itemSerials; // by item id - XTP_ID_MENU_ALIAS_FIRST; 0 = free
    UINT nextFree = 0;
};

MenuTables& Tables()
{
    static MenuTables tables;
    // The table gets its full size once, on first use, with one slot for each id of the range,
    // both ends included.
    if (tables.itemSerials.empty())
        tables.itemSerials.assign(XTP_ID_MENU_ALIAS_LAST - XTP_ID_MENU_ALIAS_FIRST + 1, 0);
    return tables;
}

void ShowReady(CFrameWnd* pFrame)
{
    if (pFrame && pFrame->m_hWnd)
        pFrame->SetMessageText(LoadStringById(AFX_IDS_IDLEMESSAGE));
}

BOOL OnInitMenuPopup(HMENU hMenu, const CXTPMenuHost::Target& target)
{
    CXTPCommandBar* bar = CXTPMenuHost::BarFromMenu(hMenu);
    if (!bar)
        return FALSE;
    bar->PrepareNativeMenu(target.pCmdTarget, target.bAutoMenuEnable);
    return TRUE;
}

BOOL OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu, const CXTPMenuHost::Target& target)
{
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed. FALSE
    // lets the window do its own handling as well.
    if (nFlags == 0xFFFF && !hMenu)
    {
        ShowReady(target.pStatusFrame);
        return FALSE;
    }
    CXTPCommandBar* bar = CXTPMenuHost::BarFromMenu(hMenu);
    if (!bar)
        return FALSE;
    // For an item that opens a submenu, WM_MENUSELECT carries the item's position instead of its
    // id, so the control is looked up by position in the bar.
    CXTPControl* control = (nFlags & MF_POPUP) ? bar->GetNativeItem(static_cast<int>(nItem))
                                               : CXTPMenuHost::ControlFromItemId(nItem);
    if (target.pStatusFrame && target.pStatusFrame->m_hWnd)
    {
        if ((nFlags & MF_SEPARATOR) || !control)
            ShowReady(target.pStatusFrame);
        else
            target.pStatusFrame->SetMessageText(CXTPMenuHost::GetStatusText(control));
    }
    return TRUE;
}

BOOL OnMeasureItem(MEASUREITEMSTRUCT* pMeasure)
{
    if (pMeasure->CtlType != ODT_MENU || !CXTPMenuHost::IsKitItemData(pMeasure->itemData))
        return FALSE;
    // The picture with room on both sides, so that it does not touch the item's text.
    const int size = XTPGetIconSize(nullptr);
    pMeasure->itemWidth = static_cast<UINT>(size + 2 * kIconGap);
    pMeasure->itemHeight = static_cast<UINT>(size);
    return TRUE;
}

BOOL OnDrawItem(DRAWITEMSTRUCT* pDraw)
{
    if (pDraw->CtlType != ODT_MENU || !CXTPMenuHost::IsKitItemData(pDraw->itemData))
        return FALSE;
    // The control may be gone while its item is still on screen. The item is the kit's all the
    // same, so the message counts as handled and nothing is drawn.
    CXTPControl* control = CXTPMenuHost::ControlFromItemData(pDraw->itemData);
    if (!control)
        return TRUE;
    int size = XTPGetIconSize(nullptr);
    BOOL disabled = (pDraw->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    HICON icon = XTPImageManager()->GetControlIcon(control, size, disabled);
    if (!icon)
        return TRUE;
    const RECT& rc = pDraw->rcItem;
    // Centres the icon: a 16 pixel icon in a 22 pixel wide rectangle starting at 0 is drawn at x =
    // 3, which is the gap that OnMeasureItem asked for.
    int x = rc.left + (rc.right - rc.left - size) / 2;
    int y = rc.top + (rc.bottom - rc.top - size) / 2;
    if (pDraw->itemState & ODS_CHECKED)
    {
        // A ticked item with an icon shows the icon pressed in, as toolbars do.
        RECT frame = {x - 1, y - 1, x + size + 1, y + size + 1};
        ::DrawEdge(pDraw->hDC, &frame, BDR_SUNKENOUTER, BF_RECT);
    }
    ::DrawIconEx(pDraw->hDC, x, y, icon, size, size, 0, nullptr, DI_NORMAL);
    return TRUE;
}
}

BOOL CXTPMenuHost::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult, const Target& target)
{
    switch (message)
    {
    case WM_INITMENUPOPUP:
        if (HIWORD(lParam))
            return FALSE; // the window menu is the system's
        if (!OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), target))
            return FALSE;
        *pResult = 0;
        return TRUE;
    case WM_MENUSELECT:
        if (!OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam), target))
            return FALSE;
        *pResult = 0;
        return TRUE;
    case WM_EXITMENULOOP:
        ShowReady(target.pStatusFrame);
        // Only the status text is the kit's concern here; the window still gets the message.
        return FALSE;
    case WM_MEASUREITEM:
        // wParam is 0 when a menu sent the message and a control's id otherwise, so owner-drawn
        // controls of the window are passed over.
        if (wParam != 0 || !OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return FALSE;
        *pResult = TRUE;
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != 0 || !OnDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam)))
            return FALSE;
        *pResult = TRUE;
        return TRUE;
    case WM_COMMAND:
    {
        UINT id = LOWORD(wParam);
        // Only a plain menu choice gets through: a control's notification has its window in
        // lParam, and an accelerator has 1 in the high word.
        if (lParam != 0 || HIWORD(wParam) != 0 || id < XTP_ID_MENU_ALIAS_FIRST || id > XTP_ID_MENU_ALIAS_LAST)
            return FALSE;
        // An id of the range is consumed even when its control no longer exists, so it never
        // reaches the window as if it were a command.
        if (CXTPControl* control = ControlFromItemId(id))
            control->Execute();
        *pResult = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void CXTPMenuHost::RegisterMenu(HMENU hMenu, CXTPCommandBar* pBar)
{
    if (hMenu)
        Tables().menus[hMenu] = pBar;
}

// Must run before the handle is destroyed, because Windows can give the same value to a new menu,
// which would then be taken for this bar's.
void CXTPMenuHost::UnregisterMenu(HMENU hMenu)
{
    Tables().menus.erase(hMenu);
}

CXTPCommandBar* CXTPMenuHost::BarFromMenu(HMENU hMenu)
{
    if (!hMenu)
        return nullptr;
    auto& menus = Tables().menus;
    auto it = menus.find(hMenu);
    return it == menus.end() ? nullptr : it->second;
}

// Searches the slots in a ring from nextFree. With 4 slots and nextFree at 3, the order is 3, 0,
// 1, 2. The serial must not be 0, since 0 marks a free slot and the id would be handed out twice.
UINT CXTPMenuHost::AllocItemId(UINT nSerial)
{
    MenuTables& tables = Tables();
    const UINT count = static_cast<UINT>(tables.itemSerials.size());
    for (UINT n = 0; n < count; ++n)
    {
        UINT index = (tables.nextFree + n) % count;
        if (tables.itemSerials[index] == 0)
        {
            tables.itemSerials[index] = nSerial;
            // Starting the next search past this slot puts off the reuse of freed ids, so a late
            // message is less likely to reach a different control.
            tables.nextFree = (index + 1) % count;
            return XTP_ID_MENU_ALIAS_FIRST + index;
        }
    }
    return 0;
}

void CXTPMenuHost::FreeItemId(UINT nItemId)
{
    // Ids outside the range are ignored; inside it the subtraction gives a valid index.
    if (nItemId >= XTP_ID_MENU_ALIAS_FIRST && nItemId <= XTP_ID_MENU_ALIAS_LAST)
        Tables().itemSerials[nItemId - XTP_ID_MENU_ALIAS_FIRST] = 0;
}

CXTPControl* CXTPMenuHost::ControlFromItemId(UINT nItemId)
{
    if (nItemId < XTP_ID_MENU_ALIAS_FIRST || nItemId > XTP_ID_MENU_ALIAS_LAST)
        return nullptr;
    UINT serial = Tables().itemSerials[nItemId - XTP_ID_MENU_ALIAS_FIRST];
    return serial ? CXTPControl::FromSerial(serial) : nullptr;
}

ULONG_PTR CXTPMenuHost::MakeItemData(UINT nSerial)
{
    // The marker fills the upper 32 bits and the serial the lower: serial 0x2A becomes
    // 0x515800000000002A.
    return (static_cast<ULONG_PTR>(kItemMarker) << 32) | nSerial;
}

BOOL CXTPMenuHost::IsKitItemData(ULONG_PTR data)
{
    return (data >> 32) == kItemMarker;
}

CXTPControl* CXTPMenuHost::ControlFromItemData(ULONG_PTR data)
{
    return IsKitItemData(data) ? CXTPControl::FromSerial(static_cast<UINT>(data & 0xFFFFFFFFu)) : nullptr;
}

CString CXTPMenuHost::GetStatusText(CXTPControl* pControl)
{
    if (!pControl)
        return CString();
    if (!pControl->GetDescription().IsEmpty())
        return pControl->GetDescription();
    if (pControl->GetID() == 0)
        return CString();
    CString text = LoadStringById(pControl->GetID());
    // Command strings hold the prompt, a newline and then the tooltip, so "Opens a file\nOpen"
    // gives "Opens a file".
    int newline = text.Find(L'\n');
    return newline >= 0 ? text.Left(newline) : text;
}

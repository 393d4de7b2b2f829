/*
 * Keeps a heap record with an icon handle behind each list item and paints that icon in place of
 * text. AddIcon loads the icon, appends an empty string and attaches the record as item data;
 * DrawItem reads the record and DeleteItem frees it when the list drops the item. The sizes come
 * from virtual methods, so the larger box overrides only those.
 */
#include "controls/IconComboBox.h"

#include "framework/win/WinApp.h"

IMPLEMENT_DYNAMIC(CSmallIconComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CLargeIconComboBox, CSmallIconComboBox)

int CSmallIconComboBox::GetIconSize() const
{
    return m_scaler.IsScale150OrMore() ? 32 : 16;
}

int CSmallIconComboBox::GetItemSize() const
{
    return m_scaler.IsScale150OrMore() ? 36 : 18;
}

int CLargeIconComboBox::GetIconSize() const
{
    return m_scaler.IsScale150OrMore() ? 64 : 32;
}

int CLargeIconComboBox::GetItemSize() const
{
    return m_scaler.IsScale150OrMore() ? 68 : 34;
}

int CSmallIconComboBox::AddIcon(UINT nIconId)
{
    const int size = GetIconSize();
    // Loaded without LR_SHARED, so the icon belongs to this code and each failure path below has
    // to destroy it.
    HICON icon = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!icon)
        return -1;
    const int index = AddString(L"");
    if (index < 0)
    {
        ::DestroyIcon(icon);
        return -1;
    }
    auto* item = new SIconItem{icon, static_cast<int>(nIconId)};
    if (SetItemData(index, reinterpret_cast<DWORD_PTR>(item)) == CB_ERR)
    {
        DeleteString(index); // the record is not attached yet: freed here
        ::DestroyIcon(icon);
        delete item;
        return -1;
    }
    return index;
}

void CSmallIconComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // The scale must be known before the heights are set, because GetItemSize depends on it: 18
    // pixels at 125 %, 36 at 150 %. Index -1 below is the selection field of the closed box.
    m_scaler.UpdateForWindow(m_hWnd);
    SetItemHeight(-1, static_cast<UINT>(GetItemSize()));
    // The list measured its items before this object existed: give them their height too.
    SetItemHeight(0, static_cast<UINT>(GetItemSize()));
}

void CSmallIconComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(GetItemSize());
}

void CSmallIconComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const DRAWITEMSTRUCT& draw = *lpDrawItemStruct;
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    if (selected && (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)))
        ::FillRect(draw.hDC, &draw.rcItem, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    // An item losing the selection is wiped, otherwise the highlight would stay around the icon
    // and behind its transparent parts.
    if (!selected && (draw.itemAction & ODA_SELECT))
        ::FillRect(draw.hDC, &draw.rcItem, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // An item can be painted between AddString and SetItemData, when it has no record yet, and an
    // empty box is drawn with item -1. Both get their background only.
    if (draw.itemData == 0 || draw.itemData == static_cast<ULONG_PTR>(CB_ERR) || draw.itemID == static_cast<UINT>(-1))
        return;
    const auto* item = reinterpret_cast<const SIconItem*>(draw.itemData);
    const int size = GetIconSize();
    ::DrawIconEx(draw.hDC, draw.rcItem.left + 1, draw.rcItem.top + 1, item->hIcon, size, size, 0, nullptr, DI_NORMAL);
}

void CSmallIconComboBox::DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    auto* item = reinterpret_cast<SIconItem*>(lpDeleteItemStruct->itemData);
    if (!item || lpDeleteItemStruct->itemData == static_cast<ULONG_PTR>(CB_ERR))
        return;
    ::DestroyIcon(item->hIcon);
    delete item;
}

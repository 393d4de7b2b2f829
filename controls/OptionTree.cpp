/*
 * Implements a property tree of two child panes: the item list and, when the option is set, a pane
 * describing the focused item. Items hang together by parent, first-child and next-sibling links;
 * a second chain, starting at m_pVisibleHead, holds the items on display, and hit tests, focus
 * moves and scrolling walk that chain. Structural changes end in RefreshLayout, which has the list
 * pane recompute its scroll range, and the owner hears of them through NotifyOwner. All trees
 * share two fonts, made with the first tree and deleted with the last.
 */
#include "controls/OptionTree.h"

#include "controls/MemDCEx.h"
#include "core/DpiScaler.h"
#include "framework/gdi/Gdi.h"

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <vector>

namespace
{
// Shared by every tree of the process (user-interface thread only).
HFONT s_normalFont = nullptr;
HFONT s_boldFont = nullptr;
// The trees alive now. Whether it is empty decides when the fonts are made and deleted, and a
// colour change walks it to hand out the new font.
std::vector<COptionTree*> s_trees;

int CALLBACK FindFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found)
{
    if (_wcsicmp(font->lfFaceName, L"Tahoma") == 0)
        *reinterpret_cast<bool*>(found) = true;
    // Nonzero goes on with the enumeration; the flag is only ever set, so later families cannot
    // undo a match.
    return 1;
}

bool HasTahoma(HDC hDC)
{
    LOGFONTW query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    bool found = false;
    ::EnumFontFamiliesExW(hDC, &query, &FindFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

BOOL CALLBACK GiveFont(HWND hWnd, LPARAM font)
{
    ::SendMessageW(hWnd, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}
}

BEGIN_MESSAGE_MAP(COptionTreeInfo, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void COptionTreeInfo::OnPaint()
{
    // Made before the owner test because its constructor validates the window; without it WM_PAINT
    // would come again and again.
    CPaintDC paint(this);
    if (!m_pOwnerTree)
        return;
    RECT client;
    GetClientRect(&client);
    // Declared after the paint context and so destroyed before it, which is when the finished
    // picture is copied to the screen.
    CMemDCEx dc(&paint, &client);
    const HDC hDC = dc.m_hDC;
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    ::DrawEdge(hDC, &client, BDR_SUNKENOUTER, BF_RECT);
    RECT text = client;
    ::InflateRect(&text, -4, -4);
    const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF oldColor =
        ::SetTextColor(hDC, ::GetSysColor(m_pOwnerTree->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    CString title, description;
    if (COptionTreeItem* focus = m_pOwnerTree->GetFocusItem())
    {
        title = focus->GetCaption();
        description = focus->GetDescription();
    }
    else if (m_pOwnerTree->HasOption(DefaultInfoText))
    {
        title = L"No Item Selected";
        description = L"Select an item to see its description.";
    }
    RECT rcTitle = text;
    {
        // The first DrawText only measures: the description starts at the bottom edge found for
        // the title. The block ends the bold font's selection before the normal one is selected.
        CSelectObject font(hDC, COptionTree::GetBoldFont());
        ::DrawTextW(hDC, title, title.GetLength(), &rcTitle, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::DrawTextW(hDC, title, title.GetLength(), &rcTitle, DT_SINGLELINE | DT_NOPREFIX);
    }
    RECT rcDescription = {rcTitle.left, rcTitle.bottom, text.right, text.bottom};
    CSelectObject font(hDC, COptionTree::GetNormalFont());
    ::DrawTextW(hDC, description, description.GetLength(), &rcDescription, DT_WORDBREAK | DT_NOPREFIX);
    ::SetTextColor(hDC, oldColor);
    ::SetBkMode(hDC, oldMode);
}

BEGIN_MESSAGE_MAP(COptionTree, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

COptionTree::COptionTree()
{
    if (s_trees.empty())
        CreateSharedFonts();
    s_trees.push_back(this);
}

COptionTree::~COptionTree()
{
    // Items go first, while the window and the shared fonts still exist, because removing them
    // notifies the owner and destroys their editors.
    RemoveAllItems();
    s_trees.erase(std::remove(s_trees.begin(), s_trees.end(), this), s_trees.end());
    if (s_trees.empty())
        DeleteSharedFonts();
    if (m_hWnd)
        DestroyWindow();
}

// The handle is shared: callers must not delete it, nor keep it past a system colour change or the
// last tree.
HFONT COptionTree::GetNormalFont()
{
    return s_normalFont;
}

HFONT COptionTree::GetBoldFont()
{
    return s_boldFont;
}

void COptionTree::CreateSharedFonts()
{
    // Makes a repeated call, as after a colour change, replace the fonts instead of leaking them.
    DeleteSharedFonts();
    // The size of the structure before the padded border width: every Windows accepts it.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    CClientDCHandle screen(nullptr);
    LOGFONTW font = {};
    font.lfCharSet = static_cast<BYTE>(::GetTextCharsetInfo(screen.Get(), nullptr, 0));
    font.lfHeight = metrics.lfMenuFont.lfHeight;
    font.lfWeight = metrics.lfMenuFont.lfWeight;
    font.lfItalic = metrics.lfMenuFont.lfItalic;
    std::wcsncpy(font.lfFaceName, metrics.lfMenuFont.lfFaceName, LF_FACESIZE - 1);
    // Menu fonts with a charset value of 0 to 2 give way to Tahoma, or MS Sans Serif where Tahoma
    // is not installed; others keep their own face. Height, weight and italics stay those of the
    // menu font. wcsncpy fills the rest of the field with zeros, so nothing of a longer name
    // remains.
    if (metrics.lfMenuFont.lfCharSet <= 2)
        std::wcsncpy(font.lfFaceName, HasTahoma(screen.Get()) ? L"Tahoma" : L"MS Sans Serif", LF_FACESIZE - 1);
    s_normalFont = ::CreateFontIndirectW(&font);
    // Only the weight differs, so titles match the normal text in face and height.
    font.lfWeight = FW_BOLD;
    s_boldFont = ::CreateFontIndirectW(&font);
}

void COptionTree::DeleteSharedFonts()
{
    if (s_normalFont)
        ::DeleteObject(s_normalFont);
    if (s_boldFont)
        ::DeleteObject(s_boldFont);
    s_normalFont = s_boldFont = nullptr;
}

void COptionTree::OnSysColorChange()
{
    CWnd::OnSysColorChange();
    CreateSharedFonts();
    // Every editor of every tree takes the new font: none may keep a deleted one.
    for (COptionTree* tree : s_trees)
        if (tree->m_list.m_hWnd)
            ::EnumChildWindows(tree->m_list.m_hWnd, &GiveFont, reinterpret_cast<LPARAM>(s_normalFont));
    Redraw();
}

BOOL COptionTree::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nOptions, UINT nID)
{
    // Stored before the window is made, since OnCreate runs inside CWnd::Create and already reads
    // the options.
    m_nOptions = nOptions;
    LPCTSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, AfxGetSystemCursor(IDC_ARROW));
    return CWnd::Create(className, L"", dwStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

int COptionTree::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    RECT client;
    GetClientRect(&client);
    // Each pane learns its tree before its window exists, so that messages sent during creation
    // find the owner.
    m_info.SetOwnerTree(this);
    if (!m_info.Create(L"", WS_CHILD | WS_VISIBLE, client, this, kInfoId))
        return -1;
    m_list.SetOwnerTree(this);
    if (!m_list.CreateList(WS_CHILD | WS_VISIBLE | WS_VSCROLL, client, this, kListId))
        return -1;
    m_info.ShowWindow(HasOption(ShowInfoPane) ? SW_SHOW : SW_HIDE);
    ArrangePanes(client.right, client.bottom);
    // The tree shows itself even when the caller's style lacks WS_VISIBLE.
    ShowWindow(SW_SHOW);
    Redraw();
    return 0;
}

void COptionTree::Redraw()
{
    if (!m_hWnd)
        return;
    Invalidate();
    UpdateWindow();
}

int COptionTree::Scale(int n) const
{
    return CDpiScaler(m_hWnd).Scale(n, FALSE);
}

void COptionTree::ArrangePanes(int width, int height)
{
    // A minimised window reports a size of zero; the panes then keep their last places.
    if (width < 1 || height < 1)
        return;
    if (HasOption(ShowInfoPane))
    {
        // The description pane takes a fixed strip at the bottom and the list the rest: with a
        // strip of 75 in a height of 300, the list gets 0 to 225.
        const int info = Scale(50);
        m_info.MoveWindow(0, height - info, width, info);
        m_list.MoveWindow(0, 0, width, height - info);
    }
    else
        m_list.MoveWindow(0, 0, width, height);
    Redraw();
}

void COptionTree::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    ArrangePanes(cx, cy);
}

void COptionTree::OnPaint()
{
    CPaintDC dc(this); // validates; the panes draw everything
    // The tree has WS_CLIPCHILDREN and paints nothing itself, so its panes must be invalidated
    // here for Redraw to reach them.
    m_list.Invalidate();
    m_list.UpdateWindow();
    m_info.Invalidate();
    m_info.UpdateWindow();
}

void COptionTree::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    Redraw();
}

void COptionTree::OnSetFocus(CWnd* pOld)
{
    CWnd::OnSetFocus(pOld);
    Redraw();
}

void COptionTree::SetNotifyWindow(int on, CWnd* pWnd)
{
    m_pNotifyWnd = pWnd;
    // Only the value 1 turns notifications on; any other turns them off, though the window is
    // remembered either way.
    if (on == 1)
        m_nOptions |= OptionTreeStyle::NotifyOwner;
    else
        m_nOptions &= ~static_cast<UINT>(OptionTreeStyle::NotifyOwner);
    if (m_hWnd)
    {
        RECT client;
        GetClientRect(&client);
        ArrangePanes(client.right, client.bottom);
    }
    Redraw();
}

void COptionTree::SetColumn(int x)
{
    RECT client = {};
    if (m_hWnd)
        GetClientRect(&client);
    const int least = Scale(16);
    // Keeps the column a margin away from both edges: with a client width of 200 and a margin of
    // 16, x ends up between 16 and 184. Without a window, or with an empty client area, only the
    // left limit applies.
    x = std::max(x, least);
    if (!::IsRectEmpty(&client) && x >= client.right - least)
        x = client.right - least;
    m_nColumn = x;
    Redraw();
}

COptionTreeItem* COptionTree::InsertItem(COptionTreeItem* pItem, COptionTreeItem* pParent)
{
    if (!pItem)
        return nullptr;
    if (!pParent)
        pParent = &m_root;
    // A new item becomes the last child of its parent, so siblings stand in the order they were
    // inserted.
    COptionTreeItem* last = pParent->GetFirstChild();
    if (!last)
        pParent->SetFirstChild(pItem);
    else
    {
        while (last->GetNextSibling())
            last = last->GetNextSibling();
        last->SetNextSibling(pItem);
    }
    // The number comes from a running counter that RemoveItem does not lower. The links are
    // complete before the owner is told, so its handler can already walk from the item to its
    // parent and tree. The tree owns the item from here and RemoveItem deletes it, so it must come
    // from new.
    pItem->SetItemNumber(++m_nLastItemNumber);
    pItem->SetParentItem(pParent);
    pItem->SetTree(this);
    NotifyOwner(ItemInserted, pItem);
    RefreshLayout();
    Redraw();
    return pItem;
}

void COptionTree::RemoveItem(COptionTreeItem* pItem)
{
    // Null stands for the root: all its children are removed while the root itself, a member of
    // the tree, stays.
    COptionTreeItem* item = pItem ? pItem : &m_root;
    ClearVisible();
    // The owner is told while the item and its children are still whole, and gets null when the
    // whole tree is being emptied.
    NotifyOwner(ItemDeleting, pItem);
    // Each recursive call unlinks the child it deletes, so the first child is a new one every time
    // round and the loop ends when none is left.
    while (COptionTreeItem* child = item->GetFirstChild())
    {
        RemoveItem(child);
        RefreshLayout();
    }
    if (COptionTreeItem* parent = item->GetParentItem())
    {
        // Siblings are linked forwards only: unless the item is the first child, the one before it
        // has to be searched for and joined to the one after it.
        if (parent->GetFirstChild() == item)
            parent->SetFirstChild(item->GetNextSibling());
        else
            for (COptionTreeItem* sibling = parent->GetFirstChild(); sibling; sibling = sibling->GetNextSibling())
                if (sibling->GetNextSibling() == item)
                {
                    sibling->SetNextSibling(item->GetNextSibling());
                    break;
                }
    }
    if (item == &m_root)
        return;
    // The focus must not go on pointing at an item about to be deleted. SetFocusItem sends no
    // SelectionChanged; only MoveFocus does.
    if (item == m_pFocusItem)
        SetFocusItem(nullptr);
    item->DestroyEditor();
    delete item;
}

void COptionTree::ExpandAll()
{
    ForEachItem(&m_root, [](COptionTreeItem* item) {
        item->SetExpanded(TRUE);
        return TRUE;
    });
    RefreshLayout();
}

void COptionTree::SetFocusItem(COptionTreeItem* pItem)
{
    m_pFocusItem = pItem;
    // Can expand collapsed ancestors, so giving an item the focus may change the layout too.
    ScrollItemIntoView(pItem);
    Redraw();
}

LRESULT COptionTree::NotifyOwner(int code, COptionTreeItem* pItem)
{
    // Nothing is sent, and the result is 0, without a window, with the option off or when the
    // receiving window is gone. The CWnd object itself must still exist, since its handle is read
    // here. The style is qualified because this method has the same name.
    if (!m_hWnd || !HasOption(OptionTreeStyle::NotifyOwner) || !m_pNotifyWnd || !::IsWindow(m_pNotifyWnd->m_hWnd))
        return 0;
    switch (code)
    {
    case ItemInserted:
    case ItemDeleting:
    case ItemChanged:
    case SelectionChanged:
    case ItemExpanding:
    case ColumnDragStarting:
    case ItemActivating:
        break;
    default:
        return 0;
    }
    // Lives on the stack and is sent synchronously: the receiver must not keep the pointer. Its
    // answer is the result of this method.
    OptionTreeNotifyInfo info = {};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = static_cast<UINT>(code);
    info.pItem = pItem;
    return ::SendMessageW(m_pNotifyWnd->m_hWnd, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

COptionTreeItem* COptionTree::ItemFromPoint(POINT pt)
{
    // Item locations are measured from the top of the content, not of the window: with a scroll
    // position of 40, a point at y 10 is at 50 and hits an item at 45 with height 20.
    const int y = pt.y + m_nScrollPos;
    for (COptionTreeItem* item = m_pVisibleHead; item; item = item->GetNextVisible())
    {
        const int top = item->GetLocation().y;
        if (y >= top && y < top + item->GetItemHeight())
            return item;
    }
    return nullptr;
}

int COptionTree::ClassifyPoint(POINT pt)
{
    COptionTreeItem* item = ItemFromPoint(pt);
    if (!item)
        return HitNone;
    // The order of the tests matters. With the column at 100 and a tolerance of 5, x from 95 to
    // 105 grabs the divider and 106 onwards is the value. A category has no divider, so there 95
    // to 105 falls through to the expand box and the label.
    const int five = Scale(5);
    if (!item->IsCategory() && pt.x >= m_nColumn - five && pt.x <= m_nColumn + five)
        return HitColumn;
    if (pt.x > m_nColumn + five)
        return HitValue;
    if (item->ExpandBoxContains(POINT{pt.x, pt.y + m_nScrollPos}))
        return HitExpandBox;
    return HitLabel;
}

namespace
{
COptionTreeItem* LastOf(COptionTreeItem* head)
{
    COptionTreeItem* last = head;
    while (last && last->GetNextVisible())
        last = last->GetNextVisible();
    return last;
}
}

// The pattern of every focus move: the target gets the focus and the only selection, and a
// change of focus is reported.
COptionTreeItem* COptionTree::MoveFocus(COptionTreeItem* target, bool bEvenToNone)
{
    COptionTreeItem* old = m_pFocusItem;
    if (target || bEvenToNone)
        SetFocusItem(target);
    // Without a target the focus stays, is again the only selection, and nothing is reported; the
    // null result tells the caller that there was nowhere to go.
    if (m_pFocusItem)
    {
        SetAllSelected(FALSE);
        m_pFocusItem->SetSelected(TRUE);
    }
    if (m_pFocusItem != old)
        NotifyOwner(SelectionChanged, m_pFocusItem);
    return target;
}

COptionTreeItem* COptionTree::FocusFirstVisible()
{
    // Unlike the other moves, this one clears the focus when no item is visible.
    return MoveFocus(m_pVisibleHead, true);
}

COptionTreeItem* COptionTree::FocusLastVisible()
{
    return MoveFocus(LastOf(m_pVisibleHead), false);
}

COptionTreeItem* COptionTree::FocusNextVisible()
{
    // Without a focus the walk starts at the top; on the last item there is no next one and the
    // focus stays.
    return MoveFocus(m_pFocusItem ? m_pFocusItem->GetNextVisible() : m_pVisibleHead, false);
}

COptionTreeItem* COptionTree::FocusPreviousVisible()
{
    // The visible chain runs forwards only, so the item before the focus is found by walking from
    // the head. On the first item it stays null and the focus does not move.
    COptionTreeItem* previous = nullptr;
    if (!m_pFocusItem)
        previous = LastOf(m_pVisibleHead);
    else
        for (COptionTreeItem* item = m_pVisibleHead; item; item = item->GetNextVisible())
            if (item->GetNextVisible() == m_pFocusItem)
                previous = item;
    return MoveFocus(previous, false);
}

void COptionTree::SetAllSelected(BOOL bSelected, COptionTreeItem* pFrom)
{
    ForEachItem(pFrom ? pFrom : &m_root, [bSelected](COptionTreeItem* item) {
        item->SetSelected(bSelected);
        return TRUE;
    });
}

void COptionTree::ScrollItemIntoView(COptionTreeItem* pItem)
{
    if (!pItem)
        return;
    if (!IsInVisibleList(pItem))
    {
        // An item inside a collapsed branch is on no line: its ancestors are opened and the layout
        // redone before its location is used. The root is left out.
        for (COptionTreeItem* up = pItem->GetParentItem(); up && up != &m_root; up = up->GetParentItem())
            up->SetExpanded(TRUE);
        RefreshLayout();
        if (m_hWnd)
            UpdateWindow();
    }
    // Tested again because RefreshLayout does nothing without a window, so the item may still have
    // no line.
    if (!IsInVisibleList(pItem) || !m_list.m_hWnd)
        return;
    RECT rc;
    m_list.GetClientRect(&rc);
    ::OffsetRect(&rc, 0, m_nScrollPos);
    // The item's top edge is what gets tested, so the range ends one item height early to leave
    // room for the whole item.
    rc.bottom -= pItem->GetItemHeight();
    const POINT location = pItem->GetLocation();
    if (!::PtInRect(&rc, location))
    {
        // An item above the view goes to its top edge. For one below, with a client height of 100,
        // item height 20 and location 150, the target is 150 - 80 + 20 = 90, which leaves one item
        // height of room beneath it.
        const int target = location.y < rc.top ? location.y : location.y - (rc.bottom - rc.top) + pItem->GetItemHeight();
        m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(std::max(target, 0))));
    }
}

BOOL COptionTree::IsInVisibleList(const COptionTreeItem* pItem) const
{
    for (const COptionTreeItem* item = m_pVisibleHead; item; item = item->GetNextVisible())
        if (item == pItem)
            return TRUE;
    return FALSE;
}

void COptionTree::AppendVisible(COptionTreeItem* pItem)
{
    // Cuts the link left over from an earlier chain, which ClearVisible does not touch. An item
    // must therefore be appended only once per chain.
    pItem->SetNextVisible(nullptr);
    if (!m_pVisibleHead)
    {
        m_pVisibleHead = pItem;
        return;
    }
    LastOf(m_pVisibleHead)->SetNextVisible(pItem);
}

void COptionTree::ClearVisible()
{
    // Drops the head only; the items keep their old links until AppendVisible resets them.
    m_pVisibleHead = nullptr;
}

void COptionTree::ClearLabelRects()
{
    // Stale rectangles from an earlier layout would otherwise count in GetWidestLabelRect.
    ForEachItem(&m_root, [](COptionTreeItem* item) {
        item->SetLabelRect(RECT{});
        return TRUE;
    });
}

RECT COptionTree::GetWidestLabelRect()
{
    RECT widest = {};
    ForEachItem(&m_root, [&widest](COptionTreeItem* item) {
        // Compares right edges only, over items whose direct parent is expanded; categories and
        // the root are passed over. The result is an empty rectangle when nothing qualifies.
        if (!item->IsCategory() && item->GetParentItem() && item->GetParentItem()->IsExpanded() &&
            item->GetLabelRect().right > widest.right)
            widest = item->GetLabelRect();
        return TRUE;
    });
    return widest;
}

void COptionTree::RefreshLayout()
{
    // Items can be inserted before the window exists; OnCreate draws the tree later.
    if (!m_hWnd)
        return;
    m_list.RecalcScrollRange();
    Redraw();
}

void COptionTree::RefreshBranch(COptionTreeItem* pItem)
{
    ForEachItem(pItem, [](COptionTreeItem* item) {
        item->MoveEditor();
        return TRUE;
    });
    // The whole layout is redone, not just the branch, since opening or closing it moves every
    // item below.
    RefreshLayout();
}

void COptionTree::FitAllEditors()
{
    ForEachItem(&m_root, [](COptionTreeItem* item) {
        item->FitEditor();
        return TRUE;
    });
}

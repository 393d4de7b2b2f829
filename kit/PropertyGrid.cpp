/*
 * Draws and drives a two-column list whose rows are worked out anew from the categories on demand,
 * so painting, hit testing, keys and scrolling share the order GetVisibleRows gives. Input picks a
 * row through SetSelectedItem; EditSelected or ShowDropDown then lays an edit or a popup list over
 * it, and both hand their result to the item's SetValue, which repaints the row and notifies the
 * parent. The shared edit and the list are ended before the selection or the first shown row
 * changes. Losing the focus ends them too, so their closing code must stand being entered again.
 */
#include "kit/PropertyGrid.h"

#include "core/DpiScaler.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>
#include <initializer_list>

// The drop-down list of a row's choices: a popup list box below the value cell.
class CXTPPropertyGridDropDown : public CListBox
{
    DECLARE_MESSAGE_MAP()
public:
    explicit CXTPPropertyGridDropDown(CXTPPropertyGrid& grid) : m_grid(grid) {}

protected:
    // The base class runs first so that the list has settled its selection before GetCurSel reads
    // it. A release outside the client area chooses nothing and leaves the list open.
    // ChooseDropDown deletes this object, so no member may be used after it.
    void OnLButtonUp(UINT nFlags, CPoint point) override
    {
        CListBox::OnLButtonUp(nFlags, point);
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point))
            m_grid.ChooseDropDown(GetCurSel());
    }
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        if (nChar == VK_RETURN)
            m_grid.ChooseDropDown(GetCurSel());
        else if (nChar == VK_ESCAPE)
            m_grid.CloseDropDown();
        else
            CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    // Enter and Escape must reach OnKeyDown instead of being taken by a dialog as its default and
    // cancel keys.
    UINT OnGetDlgCode() override { return DLGC_WANTALLKEYS; }
    void OnKillFocus(CWnd* pNewWnd) override
    {
        CListBox::OnKillFocus(pNewWnd);
        m_grid.CloseDropDown();
    }
    // The grid's unique_ptr owns the object, so the end of the window must not delete it.
    void PostNcDestroy() override {}

private:
    CXTPPropertyGrid& m_grid;
};

BEGIN_MESSAGE_MAP(CXTPPropertyGridDropDown, CListBox)
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

// --- in-place edit

BEGIN_MESSAGE_MAP(CXTPPropertyGridInplaceEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CXTPPropertyGridInplaceEdit::~CXTPPropertyGridInplaceEdit()
{
    // Destroyed here, while the members that the message handlers use still exist; the base
    // destructor would be too late.
    if (m_hWnd)
        DestroyWindow();
}

// The window is created on first use and then reused for later rows; it is created again when the
// grid's window was destroyed in between. The grid and item are stored first because the key and
// focus handlers work through them.
BOOL CXTPPropertyGridInplaceEdit::Show(CXTPPropertyGrid& grid, CXTPPropertyGridItem& item, const CRect& rect,
                                       const CString& text)
{
    m_pGrid = &grid;
    m_pItem = &item;
    if (!m_hWnd && !Create(WS_CHILD | ES_AUTOHSCROLL, rect, &grid, 0))
        return FALSE;
    SetFont(grid.GetGridFont(), FALSE);
    MoveWindow(rect);
    SetWindowText(text);
    // The caret goes behind the text with nothing selected, so typing continues it: an edit opened
    // by typing 5 and followed by 7 holds 57.
    SetSel(text.GetLength(), text.GetLength());
    ShowWindow(SW_SHOW);
    SetFocus();
    return TRUE;
}

// Does nothing when the edit is not showing, so callers may use it freely. The text is read and
// the edit hidden before SetValue runs, because SetValue notifies the parent, whose handler should
// find the edit closed.
void CXTPPropertyGridInplaceEdit::Finish(BOOL bTake)
{
    if (!m_hWnd || m_bFinishing || !IsWindowVisible())
        return;
    // Hiding the focused edit makes it lose the focus, and OnKillFocus calls Finish(TRUE). Without
    // this flag an Escape, which asks for Finish(FALSE), would still store the text through that
    // inner call.
    m_bFinishing = TRUE;
    CString text;
    GetWindowText(text);
    CXTPPropertyGridItem* item = m_pItem;
    ShowWindow(SW_HIDE);
    if (bTake && item)
        item->SetValue(text);
    m_bFinishing = FALSE;
}

void CXTPPropertyGridInplaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CXTPPropertyGrid* grid = m_pGrid;
    if (nChar == VK_RETURN)
    {
        // The item is remembered before Finish, whose notification can lead the edit to be shown
        // for another row. The value is already stored and the focus back on the grid when the two
        // Enter hooks run, so a hook may move the selection or open another edit.
        CXTPPropertyGridItem* item = m_pItem;
        Finish(TRUE);
        if (grid)
            grid->SetFocus();
        OnEnterPressed();
        if (item)
            item->OnInplaceEnter();
        return;
    }
    if (nChar == VK_ESCAPE)
    {
        Finish(FALSE);
        if (grid)
            grid->SetFocus();
        return;
    }
    if ((nChar == VK_DOWN && (::GetKeyState(VK_MENU) & 0x8000)) || nChar == VK_F4)
    {
        Finish(TRUE);
        if (grid)
        {
            grid->SetFocus();
            grid->ShowDropDown();
        }
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CXTPPropertyGridInplaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Enter and Escape were handled as keys; the edit would only beep.
    if (nChar == L'\r' || nChar == 27)
        return;
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CXTPPropertyGridInplaceEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    Finish(TRUE);
}

namespace
{
// Whether the dialog manager asks about a Tab or an Escape key (WM_GETDLGCODE's message).
bool AsksAboutKey(const MSG* current, std::initializer_list<WPARAM> keys)
{
    // The lParam of WM_GETDLGCODE points to the key message being asked about, or is null for a
    // general question. A null gives false, so the callers then return their wider answer.
    const MSG* msg = current ? reinterpret_cast<const MSG*>(current->lParam) : nullptr;
    return msg && msg->message == WM_KEYDOWN && std::find(keys.begin(), keys.end(), msg->wParam) != keys.end();
}
}

UINT CXTPPropertyGridInplaceEdit::OnGetDlgCode()
{
    // Tab belongs to the dialog: the text is taken as the edit loses the focus, and the
    // focus moves on. Escape drops the text here; the next one reaches the dialog.
    if (AsksAboutKey(GetCurrentMessage(), {VK_TAB}))
        return DLGC_WANTCHARS;
    return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

// --- item

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value)
    : m_strCaption(caption ? caption : L""), m_strValue(value ? value : L"")
{
}

CXTPPropertyGridItem::~CXTPPropertyGridItem() = default;

void CXTPPropertyGridItem::SetCaption(LPCTSTR caption)
{
    m_strCaption = caption;
    if (m_pGrid && m_pGrid->m_hWnd)
        m_pGrid->Invalidate(FALSE);
}

// An equal value ends here without a notification, which also stops a parent's handler that sets
// the same value again from looping. The new value is stored before the grid is told, so handlers
// read it from the item.
void CXTPPropertyGridItem::SetValue(const CString& value)
{
    if (value == m_strValue)
        return;
    m_strValue = value;
    if (m_pGrid)
        m_pGrid->OnItemValueChanged(this);
}

// The item must be allocated with new and belong to no other parent, since a unique_ptr takes it
// over. The grid pointer may still be null here; Attach passes a later one down to the whole
// subtree.
CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* item)
{
    item->m_pParent = this;
    item->Attach(m_pGrid);
    m_children.emplace_back(item);
    if (m_pGrid)
        m_pGrid->OnItemsChanged();
    return item;
}

CXTPPropertyGridItem* CXTPPropertyGridItem::RemoveChildItem(CXTPPropertyGridItem* item)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [item](const std::unique_ptr<CXTPPropertyGridItem>& child) { return child.get() == item; });
    if (found == m_children.end())
        return nullptr;
    // The unique_ptr gives up the item before the erase, which would otherwise delete the object
    // being returned.
    found->release();
    m_children.erase(found);
    item->m_pParent = nullptr;
    if (m_pGrid)
    {
        // The selection must not stay on an item that has left the grid. Clearing it also ends an
        // open shared edit, and the item is still alive to take that text.
        if (m_pGrid->GetSelectedItem() == item)
            m_pGrid->SetSelectedItem(nullptr);
        m_pGrid->OnItemsChanged();
    }
    return item;
}

void CXTPPropertyGridItem::Attach(CXTPPropertyGrid* grid)
{
    m_pGrid = grid;
    for (auto& child : m_children)
        child->Attach(grid);
}

void CXTPPropertyGridItem::Expand()
{
    m_bExpanded = TRUE;
    if (m_pGrid)
        m_pGrid->OnItemsChanged();
}

void CXTPPropertyGridItem::Collapse()
{
    m_bExpanded = FALSE;
    if (m_pGrid)
        m_pGrid->OnItemsChanged();
}

void CXTPPropertyGridItem::Select()
{
    if (m_pGrid)
        m_pGrid->SetSelectedItem(this);
}

BOOL CXTPPropertyGridItem::IsSelected() const
{
    return m_pGrid && m_pGrid->GetSelectedItem() == this;
}

// Needs an item that is attached to a grid. EditSelected calls it on the selected row, and an
// override may return an edit of the row's own.
CXTPPropertyGridInplaceEdit& CXTPPropertyGridItem::GetInplaceEdit()
{
    return m_pGrid->GetSharedInplaceEdit();
}

// --- grid

BEGIN_MESSAGE_MAP(CXTPPropertyGrid, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CXTPPropertyGrid::CXTPPropertyGrid() = default;

// The window goes while the grid's members are intact, because OnDestroy uses the drop-down and
// the shared edit.
CXTPPropertyGrid::~CXTPPropertyGrid()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW), nullptr);
    // WS_BORDER is removed because the sunken client edge already frames the grid; both together
    // would draw two frames.
    if (!CreateEx(WS_EX_CLIENTEDGE, cls, L"", dwStyle & ~WS_BORDER, rect, pParentWnd, nID))
        return FALSE;
    // This has to follow the creation, as the scaler takes the window's handle to find the scale.
    UpdateMetrics();
    return TRUE;
}

// Sets both fonts, the row height and the button width from one scale, so text and rows keep their
// proportion. The negative font height asks for a character height without the internal leading.
// Each old font is deleted before its CFont object receives a new one.
void CXTPPropertyGrid::UpdateMetrics()
{
    CDpiScaler scaler(m_hWnd);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW lf = metrics.lfMessageFont;
    lf.lfHeight = -scaler.Scale(11, FALSE);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_boldFont.DeleteObject();
    m_boldFont.CreateFontIndirect(&lf);
    m_nRowHeight = scaler.Scale(18, FALSE);
    m_nButtonWidth = scaler.Scale(16, FALSE);
}

void CXTPPropertyGrid::OnDestroy()
{
    // The list is a popup owned by the root window, not a child of the grid, so it would outlive a
    // grid that is destroyed alone.
    CloseDropDown();
    if (m_sharedEdit.m_hWnd)
        m_sharedEdit.DestroyWindow();
    CWnd::OnDestroy();
}

// The new category starts collapsed: in the categorized order its items stay hidden until Expand
// is called. The category flag is set before the repaint is asked for, since drawing and clicks
// depend on it.
CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(LPCTSTR caption)
{
    auto category = std::make_unique<CXTPPropertyGridItem>(caption);
    category->m_bCategory = TRUE;
    category->Attach(this);
    m_categories.push_back(std::move(category));
    OnItemsChanged();
    return m_categories.back().get();
}

// Does nothing for a null argument, for an item without a parent, or when the item is already in
// that category. RemoveChildItem drops the selection, so it is restored once the item has its new
// place; the parent window then receives two selection notifications, first with a null item and
// then with this one.
void CXTPPropertyGrid::MoveItem(CXTPPropertyGridItem* item, CXTPPropertyGridItem* category)
{
    CXTPPropertyGridItem* parent = item ? item->GetParentItem() : nullptr;
    if (!parent || !category || parent == category)
        return;
    const BOOL selected = m_pSelected == item;
    category->AddChildItem(parent->RemoveChildItem(item));
    if (selected)
        SetSelectedItem(item);
}

void CXTPPropertyGrid::SetPropertySort(XTPPropertyGridSortOrder sort)
{
    m_sort = sort;
    OnItemsChanged();
}

// Collects the categories and their direct children; deeper descendants never become rows. A
// collapsed category hides its items only in the categorized order, as the flat orders show the
// items of every category.
std::vector<CXTPPropertyGridItem*> CXTPPropertyGrid::GetVisibleRows() const
{
    std::vector<CXTPPropertyGridItem*> rows;
    for (const auto& category : m_categories)
    {
        if (m_sort == xtpGridSortCategorized)
        {
            rows.push_back(category.get());
            if (!category->IsExpanded())
                continue;
        }
        for (const auto& child : category->GetChilds())
            rows.push_back(child.get());
    }
    // The comparison ignores case, and the stable sort keeps equal captions in the order added:
    // beta, Alpha and then alpha from a later category come out as Alpha, alpha, beta.
    if (m_sort == xtpGridSortAlphabetical)
        std::stable_sort(rows.begin(), rows.end(), [](const CXTPPropertyGridItem* a, const CXTPPropertyGridItem* b) {
            return a->GetCaption().CompareNoCase(b->GetCaption()) < 0;
        });
    return rows;
}

// The edit and the list are closed while the old row is still selected, because ChooseDropDown
// stores its choice in the selected item. A null item clears the selection and is notified as
// well. Without a window the selection is only remembered, and nothing is sent.
void CXTPPropertyGrid::SetSelectedItem(CXTPPropertyGridItem* item)
{
    if (item == m_pSelected)
        return;
    if (m_sharedEdit.m_hWnd && m_sharedEdit.IsWindowVisible())
        m_sharedEdit.Finish(TRUE);
    CloseDropDown();
    m_pSelected = item;
    if (m_hWnd)
    {
        EnsureVisible(item);
        Invalidate(FALSE);
    }
    Notify(PGN_SELECTION_CHANGED, item);
}

BOOL CXTPPropertyGrid::SelectNextRow()
{
    const std::vector<CXTPPropertyGridItem*> rows = GetVisibleRows();
    const auto at = std::find(rows.begin(), rows.end(), m_pSelected);
    // The end test comes first: stepping past the end iterator for a selection that is not shown
    // would be invalid.
    if (at == rows.end() || at + 1 == rows.end())
        return FALSE;
    SetSelectedItem(*(at + 1));
    return TRUE;
}

// The position is relative to the first row shown: with rows 18 high and row 3 at the top, row 5
// spans 36 to 54. Rows scrolled off above get a negative top, and an item that is not shown gets
// an empty rectangle.
CRect CXTPPropertyGrid::GetRowRect(const CXTPPropertyGridItem* item) const
{
    CRect client;
    GetClientRect(&client);
    const std::vector<CXTPPropertyGridItem*> rows = GetVisibleRows();
    const auto at = std::find(rows.begin(), rows.end(), item);
    if (at == rows.end())
        return CRect();
    const int top = (static_cast<int>(at - rows.begin()) - m_nTopRow) * m_nRowHeight;
    return CRect(client.left, top, client.right, top + m_nRowHeight);
}

// The value takes the right half, less the drop-down button: in a row 200 wide with a button of
// 16, it runs from 100 to 184 and the button from 184 to 200.
CRect CXTPPropertyGrid::GetValueRect(const CXTPPropertyGridItem* item) const
{
    CRect row = GetRowRect(item);
    row.left = row.left + row.Width() / 2;
    if (item && item->HasDropDown())
        row.right -= m_nButtonWidth;
    return row;
}

CRect CXTPPropertyGrid::GetDropButtonRect(const CXTPPropertyGridItem* item) const
{
    if (!item || !item->HasDropDown())
        return CRect();
    CRect row = GetRowRect(item);
    row.left = row.right - m_nButtonWidth;
    return row;
}

// Only the height of the point matters: with rows 18 high and row 3 at the top, y = 40 gives 2 + 3
// = row 5. Negative heights are refused first because division rounds toward zero and would make
// -5 hit the top row.
CXTPPropertyGridItem* CXTPPropertyGrid::HitTest(CPoint point) const
{
    if (point.y < 0)
        return nullptr;
    const std::vector<CXTPPropertyGridItem*> rows = GetVisibleRows();
    const size_t index = static_cast<size_t>(point.y / m_nRowHeight + m_nTopRow);
    return index < rows.size() ? rows[index] : nullptr;
}

void CXTPPropertyGrid::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd erases nothing, so the whole client area is filled here, including the part
    // below the last row.
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    const BOOL focused = ::GetFocus() == m_hWnd;
    CSelectObject font(dc, m_font);
    const COLORREF gridLine = ::GetSysColor(COLOR_BTNFACE);
    const int middle = client.Width() / 2;
    const int pad = m_nRowHeight / 4;
    const std::vector<CXTPPropertyGridItem*> rows = GetVisibleRows();
    // One row more than fits whole is drawn, for the partly visible one at the bottom: a height of
    // 100 with rows of 18 holds 5 whole rows and draws up to 6.
    const size_t last = std::min(rows.size(), static_cast<size_t>(m_nTopRow + GetPageRows() + 1));
    for (size_t index = static_cast<size_t>(m_nTopRow); index < last; ++index)
    {
        CXTPPropertyGridItem* item = rows[index];
        CRect row = GetRowRect(item);
        if (item->IsCategory())
        {
            dc.FillSolidRect(&row, gridLine);
            font.Select(m_boldFont);
            dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
            CRect text = row;
            text.left += pad;
            dc.DrawText(CString(item->IsExpanded() ? L"\x2212 " : L"+ ") + item->GetCaption(), &text,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
            font.Select(m_font);
            continue;
        }
        CRect caption(row.left, row.top, middle, row.bottom);
        const BOOL selected = item == m_pSelected;
        // The highlight turns grey without the focus, which is why OnSetFocus and OnKillFocus ask
        // for a repaint.
        if (selected)
            dc.FillSolidRect(&caption, ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        dc.SetTextColor(::GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        CRect text = caption;
        text.left += pad;
        text.right -= pad;
        dc.DrawText(item->GetCaption(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc.SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        text = GetValueRect(item);
        text.left += pad;
        text.right -= pad;
        dc.DrawText(item->GetValue(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (selected && item->HasDropDown())
        {
            CRect button = GetDropButtonRect(item);
            dc.DrawFrameControl(&button, DFC_SCROLL, DFCS_SCROLLDOWN);
        }
        CPen pen(PS_SOLID, 1, gridLine);
        CSelectObject penSelection(dc, pen);
        dc.MoveTo(row.left, row.bottom - 1);
        dc.LineTo(row.right, row.bottom - 1);
        dc.MoveTo(middle, row.top);
        dc.LineTo(middle, row.bottom);
    }
}

void CXTPPropertyGrid::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Taking the focus first makes an open edit store its text before the click changes the
    // selection or folds a category.
    SetFocus();
    CXTPPropertyGridItem* item = HitTest(point);
    if (!item)
        return;
    if (item->IsCategory())
    {
        item->IsExpanded() ? item->Collapse() : item->Expand();
        return;
    }
    // Read before the selection changes, so the first click on a value only selects the row and a
    // further click opens the edit. The button's area opens the list at once, even on a row that
    // was not selected.
    const BOOL wasSelected = item == m_pSelected;
    SetSelectedItem(item);
    if (GetDropButtonRect(item).PtInRect(point))
        ShowDropDown();
    else if (wasSelected && GetValueRect(item).PtInRect(point))
        EditSelected();
}

void CXTPPropertyGrid::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CXTPPropertyGridItem* item = HitTest(point);
    if (item && !item->IsCategory())
    {
        SetSelectedItem(item);
        // The cast gives both branches the type void, as EditSelected returns nothing.
        item->HasDropDown() ? (void)ShowDropDown() : EditSelected();
    }
}

void CXTPPropertyGrid::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pSelected && m_pSelected->OnKeyDown(nChar))
        return;
    const std::vector<CXTPPropertyGridItem*> rows = GetVisibleRows();
    if (rows.empty())
        return;
    // The search ends at rows.end() when nothing is selected or the selected row is hidden in a
    // collapsed category; Up and Down then start at the first row. At either end of the list the
    // selection stays where it is.
    auto at = std::find(rows.begin(), rows.end(), m_pSelected);
    switch (nChar)
    {
    case VK_DOWN:
        if ((::GetKeyState(VK_MENU) & 0x8000) && m_pSelected)
            ShowDropDown();
        else
            SetSelectedItem(at == rows.end() ? rows.front() : at + 1 == rows.end() ? *at : *(at + 1));
        return;
    case VK_UP:
        SetSelectedItem(at == rows.end() || at == rows.begin() ? rows.front() : *(at - 1));
        return;
    case VK_HOME:
        SetSelectedItem(rows.front());
        return;
    case VK_END:
        SetSelectedItem(rows.back());
        return;
    case VK_F2:
        EditSelected();
        return;
    case VK_F4:
        ShowDropDown();
        return;
    default:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

// The row sees the character first. Enter opens the edit on the current value, while a printable
// character replaces that value as the starting text. Control characters and 127 (delete) start
// nothing.
void CXTPPropertyGrid::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pSelected || m_pSelected->IsCategory())
        return;
    if (m_pSelected->OnChar(nChar))
        return;
    if (nChar == L'\r')
    {
        EditSelected();
        return;
    }
    if (nChar >= L' ' && nChar != 127)
    {
        const wchar_t typed[2] = {static_cast<wchar_t>(nChar), 0};
        EditSelected(typed);
    }
}

void CXTPPropertyGrid::EditSelected(LPCTSTR typed)
{
    if (!m_pSelected || m_pSelected->IsCategory())
        return;
    CloseDropDown();
    CRect rect = GetValueRect(m_pSelected);
    // The edit is a little smaller than the cell so that the lines around it stay visible.
    rect.DeflateRect(2, 1);
    m_pSelected->GetInplaceEdit().Show(*this, *m_pSelected, rect, typed ? CString(typed) : m_pSelected->GetValue());
}

BOOL CXTPPropertyGrid::ShowDropDown()
{
    if (!m_pSelected || !m_pSelected->HasDropDown())
        return FALSE;
    CloseDropDown();
    CRect cell = GetRowRect(m_pSelected);
    // Half of the full row is taken instead of GetValueRect, so the list also spans the width of
    // the button.
    cell.left += cell.Width() / 2;
    ClientToScreen(&cell);
    const int count = static_cast<int>(m_pSelected->GetConstraints().size());
    // At most 8 choices show at once and the rest scroll. With rows 18 high, 3 choices give 3 * 16
    // + 4 = 52 and 20 choices give 8 * 16 + 4 = 132; the item height set below must match this row
    // size.
    const int height = std::min(count, 8) * (m_nRowHeight - 2) + 4;
    m_dropDown = std::make_unique<CXTPPropertyGridDropDown>(*this);
    HWND owner = ::GetAncestor(m_hWnd, GA_ROOT);
    if (!m_dropDown->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"LISTBOX", L"",
                              WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, cell.left,
                              cell.bottom, cell.Width(), height, owner, nullptr))
    {
        m_dropDown.reset();
        return FALSE;
    }
    m_dropDown->SetFont(&m_font, FALSE);
    m_dropDown->SendMessage(LB_SETITEMHEIGHT, 0, m_nRowHeight - 2);
    // The list is created without LBS_SORT, so its indexes equal those of the constraints, which
    // ChooseDropDown relies on.
    for (const CString& choice : m_pSelected->GetConstraints())
        m_dropDown->AddString(choice);
    // A value that is not among the choices starts the list at its first entry. This changes
    // nothing until the user chooses.
    const int current = m_dropDown->FindStringExact(-1, m_pSelected->GetValue());
    m_dropDown->SetCurSel(current < 0 ? 0 : current);
    m_dropDown->ShowWindow(SW_SHOW);
    m_dropDown->SetFocus();
    return TRUE;
}

BOOL CXTPPropertyGrid::IsDropDownVisible() const
{
    return m_dropDown && m_dropDown->m_hWnd && m_dropDown->IsWindowVisible();
}

CListBox* CXTPPropertyGrid::GetDropDownList()
{
    return IsDropDownVisible() ? m_dropDown.get() : nullptr;
}

// An index out of range, such as the -1 of a list without a selection, only closes the list.
// Otherwise the value is stored last, so the parent's handler runs with the list gone and the
// focus on the grid.
void CXTPPropertyGrid::ChooseDropDown(int index)
{
    CXTPPropertyGridItem* item = m_pSelected;
    if (item && index >= 0 && index < static_cast<int>(item->GetConstraints().size()))
    {
        // A copy, because the parent's handler may change the constraints while SetValue is still
        // using the text.
        const CString value = item->GetConstraints()[index];
        CloseDropDown();
        SetFocus();
        item->SetValue(value);
        return;
    }
    CloseDropDown();
    SetFocus();
}

void CXTPPropertyGrid::CloseDropDown()
{
    if (!m_dropDown)
        return;
    // Taken out first: destroying the list takes its focus, which closes it again.
    std::unique_ptr<CXTPPropertyGridDropDown> list = std::move(m_dropDown);
    if (list->m_hWnd)
        list->DestroyWindow();
}

void CXTPPropertyGrid::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (m_pSelected)
        InvalidateRect(GetRowRect(m_pSelected), FALSE);
}

void CXTPPropertyGrid::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate(FALSE);
}

UINT CXTPPropertyGrid::OnGetDlgCode()
{
    // Tab and Escape belong to the dialog (the focus moves on; the dialog closes); Enter and
    // the other keys are the grid's.
    if (AsksAboutKey(GetCurrentMessage(), {VK_TAB, VK_ESCAPE}))
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
}

void CXTPPropertyGrid::OnItemValueChanged(CXTPPropertyGridItem* item)
{
    if (m_hWnd)
        InvalidateRect(GetRowRect(item), FALSE);
    Notify(PGN_ITEMVALUE_CHANGED, item);
}

// Called after rows are added, removed, folded or reordered. Before the window exists there is
// nothing to update, and the WM_SIZE of its creation sets the scroll bar up.
void CXTPPropertyGrid::OnItemsChanged()
{
    if (!m_hWnd)
        return;
    UpdateScrollBar();
    Invalidate(FALSE);
}

int CXTPPropertyGrid::GetPageRows() const
{
    CRect client;
    GetClientRect(&client);
    return std::max(1, client.Height() / std::max(1, m_nRowHeight));
}

// The first shown row is clamped before it is reported, so removing or folding rows cannot leave
// the view past the end. Setting the bar may show or hide it and so bring a WM_SIZE back here;
// only the width changes then, so the second pass finds the same page.
void CXTPPropertyGrid::UpdateScrollBar()
{
    const int rowCount = static_cast<int>(GetVisibleRows().size());
    const int page = GetPageRows();
    m_nTopRow = std::max(0, std::min(m_nTopRow, rowCount - page));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The maximum is inclusive, and Windows lets the position go up to the maximum less the page
    // plus 1: 30 rows with a page of 10 give 29 and a last position of 20. When all rows fit, the
    // bar disappears.
    info.nMax = rowCount > 0 ? rowCount - 1 : 0;
    info.nPage = static_cast<UINT>(page);
    info.nPos = m_nTopRow;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void CXTPPropertyGrid::SetTopRow(int index)
{
    const int rowCount = static_cast<int>(GetVisibleRows().size());
    // Callers may pass values beyond either end. With 30 rows and a page of 10, -1 becomes 0 and
    // 30 becomes 20; with fewer rows than a page the upper limit is negative and the outer max
    // makes it 0.
    index = std::max(0, std::min(index, rowCount - GetPageRows()));
    if (index == m_nTopRow)
        return;
    // The edit and the drop-down sit over a row that moves: the edit keeps its text.
    if (m_sharedEdit.m_hWnd && m_sharedEdit.IsWindowVisible())
        m_sharedEdit.Finish(TRUE);
    CloseDropDown();
    m_nTopRow = index;
    UpdateScrollBar();
    Invalidate(FALSE);
}

// A row above the view becomes the first one, and a row below it the last whole one: with row 3 at
// the top and a page of 5, row 12 scrolls to 12 - 5 + 1 = 8, which shows rows 8 to 12. An item
// that is not shown scrolls nothing.
void CXTPPropertyGrid::EnsureVisible(const CXTPPropertyGridItem* item)
{
    if (!m_hWnd || !item)
        return;
    const std::vector<CXTPPropertyGridItem*> rows = GetVisibleRows();
    const auto at = std::find(rows.begin(), rows.end(), item);
    if (at == rows.end())
        return;
    const int index = static_cast<int>(at - rows.begin());
    const int page = GetPageRows();
    if (index < m_nTopRow)
        SetTopRow(index);
    else if (index >= m_nTopRow + page)
        SetTopRow(index - page + 1);
}

void CXTPPropertyGrid::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The scroll position is fitted to the new height first, as EnsureVisible then measures from
    // it.
    UpdateScrollBar();
    if (m_pSelected)
        EnsureVisible(m_pSelected);
    Invalidate(FALSE);
}

void CXTPPropertyGrid::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int page = GetPageRows();
    switch (nSBCode)
    {
    case SB_LINEUP: SetTopRow(m_nTopRow - 1); break;
    case SB_LINEDOWN: SetTopRow(m_nTopRow + 1); break;
    case SB_PAGEUP: SetTopRow(m_nTopRow - page); break;
    case SB_PAGEDOWN: SetTopRow(m_nTopRow + page); break;
    case SB_TOP: SetTopRow(0); break;
    case SB_BOTTOM: SetTopRow(static_cast<int>(GetVisibleRows().size())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
    {
        // nPos holds only 16 bits: the track position comes from the bar.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(m_hWnd, SB_VERT, &info);
        SetTopRow(info.nTrackPos);
        break;
    }
    default: break;
    }
}

BOOL CXTPPropertyGrid::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    UINT linesPerNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    // The page setting is a marker with the largest UINT value, not a count, so it must be
    // replaced before the multiplication.
    if (linesPerNotch == WHEEL_PAGESCROLL)
        linesPerNotch = static_cast<UINT>(GetPageRows());
    // Fine wheels send parts of a notch, which add up here: three movements of 40 scroll once, at
    // the third. The remainder keeps its sign, so -150 scrolls one notch down and leaves -30.
    m_nWheelDelta += zDelta;
    const int notches = m_nWheelDelta / WHEEL_DELTA;
    m_nWheelDelta -= notches * WHEEL_DELTA;
    if (notches != 0)
        SetTopRow(m_nTopRow - notches * static_cast<int>(linesPerNotch));
    return TRUE;
}

// The message is sent, not posted, so the parent's handler has finished when this returns. The
// structure lives on the stack, so the handler must not keep its address, and pItem is null when
// the selection was cleared.
void CXTPPropertyGrid::Notify(UINT code, CXTPPropertyGridItem* item)
{
    CWnd* parent = m_hWnd ? GetParent() : nullptr;
    if (!parent)
        return;
    NMPROPERTYGRID notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = code;
    notify.pItem = item;
    parent->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

/*
 * Draws the rows of an option tree and keeps each row's selection, expansion and edit state.
 * DrawRow is the centre: it records where the row lies, paints it, then calls itself for the
 * expanded children, so one call on an item paints its whole open branch. The rectangles it stores
 * are what later hit tests and editor placement read, so they are only as fresh as the last paint.
 * Value painting and editors are reached through virtual hooks that are empty here.
 */
#include "controls/OptionTreeItem.h"

#include "controls/OptionTree.h"
#include "core/DpiScaler.h"
#include "framework/gdi/Gdi.h"

namespace
{
// Item sizes follow the monitor nearest the screen's origin.
int ScaleItem(int n)
{
    return CDpiScaler().Scale(n, FALSE);
}

void FillColor(HDC hDC, const RECT& rc, COLORREF color)
{
    // With ETO_OPAQUE and no characters, ExtTextOutW just fills the rectangle with the background
    // colour, so no brush has to be created or freed.
    const COLORREF old = ::SetBkColor(hDC, color);
    ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, old);
}

int TextWidth(HDC hDC, const wchar_t* text, int length)
{
    SIZE size = {};
    ::GetTextExtentPoint32W(hDC, text, length, &size);
    return size.cx;
}
}

COptionTreeItem::COptionTreeItem()
    : m_nHeight(ScaleItem(21)), m_crValueBack(::GetSysColor(COLOR_WINDOW)), m_crValueText(::GetSysColor(COLOR_BTNTEXT)),
      m_crCategory(::GetSysColor(COLOR_BTNFACE)), m_crCaptionText(::GetSysColor(COLOR_BTNTEXT)),
      m_crCaptionBack(::GetSysColor(COLOR_WINDOW))
{
}

COptionTreeItem::~COptionTreeItem() = default;

void COptionTreeItem::PaintValue(HDC, const RECT&) {}
void COptionTreeItem::ShowEditor() {}
void COptionTreeItem::FitEditor() {}
void COptionTreeItem::MoveEditor() {}
void COptionTreeItem::HideEditor() {}
void COptionTreeItem::DestroyEditor() {}
void COptionTreeItem::Deselected() {}
void COptionTreeItem::Selected() {}
void COptionTreeItem::ExpandChanged(BOOL) {}

BOOL COptionTreeItem::IsCategory() const
{
    // An item that is in no tree is not a category, whatever its parent.
    return m_pTree && m_pParent == m_pTree->GetRoot();
}

void COptionTreeItem::SetExpanded(BOOL bExpanded)
{
    if (!m_pTree)
        return;
    m_bExpanded = bExpanded ? 1 : 0;
    // Descendants keep their own expanded flags; they only get the ExpandChanged call. The
    // lambda's TRUE merely satisfies ForEachItem, whose result is ignored here.
    m_pTree->ForEachItem(this, [bExpanded](COptionTreeItem* item) {
        item->ExpandChanged(bExpanded);
        return TRUE;
    });
}

void COptionTreeItem::SetSelected(BOOL bSelected)
{
    // The flag changes before the hook runs, so Selected and Deselected see the new state. They
    // run even when the state was already the same.
    m_bSelected = bSelected ? 1 : 0;
    if (bSelected)
        Selected();
    else
        Deselected();
}

void COptionTreeItem::BeginEdit()
{
    m_bCommitDone = 0;
    ShowEditor();
}

void COptionTreeItem::CommitEdit()
{
    if (m_bCommitDone == 1)
        return;
    // Set before HideEditor and the notification, so a CommitEdit that either of them triggers
    // returns at once instead of reporting the change twice.
    m_bCommitDone = 1;
    if (!m_pTree)
        return;
    HideEditor();
    // The item must still exist when this returns, because RefreshBranch uses it next.
    m_pTree->NotifyOwner(ItemChanged, this);
    m_pTree->RefreshBranch(this);
}

int COptionTreeItem::GetBranchHeight() const
{
    // A collapsed item counts only its own row. An expanded item of height 21 with two leaf
    // children of 21 gives 63.
    int height = m_nHeight;
    if (IsExpanded())
        for (const COptionTreeItem* child = m_pFirstChild; child; child = child->m_pNextSibling)
            height += child->GetBranchHeight();
    return height;
}

int COptionTreeItem::DrawRow(HDC hDC, const RECT& rcList, int x, int y)
{
    if (!m_pTree)
        return 0;
    const int column = m_pTree->GetColumn();
    // Only y scrolls. With y = 100 and a scroll position of 40 the row is painted at 60.
    const int yScreen = y - m_pTree->GetScrollPos();
    const int h = m_nHeight;
    const bool category = IsCategory() != FALSE;
    const int margin = ScaleItem(16);
    // Appending before the children are drawn keeps the chain in top-to-bottom order.
    m_pTree->AppendVisible(this);
    m_ptLocation = {x, y};
    // The bottom stops one pixel short of the row, leaving that pixel for the separator line.
    m_rcValue = {column + ScaleItem(5), yScreen, rcList.right, yScreen + h - 1};
    RECT rcCaption = {x + margin, yScreen, category ? rcList.right : column, yScreen + h};

    if (category)
    {
        const bool shade = m_pTree->HasOption(ShadeCategories) || !m_pTree->IsWindowEnabled();
        RECT band = {rcList.left + margin, yScreen, rcList.left + margin + (rcList.right - rcList.left + 1), yScreen + h};
        FillColor(hDC, band, shade ? m_crCategory : ::GetSysColor(COLOR_WINDOW));
    }
    else
    {
        RECT back = {column, yScreen, rcList.right - 2, yScreen + h - 1};
        FillColor(hDC, back, m_crValueBack);
    }

    if (m_pFirstChild)
    {
        const int left = margin / 2 - ScaleItem(4);
        const int top = y + ScaleItem(5);
        // Kept in unscrolled list coordinates, unlike the value and label rectangles, which have
        // the scroll position taken off. A point must be converted before it is tested against
        // this box.
        m_rcExpandBox = {left, top, left + ScaleItem(9) - 1, top + ScaleItem(9) - 1};
        // A category's box is left hollow so that its band shows through.
        DrawExpandBox(hDC, left, top - m_pTree->GetScrollPos(), IsExpanded(), !category);
    }
    else
        ::SetRectEmpty(&m_rcExpandBox);

    // The clip keeps a long caption and its highlight from running over the value column.
    if (!category)
    {
        ::IntersectClipRect(hDC, rcCaption.left, rcCaption.top, rcCaption.right, rcCaption.bottom);
        FillColor(hDC, rcCaption, m_crCaptionBack);
    }

    if (!IsBlankText(m_strCaption))
    {
        CSelectObject font(hDC, category ? COptionTree::GetBoldFont() : COptionTree::GetNormalFont());
        COLORREF textColor = m_crCaptionText;
        const int oldMode = ::SetBkMode(hDC, TRANSPARENT);
        if (m_bSelected)
        {
            CSelectObject pen(hDC, ::GetStockObject(NULL_PEN));
            CGdiHandle brush(::CreateSolidBrush(::GetSysColor(COLOR_HIGHLIGHT)));
            CSelectObject brushSel(hDC, brush.Get());
            // Rectangle leaves out the bottom and right edges with a null pen: one more each.
            ::Rectangle(hDC, margin, rcCaption.top, rcCaption.right + ScaleItem(5) + 1, rcCaption.bottom + 1);
            textColor = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        }
        // Tested after the selection, so a disabled tree greys the selected caption too.
        if (!m_pTree->IsWindowEnabled())
            textColor = ::GetSysColor(COLOR_GRAYTEXT);
        const COLORREF oldColor = ::SetTextColor(hDC, textColor);
        RECT rcText = rcCaption;
        rcText.left += ScaleItem(5);
        CString shown = FitTextWithEllipsis(hDC, m_strCaption, rcText.right - rcText.left, 1);
        ::DrawTextW(hDC, shown, shown.GetLength(), &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::DrawTextW(hDC, shown, shown.GetLength(), &rcText, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // DT_CALCRECT has shrunk rcText to the text as shown, so the label covers the possibly
        // shortened caption, not the whole cell. A blank caption leaves the old rectangle in
        // place.
        m_rcLabel = rcText;
        ::SetTextColor(hDC, oldColor);
        ::SetBkMode(hDC, oldMode);
    }
    ::SelectClipRgn(hDC, nullptr);

    DrawHorizontalLine(hDC, margin, yScreen + h - 1, rcList.right);
    if (category)
        DrawHorizontalLine(hDC, margin, yScreen - 1, rcList.right);
    DrawVerticalLine(hDC, margin, rcList.top, rcList.bottom);
    if (!category)
        DrawVerticalLine(hDC, column, yScreen, h);

    if (!category)
    {
        ::IntersectClipRect(hDC, m_rcValue.left, m_rcValue.top, m_rcValue.right, m_rcValue.bottom);
        PaintValue(hDC, m_rcValue);
        ::SelectClipRgn(hDC, nullptr);
    }

    int total = h;
    if (m_pFirstChild && IsExpanded())
    {
        // Children of a category start at its own x; each deeper level moves right by one margin.
        const int childX = category ? x : x + margin;
        for (COptionTreeItem* child = m_pFirstChild; child; child = child->m_pNextSibling)
            total += child->DrawRow(hDC, rcList, childX, y + total);
    }
    // The caller adds this to place the next sibling: at y = 0 with rows of 21, two leaf children
    // go to 21 and 42, and 63 is returned.
    return total;
}

void COptionTreeItem::DrawExpandBox(HDC hDC, int left, int top, BOOL bExpanded, BOOL bFilled)
{
    const int nine = ScaleItem(9);
    const int four = ScaleItem(4);
    // Pen and brush are declared before the selectors, so they are destroyed after them; GDI
    // should not delete an object that is still selected.
    CGdiHandle pen(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
    CGdiHandle brush(bFilled ? ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)) : nullptr);
    CSelectObject penSel(hDC, pen.Get());
    CSelectObject brushSel(hDC, bFilled ? brush.Get() : ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(hDC, left, top, left + nine, top + nine);
    CSelectObject black(hDC, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(hDC, left + 2, top + four, nullptr);
    ::LineTo(hDC, left + nine - 2, top + four);
    if (!bExpanded)
    {
        ::MoveToEx(hDC, left + four, top + 2, nullptr);
        ::LineTo(hDC, left + four, top + nine - 2);
    }
}

void COptionTreeItem::DrawHorizontalLine(HDC hDC, int x, int y, int length)
{
    FillColor(hDC, RECT{x, y, x + length, y + 1}, ::GetSysColor(COLOR_BTNSHADOW));
}

void COptionTreeItem::DrawVerticalLine(HDC hDC, int x, int y, int length)
{
    FillColor(hDC, RECT{x, y, x + 1, y + length}, ::GetSysColor(COLOR_BTNSHADOW));
}

CString COptionTreeItem::FitTextWithEllipsis(HDC hDC, const CString& text, int width, int margin)
{
    const int length = text.GetLength();
    if (length == 0 || margin + TextWidth(hDC, text, length) <= width)
        return text;
    const int ellipsis = TextWidth(hDC, L"...", 3);
    // Used when no shortened text fits, so at least one character stays even if the result is
    // wider than the space.
    int keep = 1;
    // Tries the longest start first. With width 50, margin 1 and an ellipsis 9 wide, it stops at
    // the first start no wider than 40.
    for (int k = length - 1; k >= 1; --k)
        if (margin + TextWidth(hDC, text, k) + ellipsis <= width)
        {
            keep = k;
            break;
        }
    return text.Left(keep) + L"...";
}

BOOL COptionTreeItem::IsBlankText(const CString& text)
{
    // Only the space character counts as blank; a tab does not. Empty text is blank.
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] != L' ')
            return FALSE;
    return TRUE;
}

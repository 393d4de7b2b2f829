/*
 * Runs a drag inside a tree as a small state machine fed by mouse messages: m_bDragging says that
 * a drag is on, m_hDragged which item it carries. BeginDragItem takes the capture and sets both.
 * Mouse moves and the button release both ask GetDropPlace, so the feedback on screen and the
 * actual drop agree. Release and lost capture both go through EndDrag, clear the feedback and
 * reset m_hDragged last. A drop completes the new branch before a move deletes the old one.
 */
#include "controls/DragDropTreeCtrl.h"

#include "framework/win/WndMsgMap.h"

#include <vector>

IMPLEMENT_DYNAMIC(CXTDragDropTreeCtrl, CXTTreeCtrl)

BEGIN_MESSAGE_MAP(CXTDragDropTreeCtrl, CXTTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

BOOL CXTDragDropTreeCtrl::IsCopyDrop(HTREEITEM, HTREEITEM)
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// --- the drag

void CXTDragDropTreeCtrl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    BeginDragItem(info->itemNew.hItem, CPoint(info->ptDrag));
    *pResult = 0;
}

BOOL CXTDragDropTreeCtrl::BeginDragItem(HTREEITEM hItem, CPoint point)
{
    // A second start during a drag is refused, so the state of the running one is not overwritten.
    if (m_bDragging || !hItem || !CanDragItem(hItem))
        return FALSE;
    SetCapture();
    m_bDragging = TRUE;
    m_hDragged = hItem;
    SelectItem(hItem);
    m_dragImage.DeleteImageList();
    if (HIMAGELIST image = TreeView_CreateDragImage(m_hWnd, hItem))
    {
        // m_dragImage holds the list until EndDrag deletes it; without an image the drag still
        // runs, just with no picture.
        m_dragImage.Attach(image);
        ImageList_BeginDrag(image, 0, 0, 0);
        ImageList_DragEnter(m_hWnd, point.x, point.y);
    }
    return TRUE;
}

CXTDragDropTreeCtrl::DropPlace CXTDragDropTreeCtrl::GetDropPlace(CPoint point, HTREEITEM& hTarget)
{
    hTarget = m_hDragged ? HitTest(point) : nullptr;
    CRect row;
    if (!hTarget || !GetItemRect(hTarget, &row, FALSE) || !row.PtInRect(point) || hTarget == m_hDragged ||
        hTarget == GetParentItem(m_hDragged) || IsAncestor(m_hDragged, hTarget))
        return DropPlace::None;
    // Bits other than the two flags are dropped, so the switch sees 0 to 3 whatever an override
    // returns.
    const int mode = GetDropMode(m_hDragged, hTarget) & (DropBeside | DropOnto);
    switch (mode)
    {
    case DropBeside:
        return point.y >= row.top + row.Height() / 2 ? DropPlace::After : DropPlace::Before;
    case DropOnto:
        return DropPlace::Onto;
    case DropBeside | DropOnto:
    {
        // For a row from 40 to 60, third is 6: y up to 46 is Before, 54 and more is After, 47 to
        // 53 is Onto.
        const int third = row.Height() / 3;
        if (point.y <= row.top + third)
            return DropPlace::Before;
        return point.y >= row.bottom - third ? DropPlace::After : DropPlace::Onto;
    }
    default:
        return DropPlace::None;
    }
}

void CXTDragDropTreeCtrl::ClearFeedback()
{
    SelectDropTarget(nullptr);
    TreeView_SetInsertMark(m_hWnd, nullptr, FALSE);
}

void CXTDragDropTreeCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        // The drag image is hidden while the tree repaints below it; otherwise stale pieces of it
        // would stay on screen.
        ImageList_DragShowNolock(FALSE);
        ClearFeedback();
        HTREEITEM target = nullptr;
        const DropPlace place = GetDropPlace(point, target);
        if (place != DropPlace::None)
        {
            // Only the rows below come into view while dragging.
            if (HTREEITEM next = GetNextSiblingItem(target))
                if (HTREEITEM second = GetNextSiblingItem(next))
                    EnsureVisible(second);
            if (place == DropPlace::Onto)
                SelectDropTarget(target);
            else
                TreeView_SetInsertMark(m_hWnd, target, place == DropPlace::After);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
        ImageList_DragShowNolock(TRUE);
        ImageList_DragEnter(m_hWnd, point.x, point.y);
        ImageList_DragMove(point.x, point.y);
    }
    CXTTreeCtrl::OnMouseMove(nFlags, point);
}

void CXTDragDropTreeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging)
    {
        HTREEITEM target = nullptr;
        const DropPlace place = GetDropPlace(point, target);
        HTREEITEM dragged = m_hDragged;
        EndDrag();
        if (place != DropPlace::None)
        {
            HTREEITEM parent = place == DropPlace::Onto ? target : GetParentItem(target);
            HTREEITEM after = TVI_LAST;
            if (place == DropPlace::After)
                after = target;
            else if (place == DropPlace::Before)
            {
                // The tree inserts after a given item, so Before means after the previous sibling:
                // before B in A, B, C gives A, before A gives TVI_FIRST.
                HTREEITEM previous = GetPrevSiblingItem(target);
                after = previous ? previous : TVI_FIRST;
            }
            // Set ahead of the copying, so that OnItemCopied, IsCopyDrop and OnItemDropped can
            // already read it.
            m_bDroppedBeside = place != DropPlace::Onto;
            HTREEITEM copy = InsertItem(L"", parent ? parent : TVI_ROOT, after);
            if (copy)
            {
                CopyBranch(copy, dragged);
                if (!IsCopyDrop(dragged, copy))
                    DeleteItem(dragged);
                OnItemDropped(copy);
            }
        }
        ClearFeedback();
        m_hDragged = nullptr;
        return;
    }
    Default();
}

void CXTDragDropTreeCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // A drag whose capture another window took ends without a drop.
    if (m_bDragging && (!pWnd || pWnd->m_hWnd != m_hWnd))
    {
        EndDrag();
        ClearFeedback();
        m_hDragged = nullptr;
    }
    CXTTreeCtrl::OnCaptureChanged(pWnd);
}

void CXTDragDropTreeCtrl::EndDrag()
{
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged would otherwise end the drag a second time.
    m_bDragging = FALSE;
    if (m_dragImage.m_hImageList)
    {
        ImageList_DragLeave(m_hWnd);
        ImageList_EndDrag();
        m_dragImage.DeleteImageList();
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// --- the copy

void CXTDragDropTreeCtrl::CopyItem(HTREEITEM hNewItem, HTREEITEM hSource)
{
    SetItemText(hNewItem, GetItemText(hSource));
    TVITEMW item{};
    // The data value is copied as it is, so source and copy hold the same one until an override
    // changes it.
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_PARAM;
    item.hItem = hSource;
    item.stateMask = static_cast<UINT>(-1);
    if (GetItem(&item))
    {
        item.hItem = hNewItem;
        item.stateMask = static_cast<UINT>(-1);
        SetItem(&item);
    }
}

void CXTDragDropTreeCtrl::CopyBranch(HTREEITEM hNewItem, HTREEITEM hSource)
{
    // Depth first from a stack of its own (a branch may nest deeply): each level remembers
    // the next child to copy, and an item is reported once its last child is done.
    struct SLevel
    {
        HTREEITEM copy;
        HTREEITEM source;
        HTREEITEM nextChild;
    };
    CopyItem(hNewItem, hSource);
    std::vector<SLevel> levels{{hNewItem, hSource, GetChildItem(hSource)}};
    while (!levels.empty())
    {
        SLevel& level = levels.back();
        if (HTREEITEM child = level.nextChild)
        {
            // Advance before the push below: push_back may move the vector's elements and leave
            // the reference level dangling. A child that cannot be inserted is skipped with its
            // branch.
            level.nextChild = GetNextSiblingItem(child);
            if (HTREEITEM copy = InsertItem(L"", level.copy, TVI_LAST))
            {
                CopyItem(copy, child);
                levels.push_back({copy, child, GetChildItem(child)});
            }
            continue;
        }
        // Taken by value because pop_back destroys the element. For A with children B (holding D)
        // and C the reports come as D, B, C, A.
        const SLevel done = level;
        levels.pop_back();
        OnItemCopied(done.copy, done.source);
    }
}

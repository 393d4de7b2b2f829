// CXTDragDropTreeCtrl: a tree whose user drags one item, with its whole branch, to another
// place in the same tree with the left mouse button. The subclasses decide through five
// virtual operations what may be dragged, where it may land (beside an item, onto it, or
// both), what a copied item carries and whether the source stays (a copy) or goes (a move).
//
// A drag starts at the tree's begin-drag notification and ends when the left button is
// released (or the capture is lost, which changes nothing). A drop inserts an empty item at
// the chosen place and copies the dragged branch into it (CopyBranch, which reports every
// copied item deepest first through OnItemCopied); a move then deletes the source branch.
// Drops onto the dragged item, its parent (also beside it) or a descendant are refused.
// User-interface thread only; nothing here throws.
#pragma once

#include "framework/controls/ImageList.h"
#include "kit/TreeCtrl.h"

class CXTDragDropTreeCtrl : public CXTTreeCtrl
{
    DECLARE_DYNAMIC(CXTDragDropTreeCtrl)
    DECLARE_MESSAGE_MAP()
public:
    // GetDropMode's flags.
    enum : int
    {
        DropBeside = 1,
        DropOnto = 2,
    };
    // Where a drop puts the copy relative to the target.
    enum class DropPlace
    {
        None,
        Before,
        After,
        Onto,
    };

    CXTDragDropTreeCtrl() = default;

    // Called for every item of a copied branch once it and its descendants are copied.
    virtual void OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem) {}
    // The ways hDragged may land at hTarget: DropBeside, DropOnto, both or 0.
    virtual int GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget) { return 0; }
    virtual BOOL CanDragItem(HTREEITEM hItem) { return FALSE; }
    // Called once after a drop with the top item of the new branch.
    virtual void OnItemDropped(HTREEITEM hNewItem) {}
    // TRUE keeps the source branch; the base: the Ctrl key is down.
    virtual BOOL IsCopyDrop(HTREEITEM hSource, HTREEITEM hNewItem);

    BOOL IsDragging() const { return m_bDragging; }
    // Starts dragging the item as the begin-drag notification does; FALSE when refused.
    BOOL BeginDragItem(HTREEITEM hItem, CPoint point);
    // The target and place a drop at the point (client coordinates) would use.
    DropPlace GetDropPlace(CPoint point, HTREEITEM& hTarget);

    // 1 when the last drop put the copy before or after its target, 0 onto it.
    BOOL m_bDroppedBeside = FALSE;

protected:
    // Gives hNewItem the caption, pictures, state and data of hSource and copies its
    // children, without recursing per level (a branch may nest deeply).
    void CopyBranch(HTREEITEM hNewItem, HTREEITEM hSource);

    void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;

private:
    // The caption, pictures, state and data of hSource, given to hNewItem.
    void CopyItem(HTREEITEM hNewItem, HTREEITEM hSource);
    void EndDrag();
    void ClearFeedback();

    HTREEITEM m_hDragged = nullptr;
    BOOL m_bDragging = FALSE;
    CImageList m_dragImage;
};

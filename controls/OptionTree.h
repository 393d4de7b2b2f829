// COptionTree: a dialog control that shows settings as rows of a two-column tree: captions on
// the left of a draggable column, values on the right, rows grouped under categories that
// collapse and expand. It owns the list pane (COptionTreeList) that paints the rows and takes
// input, the description pane (COptionTreeInfo) and every item inserted; value rows own
// in-place editors (OptionTreeItems.h) that show over the value when the row is activated.
// What happens is reported to the notify window by WM_NOTIFY (OptionTreeNotify codes, an
// OptionTreeNotifyInfo payload); some notifications can be refused by a nonzero answer.
//
// The visible list is the chain of rows the last paint of the list drew, top to bottom; hit
// tests and keyboard moves read it, so a tree that was never painted has no rows to hit.
// The normal and bold fonts are shared by every tree of the process.
// User-interface thread only; nothing throws (failures answer FALSE or null).
#pragma once

#include "framework/win/WndMsgMap.h"

#include "controls/OptionTreeItem.h"
#include "controls/OptionTreeList.h"

#include "framework/controls/Controls.h"

enum OptionTreeStyle : UINT
{
    ShowInfoPane = 0x1,
    NotifyOwner = 0x2,
    DefaultInfoText = 0x4,
    ShadeMargin = 0x8,
    ShadeCategories = 0x10,
};

enum OptionTreeNotify : int
{
    ItemInserted = -1101,
    ItemDeleting = -1102,
    ItemChanged = -1105,
    SelectionChanged = -1107,
    ItemExpanding = -1108,
    ColumnDragStarting = -1109,
    ItemActivating = -1110,
};

enum OptionTreeHit : int
{
    HitLabel = 2024,
    HitColumn = 2025,
    HitExpandBox = 2026,
    HitValue = 2027,
    HitNone = 2028,
};

struct OptionTreeNotifyInfo
{
    NMHDR hdr;
    COptionTreeItem* pItem;
};

class COptionTree;

// The description pane under the list: the focus item's caption in bold and its description.
class COptionTreeInfo : public CStatic
{
    DECLARE_MESSAGE_MAP()
public:
    void SetOwnerTree(COptionTree* pTree) { m_pOwnerTree = pTree; }

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }

private:
    COptionTree* m_pOwnerTree = nullptr;
};

class COptionTree : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kListId = 30000;
    static constexpr UINT kInfoId = 0xFFFF;

    COptionTree();
    ~COptionTree() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nOptions, UINT nID);
    // on == 1 sends notifications to pWnd from now on; any other value stops them.
    void SetNotifyWindow(int on, CWnd* pWnd);
    void SetColumn(int x);
    int GetColumn() const { return m_nColumn; }
    // Null item: null. Null parent: the root. The tree owns the item from now on.
    COptionTreeItem* InsertItem(COptionTreeItem* pItem, COptionTreeItem* pParent = nullptr);
    // Removes the item with its descendants (null: everything below the root) and deletes them.
    void RemoveItem(COptionTreeItem* pItem);
    void RemoveAllItems() { RemoveItem(nullptr); }
    void ExpandAll();
    COptionTreeItem* GetRoot() { return &m_root; }
    COptionTreeList& GetList() { return m_list; }
    COptionTreeItem* GetFocusItem() const { return m_pFocusItem; }
    void SetFocusItem(COptionTreeItem* pItem);

    // --- used by the list pane and the items
    LRESULT NotifyOwner(int code, COptionTreeItem* pItem);
    int ClassifyPoint(POINT pt);
    COptionTreeItem* ItemFromPoint(POINT pt);
    COptionTreeItem* FocusFirstVisible();
    COptionTreeItem* FocusLastVisible();
    COptionTreeItem* FocusNextVisible();
    COptionTreeItem* FocusPreviousVisible();
    void SetAllSelected(BOOL bSelected, COptionTreeItem* pFrom = nullptr);
    void ScrollItemIntoView(COptionTreeItem* pItem);
    BOOL IsInVisibleList(const COptionTreeItem* pItem) const;
    void AppendVisible(COptionTreeItem* pItem);
    void ClearVisible();
    void ClearLabelRects();
    RECT GetWidestLabelRect();
    void RefreshLayout();
    void RefreshBranch(COptionTreeItem* pItem);
    void FitAllEditors();
    void ArrangePanes(int width, int height);
    BOOL HasOption(UINT bit) const { return (m_nOptions & bit) != 0; }
    int GetScrollPos() const { return m_nScrollPos; }
    void SetScrollPos(int y) { m_nScrollPos = y; }
    COptionTreeItem* GetFirstVisible() const { return m_pVisibleHead; }
    int Scale(int n) const;

    static HFONT GetNormalFont();
    static HFONT GetBoldFont();

    // Applies fn to pFrom (unless it is the root) and then to every descendant, depth first;
    // the AND of the results.
    template <class Fn>
    BOOL ForEachItem(COptionTreeItem* pFrom, Fn fn)
    {
        BOOL result = TRUE;
        if (pFrom != &m_root && !fn(pFrom))
            result = FALSE;
        for (COptionTreeItem* child = pFrom->GetFirstChild(); child; child = child->GetNextSibling())
            if (!ForEachItem(child, fn))
                result = FALSE;
        return result;
    }

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return FALSE; }
    void OnEnable(BOOL bEnable);
    void OnSetFocus(CWnd* pOld);
    void OnSysColorChange();

private:
    static void CreateSharedFonts();
    static void DeleteSharedFonts();
    COptionTreeItem* MoveFocus(COptionTreeItem* target, bool bEvenToNone);
    void Redraw();

    UINT m_nOptions = 0;
    COptionTreeInfo m_info;
    COptionTreeItem m_root;
    COptionTreeItem* m_pVisibleHead = nullptr;
    COptionTreeItem* m_pFocusItem = nullptr;
    int m_nColumn = 150;
    int m_nScrollPos = 0;
    COptionTreeList m_list;
    UINT m_nLastItemNumber = 0;
    CWnd* m_pNotifyWnd = nullptr;
};
